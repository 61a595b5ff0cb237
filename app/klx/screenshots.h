#pragma once

#include <QString>

// Renders every window of the application in its typical states (off line, on line idle,
// jogging, program running, an error on the line, the one-axis model) to PNG files in
// `folder`, on the built-in simulated controller. Returns the process exit code.
int takeScreenshots(const QString &folder);
