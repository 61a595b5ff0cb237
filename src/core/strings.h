#pragma once

#include <QString>

namespace klx {

// Title of every message box.
inline const QString kAppTitle = QStringLiteral("KLX-1RT/2RT");

// Shown by the version window when no system information viewer can be started.
inline const QString kNoSystemInfoText = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// The system's texts by number: 31..69 captions and parameter names, 101..207 messages.
// An unknown number gives an empty string.
QString Str(int number);

} // namespace klx
