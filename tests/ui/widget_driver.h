#pragma once

#include "support/wait_for.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Drives real widgets as an operator would: clicks, typing, list choices.
namespace ui {

template <typename T = QWidget> T *child(QWidget *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

// Lets queued handlers run.
inline void settle()
{
    runEvents(30);
}

// Opens the list, moves to the entry with the text and takes it with Return.
inline void choose(QComboBox *list, const QString &text)
{
    const int i = list->findText(text);
    if (i < 0)
        qFatal("no entry %s", qPrintable(text));
    list->setFocus(Qt::MouseFocusReason);
    list->showPopup();
    QAbstractItemView *view = list->view();
    waitFor([view] { return view->isVisible(); }, 2000);
    view->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(view, Qt::Key_Return);
    settle();
}

// Focuses the box, selects its text and types over it.
inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    settle();
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

inline void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(w, k, mods);
    settle();
}

inline void clickCell(QAbstractItemView *view, int row, int column, Qt::KeyboardModifiers mods = {})
{
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, r.center());
    settle();
}

} // namespace ui
