#pragma once

#include "cli_context.h"

#include <QString>

#include <functional>
#include <optional>

namespace klxctl {

// The parts and axes of a transfer, in the words of UploadData and DownloadData.
struct TransferScope
{
    QString what; // "All", "Para" or "Prg"
    QString axis; // "All", "X" or "Y"
};

// From --program, --parameters and --axis and the controller's model; nothing (after the
// message) when --axis names an axis the model does not have.
std::optional<TransferScope> transferScope(CliContext &c);

// Runs a transfer with the progress line on a terminal; SIGINT or SIGTERM cancels it the way
// the progress window's Cancel button does. `transfer` returns the transfer's result.
bool runTransfer(CliContext &c, const std::function<bool()> &transfer);

// Reports a failed transfer ("upload", "download") and what it left behind; the exit code
// tells an interruption, a controller that stopped answering and a malformed reply apart.
ExitCode transferFailure(CliContext &c, const QString &what, const QString &consequence = {});

// "all data of axes X and Y", "the programs of axis Y".
QString scopeText(const CliContext &c, const TransferScope &t);

} // namespace klxctl
