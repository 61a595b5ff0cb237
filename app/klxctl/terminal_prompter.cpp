/*
 * Answers the logic's prompts without an operator, always with the choice that stops or declines.
 * Runtime error boxes are held instead of printed. Other boxes go to standard error with the
 * answer that was given. A stop question that follows a held error is not printed, so the command
 * reports that error once, in its own words.
 */
#include "terminal_prompter.h"

#include "terminal.h"

#include "core/strings.h"

#include <QRegularExpression>

#include <utility>

namespace klxctl {

using namespace klx;

namespace {

// "Do you stop upload?", "Do you stop to read file?", "Do you stop to Write file?".
bool isStopQuestion(const QString &text)
{
    return text == Str(104) || text == Str(110) || text == Str(111);
}

Answer answerFor(const MessageBox &box)
{
    switch (box.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        // Only the stop questions get Yes, so a failing transfer ends; any other yes/no question
        // gets No.
        return isStopQuestion(box.text) ? Answer::Yes : Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

QString answerText(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        break;
    }
    return QStringLiteral("No");
}

// "Error No:13  Type mismatch: ..." as ErrorQuestion shows a pending error.
std::optional<HeldError> runError(const QString &text)
{
    // Two spaces separate the number from the text, and DotMatchesEverything lets the description
    // run over line breaks: "Error No:13  Type mismatch: X" gives 13 and "Type mismatch: X".
    static const QRegularExpression form(QStringLiteral("^Error No:(-?\\d+)  (.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return HeldError{m.captured(1).toInt(), m.captured(2).trimmed()};
}

} // namespace

TerminalPrompter::TerminalPrompter(Terminal &terminal, bool forcePrograms)
    : terminal_(terminal), forcePrograms_(forcePrograms)
{}

Answer TerminalPrompter::message(const MessageBox &box)
{
    const Answer a = answerFor(box);
    const QString text = box.text.trimmed();
    // An error box is held, not printed, even while silent; a later one replaces the earlier.
    if (const std::optional<HeldError> e = runError(text)) {
        held_ = e;
        return a;
    }
    if (silent_ || (box.buttons == Buttons::YesNo && isStopQuestion(box.text) && held_))
        return a;
    terminal_.message(box.buttons == Buttons::Ok ? text
                                                 : text + QStringLiteral(" -> ") + answerText(a));
    return a;
}

std::optional<HeldError> TerminalPrompter::takeHeldError()
{
    return std::exchange(held_, std::nullopt);
}

QString TerminalPrompter::chooseFile(const FileDialogRequest &)
{
    return {}; // klxctl names its files on the command line
}

int TerminalPrompter::selectModel()
{
    return -1;
}

int TerminalPrompter::chooseSaveTarget(const QString &)
{
    return 2; // Cancel
}

PrgErrorChoice TerminalPrompter::showProgramError(const QString &messageText, bool offerCancel)
{
    const QStringList lines = messageText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        terminal_.message(line.trimmed());
    // Without a cancel button, or with --force, the download goes on; otherwise it is refused and
    // programRefused reports it.
    if (!offerCancel || forcePrograms_)
        return PrgErrorChoice::Continue;
    programRefused_ = true;
    return PrgErrorChoice::DownloadCancel;
}

} // namespace klxctl
