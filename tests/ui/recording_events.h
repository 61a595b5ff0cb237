/*
 * Records what the main window forwards as one text per call in a shared list, in arrival order,
 * so a test can compare the whole sequence with an expected QStringList. Calls without arguments
 * store a bare name, and the others go through add, which builds "name(args)". Bools are stored as
 * 1 or 0. closeRequested records itself and then answers with a flag the test sets beforehand, and
 * actions returns the list without key previews and focus entries.
 */
#pragma once

#include "operation/main_events.h"

#include <QStringList>

// Records what the main window forwards, as "name(args)" texts in arrival order.
class RecordingEvents : public klx::MainEvents
{
public:
    // Every entry in arrival order; tests read it directly or filtered through actions.
    QStringList calls;
    // Returned by closeRequested; set it to false to have each later close request refused.
    bool allowClose = true;

    void formClick() override { calls << QStringLiteral("formClick"); }
    void formKeyDown() override { calls << QStringLiteral("formKeyDown"); }
    // The mouse flag becomes 1 or 0, so a mouse press on index 2 reads "runDown(2,1)".
    void runDown(int i, bool mouse) override { add("runDown", i, mouse ? 1 : 0); }
    void runUp(int i) override { add("runUp", i); }
    void stopDown(int a) override { add("stopDown", a); }
    void jogModeClicked(int o) override { add("jogModeClicked", o); }
    void speedClicked(int o) override { add("speedClicked", o); }
    void speedRateClicked(int a, int item) override { add("speedRateClicked", a, item); }
    void speed5Stepped(int a, int s) override { add("speed5Stepped", a, s); }
    // The text goes in unquoted, so speed5Changed(0, "12") reads "speed5Changed(0,12)".
    void speed5Changed(int a, const QString &t) override { add("speed5Changed", a, t); }
    void speed5LostFocus(int a) override { add("speed5LostFocus", a); }
    void speed5EnterOrTab(int a) override { add("speed5EnterOrTab", a); }
    void pulseChanged(int a, const QString &t) override { add("pulseChanged", a, t); }
    void pulseLostFocus(int a) override { add("pulseLostFocus", a); }
    void entryGotFocus() override { calls << QStringLiteral("entryGotFocus"); }
    void homeClicked(int b) override { add("homeClicked", b); }
    void programClicked(int b) override { add("programClicked", b); }
    void homeCheckClicked(int a, bool c) override { add("homeCheckClicked", a, c ? 1 : 0); }
    void programCheckClicked(int a, bool c) override { add("programCheckClicked", a, c ? 1 : 0); }
    void resetDown() override { calls << QStringLiteral("resetDown"); }
    void clearClicked(int a) override { add("clearClicked", a); }
    void regChanged(const QString &t) override { add("regChanged", t); }
    void regLostFocus() override { calls << QStringLiteral("regLostFocus"); }
    void regScrolled(int v) override { add("regScrolled", v); }
    void dspClicked(int b) override { add("dspClicked", b); }
    void joyClicked() override { calls << QStringLiteral("joyClicked"); }
    void posSetClicked() override { calls << QStringLiteral("posSetClicked"); }
    void fileOpen() override { calls << QStringLiteral("fileOpen"); }
    void fileDropped(const QString &f) override { add("fileDropped", f); }
    void fileSave() override { calls << QStringLiteral("fileSave"); }
    void upload(const QString &w, int item) override { add("upload", w, item); }
    void download(const QString &w, int item) override { add("download", w, item); }
    void fileExit() override { calls << QStringLiteral("fileExit"); }
    void compareChosen() override { calls << QStringLiteral("compareChosen"); }
    // Stored as "verifyChosen", not the method's name, so expected lists must use that text.
    void verifyAfterDownloadChosen() override { calls << QStringLiteral("verifyChosen"); }
    void recentFileChosen(int i) override { add("recentFileChosen", i); }
    void portChosen(int n) override { add("portChosen", n); }
    void bpsChosen(int i) override { add("bpsChosen", i); }
    void connectChosen() override { calls << QStringLiteral("connectChosen"); }
    void versionChosen() override { calls << QStringLiteral("versionChosen"); }
    void plotChosen() override { calls << QStringLiteral("plotChosen"); }
    // The entry is added before the answer, so it appears even when allowClose is false.
    bool closeRequested() override
    {
        calls << QStringLiteral("closeRequested");
        return allowClose;
    }

    // Calls other than the key preview and focus bookkeeping.
    QStringList actions() const
    {
        QStringList out;
        // Keeps the order of the other calls and drops every formKeyDown and entryGotFocus entry,
        // repeats included.
        for (const QString &c : calls)
            if (c != QLatin1String("formKeyDown") && c != QLatin1String("entryGotFocus"))
                out << c;
        return out;
    }

private:
    // The fold expression appends each argument's text in order, and they are joined with commas,
    // so add("speedRateClicked", 1, 3) gives "speedRateClicked(1,3)".
    template <typename... A> void add(const char *name, A... args)
    {
        QStringList parts;
        (parts << ... << text(args));
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), parts.join(QLatin1Char(',')));
    }
    // These two overloads cover every argument type the overrides pass. Bools reach add already
    // turned into 1 or 0.
    static QString text(int v) { return QString::number(v); }
    static QString text(const QString &s) { return s; }
};
