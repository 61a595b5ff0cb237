#pragma once

#include <QStringList>

// The command line without Qt's own options (-style NAME, -platform NAME, -reverse and the
// like, with one dash or two), which QApplication reads and takes out itself; klx's own
// parser never sees them.
QStringList withoutQtOptions(const QStringList &args);

// True when the command line names Qt's platform (-platform offscreen, -platform xcb, ...):
// then no display need be found in the environment.
bool namesQtPlatform(const QStringList &args);
