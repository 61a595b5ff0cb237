#pragma once

#include "support/qt_print.h"
#include "support/wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// The build folder (test_main sets it when the environment does not).
inline QString binaryDir()
{
    return qEnvironmentVariable("KLX_BINARY_DIR");
}

struct CliResult
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
    qint64 elapsedMs = 0;

    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline void PrintTo(const CliResult &r, std::ostream *os)
{
    *os << "exit " << r.exitCode << (r.crashed ? " (crashed)" : "") << ", stdout:\n"
        << r.out.toStdString() << "stderr:\n"
        << r.err.toStdString();
}

// klxctl as a user runs it: a process with its own settings store (XDG_CONFIG_HOME) and a
// folder for data files.
class Klxctl
{
public:
    static constexpr int kRunMs = 120000; // generous: the machine may be loaded

    Klxctl()
    {
        QDir(dir.path()).mkpath(QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    }

    static QString program() { return binaryDir() + QStringLiteral("/app/klxctl"); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // The settings store klxctl reads and writes.
    QString settingsFile() const
    {
        return dir.filePath(QStringLiteral("config/klx/VELD-QT850K.ini"));
    }

    void prepare(QProcess &p, const QStringList &args) const
    {
        p.setProgram(program());
        p.setArguments(args);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
    }

    CliResult run(const QStringList &args) const
    {
        QProcess p;
        prepare(p, args);
        QElapsedTimer clock;
        clock.start();
        p.start();
        p.closeWriteChannel();
        return finish(p, clock);
    }

    static CliResult finish(QProcess &p, const QElapsedTimer &clock)
    {
        CliResult r;
        if (!p.waitForFinished(kRunMs))
            p.kill();
        p.waitForFinished(5000);
        r.elapsedMs = clock.elapsed();
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.exitCode = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

inline QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &name, const QByteArray &content)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// The lines of a data file without its first line (which holds the date and time).
inline QStringList bodyLines(const QByteArray &content)
{
    QStringList lines = QString::fromLatin1(content).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}
