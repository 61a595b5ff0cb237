/*
 * Maps the system's message numbers to their English texts through one hash table. The table is
 * built the first time Str runs and kept for the rest of the program, so later calls only look up.
 * The numbers fall in groups: 51 to 69 parameter names, 101 to 153 messages and questions, 198 and
 * 199 labels, 200 to 207 error kinds. A number absent from the table gives an empty text rather
 * than an error.
 */
#include "core/strings.h"

#include <QHash>

namespace klx {

namespace {

// Returned by value into the static in Str, so it runs once per program.
QHash<int, QString> buildTable()
{
    // The numbers are sparse (no 70 to 100, 102 or 105, for instance) and each gap reads as empty.
    // Some entries are pieces: 122 ends and 123 begins with a blank, so text placed between them
    // stays spaced; 198 and 199 end in a colon and 206 in a blank.
    return {
        {51, QStringLiteral("Speed Multiplier")},
        {52, QStringLiteral("Acceleration Rate")},
        {53, QStringLiteral("Deceleration Rate")},
        {54, QStringLiteral("Start Speed")},
        {55, QStringLiteral("Drive Speed 1")},
        {56, QStringLiteral("Drive Speed 2")},
        {57, QStringLiteral("Drive Speed 3")},
        {58, QStringLiteral("Drive Speed 4")},
        {59, QStringLiteral("Post Timer 1")},
        {60, QStringLiteral("Post Timer 2")},
        {61, QStringLiteral("Post Timer 3")},
        {62, QStringLiteral("Home Search Low Speed")},
        {63, QStringLiteral("Home Search High Speed")},
        {64, QStringLiteral("Home Search Offset")},
        {65, QStringLiteral("Soft Ware Limit +")},
        {66, QStringLiteral("Soft Ware Limit -")},
        {67, QStringLiteral("End Pulse Width(msec)")},
        {68, QStringLiteral("Pulse Scale Numerator")},
        {69, QStringLiteral("Pulse Scale Denominator")},
        {101, QStringLiteral("There is no response.")},
        {103, QStringLiteral("Cominucation Open Error.")},
        {104, QStringLiteral("Do you stop upload?")},
        {106, QStringLiteral("Paramater Upload.")},
        {107, QStringLiteral("Program Upload.")},
        {108, QStringLiteral("Paramater Download.")},
        {109, QStringLiteral("Program Download.")},
        {110, QStringLiteral("Do you stop to read file?")},
        {111, QStringLiteral("Do you stop to Write file?")},
        {113, QStringLiteral("Please input numcer from 0 to 63 for REG.")},
        {114, QStringLiteral("Do you need chang data on grid?")},
        {115, QStringLiteral("May I delete the last data?")},
        {116, QStringLiteral("Please input number.")},
        {117, QStringLiteral("Please input number within the limits.")},
        {118, QStringLiteral("Device was removed.")},
        {119, QStringLiteral("File read error.")},
        {120, QStringLiteral("This data is necessary marked off by \"-\".")},
        {121, QStringLiteral("Error is occurred while Program Downloading.")},
        {122, QStringLiteral("Communication setup of the ")},
        {123, QStringLiteral(" is rewritten.")},
        {124, QStringLiteral("There are any empty item.")},
        {125, QStringLiteral("Do you need to save this data?")},
        {126, QStringLiteral("Which you select Download or to save to file?")},
        {127, QStringLiteral("This filename have wrong suffix. May I save?")},
        {128, QStringLiteral("This program already sterted up. Do you need another?")},
        {135, QStringLiteral("Break signal was received.")},
        {137, QStringLiteral("Port Overrun error")},
        {139, QStringLiteral("Parity error")},
        {140, QStringLiteral("Send buffer Full")},
        {141, QStringLiteral("Device control block of Port was received.")},
        {144, QStringLiteral("Error while the System is started. Would you stop the System?")},
        {145, QStringLiteral("Finish?")},
        {146, QStringLiteral(
                  "Upload was unsuccessful because of no response. Please Put Upload again.")},
        {147, QStringLiteral(
                  "Download was unsuccessful because of no response. Please Put Download again.")},
        {148, QStringLiteral("Minimum Error")},
        {149, QStringLiteral("Maximum Error")},
        {150, QStringLiteral("This data file is not right by style.")},
        {151, QStringLiteral("Communication response error. Please upload.")},
        {152, QStringLiteral("Present Register is Editing. Push \"Enter\" or \"Reset\" Button.")},
        {153,
         QStringLiteral(
             "This parameter influences all position data. Changing this parameter value on the "
             "way of your system development is not recommended. Are you change this parameter?")},
        {198, QStringLiteral("Axis:")},
        {199, QStringLiteral("regNo.:")},
        {200, QStringLiteral("Software Limit + Error.")},
        {201, QStringLiteral("Software Limit - Error.")},
        {202, QStringLiteral("Hardware Limit + Error.")},
        {203, QStringLiteral("Hardware Limit - Error.")},
        {204, QStringLiteral("Alarm Error.")},
        {205, QStringLiteral("EMG Error.")},
        {206, QStringLiteral("Program Error. ")},
        {207, QStringLiteral("Home Error.")},
    };
}

} // namespace

QString Str(int number)
{
    // A function-local static: the language runs its initialization exactly once, on the first
    // call, even when threads call Str at the same time.
    static const QHash<int, QString> table = buildTable();
    // QHash::value returns a default-constructed QString for a missing key, so Str(102) is a null,
    // empty string while Str(145) is "Finish?".
    return table.value(number);
}

} // namespace klx
