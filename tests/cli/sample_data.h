/*
 * Supplies a two-axis data file as text lines, and as the bytes a file on disk would hold. The
 * file has an X and a Y block, each with mode, home search and parameter values, then a
 * three-register program. dataFileBytes ends every line, the last one too, with CR LF and encodes
 * the text as Latin-1, so the result can be written straight to a file for a download.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A data file of the two-axis model with values away from the defaults on both axes and a
// short program, as a machine builder keeps one.
inline QStringList sampleLines()
{
    // The values differ from the data_format test's example on both axes, for instance 12 and 25
    // in the first parameter field.
    return {
        QStringLiteral("# QT850KW-V1.00 Data File   05-Mar-24  14:05"),
        QStringLiteral("#"),
        QStringLiteral("# Contorl Parameter"),
        QString(),
        QStringLiteral("# X axis"),
        QStringLiteral("# MODE"),
        QStringLiteral("0/ 1/ 0/ 0/ 1/ 0/ 0/ 0/ 1/ 0/ 0"),
        QStringLiteral("# HOME SEARCH"),
        QStringLiteral("0/ 0/ 0/ 0/ 1/ 0/ 1/ 0/ 0/ 0/ 0/ 1/ 0/ 0/ 0/ 0"),
        QStringLiteral("# PARAMETER"),
        QStringLiteral("12/ 450/ 400/ 50/ 10/ 100/ 1000/ 8000/ 10/ 100/ 1000/ 20/ 1000/ 100/ "
                       "8388607/ -8388608/ 100/ 1000/ 1000"),
        QString(),
        QStringLiteral("# Y axis"),
        QStringLiteral("# MODE"),
        QStringLiteral("1/ 0/ 1/ 0/ 0/ 0/ 0/ 1/ 0/ 0/ 0"),
        QStringLiteral("# HOME SEARCH"),
        QStringLiteral("1/ 1/ 0/ 1/ 0/ 1/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 1/ 0/ 3"),
        QStringLiteral("# PARAMETER"),
        QStringLiteral("25/ 600/ 600/ 80/ 40/ 300/ 3000/ 6000/ 10/ 100/ 1000/ 30/ 900/ 12.5/ "
                       "4000/ -4000/ 100/ 2000/ 1000"),
        QString(),
        QStringLiteral("# PROGRAM"),
        QStringLiteral("00/ X/ ABS/ 1000/ 1/ 0/ 0/ 0/  Y/INC/ -250.5/ 2/ 1/ 0"),
        QStringLiteral("01/ X/ TIM/ 500/ / / / /  Y/NOP/ / / / "),
        QStringLiteral("02/ X/ END/ / / / / /  Y/END/ / / / "),
    };
}

inline QByteArray dataFileBytes(const QStringList &lines)
{
    // toLatin1 turns characters above U+00FF into '?', and none of the sample lines contains one.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}
