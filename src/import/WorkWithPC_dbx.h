#pragma once
// What the operations of the P-CAD bridge share: the library in use, empty records of its sizes and
// the connection an operation opens and closes on whatever path it ends.
#include "import/WorkWithPC_pcad.h"
#include "platform/cad/Cad.h"

namespace WorkWithPC {

inline cad::Dbx& dbx() {
    return cad::DbxLibrary();
}

inline QByteArray record(int size) {
    return QByteArray(size, '\0');
}

class OpenConnection {
public:
    explicit OpenConnection(const QString& sKind) : status_(PCADStatus(sKind)) {}
    ~OpenConnection() {
        if (status_ == 0) nDbxStatus = dbx().TCloseDesign(dbxContext, 0);
    }
    OpenConnection(const OpenConnection&) = delete;
    OpenConnection& operator=(const OpenConnection&) = delete;
    bool failed() const { return status_ != 0; }

private:
    int status_;
};

} // namespace WorkWithPC
