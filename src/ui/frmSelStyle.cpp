/*
 * Asks at an off-line start which model to use. Each button writes its index (0 for the first
 * caption, 1 for the second) into choice_ and accepts. Shutting the window leaves choice_ at -1.
 */
#include "ui/frmSelStyle.h"

#include "ui/app_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace klx {

frmSelStyle::frmSelStyle(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSelStyle"));
    setWindowTitle(QStringLiteral("Select Style"));
    setWindowIcon(appIcon());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(18);
    auto *label = new QLabel(QStringLiteral("Please select KLX-2RT or KLX-1RT"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    const char *captions[] = {"KLX-2RT", "KLX-1RT"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QLatin1String(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdSelect(%1)").arg(i));
        b->setMinimumSize(110, 36);
        // Only the first button is the default, so Enter picks the first caption.
        b->setDefault(i == 0);
        // i is captured by value, so each button keeps its own index and not the loop's final
        // value.
        connect(b, &QPushButton::clicked, this, [this, i] {
            choice_ = i;
            accept();
        });
        row->addWidget(b);
    }
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

} // namespace klx
