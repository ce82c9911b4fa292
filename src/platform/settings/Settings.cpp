#include "platform/settings/Settings.h"

#include "platform/vb/SafeFile.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vb {

// The store is a plain INI text written here rather than through QSettings, which sorts keys
// and gives "General" a meaning of its own: keys keep the order they were first saved in.
// Section and key names ignore letter case, as the registry's do.
namespace {

struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
};

using Ini = QList<Section>;

// Backslash escapes keep every name and value on one line and "=" / "]" out of names.
QString escape(const QString& text, bool name) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (name && (c == u'=' || c == u']' || (i == 0 && (c == u'[' || c == u';'))))
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out;
}

// Unescapes `line` from `from` up to the first unescaped `stop` (or the end); `end` receives
// where reading stopped.
QString unescape(const QString& line, qsizetype from, QChar stop, qsizetype& end) {
    QString out;
    qsizetype i = from;
    for (; i < line.size() && line[i] != stop; ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
            const QChar next = line[++i];
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            out += line[i];
        }
    }
    end = i;
    return out;
}

Ini load(const QString& path) {
    Ini ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ini;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        qsizetype end = 0;
        if (line.startsWith(u'[')) {
            ini.append({unescape(line, 1, u']', end), {}});
        } else if (!line.isEmpty() && !line.startsWith(u';') && !ini.isEmpty()) {
            const QString key = unescape(line, 0, u'=', end);
            // A line holds no line feed, so the value runs to the end, NUL characters and all.
            if (end < line.size()) ini.last().entries.append({key, unescape(line, end + 1, u'\n', end)});
        }
    }
    return ini;
}

void store(const QString& path, const Ini& ini) {
    QString text;
    for (const Section& section : ini) {
        if (section.entries.isEmpty()) continue;
        text += u'[' + escape(section.name, true) + QStringLiteral("]\n");
        for (const auto& [key, value] : section.entries)
            text += escape(key, true) + u'=' + escape(value, false) + u'\n';
        text += u'\n';
    }
    // No sync to disk per saved value: a dialog saves a hundred at once.
    writeFile(path, text.toUtf8(), SafeFile::Sync::No);
}

Section* findSection(Ini& ini, const QString& name) {
    for (Section& section : ini)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0) return &section;
    return nullptr;
}

qsizetype findKey(const Section& section, const QString& key) {
    for (qsizetype i = 0; i < section.entries.size(); ++i)
        if (section.entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Runs a read-modify-write of the file. The program runs as a single instance, so no other
// writer can come between the reading and the writing.
template <typename Change>
void modify(const QString& app, Change&& change) {
    const QString path = settingsFilePath(app);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw Error(errPathNotFound, QStringLiteral("Не удалось создать папку настроек: %1").arg(path));
    Ini ini = load(path);
    if (change(ini)) store(path, ini);
}

} // namespace

QString settingsFilePath(const QString& app) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zelt/") + app +
           QStringLiteral(".ini");
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    Ini ini = load(settingsFilePath(app));
    const Section* found = findSection(ini, section);
    if (!found) return defaultValue;
    const qsizetype i = findKey(*found, key);
    return i < 0 ? defaultValue : found->entries[i].second;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    modify(app, [&](Ini& ini) {
        Section* found = findSection(ini, section);
        if (!found) {
            ini.append({section, {}});
            found = &ini.last();
        }
        const qsizetype i = findKey(*found, key);
        if (i < 0)
            found->entries.append({key, value});
        else
            found->entries[i].second = value;
        return true;
    });
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    if (!QFile::exists(settingsFilePath(app))) return;
    modify(app, [&](Ini& ini) {
        Section* found = findSection(ini, section);
        if (!found) return false;
        if (key.isEmpty()) {
            found->entries.clear();
            return true;
        }
        const qsizetype i = findKey(*found, key);
        if (i < 0) return false;
        found->entries.removeAt(i);
        return true;
    });
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section) {
    Ini ini = load(settingsFilePath(app));
    const Section* found = findSection(ini, section);
    return found ? found->entries : QList<QPair<QString, QString>>();
}

} // namespace vb
