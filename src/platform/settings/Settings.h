#pragma once
// Stands in for VB's per-user registry settings (GetSetting, SaveSetting, DeleteSetting,
// GetAllSettings): one INI file per application at $XDG_CONFIG_HOME/zelt/<app>.ini (~/.config
// when the variable is unset), the section as the INI group. Values are always text.
#include <QList>
#include <QPair>
#include <QString>

namespace vb {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Without a key the whole section goes; deleting what is not there is no error.
void DeleteSetting(const QString& app, const QString& section, const QString& key = {});
// Key and value pairs of a section in the order they were first saved.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
// The INI file of an application.
QString settingsFilePath(const QString& app);

} // namespace vb
