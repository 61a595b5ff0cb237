#pragma once

#include <QTimer>
#include <QWidget>

#include <array>
#include <tuple>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace klx {

class PlotChartView;
class Session;

// The plot window: the scroll window, pause, units and exports on top, position and speed
// against time below each other, the cursor read-out and the recording's state at the
// bottom. The pictures draw again at most kRedrawMs apart, and not at all while hidden.
class frmPlot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRedrawMs = 200;

    explicit frmPlot(Session &session, QWidget *parent = nullptr);

    void render();
    void allowClose() { closing_ = true; }
    PlotChartView *chart(int i) const { return chtPlot_[i]; }
    QWidget *pictures() const { return pictures_; }
    // The redraw timer runs only while the window shows.
    bool redrawing() const { return redraw_.isActive(); }
    // The pictures as the file name's suffix says: SVG, another image format, else PNG.
    QByteArray imageBytes(const QString &fileName) const;
    // Writes them to the file; the reason when it fails.
    QString writeImage(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void fitControls();
    void tick();
    void exportImage();
    auto viewKey() const;

    Session &s_;
    bool closing_ = false;
    QTimer redraw_;
    quint64 shownSerial_ = 0;
    std::tuple<double, double, double, bool, bool, bool> shownView_{};

    QBoxLayout *controls_ = nullptr;
    QHBoxLayout *viewRow_ = nullptr;
    QHBoxLayout *buttonRow_ = nullptr;
    QComboBox *cboWindow_ = nullptr;
    QCheckBox *chkPause_ = nullptr;
    QRadioButton *optUnits_ = nullptr;
    QRadioButton *optPulses_ = nullptr;
    QPushButton *cmdClear_ = nullptr;
    QPushButton *cmdExportCsv_ = nullptr;
    QPushButton *cmdExportImage_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    QWidget *pictures_ = nullptr;
    std::array<PlotChartView *, 2> chtPlot_{};
    QLabel *lblCursor_ = nullptr;
    QLabel *lblState_ = nullptr;
};

} // namespace klx
