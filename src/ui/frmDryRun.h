#pragma once

#include <QList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace klx {

class DryRunPathView;
class DryRunTimeView;
class Session;

// The dry run window: the start register, the axes and the inputs on top, the X-Y path and
// position against time in the middle, the report below. Everything comes from the record.
class frmDryRun : public QWidget
{
    Q_OBJECT
public:
    explicit frmDryRun(Session &session, QWidget *parent = nullptr);

    void render();
    void allowClose() { closing_ = true; }
    DryRunPathView *pathView() const { return picPath_; }
    DryRunTimeView *timeView() const { return picTime_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSettings(QHBoxLayout *row);
    void renderInputs();
    void renderPictures();

    Session &s_;
    bool closing_ = false;
    int shownRun_ = -1;
    int shownSelection_ = -1;
    QList<int> shownInputs_;

    QLabel *lblFrom_ = nullptr;
    QLineEdit *txtFrom_ = nullptr;
    std::array<QCheckBox *, 2> chkAxis_{};
    QHBoxLayout *inputRow_ = nullptr;
    QList<QComboBox *> cmbInput_;
    QList<QLabel *> lblInput_;
    QPushButton *cmdRun_ = nullptr;
    QPushButton *cmdCsv_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    DryRunPathView *picPath_ = nullptr;
    DryRunTimeView *picTime_ = nullptr;
    QListWidget *lstReport_ = nullptr;
};

} // namespace klx
