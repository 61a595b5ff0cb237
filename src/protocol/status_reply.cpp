#include "protocol/status_reply.h"

#include "core/session.h"

namespace klx {

void HandleStatusReply(Session &s, const QString &line)
{
    MachineState &st = s.state;
    const QStringView name = QStringView(line).left(3);
    if (name == u"POS" && line.size() >= 15) {
        st.StepAnswered[0] = st.StepAnswered[4] = true;
        st.NoReplyCount = 0;
    } else if (name == u"SPD" && line.size() >= 15) {
        st.StepAnswered[1] = st.StepAnswered[5] = true;
    } else if (line.size() >= 5) {
        const bool x = line[4] == QLatin1Char('X');
        const bool y = line[4] == QLatin1Char('Y');
        if (name == u"IDC" && (x || y))
            st.StepAnswered[x ? 2 : 3] = true;
        else if (name == u"INR")
            st.StepAnswered[x ? 6 : 7] = true;
        else if (name == u"ERD" && (x || y))
            st.StepAnswered[x ? 8 : 9] = true;
    }
}

bool BitActive(quint32 value, int level, quint32 mask)
{
    const quint32 e = level != 0 ? 0 : mask;
    return (value & mask) != e;
}

} // namespace klx
