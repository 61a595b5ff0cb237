#pragma once

#include <QImage>

// The lamp pictures of the windows: a red lamp lit and a grey one dark, 32 by 32 pixels.
QImage drawLamp(bool on);
