#pragma once

#include "support/wait_for.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

// Opens the window's menu `menuName` and clicks its item `actionName` with the mouse, as the
// operator picks a menu item. False when the menu did not open or the item is not in it.
inline bool clickMenuItem(QMainWindow &window, const char *menuName, const char *actionName)
{
    auto *menu = window.findChild<QMenu *>(QLatin1String(menuName));
    auto *action = window.findChild<QAction *>(QLatin1String(actionName));
    if (!menu || !action || !menu->actions().contains(action))
        return false;
    // The window shows an item once it renders the record that made it visible.
    if (!waitFor([action] { return action->isVisible() && action->isEnabled(); }))
        return false;
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    if (!waitFor([menu] { return menu->isVisible(); }))
        return false;
    const QRect item = menu->actionGeometry(action);
    if (item.isEmpty())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
    return waitFor([menu] { return !menu->isVisible(); });
}
