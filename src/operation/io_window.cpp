/*
 * Keeps the input/output window's record in step with the controller: ToggleOutput flips one
 * output bit and sends the whole output word with polling bracketed, while the show, close and
 * model steps change only visibility, title and the Y controls; each ends with views.touch.
 */
#include "operation/io_window.h"

#include "operation/session.h"
#include "protocol/commands.h"

namespace klx {

void ToggleOutput(Session &s, int k)
{
    if (!s.state.PortOnline || k < 0 || k >= static_cast<int>(kOutputBit.size()))
        return;
    bool on = false;
    {
        CommandBracket bracket(s.poll);
        // The output turns on when its bit is clear: k 4 with OutputBits 0x201 finds 0x200 set, so
        // it turns off and 0x001 is sent.
        on = (s.state.OutputBits & kOutputBit[k]) == 0;
        if (on)
            s.state.OutputBits |= kOutputBit[k];
        else
            s.state.OutputBits &= ~kOutputBit[k];
        bracket.send(cmd::out(s.state.OutputBits));
    }
    s.io.pctOutput[k].on = on;
    s.views.touch();
}

void IoClose(Session &s)
{
    s.io.windowVisible = false;
    s.views.touch();
}

void IoShow(Session &s)
{
    s.io.windowVisible = true;
    s.views.touch();
}

void IoApplyModel(Session &s, const QString &productName, bool yEnabled)
{
    IoRecord &io = s.io;
    io.title = productName + QStringLiteral(" Input/Output");
    for (int k = 3; k < 6; ++k) {
        io.lblOutput[k].enabled = yEnabled;
        io.pctOutput[k].visible = yEnabled;
    }
    io.lblInputCN3Y.enabled = yEnabled;
    io.pctCN3Input[3].visible = yEnabled;
    for (int i = 0; i < 8; ++i) {
        io.lblInputY[i].enabled = yEnabled;
        io.pctYInput[i].visible = yEnabled;
    }
    s.views.touch();
}

} // namespace klx
