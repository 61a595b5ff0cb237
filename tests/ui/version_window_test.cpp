// The version window shows the controller's firmware text as it came, as plain text: markup
// in a "VER" reply is not rendered.
#include "sim_session.h"

#include "ui/frmAbout.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace klx;

namespace {

TEST(VersionWindow, FirmwareTextWithMarkupIsShownAsPlainText)
{
    SimSession session;
    session.sim.setFirmwareText("<h1>V9</h1>");
    ASSERT_EQ(OpenAndIdentify(session.s, 1, QStringLiteral("9600")), Identify::Identified);
    frmAbout about(session.s);
    auto *version = about.findChild<QLabel *>(QStringLiteral("lblVersion(0)"));
    ASSERT_NE(version, nullptr);
    // The field of the reply holds 9 characters after the model: "<h1>V9</h" is what came.
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Version : QT850KW <h1>V9</h")))
        << version->text().toStdString();
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
}

} // namespace
