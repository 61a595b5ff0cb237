#pragma once

#include "operation/apply_model.h"
#include "operation/connection.h"
#include "operation/main_window_logic.h"
#include "support/sim_fixture.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The main window on a session whose port is the in-process simulated controller.
struct SimWindow : SimFixture
{
    klx::MainWindowLogic logic{s};
    std::unique_ptr<klx::frmMain> w;

    explicit SimWindow(klxsim::Model model = klxsim::Model::QT850KW) : SimFixture(model)
    {
        s.hooks.applyModel = [this](const QString &m) { klx::ApplyModel(s, m); };
        w = std::make_unique<klx::frmMain>(s.main, s.views, logic, QString());
        w->show();
    }
    ~SimWindow()
    {
        s.poll.stopPolling();
        s.link.ClosePort();
    }

    // On line as start-up leaves it: identified, model applied, polling.
    bool goOnline()
    {
        if (!klx::Connect(s))
            return false;
        s.poll.RestartPollingIfOnLine();
        return waitFor([this] { return s.state.StepAnswered[6]; });
    }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return w->findChild<T *>(name);
    }
    QAbstractButton *button(const QString &name) const { return find<QAbstractButton>(name); }
    QString text(const QString &labelName) const { return find<QLabel>(labelName)->text(); }
    // Near the left edge, where option buttons and check boxes have their indicator.
    void click(const QString &name) const
    {
        QAbstractButton *b = button(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(10, b->width() / 2), b->height() / 2));
    }

    // The operator's commands the controller received, without the polling requests.
    QStringList commands() const
    {
        QStringList out;
        for (const QString &line : controller.receivedLines()) {
            static const QStringList polls{"POS",   "SPD",   "IDC X", "IDC Y", "INR X",
                                           "INR Y", "ERD X", "ERD Y", "VER"};
            if (!polls.contains(line))
                out << line;
        }
        return out;
    }
    void clearLog() { controller.clearLogs(); }
};
