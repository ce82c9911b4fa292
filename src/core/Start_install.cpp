// The start-up helpers the windows use too: who is an administrator, the P-CAD library, and the
// file tests of the program folder.
#include "core/API.h"
#include "core/Start.h"
#include "platform/cad/Cad.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace Start {

bool IsUserAdmin() {
    // A failed query leaves no entry at all: then nobody is an administrator.
    if (arrAdmins.isEmpty()) return false;
    bool result = arrAdmins.constFirst().isEmpty();
    for (const QString& login : std::as_const(arrAdmins)) {
        if (login.isEmpty()) continue;
        result = login.compare(sUser, Qt::CaseInsensitive) == 0;
        if (result) return true;
    }
    return result;
}

bool InstallOCX() {
    return true;
}

bool InstalDBXDLL() {
    // A window of the CAD layer belongs to the layer's own library, which is always in place.
    if (cad::PcadWindowTitles().contains(sPcadTitle)) return true;
    const QString exe = API::EcadExePath();
    const QString library = EcadFolderFromExe(exe) + QStringLiteral("DBX/Dbx32.dll");
    if (!sys::fileExists(library)) {
        if (exe.isEmpty()) ShowError(QStringLiteral("Не определен путь к файлу EXE"));
        ShowError(QStringLiteral("Не доступен файл ") + library);
        return false;
    }
    // A Windows library cannot be loaded into this program: the handle stays 0.
    ShowError(QStringLiteral("InstalDBXDLL: lb = 0"));
    return false;
}

QString EcadFolderFromExe(const QString& path) {
    QString folder = path;
    folder.remove(QStringLiteral("sch.exe"), Qt::CaseInsensitive);
    if (folder == path) folder.remove(QStringLiteral("pcb.exe"), Qt::CaseInsensitive);
    return folder;
}

bool PathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(u'*') && !name.contains(u'?')) return sys::fileExists(path);
    // A name with wildcards: true when any file of the folder matches it.
    return !QDir(info.absolutePath()).entryList({name}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace Start
