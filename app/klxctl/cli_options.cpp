#include "cli_options.h"

#include <functional>

namespace klxctl {

namespace {

const QStringList kModels = {QStringLiteral("QT850KW"), QStringLiteral("QT830K"),
                             QStringLiteral("QT830KW")};
const QStringList kSpeeds = {QStringLiteral("9600"), QStringLiteral("19200"),
                             QStringLiteral("38400"), QStringLiteral("57600"),
                             QStringLiteral("115200")};

struct CommandWord
{
    const char *word;
    CommandKind kind;
    const char *argument; // name of its argument in messages, or nullptr
};

constexpr CommandWord kCommandWords[] = {
    {"info", CommandKind::Info, nullptr},        {"upload", CommandKind::Upload, "FILE"},
    {"download", CommandKind::Download, "FILE"}, {"verify", CommandKind::Verify, "FILE"},
    {"status", CommandKind::Status, nullptr},    {"watch", CommandKind::Watch, nullptr},
    {"send", CommandKind::Send, "LINE"},
};

// The arguments, read one at a time; an option's value may follow it or come after "=".
class ArgReader
{
public:
    explicit ArgReader(const QStringList &args) : args_(args) {}
    bool atEnd() const { return i_ >= args_.size(); }
    QString take() { return args_.at(i_++); }
    QString peek() const { return atEnd() ? QString() : args_.at(i_); }

private:
    const QStringList &args_;
    qsizetype i_ = 0;
};

struct Parse
{
    CliOptions o;
    QStringList words;
    bool narrowedPrograms = false;
    bool narrowedParameters = false;
    QString error;
};

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= 0 ? std::optional<int>(v) : std::nullopt;
}

bool setFlag(Parse &p, const QString &name)
{
    static const QList<std::pair<QStringList, std::function<void(Parse &)>>> flags = {
        {{"--program", "--programs"}, [](Parse &q) { q.narrowedPrograms = true; }},
        {{"--parameters", "--parameter"}, [](Parse &q) { q.narrowedParameters = true; }},
        {{"--force"}, [](Parse &q) { q.o.force = true; }},
        {{"--json"}, [](Parse &q) { q.o.json = true; }},
        {{"-q", "--quiet"}, [](Parse &q) { q.o.quiet = true; }},
        {{"-h", "--help"}, [](Parse &q) { q.o.help = true; }},
        {{"-V", "--version"}, [](Parse &q) { q.o.version = true; }},
    };
    for (const auto &[names, set] : flags) {
        if (names.contains(name)) {
            set(p);
            return true;
        }
    }
    return false;
}

bool setValue(Parse &p, const QString &name, const QString &value)
{
    if (name == QLatin1String("-d") || name == QLatin1String("--device")) {
        p.o.device = value;
    } else if (name == QLatin1String("-s") || name == QLatin1String("--speed")) {
        p.o.speed = value;
        if (!kSpeeds.contains(value))
            p.error = QStringLiteral("--speed takes one of ") + kSpeeds.join(QStringLiteral(", "));
    } else if (name == QLatin1String("--axis")) {
        p.o.axis = value.toUpper();
        if (p.o.axis != QLatin1String("X") && p.o.axis != QLatin1String("Y"))
            p.error = QStringLiteral("--axis takes X or Y");
    } else if (name == QLatin1String("--timeout") || name == QLatin1String("--count")) {
        const std::optional<int> n = wholeNumber(value);
        if (!n)
            p.error = name + QStringLiteral(" takes a whole number");
        (name == QLatin1String("--count") ? p.o.count : p.o.timeoutMs) = n.value_or(0);
    } else {
        return false;
    }
    return true;
}

void setSimulator(Parse &p, ArgReader &r, const std::optional<QString> &attached)
{
    QString model = attached.value_or(QString());
    if (!attached && kModels.contains(r.peek().toUpper()))
        model = r.take();
    model = model.isEmpty() ? kModels.first() : model.toUpper();
    if (!kModels.contains(model))
        p.error = QStringLiteral("--simulator takes ") + kModels.join(QStringLiteral(", "));
    p.o.simulator = model;
}

void readOption(Parse &p, ArgReader &r, const QString &arg)
{
    const qsizetype eq = arg.startsWith(QLatin1String("--")) ? arg.indexOf(QLatin1Char('=')) : -1;
    const QString name = eq < 0 ? arg : arg.left(eq);
    const std::optional<QString> attached =
        eq < 0 ? std::nullopt : std::optional<QString>(arg.mid(eq + 1));
    if (name == QLatin1String("--simulator"))
        return setSimulator(p, r, attached);
    if (!attached && setFlag(p, name))
        return;
    if (!attached && r.atEnd()) {
        p.error = name + QStringLiteral(" needs a value");
        return;
    }
    if (!setValue(p, name, attached ? *attached : r.take()))
        p.error = QStringLiteral("unknown option ") + name;
}

void readCommands(Parse &p)
{
    for (qsizetype i = 0; i < p.words.size() && p.error.isEmpty(); ++i) {
        const CommandWord *found = nullptr;
        for (const CommandWord &w : kCommandWords) {
            if (p.words.at(i) == QLatin1String(w.word))
                found = &w;
        }
        if (!found) {
            p.error = QStringLiteral("unknown command ") + p.words.at(i);
            return;
        }
        Command c{found->kind, {}};
        if (found->argument && ++i >= p.words.size())
            p.error = QStringLiteral("%1 needs a %2").arg(found->word, found->argument);
        else if (found->argument)
            c.argument = p.words.at(i);
        p.o.commands.append(c);
    }
}

void checkCombination(Parse &p)
{
    if (p.narrowedPrograms || p.narrowedParameters) {
        p.o.programs = p.narrowedPrograms;
        p.o.parameters = p.narrowedParameters;
    }
    if (p.o.simulator && !p.o.device.isEmpty())
        p.error = QStringLiteral("--simulator and --device exclude each other");
    else if (p.o.commands.isEmpty() && !p.o.help && !p.o.version)
        p.error = QStringLiteral("no command given (try --help)");
}

} // namespace

std::optional<CliOptions> parseCli(const QStringList &arguments, QString &error)
{
    Parse p;
    ArgReader r(arguments);
    bool optionsEnded = false;
    while (!r.atEnd() && p.error.isEmpty()) {
        const QString arg = r.take();
        if (!optionsEnded && arg == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-')))
            readOption(p, r, arg);
        else
            p.words.append(arg);
    }
    if (p.error.isEmpty())
        readCommands(p);
    if (p.error.isEmpty())
        checkCombination(p);
    error = p.error;
    if (!error.isEmpty())
        return std::nullopt;
    return p.o;
}

} // namespace klxctl
