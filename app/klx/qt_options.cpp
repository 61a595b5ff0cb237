/*
 * Removes Qt's own command-line options before klx's parser sees them, and tells whether a
 * platform is named. Options are matched with one dash or two against three name tables.
 * Everything from "--" on is treated as klx's own.
 */
#include "qt_options.h"

#include <algorithm>
#include <array>

namespace {

// As QGuiApplication, QApplication and the xcb platform read them.
constexpr std::array kWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "style",    "stylesheet",         "session",       "display",     "name",
    "visual",   "qmljsdebugger",
};
constexpr std::array kFlags = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};
// These also come as -NAME=VALUE.
constexpr std::array kAttached = {"style", "stylesheet", "qmljsdebugger"};

bool oneOf(const auto &names, const QString &word)
{
    // An empty word matches no name, so plain arguments are never taken for options.
    return std::any_of(names.begin(), names.end(),
                       [&word](const char *n) { return word == QLatin1String(n); });
}

// "-style", "--style" -> "style"; empty for anything that is no single-word option.
QString optionWord(const QString &arg)
{
    // A non-option or "--" gives an empty word.
    if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("--"))
        return {};
    return arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
}

} // namespace

QStringList withoutQtOptions(const QStringList &args)
{
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            out += args.mid(i);
            break;
        }
        const QString word = optionWord(arg);
        if (oneOf(kWithValue, word)) {
            // The value is dropped with the name: "-style fusion" removes both words.
            ++i; // and its value
            continue;
        }
        // Flags go alone. The attached forms are matched on the part before "=", so
        // "--style=fusion" is dropped in one word.
        if (oneOf(kFlags, word) || oneOf(kAttached, word.section(QLatin1Char('='), 0, 0)))
            continue;
        out << arg;
    }
    return out;
}

bool namesQtPlatform(const QStringList &args)
{
    // Counts -platform only when a value follows it, and stops at "--".
    for (qsizetype i = 0; i + 1 < args.size() && args.at(i) != QLatin1String("--"); ++i) {
        if (optionWord(args.at(i)) == QLatin1String("platform"))
            return true;
    }
    return false;
}
