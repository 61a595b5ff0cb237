// Draws the two lamp pictures of the windows: klx-lampgen FOLDER writes OnLamp.ico and
// OffLamp.ico into FOLDER.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kSize = 32;

// Three layers on a transparent 32-pixel square: a flat bezel disc inset 1 pixel, a gradient glass
// disc inset 4, and a translucent white highlight.
QImage drawLamp(const QColor &centre, const QColor &rim, const QColor &bezel)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    // The gradient centre (12.8, 12.16) sits up and to the left of the middle, with radius 16, so
    // the bright spot falls toward the top left.
    QRadialGradient glass(QPointF(kSize * 0.4, kSize * 0.38), kSize * 0.5);
    glass.setColorAt(0.0, centre.lighter(150));
    glass.setColorAt(0.45, centre);
    glass.setColorAt(1.0, rim);
    p.setBrush(glass);
    p.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
    p.setBrush(QColor(255, 255, 255, 110)); // reflection
    p.drawEllipse(QRectF(kSize * 0.3, kSize * 0.22, kSize * 0.26, kSize * 0.16));
    return image;
}

bool write(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "ico");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "klx-lampgen: %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: klx-lampgen FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The folder and any missing parents are made; the result goes unchecked, so a folder that
    // cannot be made shows up as a write error.
    QDir().mkpath(folder);
    const QImage on = drawLamp(QColor(255, 40, 30), QColor(150, 0, 0), QColor(70, 70, 70));
    const QImage off = drawLamp(QColor(110, 110, 105), QColor(45, 45, 45), QColor(70, 70, 70));
    // && stops after a failed first write, so OffLamp.ico is not tried and the exit code is 1.
    const bool ok = write(on, folder + QStringLiteral("/OnLamp.ico")) &&
                    write(off, folder + QStringLiteral("/OffLamp.ico"));
    return ok ? 0 : 1;
}
