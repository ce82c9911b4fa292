#pragma once
// The platform's open-file dialog. The windows' program installs a file dialog to answer it
// (platform/dialogs); tests install a recorder that keeps what was asked and answers from a script.
#include <QList>
#include <QString>
#include <utility>

class QWidget;

namespace sys {

// One entry of the dialog's type list: a description and its patterns separated by ";" (or ",").
using FileFilter = std::pair<QString, QString>;

// The chosen full file name, or the empty text when the dialog was cancelled. An empty folder
// starts in the current folder. Without a handler or a GUI application nobody can choose: the
// empty text.
QString openFileDialog(QWidget* owner, const QList<FileFilter>& filters, const QString& folder, const QString& title);

class OpenFileHandler {
public:
    virtual ~OpenFileHandler() = default;
    virtual QString choose(QWidget* owner, const QList<FileFilter>& filters, const QString& folder,
                           const QString& title) = 0;
};

// Installs a handler (nullptr: none, every dialog cancelled) and returns the previous one.
OpenFileHandler* setOpenFileHandler(OpenFileHandler* handler);

// Records every dialog; answers with the scripted names in turn, then as cancelled.
class OpenFileRecorder : public OpenFileHandler {
public:
    struct Asked {
        QList<FileFilter> filters;
        QString folder;
        QString title;
    };

    OpenFileRecorder();
    ~OpenFileRecorder() override;
    QString choose(QWidget* owner, const QList<FileFilter>& filters, const QString& folder,
                   const QString& title) override;

    QStringList answers;
    QList<Asked> asked;

private:
    OpenFileHandler* previous_;
};

} // namespace sys
