#pragma once

#include <QImage>
#include <QString>

class QPainter;

// The application's icon: two crossed axis arrows and a red lamp on a dark blue tile.
void paintAppIcon(QPainter &p, double size);
QImage drawAppIcon(int size);
// The same drawing as a scalable picture.
bool writeAppIconSvg(const QString &path);
