#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

namespace sys {

namespace {

// The dialog's file list in the program's language whatever the system's locale: sizes and dates
// in Russian, and folders called so (the toolkit's Russian texts lack that word).
class RussianFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        switch (index.column()) {
        case 1:
            if (!files->isDir(source))
                return russian.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
            break;
        case 2:
            if (files->isDir(source)) return QStringLiteral("Папка");
            break;
        case 3:
            return russian.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The detailed list's date column as wide as a whole date and time, which the toolkit's default
// width cuts in the middle.
void showWholeDates(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list) return;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString widest = russian.toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
    const int margin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) +
                       list->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, list->header());
    const int wide = list->fontMetrics().horizontalAdvance(widest) + margin;
    if (list->header()->sectionSize(3) < wide) list->header()->resizeSection(3, wide);
}

class DialogHandler : public OpenFileHandler {
public:
    QString choose(QWidget* owner, const QList<FileFilter>& filters, const QString& folder,
                   const QString& title) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
        QStringList nameFilters;
        for (const FileFilter& filter : filters) {
            // A description that names its patterns itself ("Книги Excel (*.xlsx;*.xls)") shows
            // them once, in the form the dialog reads them from.
            QString description = filter.first;
            if (description.endsWith(u')') && description.contains(QStringLiteral(" (")))
                description.truncate(description.lastIndexOf(QStringLiteral(" (")));
            QString patterns = filter.second;
            nameFilters << description + QStringLiteral(" (") + patterns.replace(u';', u' ').replace(u',', u' ') + u')';
        }
        QFileDialog dialog(owner, title, folder);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFilters);
        dialog.setProxyModel(new RussianFiles(&dialog));
        showWholeDates(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
};

DialogHandler handler;

} // namespace

OpenFileHandler& fileDialog() {
    return handler;
}

} // namespace sys
