/*
 * Reads and writes per-application settings through whichever store the seam holds. getSetting and
 * saveSetting forward to Seam<SettingsStore>::current(), which creates the QSettings-backed store
 * on first use if nothing else was installed. That store has no state of its own and opens a
 * QSettings for each call, while the scripted one keeps its values in a map and counts the saves.
 */
#include "platform/controls/settings_store.h"

#include <QSettings>

namespace zt::controls {

namespace {

class QtSettingsStore : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue) override
    {
        QSettings s(QStringLiteral("Zentrove"), app);
        s.beginGroup(section);
        // The default applies when the key is absent; a key stored with empty text gives back the
        // empty text.
        return s.value(key, defaultValue).toString();
    }
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override
    {
        QSettings s(QStringLiteral("Zentrove"), app);
        s.beginGroup(section);
        s.setValue(key, value);
        s.endGroup();
        s.sync();
    }
};

// Section and key names are compared without regard to case, as the registry does.
ScriptedSettingsStore::Key keyOf(const QString& app, const QString& section, const QString& key)
{
    // save("App", "Main", "Width") is found by get("app", "main", "WIDTH"), and values() shows the
    // lowered names.
    return {app.toLower(), section.toLower(), key.toLower()};
}

} // namespace

std::shared_ptr<SettingsStore> SettingsStore::makeReal() { return std::make_shared<QtSettingsStore>(); }

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    return Seam<SettingsStore>::current().get(app, section, key, defaultValue);
}

void saveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    Seam<SettingsStore>::current().save(app, section, key, value);
}

QString ScriptedSettingsStore::get(const QString& app, const QString& section, const QString& key,
                                   const QString& defaultValue)
{
    return values_.value(keyOf(app, section, key), defaultValue);
}

void ScriptedSettingsStore::save(const QString& app, const QString& section, const QString& key,
                                 const QString& value)
{
    values_[keyOf(app, section, key)] = value;
    // Counts calls, not entries: saving one key twice adds 2 here and leaves one value.
    ++saves_;
}

} // namespace zt::controls
