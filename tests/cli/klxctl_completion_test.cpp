// The bash completion of klxctl: the words it offers after what has been typed.
#include "cli_process.h"

#include <gtest/gtest.h>

namespace {

// Builds the path of the completion script from the KLX_SOURCE_DIR environment variable, so the
// test sources the script in the source tree rather than an installed copy.
QString completionScript()
{
    return qEnvironmentVariable("KLX_SOURCE_DIR") +
           QStringLiteral("/app/klxctl/klxctl.bash-completion");
}

// The words bash would offer for the command line `typed` (the last word is being typed),
// run in `folder`.
QStringList offered(const QStringList &typed, const QString &folder)
{
    // bash -c runs this text with $0 = "bash" and $1 = the completion script, which is sourced and
    // then shifted off, so "$@" becomes klxctl plus the typed words; for typed {"--sp"} that is
    // (klxctl --sp), $# = 2 and COMP_CWORD = 1 points at "--sp", with the cursor at the end of the
    // line; _klxctl fills COMPREPLY, printed one word per line.
    const QString script =
        QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                       "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; _klxctl; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"");
    QProcess bash;
    bash.setWorkingDirectory(folder);
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"), completionScript(),
                           QStringLiteral("klxctl")} +
                   typed);
    // On a timeout or a nonzero exit the result is a single word carrying bash's error text, so
    // the failed comparison shows the cause rather than an empty list.
    if (!bash.waitForFinished(Klxctl::kRunMs) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed) ") +
                QString::fromLocal8Bit(bash.readAllStandardError())};
    // printf with an empty COMPREPLY still prints one bare newline; SkipEmptyParts turns that into
    // an empty list, which is what the "send" case expects.
    QStringList words = QString::fromLocal8Bit(bash.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the comparison independent of the order the completion function produced,
    // matching the sorted expected lists.
    words.sort();
    return words;
}

struct Completion
{
    QStringList typed;
    QStringList words; // sorted
};

void PrintTo(const Completion &c, std::ostream *os)
{
    *os << c.typed.join(QLatin1Char(' ')).toStdString();
}

class KlxctlCompletion : public ::testing::TestWithParam<Completion>
{};

TEST_P(KlxctlCompletion, OffersTheWordsThatFit)
{
    // The folder gets one file and one subfolder so that file and folder completion have known
    // entries: "upload b" must find backup.qtd and "info verify s" must find saved.
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("backup.qtd")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("saved")));
    EXPECT_EQ(offered(GetParam().typed, dir.path()), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KlxctlCompletion,
    ::testing::Values(
        Completion{{""},
                   {"download", "dry-run", "info", "send", "status", "upload", "verify", "watch"}},
        Completion{{"--simulator", "st"}, {"status"}}, Completion{{"--sp"}, {"--speed"}},
        Completion{{"-d", "COM1"},
                   {"COM1", "COM10", "COM11", "COM12", "COM13", "COM14", "COM15", "COM16"}},
        Completion{{"--dev"}, {"--device", "--devices"}}, Completion{{"--device", "U"}, {"USB"}},
        Completion{{"--device", "/dev/nul"}, {"/dev/null"}}, Completion{{"--device=U"}, {"USB"}},
        Completion{{"-s", "1"}, {"115200", "19200"}},
        Completion{{"--simulator", "QT83"}, {"QT830K", "QT830KW"}},
        Completion{{"--axis", ""}, {"X", "Y"}}, Completion{{"upload", "b"}, {"backup.qtd"}},
        Completion{{"info", "verify", "s"}, {"saved"}}, Completion{{"send", ""}, {}}));

TEST(KlxctlCompletionDevices, DeviceOffersTheSerialDevicesButNotTheConsoles)
{
    QTemporaryDir dir;
    const QStringList words = offered({QStringLiteral("--device"), QString()}, dir.path());
    EXPECT_TRUE(words.contains(QStringLiteral("COM1")) && words.contains(QStringLiteral("USB")));
    for (const QString &w : words) {
        // "/dev/tty" is 8 characters, so index 8 is the first character after it: /dev/ttyUSB0
        // passes, while /dev/tty1 (digit), /dev/tty (size 8) and /dev/null (not tty) are counted
        // as consoles or other devices and fail the test.
        const bool consoleOrOther =
            w.startsWith(QLatin1String("/dev/")) &&
            (!w.startsWith(QLatin1String("/dev/tty")) || w.size() < 9 || w.at(8).isDigit());
        EXPECT_FALSE(consoleOrOther) << w.toStdString();
    }
}

} // namespace
