// The application's Japanese texts must be drawn, from a Japanese font, on a desktop whose
// own font has no Japanese glyphs (a stock system shows boxes without a CJK font).
#include "core/strings.h"
#include "sim_session.h"
#include "ui/frmAbout.h"
#include "ui/frmEditMsg.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

using namespace klx;

namespace {

// The characters outside ASCII, which the desktop's Latin font may lack.
QString beyondAscii(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            out += c;
    }
    return out;
}

struct Drawn
{
    QStringList families;
    int missing = 0; // glyphs no font had: drawn as boxes
};

Drawn drawnWith(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Drawn d;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        d.families.append(run.rawFont().familyName());
        for (quint32 glyph : run.glyphIndexes())
            d.missing += glyph == 0;
    }
    return d;
}

bool japaneseFamily(const QString &family)
{
    return family.contains(QLatin1String("JP")) || family.startsWith(QLatin1String("IPA"));
}

void expectDrawnInJapanese(const QLabel *label)
{
    const QString japanese = beyondAscii(label->text());
    ASSERT_FALSE(japanese.isEmpty());
    const Drawn d = drawnWith(label->font(), japanese);
    EXPECT_EQ(d.missing, 0) << japanese.toStdString() << " in "
                            << d.families.join(", ").toStdString();
    for (const QString &family : d.families)
        EXPECT_TRUE(japaneseFamily(family))
            << japanese.toStdString() << ": " << family.toStdString();
}

class JapaneseText : public ::testing::Test
{
protected:
    QFont original = QApplication::font();
    // A desktop font without Japanese glyphs.
    void SetUp() override { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }
    void TearDown() override { QApplication::setFont(original); }
};

TEST_F(JapaneseText, BlockEditMessageDrawsItsDots)
{
    SimSession session;
    frmEditMsg w(session.s.editMsg, session.s.views);
    w.show();
    ui::settle();
    expectDrawnInJapanese(ui::child<QLabel>(&w, QStringLiteral("Label2")));
}

TEST_F(JapaneseText, VersionWindowSaysThatNoSystemInformationViewerIsThere)
{
    // No viewer on the search path: the version window answers with its Japanese message.
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    SimSession session;
    frmAbout about(session.s);
    about.show();
    ui::settle();
    QString text;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !text.isEmpty())
            return;
        text = box->text();
        expectDrawnInJapanese(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
        box->accept();
    });
    answer.start(20);
    ui::click(ui::child<QPushButton>(&about, QStringLiteral("cmdSysInfo")));
    qputenv("PATH", path);
    EXPECT_EQ(text, kNoSystemInfoText);
}

} // namespace
