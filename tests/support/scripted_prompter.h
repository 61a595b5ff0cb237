#pragma once

#include "core/prompter.h"

#include <QList>
#include <QString>

#include <deque>

// Answers the logic's questions from queues and records what was asked, so a test can say
// "the second box is answered No" and then check every text that was shown.
class ScriptedPrompter : public klx::Prompter
{
public:
    std::deque<klx::Answer> answers; // for message(); empty queue -> first button
    std::deque<QString> files;       // for chooseFile(); empty queue -> cancelled
    std::deque<int> modelChoices;    // for selectModel(); empty queue -> 0
    std::deque<int> saveTargets;     // for chooseSaveTarget(); empty queue -> -1
    // for showProgramError(); empty queue -> Continue
    std::deque<klx::PrgErrorChoice> prgErrorChoices;
    std::deque<int> portChoices; // for choosePort(); empty queue -> cancelled (0)

    QList<klx::MessageBox> shown;
    QList<klx::FileDialogRequest> fileRequests;
    int modelSelections = 0;
    QStringList saveTargetMessages;
    QStringList prgErrorTexts;               // the log each program error window showed
    QList<bool> prgErrorCancelShown;         // whether it offered "Download Cancel"
    QList<QList<klx::PortChoice>> portLists; // each port list shown

    klx::Answer message(const klx::MessageBox &box) override
    {
        shown.append(box);
        if (!answers.empty()) {
            const klx::Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (box.buttons) {
        case klx::Buttons::Ok:
        case klx::Buttons::OkCancel:
            return klx::Answer::Ok;
        default:
            return klx::Answer::Yes;
        }
    }

    QString chooseFile(const klx::FileDialogRequest &request) override
    {
        fileRequests.append(request);
        if (files.empty())
            return {};
        const QString f = files.front();
        files.pop_front();
        return f;
    }

    int selectModel() override
    {
        ++modelSelections;
        return take(modelChoices, 0);
    }

    int chooseSaveTarget(const QString &message) override
    {
        saveTargetMessages.append(message);
        return take(saveTargets, -1);
    }

    klx::PrgErrorChoice showProgramError(const QString &messageText, bool offerCancel) override
    {
        prgErrorTexts.append(messageText);
        prgErrorCancelShown.append(offerCancel);
        if (prgErrorChoices.empty())
            return klx::PrgErrorChoice::Continue;
        const klx::PrgErrorChoice c = prgErrorChoices.front();
        prgErrorChoices.pop_front();
        return c;
    }

    int choosePort(const QList<klx::PortChoice> &ports, int /*current*/) override
    {
        portLists.append(ports);
        return take(portChoices, 0);
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &b : shown)
            texts.append(b.text);
        return texts;
    }

private:
    static int take(std::deque<int> &q, int fallback)
    {
        if (q.empty())
            return fallback;
        const int v = q.front();
        q.pop_front();
        return v;
    }
};
