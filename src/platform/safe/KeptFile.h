#pragma once
// A replaced file's old bytes, held under a second name while the new file takes its place, for a
// write that fails to put back. Only the file kept goes back (its device and inode against the
// descriptor held, so that another file at either name is never taken for it); where it cannot go
// back, its bytes stay under a name no cleaner of temporaries removes, and the user is told where.
// Where the file system gives no second names, or the file has several, the second name is a
// synced copy: the file itself never leaves its name.
#include "platform/safe/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vb::safe {

struct KeptFile {
    QByteArray target;
    // The second name; empty where the target was new, or where the old file is only held open.
    QByteArray kept;
    // The file has other names that are to see the new bytes too: it is rewritten through its
    // descriptor, and `kept` is a copy of its old bytes.
    bool inPlace = false;
    // The target as it was, which `identity` is too unless `kept` is a copy.
    FileIdentity old;
    // The old file, open so that its inode is not given to another file; null where the target was
    // new. Without a second name it is open for reading, so that its bytes outlive its name.
    std::shared_ptr<const int> held;
    FileIdentity identity;
    // The new file, to tell the user what the target holds when the old one cannot go back.
    FileIdentity written;
};

// The regular file at `target` kept under a temporary name beside it: a hard link, or where the
// file system has none, or the file has other names (`inPlace`), and `copyAside`, a synced copy of
// its bytes; else it is only held open. Nothing kept (a null `held`) where there is no regular
// file; false with errno where it cannot be kept.
bool keepOld(KeptFile& file, const QString& target, bool copyAside);
// The kept copy removed where it was never needed: the target was not touched.
void dropKept(const KeptFile& file);
// The bytes of `from` written over those of `to` from its start, `to` cut to their length and
// synced; false with errno.
bool rewriteFrom(int from, int to);
// The old file back at its target from its second name; where the target was new, the new file
// removed. Empty when it is back; else what the user is to be told of the file: what its name
// holds now and where its old bytes stay.
QString putBackOld(const KeptFile& file);

} // namespace vb::safe
