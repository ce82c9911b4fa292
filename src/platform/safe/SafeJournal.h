#pragma once
// The journal of a write of several files: the renames it runs and each target's state before them,
// written beside the files before the first rename and removed after the last, and the completion
// of the renames that a crash cut off. A journal is trusted only as far as the program can tell it
// wrote it: a regular file of the running user's with one name, its temporaries the same, each the
// temporary of its own target, the targets in the journal's folder or among the files of the
// design being loaded. A target changed since the journal was written keeps its bytes.
#include "platform/safe/SafeFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vb::safe {

struct Rename {
    QString temp;
    QString target;
    // The old file's second name, a hard link or a synced copy; empty where there is none.
    QString kept;
    // The target's own inode is rewritten with the temporary's bytes: it has other names.
    bool inPlace = false;
};

// The journal's text: each rename with its names relative to `folder` and its target's state now.
QByteArray journalText(const QString& folder, const std::vector<Rename>& renames);

// For a load: completes the interrupted writes whose journals lie in `folder`, their targets in that
// folder or among `designFiles`, locking the folders they touch within `locking`. Returns what the
// user is to be told: a journal not completed and why, or the files kept as the user left them;
// empty when there is nothing to tell. A name that only looks like a journal (a link, a folder, a
// pipe, an empty file, another user's file that is no journal) is left alone and named among the
// notices of `locking` the first time a load of the run meets it.
// `designFiles` is asked only when a journal lies there.
QString completeForLoad(const QString& folder, const std::function<QStringList()>& designFiles, WriteLocking& locking);
// For a writer holding `folder` locked: completes the journals there whose targets all lie in that
// folder, unchanged since, and leaves every other alone, telling no one.
void completeForWriter(const QString& folder);

} // namespace vb::safe
