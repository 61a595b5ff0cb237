#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace klxctl {

enum class CommandKind
{
    Info,
    Upload,
    Download,
    Verify,
    Status,
    Watch,
    Send,
    DryRun,
};

// One command of the run with its argument (the file of a transfer, the line of send).
struct Command
{
    CommandKind kind = CommandKind::Info;
    QString argument;
};

struct CliOptions
{
    QList<Command> commands;          // run in order over one connection (dry-run needs none)
    QString device;                   // "COM3", "USB" or a device path; empty: the saved port
    QString speed;                    // tried first; empty: the saved speed
    std::optional<QString> simulator; // the model of the in-process controller
    bool programs = true;             // --program / --parameters narrow these
    bool parameters = true;
    QString axis; // "X", "Y" or empty for every axis of the model
    bool force = false;
    bool json = false;
    bool quiet = false;
    int timeoutMs = 500;     // send: how long replies are collected
    int count = 0;           // watch: cycles to print, 0 until interrupted
    int fromRegister = 0;    // dry-run: the register the programs start at
    QString csvFile;         // dry-run: where the path goes as CSV
    QHash<int, bool> inputs; // dry-run: IJP inputs set beforehand
    QString trace;           // the wire trace as text to this file ("-": standard error)
    QString devices;         // a list of controllers: upload or verify each into a folder
    int jobs = 4;            // controllers of the list served at once
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name. On a mistake returns nothing and sets
// `error`.
std::optional<CliOptions> parseCli(const QStringList &arguments, QString &error);

// The help text: the commands, the options (from the parser) and the exit codes.
QString usageText();
QString commandsText();
QString exitCodesText();

} // namespace klxctl
