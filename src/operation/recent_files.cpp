/*
 * Keeps the recent data files list in s.dataFile.recent. LoadRecentFiles reads it from the
 * settings section, RememberDataFile puts a file first, and OpenRecentFile reopens an entry or
 * drops it when the file is gone. Each change goes through saveList, which writes every slot to
 * the settings store and then calls renderMenu to rebuild the File menu entries from the list.
 */
#include "operation/recent_files.h"

#include "operation/file_menu.h"
#include "operation/session.h"

#include <QDir>
#include <QFileInfo>

namespace klx {

namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString key(int n)
{
    // Keys are one-based: slot 0 is File1.
    return QStringLiteral("File%1").arg(n + 1);
}

void renderMenu(Session &s)
{
    const QStringList &files = s.dataFile.recent;
    for (int i = 0; i < kRecentFiles; ++i) {
        Control &c = s.main.menuRecent[i];
        c.visible = i < files.size();
        // The leading &1..&8 makes the digit the access key. A '&' in the file name is doubled so
        // the menu shows it rather than taking it as a mnemonic.
        c.text = c.visible ? QStringLiteral("&%1 %2").arg(i + 1).arg(
                                 QFileInfo(files.at(i)).fileName().replace('&', "&&"))
                           : QString();
        c.tip = c.visible ? QDir::toNativeSeparators(files.at(i)) : QString();
    }
    s.views.touch();
}

void saveList(Session &s)
{
    for (int i = 0; i < kRecentFiles; ++i) {
        // Keys past the end of the list are removed, so a shortened list does not bring back old
        // entries on the next load.
        if (i < s.dataFile.recent.size())
            s.settings.save(kSection, key(i), s.dataFile.recent.at(i));
        else
            s.settings.remove(kSection, key(i));
    }
    renderMenu(s);
}

} // namespace

void LoadRecentFiles(Session &s)
{
    QStringList &files = s.dataFile.recent;
    files.clear();
    for (int i = 0; i < kRecentFiles; ++i) {
        const QString f = s.settings.get(kSection, key(i));
        // Empty and repeated entries are skipped, so gaps between File1 and File8 close up.
        if (!f.isEmpty() && !files.contains(f))
            files.append(f);
    }
    renderMenu(s);
}

void RememberDataFile(Session &s, const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    s.dataFile.current = path;
    QStringList &files = s.dataFile.recent;
    // Removing the path first keeps it listed once; with 8 files and a new path the list briefly
    // holds 9 and the last is dropped.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles)
        files.removeLast();
    saveList(s);
}

void OpenRecentFile(Session &s, int index)
{
    if (index < 0 || index >= s.dataFile.recent.size())
        return;
    const QString path = s.dataFile.recent.at(index);
    if (!QFileInfo(path).isFile()) {
        // A missing file is dropped from both the list and the settings before the message is
        // shown.
        s.dataFile.recent.removeAt(index);
        saveList(s);
        showMessage(s.prompter,
                    QStringLiteral("The data file %1 no longer exists. It has been removed from "
                                   "the recent files.")
                        .arg(QDir::toNativeSeparators(path)),
                    Icon::Exclamation);
        return;
    }
    ReadDataFileNamed(s, path);
}

} // namespace klx
