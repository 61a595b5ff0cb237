/*
 * Sets the main window's starting menu texts and selections that the member initialisers leave
 * out: the port and speed menus, hidden recent-file entries, the speed-rate and step defaults, and
 * the axis items of the upload and download menus.
 */
#include "operation/main_record.h"

namespace klx {

MainRecord::MainRecord()
{
    for (int n = 1; n <= 16; ++n)
        menuPort[n].text = QStringLiteral("COM%1").arg(n);
    menuPort[17].text = QStringLiteral("USB");
    // Index 0 stays hidden, so menu positions 1..16 match the COM numbers.
    menuPort[0].visible = false;

    const char *speeds[] = {"-", "115200BPS", "57600BPS", "38400BPS", "19200BPS", "9600BPS"};
    for (int i = 0; i < 6; ++i)
        menuBps[i].text = QString::fromLatin1(speeds[i]);
    menuBps[5].checked = true;
    for (Control &c : menuRecent)
        c.visible = false;

    cmbSpeedR[0].selected = 0;
    cmbSpeedR[1].selected = 0;
    upSpeed5[0].selected = 1;
    upSpeed5[1].selected = 1;

    const char *axisItems[] = {"All", "X-axis", "Y-axis"};
    for (int i = 0; i < 3; ++i) {
        const QString t = QString::fromLatin1(axisItems[i]);
        menuUpPrg[i].text = menuUpPara[i].text = menuDownPrg[i].text = menuDownPara[i].text = t;
    }
}

} // namespace klx
