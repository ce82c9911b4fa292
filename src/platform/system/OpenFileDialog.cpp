#include "platform/system/OpenFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace sys {

namespace {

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
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
};

DialogHandler dialogHandler;
OpenFileHandler* installed = nullptr;

} // namespace

QString openFileDialog(QWidget* owner, const QList<FileFilter>& filters, const QString& folder, const QString& title) {
    OpenFileHandler* handler = installed ? installed : &dialogHandler;
    return handler->choose(owner, filters, folder.isEmpty() ? QDir::currentPath() : folder, title);
}

OpenFileHandler* setOpenFileHandler(OpenFileHandler* handler) {
    OpenFileHandler* previous = installed;
    installed = handler;
    return previous;
}

OpenFileRecorder::OpenFileRecorder() : previous_(setOpenFileHandler(this)) {}

OpenFileRecorder::~OpenFileRecorder() {
    setOpenFileHandler(previous_);
}

QString OpenFileRecorder::choose(QWidget*, const QList<FileFilter>& filters, const QString& folder,
                                 const QString& title) {
    asked.append({filters, folder, title});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

} // namespace sys
