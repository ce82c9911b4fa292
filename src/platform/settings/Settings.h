#pragma once
// Stands in for VB's per-user registry settings (GetSetting, SaveSetting, DeleteSetting,
// GetAllSettings): one INI file per application at $XDG_CONFIG_HOME/zelt/<app>.ini (~/.config
// when the variable is unset), the section as the INI group. Values are always text.
//
// A file is parsed once and again only when it changed on disk. A file that exists but cannot be
// read, or is no settings text (not UTF-8, or no section in it), gives every setting its default
// and is never written: saving or deleting throws vb::Error with the reason, so that the user's
// file is not replaced by one holding only the saved key. A UTF-8 byte-order mark is passed over.
//
// A write takes the settings folder's lock, reads the file again and applies only the keys that
// save, delete or batch changed, so that another process's saves in the meantime stay; the
// file's other lines are kept byte for byte. For use from one thread.
#include <QList>
#include <QPair>
#include <QString>

namespace vb {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
// Writes the file only when the value differs from the stored one.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Without a key every key of the section goes; deleting what is not there is no error.
void DeleteSetting(const QString& app, const QString& section, const QString& key = {});
// Key and value pairs of a section in the order they were first saved.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
// The INI file of an application.
QString settingsFilePath(const QString& app);
// Why the application's settings file, which exists, cannot be read; empty when it can be read or
// does not exist.
QString SettingsUnreadable(const QString& app);

// While a batch is open, saves and deletes stay in memory, where reads see them, and the outermost
// EndSettingsBatch writes each changed file once. A failed write throws vb::Error; the file stays
// as it was and the changes of the batch are dropped.
void BeginSettingsBatch();
void EndSettingsBatch();

} // namespace vb
