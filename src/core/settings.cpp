/*
 * Wraps one QSettings in INI format, either the user-scope store for organization "klx" and the
 * application key, or a named file; every call maps section and key to one slash-separated path.
 */
#include "core/settings.h"

namespace klx {

Settings::Settings()
    : store_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QStringLiteral("klx"), kApplicationKey))
{}

Settings::Settings(const QString &iniFile)
    : store_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{}

QString Settings::path(const QString &section, const QString &key)
{
    QString p = section;
    // Section "QT850\MainData" and key "Speed" give the path "QT850/MainData/Speed".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p + QLatin1Char('/') + key;
}

QString Settings::get(const QString &section, const QString &key, const QString &fallback) const
{
    const QVariant v = store_->value(path(section, key));
    // A key stored with an empty value returns the empty text, not fallback.
    return v.isValid() ? v.toString() : fallback;
}

bool Settings::contains(const QString &section, const QString &key) const
{
    return store_->contains(path(section, key));
}

void Settings::save(const QString &section, const QString &key, const QString &value)
{
    store_->setValue(path(section, key), value);
    store_->sync();
}

void Settings::remove(const QString &section, const QString &key)
{
    store_->remove(path(section, key));
    store_->sync();
}

QStringList Settings::keys(const QString &section) const
{
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    store_->beginGroup(group);
    // Only keys directly in the group are listed, not those of nested groups.
    const QStringList k = store_->childKeys();
    store_->endGroup();
    return k;
}

QString Settings::fileName() const
{
    return store_->fileName();
}

} // namespace klx
