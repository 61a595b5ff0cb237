/*
 * Supplies the fixed entries of the edit row's lists. A list's selected position indexes these
 * entries, so their order decides what each position stores.
 */
#include "operation/prg_edit_record.h"

#include <QStringList>

namespace klx {

const QStringList &prgListItems(int list)
{
    // The lists are built on the first call and returned by reference, so the references that
    // callers hold stay valid.
    static const QStringList commands{
        QStringLiteral("ABS"), QStringLiteral("INC"), QStringLiteral("NOP"), QStringLiteral("HOM"),
        QStringLiteral("IJP"), QStringLiteral("OUT"), QStringLiteral("OTP"), QStringLiteral("JMP"),
        QStringLiteral("REP"), QStringLiteral("RPE"), QStringLiteral("TIM"), QStringLiteral("END")};
    static const QStringList speeds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4")};
    static const QStringList timers{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3")};
    static const QStringList flags{QStringLiteral("0"), QStringLiteral("1")};
    // The X and Y lists of each kind share one set of entries. End pulse, Both and any other index
    // get the two flag entries.
    switch (list) {
    case ListCommandX:
    case ListCommandY:
        return commands;
    case ListSpeedX:
    case ListSpeedY:
        return speeds;
    case ListTimerX:
    case ListTimerY:
        return timers;
    default:
        return flags;
    }
}

} // namespace klx
