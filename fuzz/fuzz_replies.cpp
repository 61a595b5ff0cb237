// Reply lines as the controller might garble them: every status reply goes through the
// handler that updates the machine state and the window records, and every line through the
// register-reply matching. A read value is eight hexadecimal digits, and a reply that echoes
// a register read is an answer exactly when that value reads.
#include "fuzz_support.h"

#include "core/prompter.h"
#include "core/settings.h"
#include "link/line_framer.h"
#include "link/register_exchange.h"
#include "operation/session.h"

#include <QTemporaryDir>

using namespace klx;

namespace {

class SilentPrompter : public Prompter
{
public:
    Answer message(const MessageBox &) override { return Answer::No; }
    QString chooseFile(const FileDialogRequest &) override { return {}; }
    int selectModel() override { return 0; }
    int chooseSaveTarget(const QString &) override { return -1; }
    PrgErrorChoice showProgramError(const QString &, bool) override
    {
        return PrgErrorChoice::Continue;
    }
    int choosePort(const QList<PortChoice> &, int) override { return 0; }
};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

void checkRegisterLine(const QString &line)
{
    const std::optional<QString> value = registerValueOf(line);
    if (value) {
        FUZZ_CHECK(value->size() == 8);
        for (QChar c : *value)
            FUZZ_CHECK(isHexDigit(c));
    }
    const std::optional<RegisterKey> key = registerKeyOf(line);
    if (!key || line.size() < 3)
        return;
    const QString command =
        line.left(3) + QLatin1Char(' ') + key->axis + QString::number(key->reg, 16).toUpper();
    const ReplyMatch match = matchRegisterReply(RegisterRequest::read(command), line);
    FUZZ_CHECK(match == (value ? ReplyMatch::Answer : ReplyMatch::Malformed));
    const ReplyMatch written =
        matchRegisterReply(RegisterRequest::write(command, {line.left(3)}), line);
    FUZZ_CHECK(written == ReplyMatch::Answer);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

// The first byte picks the model and a pulse scale; the rest is the received stream, cut
// into lines as the link cuts it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    static Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    SilentPrompter prompter;
    Session s(prompter, settings);
    s.state.ModelName = data[0] & 1 ? QStringLiteral("QT830K") : QStringLiteral("QT850KW");
    s.params.ParamTable[17][AxisX] = double(data[0] >> 1);
    s.params.ParamTable[18][AxisY] = double(data[0] & 0x0F);
    LineFramer framer;
    for (const QString &line : framer.feed(fuzzBytes(data + 1, size - 1)).lines) {
        s.controller.takeReply(line);
        checkRegisterLine(line);
    }
    return 0;
}
