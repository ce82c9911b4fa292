// Sizes in twips, the drop-down height rule, the open-file dialog and the file search of module API.
#include "core/API.h"

#include "platform/system/OpenFileDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace API {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QScreen* screen() {
    return QGuiApplication::primaryScreen();
}

int roundEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace

double TwipsPerPixelX() {
    const double dpi = screen() ? screen()->logicalDotsPerInchX() : 96.0;
    return kTwipsPerInch / dpi;
}

double TwipsPerPixelY() {
    const double dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    return kTwipsPerInch / dpi;
}

int TwipsToPixelsX(double twips) {
    return roundEven(twips / TwipsPerPixelX());
}

int TwipsToPixelsY(double twips) {
    return roundEven(twips / TwipsPerPixelY());
}

double PixelsToTwipsX(int pixels) {
    return pixels * TwipsPerPixelX();
}

double PixelsToTwipsY(int pixels) {
    return pixels * TwipsPerPixelY();
}

int DropDownHeight(int items, double f, int roomBelow) {
    const int wanted = roundEven(50.0 / f * items);
    return std::min(wanted, roomBelow);
}

QString OpenFileDialog(QWidget* form, const QString& filter, const QString& folder, const QString& title) {
    const QStringList parts = filter.split(QChar(0));
    QList<sys::FileFilter> filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    const QString chosen = sys::openFileDialog(form, filters, folder, title).trimmed();
    // The platform's buffer holds 254 characters and the closing NUL; a longer name fails.
    return chosen.size() > 254 ? QString() : chosen;
}

void FindFiles(QString& folder, const QString& pattern, bool bSubFolders, QStringList& files, int depth) {
    if (!folder.endsWith(u'/')) folder += u'/';
    const QDir dir(folder);
    const bool wildcard = pattern.contains(u'?') || pattern.contains(u'*');
    if (depth == 0) files = QStringList{QString()};
    const QFileInfoList found =
        dir.entryInfoList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : found) {
        if (!entry.isDir()) {
            if (files[0].isEmpty())
                files[0] = folder + entry.fileName();
            else
                files.append(folder + entry.fileName());
        }
        if (!wildcard) return;
    }
    if (!bSubFolders) return;
    // A folder link may point above itself; following it could search for ever.
    const QFileInfoList subFolders = dir.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& sub : subFolders) {
        QString child = folder + sub.fileName() + u'/';
        FindFiles(child, pattern, bSubFolders, files, depth + 1);
        if (!files[0].isEmpty() && !wildcard) return;
    }
}

} // namespace API
