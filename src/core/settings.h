#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace klx {

// The settings store: named text values under the application key "VELD-QT850K", addressed
// by section ("Section1", model sections such as "QT850\MainData") and key. Numbers are
// stored as decimal text. A section's "\" separates nested groups.
class Settings
{
public:
    static inline const QString kApplicationKey = QStringLiteral("VELD-QT850K");
    static inline const QString kSection1 = QStringLiteral("Section1");

    // The user's store (an INI file below XDG_CONFIG_HOME).
    Settings();
    // A store in the given INI file, for tests and tools.
    explicit Settings(const QString &iniFile);
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // The stored text, or `fallback` when the key is missing.
    QString get(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool contains(const QString &section, const QString &key) const;
    // Saves at once, so a crash loses nothing.
    void save(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    QStringList keys(const QString &section) const;
    QString fileName() const;

private:
    static QString path(const QString &section, const QString &key);
    std::unique_ptr<QSettings> store_;
};

} // namespace klx
