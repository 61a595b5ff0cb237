// The --devices list of klxctl: any text gives a list or a line-numbered error, never both;
// every entry has a name that can name a file, once, and a device; the list is no larger
// than the text; and the entries written out again read back the same.
#include "fuzz_support.h"

#include "fleet_list.h"

#include <QRegularExpression>
#include <QSet>

using namespace klxctl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzzBytes(data, size);
    const QString name = QStringLiteral("list");
    QString error;
    const std::optional<QList<FleetEntry>> entries = parseFleetList(text, name, error);
    if (!entries) {
        FUZZ_CHECK(error.startsWith(name + QLatin1Char(':')) ||
                   error.contains(QLatin1String("lists no controller")));
        return 0;
    }
    FUZZ_CHECK(!entries->isEmpty());
    FUZZ_CHECK(entries->size() <= text.count('\n') + 1);
    static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    static const QRegularExpression space(QStringLiteral("\\s"));
    QSet<QString> names;
    QByteArray written;
    qsizetype held = 0;
    for (const FleetEntry &e : *entries) {
        FUZZ_CHECK(fileName.match(e.name).hasMatch());
        FUZZ_CHECK(!names.contains(e.name.toLower()));
        names.insert(e.name.toLower());
        FUZZ_CHECK(!e.device.isEmpty() && !e.device.contains(space) && !e.device.contains('#'));
        held += e.name.size() + e.device.size();
        written += (e.name + QLatin1Char(' ') + e.device + QLatin1Char('\n')).toUtf8();
    }
    FUZZ_CHECK(held <= text.size());
    QString again;
    const std::optional<QList<FleetEntry>> reread = parseFleetList(written, name, again);
    FUZZ_CHECK(reread && reread->size() == entries->size());
    for (qsizetype i = 0; i < entries->size(); ++i)
        FUZZ_CHECK((*reread)[i].name == (*entries)[i].name &&
                   (*reread)[i].device == (*entries)[i].device);
    return 0;
}
