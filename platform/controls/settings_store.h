#pragma once
// The per-application settings store (GetSetting / SaveSetting): application, section, key.
// The real store is QSettings with organisation "Zentrove" and the given application name
// (the system passes "Zentrove", the library's own name), the section as a group. Tests
// install ScriptedSettingsStore, an in-memory map.

#include "platform/controls/seam.h"

#include <QMap>
#include <QString>

#include <memory>
#include <tuple>

namespace zt::controls {

class SettingsStore {
public:
    using ServiceType = SettingsStore;
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue) = 0;
    virtual void save(const QString& app, const QString& section, const QString& key,
                      const QString& value) = 0;
    static std::shared_ptr<SettingsStore> makeReal();
};

QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void saveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

class ScriptedSettingsStore : public SettingsStore {
public:
    using Key = std::tuple<QString, QString, QString>; // app, section, key (as given)
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue) override;
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override;
    const QMap<Key, QString>& values() const { return values_; }
    int saves() const { return saves_; }

private:
    QMap<Key, QString> values_;
    int saves_ = 0;
};

} // namespace zt::controls
