/*
 * Reads and checks a --devices list of controllers. The file is size-checked and read whole; then
 * each line is stripped of its comment and split into a name and a device. Names must be usable as
 * file names, short enough, and unique regardless of case. The first bad line ends parsing with an
 * error that names the file and line.
 */
#include "fleet_list.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace klxctl {

namespace {

// 1 MiB: the size check refuses a larger file, and the read never takes more than this.
constexpr qint64 kMaxListBytes = 1024 * 1024;
// NAME.qtd, and the temporary name it is first written under, fit a file name.
constexpr qsizetype kMaxNameLength = 240;

bool validName(const QString &name)
{
    // The first character may not be '.' or '-', so no name is ".", "..", a hidden file or
    // something that looks like an option.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    return form.match(name).hasMatch();
}

} // namespace

std::optional<QList<FleetEntry>> readFleetList(const QString &fileName, QString &error)
{
    const QFileInfo info(fileName);
    // A missing file, a folder, or a file over the limit all get the same message.
    if (!info.isFile() || info.size() > kMaxListBytes) {
        error = QStringLiteral("%1 is not a list of controllers (a text file of at most 1 MB)")
                    .arg(fileName);
        return std::nullopt;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(fileName, f.errorString());
        return std::nullopt;
    }
    return parseFleetList(f.read(kMaxListBytes), fileName, error);
}

std::optional<QList<FleetEntry>> parseFleetList(const QByteArray &text, const QString &fileName,
                                                QString &error)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QList<FleetEntry> entries;
    QSet<QString> names; // lower case: names are ASCII, and one file system may fold case
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // For example "  press1   COM3  # bay 2" becomes "press1   COM3", which splits on the run
        // of white space into two fields.
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(space);
        const auto fail = [&](const QString &why) {
            // Line numbers count from 1, hence i + 1.
            error = QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(why);
            return std::nullopt;
        };
        if (fields.size() != 2)
            return fail(QStringLiteral("expected NAME DEVICE"));
        if (!validName(fields[0]))
            return fail(QStringLiteral("the name %1 cannot name a file (letters, digits, . _ -)")
                            .arg(fields[0]));
        // The form is checked first, so an over-long name is at least made of allowed characters;
        // the message shows only its first 20 of them.
        if (fields[0].size() > kMaxNameLength)
            return fail(QStringLiteral("the name %1... is too long (at most %2 characters)")
                            .arg(fields[0].left(20))
                            .arg(kMaxNameLength));
        const QString key = fields[0].toLower();
        if (names.contains(key))
            return fail(QStringLiteral("the name %1 is listed twice").arg(fields[0]));
        names.insert(key);
        entries.append({fields[0], fields[1]});
    }
    // A list of only blank or comment lines is an error too.
    if (entries.isEmpty()) {
        error = QStringLiteral("%1 lists no controller").arg(fileName);
        return std::nullopt;
    }
    return entries;
}

} // namespace klxctl
