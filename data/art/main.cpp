// Draws the pictures of the application: klx-art FOLDER APP_ID writes the two lamp pictures
// to FOLDER/image and the application icon in the sizes of the hicolor theme to FOLDER/icons.
#include "icon_art.h"
#include "lamp_art.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>

namespace {

// These are the pixel sizes written under the hicolor theme, one PNG each.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool write(const QImage &image, const QString &path, const char *format)
{
    // The parent folder is created first, because QImageWriter does not create missing
    // directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "klx-art: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

bool writeIcons(const QString &folder, const QString &appId)
{
    for (int size : kIconSizes) {
        // Size 48 and appId "x" give FOLDER/icons/hicolor/48x48/apps/x.png. The loop stops at the
        // first size that fails.
        const QString path =
            QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(folder).arg(size).arg(appId);
        if (!write(drawAppIcon(size), path, "png"))
            return false;
    }
    const QString svg = folder + QStringLiteral("/icons/hicolor/scalable/apps/");
    // Created here because QSaveFile, used by writeAppIconSvg, does not create the folder.
    QDir().mkpath(svg);
    if (writeAppIconSvg(svg + appId + QStringLiteral(".svg")))
        return true;
    std::fprintf(stderr, "klx-art: cannot write %s%s.svg\n", qPrintable(svg), qPrintable(appId));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2, apart from 1 for a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: klx-art FOLDER APP_ID\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString appId = QString::fromLocal8Bit(argv[2]);
    // The && chain stops at the first failed write, and each failure has already been reported on
    // stderr.
    const bool ok = write(drawLamp(true), folder + QStringLiteral("/image/OnLamp.ico"), "ico") &&
                    write(drawLamp(false), folder + QStringLiteral("/image/OffLamp.ico"), "ico") &&
                    writeIcons(folder, appId);
    return ok ? 0 : 1;
}
