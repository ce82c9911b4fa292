#pragma once
// A temporary folder for a child that becomes another user: the system's (TMPDIR, else /tmp) need
// not be writable for that user, so the child is given one of its own that is.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace testing_support {

class ChildTemporaryFolder {
public:
    // Made in the parent, owned by `user` when the parent may give it away.
    explicit ChildTemporaryFolder(uid_t user)
        : path_(QFile::encodeName(dir_.path())),
          valid_(dir_.isValid() && (::geteuid() != 0 || ::chown(path_.constData(), user, user) == 0)) {}
    bool valid() const { return valid_; }
    // In the child, before it drops its rights: TMPDIR names the folder.
    bool enter() const { return valid_ && ::setenv("TMPDIR", path_.constData(), 1) == 0; }

private:
    QTemporaryDir dir_;
    QByteArray path_;
    bool valid_;
};

} // namespace testing_support
