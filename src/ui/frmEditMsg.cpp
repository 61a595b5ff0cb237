/*
 * A small tool window that mirrors an EditMsgRecord: four labels and the window's visibility,
 * refreshed on every ViewNotifier change. The record is held by reference, so it must outlive the
 * window. The first time the window is shown it is placed at a set offset from the parent's
 * top-level window. After that it stays wherever it is.
 */
#include "ui/frmEditMsg.h"

#include "core/view_state.h"
#include "operation/prg_edit_record.h"
#include "ui/control_render.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QLabel>

namespace klx {

namespace {

// Offset from the edit window's top-left corner when first shown: 3000 twips.
constexpr int kOffsetPixels = 200;

} // namespace

frmEditMsg::frmEditMsg(const EditMsgRecord &record, ViewNotifier &views, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::CustomizeWindowHint),
      rec_(record)
{
    setObjectName(QStringLiteral("frmEditMsg"));
    setWindowTitle(rec_.title);
    Label1_ = kit::label(this, QStringLiteral("Label1"), QString());
    Label2_ = kit::label(this, QStringLiteral("Label2"), QString());
    Label4_ = kit::label(this, QStringLiteral("Label4"), QString());
    lblReg_ = kit::label(this, QStringLiteral("lblReg"), QString());
    // Blinking hides the two message lines without moving the rest.
    for (QLabel *l : {Label1_, Label2_}) {
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
    }
    kit::preferJapaneseGlyphs(Label2_); // "････"
    QFont big = Label1_->font();
    big.setBold(true);
    Label1_->setFont(big);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1_, 0, 0, 1, 2);
    grid->addWidget(Label2_, 1, 0, 1, 2);
    grid->addWidget(Label4_, 2, 0);
    grid->addWidget(lblReg_, 2, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The minimum width is measured once, from Label2's text at construction, plus 40 pixels.
    Label2_->setMinimumWidth(Label2_->fontMetrics().horizontalAdvance(rec_.Label2.text) + 40);
    connect(&views, &ViewNotifier::changed, this, &frmEditMsg::render);
    render();
}

void frmEditMsg::render()
{
    renderLabel(Label1_, rec_.Label1);
    renderLabel(Label2_, rec_.Label2);
    renderLabel(Label4_, rec_.Label4);
    renderLabel(lblReg_, rec_.lblReg);
    // Labels are refreshed on every call, but visibility is touched only when it differs from the
    // record.
    if (rec_.windowVisible == isVisible())
        return;
    // placed_ limits placement to the first show, so later shows keep the position the operator
    // chose. Without a parent the window is never moved.
    if (rec_.windowVisible && !placed_ && parentWidget()) {
        placed_ = true;
        // For example, a parent window at (100, 50) puts this window at (300, 250).
        move(parentWidget()->window()->pos() + QPoint(kOffsetPixels, kOffsetPixels));
    }
    setVisible(rec_.windowVisible);
}

} // namespace klx
