#include "db/DbFileSearch.h"

#include "platform/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace db {

namespace {

// A directory entry of that name, letter case ignored, as the entry spells it (folders and files
// both count, as on the file system the search was made for).
QString entryNamed(const QString& folder, const QString& name) {
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

QString firstExisting(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        if (!name.isEmpty() && sys::fileExists(folder + name)) return name;
    return {};
}

} // namespace

DbFileFound searchDbFile(const QString& appPath, const QString& customerFile) {
    if (!chosenDbFile.isEmpty()) {
        const QFileInfo chosen(chosenDbFile);
        DbFileFound found{chosen.absolutePath() + u'/', chosen.fileName(), chosen.absoluteFilePath()};
        if (!chosen.isFile()) found.name = found.path = QString();
        return found;
    }
    const QString appFolder = appPath + u'/';
    QString folder = appFolder;
    bool dataFolderFound = false;
    for (int level = 1; level <= 4 && !dataFolderFound; ++level) {
        folder += QStringLiteral("../");
        QString entry = entryNamed(folder, QStringLiteral("DATA"));
        if (entry.isEmpty()) entry = entryNamed(folder, QStringLiteral("_DATA"));
        if (!entry.isEmpty()) {
            folder += entry + u'/';
            dataFolderFound = true;
        }
    }

    DbFileFound found;
    const QString inApp = firstExisting(appFolder, {QLatin1String(kBaza), QLatin1String(kDatabase), customerFile});
    if (!inApp.isEmpty()) {
        found.folder = appFolder;
        found.name = inApp;
    } else {
        found.folder = folder;
        if (dataFolderFound)
            found.name = firstExisting(folder, {QLatin1String(kDatabase), customerFile, QLatin1String(kBaza)});
    }
    if (!found.name.isEmpty()) found.path = found.folder + found.name;
    return found;
}

} // namespace db
