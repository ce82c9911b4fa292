/*
 * Passes a request for a file name to one process-wide handler, with an empty folder replaced by
 * the current one first. The empty text stands for a cancelled dialog throughout. Recorders chain
 * through the handler they replaced, so they must be destroyed in reverse order of creation.
 */
#include "platform/system/OpenFileDialog.h"

#include <QDir>

namespace sys {

namespace {

// Not owned: it must be reset before the handler it points to goes away.
OpenFileHandler* installed = nullptr;

} // namespace

QString openFileDialog(QWidget* owner, const QList<FileFilter>& filters, const QString& folder, const QString& title) {
    // No one to choose (no handler installed): as cancelled.
    if (!installed) return {};
    return installed->choose(owner, filters, folder.isEmpty() ? QDir::currentPath() : folder, title);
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
