/*
 * Builds the editor windows' titles from the current data file and reports whether either axis's
 * program or parameters have changed.
 */
#include "operation/editor_titles.h"

#include "operation/session.h"

#include <QFileInfo>

namespace klx {

QString EditorWindowTitle(const Session &s, const QString &title)
{
    const QString file = QFileInfo(s.dataFile.current).fileName();
    if (file.isEmpty())
        return title + QStringLiteral("[*]");
    // A literal "[*]" in a file name would be taken for the placeholder.
    QString shown = file;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // For "Program Edit" and a.qtd this gives "Program Edit - a.qtd[*]"; with no file, only the
    // placeholder follows the title.
    return title + QStringLiteral(" - ") + shown + QStringLiteral("[*]");
}

bool ProgramModified(const Session &s)
{
    return s.program.PrgChanged[AxisX] || s.program.PrgChanged[AxisY];
}

bool ParametersModified(const Session &s)
{
    return s.params.ParaChanged[AxisX] || s.params.ParaChanged[AxisY];
}

} // namespace klx
