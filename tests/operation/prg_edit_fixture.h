#pragma once

#include "operation/prg_edit_record.h"
#include "operation/prg_edit_row.h"
#include "operation/prg_edit_window.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

namespace klx {

// A session with the program edit window set up for the two-axis model, off line.
// A register's field texts in the order command, data, speed, timer, end pulse, Both.
inline RegisterFields fields(const QStringList &texts)
{
    RegisterFields f;
    for (int i = 0; i < texts.size(); ++i)
        f[i] = texts.at(i);
    return f;
}

class PrgEditTest : public ::testing::Test, public LinkFixture
{
protected:
    PrgEditRecord &r = s.prgEdit;

    void SetUp() override { useModel(QStringLiteral("QT850KW")); }

    void useModel(const QString &model)
    {
        s.state.ModelName = model;
        PrgEditApplyModel(s, isTwoAxisModel(model) ? "KLX-2RT" : "KLX-1RT", isTwoAxisModel(model));
    }
    void put(Axis axis, int regNo, const QStringList &texts)
    {
        s.program.setRegisterFields(axis, regNo, fields(texts));
    }
    // Moves the edit row to regNo as typing its number would.
    void go(int regNo) { PrgRegEdited(s, QString::number(regNo)); }
    int position(int list, const QString &text)
    {
        return static_cast<int>(prgListItems(list).indexOf(text));
    }
    void choose(int list, const QString &text) { PrgListChosen(s, list, position(list, text)); }
    RegisterFields x(int regNo) { return s.program.registerFields(AxisX, regNo); }
    RegisterFields y(int regNo) { return s.program.registerFields(AxisY, regNo); }
};

} // namespace klx
