/*
 * Updates the session's on-line labels and reads the controller's VER reply into the machine
 * state. Both functions touch the views afterwards so the windows redraw.
 */
#include "link/connection.h"

#include "core/session.h"

namespace klx {

void ShowOnLine(Session &s, bool online)
{
    const QString text = online ? QStringLiteral("On Line") : QStringLiteral("Off Line");
    s.main.lblOnLine.text = text;
    s.paramOnLine.text = text;
    s.prgEditOnLine.text = text;
    s.io.lblOnLine.text = text;
    s.views.touch();
}

// position counts from 1. value is left unchanged when the line is too short or the character
// there is not a digit.
static void readDigit(const QString &line, int position, int &value)
{
    if (line.size() >= position && line[position - 1].isDigit())
        value = line[position - 1].digitValue();
}

void HandleVersionReply(Session &s, const QString &line)
{
    // Lines of five characters or fewer, after trimming, are ignored.
    if (line.trimmed().size() <= 5)
        return;
    MachineState &st = s.state;
    st.FirmwareVersion = line.mid(4);
    readDigit(line, 22, st.VerAxisCode);
    readDigit(line, 24, st.VerUsbCode);
    // Axis code 1 gives QT830K, or QT830KW when the USB code is not 0. Any other axis code,
    // including one left unchanged, gives QT850KW.
    if (st.VerAxisCode == 1)
        st.ModelName = st.VerUsbCode != 0 ? QStringLiteral("QT830KW") : QStringLiteral("QT830K");
    else
        st.ModelName = QStringLiteral("QT850KW");
    if (st.ApplyModelOnVer && s.hooks.applyModel)
        s.hooks.applyModel(st.ModelName);
    st.VersionReceived = true;
    st.PortOnline = true;
    s.views.touch();
}

} // namespace klx
