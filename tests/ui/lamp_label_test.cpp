// Lamps read their picture only when their state changes, from the lamp folder first and
// else from the pictures built into the program.
#include "ui/lamp_label.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QImage picture(const QColor &c)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

QRgb centre(const klx::LampLabel &lamp)
{
    return lamp.pixmap().toImage().pixel(4, 4);
}

TEST(LampLabel, ReadsThePictureOnlyWhenTheStateChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(picture(Qt::red).save(dir.filePath("OnLamp.ico"), "png"));
    ASSERT_TRUE(picture(Qt::black).save(dir.filePath("OffLamp.ico"), "png"));
    klx::LampLabel lamp(dir.path());
    lamp.resize(8, 8);
    EXPECT_EQ(centre(lamp), QColor(Qt::black).rgb());
    const int initial = lamp.loads();
    lamp.setOn(false);
    EXPECT_EQ(lamp.loads(), initial);
    lamp.setOn(true);
    lamp.setOn(true);
    EXPECT_EQ(lamp.loads(), initial + 1);
    EXPECT_EQ(centre(lamp), QColor(Qt::red).rgb());
}

QImage shown(const klx::LampLabel &lamp)
{
    return lamp.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage builtIn(const char *name)
{
    return QImage(klx::LampLabel::kBuiltInFolder + QLatin1Char('/') + QLatin1String(name))
        .convertToFormat(QImage::Format_ARGB32);
}

// An installed klx has no image folder beside it; a folder may also hold only one picture.
TEST(LampLabel, APictureMissingFromTheFolderIsTheBuiltInOne)
{
    ASSERT_FALSE(builtIn("OnLamp.ico").isNull());
    ASSERT_FALSE(builtIn("OffLamp.ico").isNull());
    QTemporaryDir dir;
    ASSERT_TRUE(picture(Qt::red).save(dir.filePath("OnLamp.ico"), "png"));
    klx::LampLabel lamp(dir.path());
    EXPECT_EQ(shown(lamp), builtIn("OffLamp.ico"));
    lamp.setOn(true);
    EXPECT_EQ(centre(lamp), QColor(Qt::red).rgb()) << "the folder's picture comes first";

    klx::LampLabel installed(dir.filePath("no-such-folder"));
    EXPECT_EQ(shown(installed), builtIn("OffLamp.ico"));
    installed.setOn(true);
    EXPECT_EQ(shown(installed), builtIn("OnLamp.ico"));
}

// The pictures beside the built klx and those inside the program are the same drawing.
TEST(LampLabel, BuiltLampPicturesAreReadableIcons)
{
    const QString folder = qEnvironmentVariable("KLX_BINARY_DIR") + QStringLiteral("/app/image");
    for (const char *name : {"OnLamp.ico", "OffLamp.ico"}) {
        QImage image(folder + QLatin1Char('/') + QLatin1String(name), "ico");
        ASSERT_FALSE(image.isNull()) << folder.toStdString() << " " << name;
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), builtIn(name)) << name;
    }
    const QImage on(folder + QStringLiteral("/OnLamp.ico"));
    const QImage off(folder + QStringLiteral("/OffLamp.ico"));
    EXPECT_NE(on.pixel(16, 16), off.pixel(16, 16));
}

} // namespace
