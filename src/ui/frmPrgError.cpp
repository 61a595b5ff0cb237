/*
 * Builds a modal error dialog with a read-only, unwrapped copy of the message and one or two
 * buttons. Each button records its choice and closes the dialog. If the window is shut without a
 * button, choice() stays Closed, so callers must handle that third outcome.
 */
#include "ui/frmPrgError.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klx {

frmPrgError::frmPrgError(const QString &messageText, bool offerCancel, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPrgError"));
    setWindowTitle(QStringLiteral("Program Error"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("txtMessage"));
    text->setReadOnly(true);
    // Each "\r\n" pair becomes a single "\n" before the text is shown.
    text->setPlainText(QString(messageText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumSize(480, 220);
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch();
    const char *captions[] = {"Continue", "Download Cancel"};
    const PrgErrorChoice choices[] = {PrgErrorChoice::Continue, PrgErrorChoice::DownloadCancel};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QLatin1String(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdClose(%1)").arg(i));
        b->setMinimumWidth(130);
        // Both buttons are always created, so cmdClose(0) and cmdClose(1) always exist. Only the
        // visibility of "Download Cancel" depends on offerCancel.
        b->setVisible(i == 0 || offerCancel);
        // The choice is stored before accept(). exec() returns Accepted for either button, and
        // only choice() tells them apart.
        connect(b, &QPushButton::clicked, this, [this, c = choices[i]] {
            choice_ = c;
            accept();
        });
        row->addWidget(b);
    }
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

} // namespace klx
