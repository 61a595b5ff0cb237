/*
 * Checks that writeCsvFile writes a whole text to a path. It returns an empty string when it
 * succeeds and an error message naming the file when it fails. The tests cover replacing an
 * existing file, a target that is a named pipe, and a folder that does not exist.
 */
#include "operation/csv_export.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace klx {
namespace {

class CsvFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray contents(const QString &fileName)
    {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CsvFileTest, ReplacesAnOldFileWithTheWholeText)
{
    const QString file = path("path.csv");
    ASSERT_TRUE(writeCsvFile(file, QStringLiteral("old\n")).isEmpty());
    // The second write replaces the old text instead of adding to it.
    EXPECT_TRUE(writeCsvFile(file, QStringLiteral("ms,x\n0,1\n")).isEmpty());
    EXPECT_EQ(contents(file), QByteArray("ms,x\n0,1\n"));
}

// A named pipe someone reads from must stay a pipe, not be replaced by a regular file.
TEST_F(CsvFileTest, RefusesATargetThatIsNoRegularFileAndLeavesItAlone)
{
    const QString fifo = path("pipe.csv");
    // Makes a real FIFO; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString error = writeCsvFile(fifo, QStringLiteral("ms,x\n"));
    EXPECT_TRUE(error.contains(fifo)) << error.toStdString();
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    // The path is still a FIFO after the refused write.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CsvFileTest, AMissingFolderIsReportedWithTheFileName)
{
    const QString file = path("no/such/folder/path.csv");
    const QString error = writeCsvFile(file, QStringLiteral("ms,x\n"));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    // No file is created when the folder is missing.
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
} // namespace klx
