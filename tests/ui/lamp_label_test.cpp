// Lamps read their picture only when their state changes; a picture that cannot be read
// leaves the lamp as it was.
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

TEST(LampLabel, MissingPictureLeavesTheLampAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(picture(Qt::black).save(dir.filePath("OffLamp.ico"), "png"));
    klx::LampLabel lamp(dir.path());
    lamp.setOn(true);
    EXPECT_TRUE(lamp.isOn());
    EXPECT_EQ(centre(lamp), QColor(Qt::black).rgb());
    ASSERT_TRUE(QFile::remove(dir.filePath("OffLamp.ico")));
    ASSERT_TRUE(picture(Qt::red).save(dir.filePath("OnLamp.ico"), "png"));
    lamp.setOn(false);
    lamp.setOn(true);
    EXPECT_EQ(centre(lamp), QColor(Qt::red).rgb());
}

TEST(LampLabel, BuiltLampPicturesAreReadableIcons)
{
    const QString folder = qEnvironmentVariable("KLX_BINARY_DIR") + QStringLiteral("/app/image");
    for (const char *name : {"OnLamp.ico", "OffLamp.ico"}) {
        QImage image(folder + QLatin1Char('/') + QLatin1String(name), "ico");
        ASSERT_FALSE(image.isNull()) << folder.toStdString() << " " << name;
        EXPECT_EQ(image.size(), QSize(32, 32));
    }
    const QImage on(folder + QStringLiteral("/OnLamp.ico"));
    const QImage off(folder + QStringLiteral("/OffLamp.ico"));
    EXPECT_NE(on.pixel(16, 16), off.pixel(16, 16));
}

} // namespace
