#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line of klx.
struct Options
{
    bool help = false;
    bool version = false;
    QString device;                   // --device PATH: the saved port's device for this run
    std::optional<QString> simulator; // --simulator [MODEL]: the built-in simulated controller
    QString screenshots;              // --screenshots DIR
    QString trace;                    // --trace FILE: the wire trace as text ("-": stderr)
    QString file;                     // a data file to open at start-up
};

inline const QStringList kSimulatorModels{QStringLiteral("QT850KW"), QStringLiteral("QT830K"),
                                          QStringLiteral("QT830KW")};

// Null with `error` set when the arguments (without the program name) are not understood.
// Qt's own options (-style, -platform, ...) are accepted and left to QApplication.
std::optional<Options> parseOptions(const QStringList &args, QString &error);
// The help text, generated from the parser (it also makes the manual page).
QString usageText();
// What to say on a machine without a display.
QString noDisplayText();
