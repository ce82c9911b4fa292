#include "import/WorkWithKC.h"

#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "platform/cad/DesignFile.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace WorkWithKC {

namespace {

bool hasSuffix(const QString& path, const char* suffix) {
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The root sheet's title, the name a design without one as a text variable takes.
QString rootTitle() {
    if (oDesign.files.isEmpty()) return {};
    const sexpr::Document& doc = oDesign.files.first().doc;
    return doc.textAt(doc.child(doc.child(doc.root(), "title_block"), "title"), 1);
}

// The document attributes as DocAttrNames gives them; the text variables none defines appended to
// `unresolved`. Their texts read as the root sheet's texts do; the title as its title block does.
Common::DocAttrTable docAttrs(QStringList& unresolved) {
    Common::DocAttrTable arrAttrs;
    const int root = oDesign.placements.isEmpty() ? -1 : 0;
    bool named = false;
    for (const auto& [name, value] : std::as_const(oDesign.variables)) {
        arrAttrs.append({name, ShownText(value, nullptr, root, unresolved)});
        named = named || name.compare(QStringLiteral("NAIM"), Qt::CaseInsensitive) == 0;
    }
    if (!named) {
        const QString title = ShownText(rootTitle(), nullptr, -1, unresolved);
        if (!title.isEmpty()) arrAttrs.append({QStringLiteral("NAIM"), title});
    }
    if (arrAttrs.isEmpty()) arrAttrs.append({QString(), QString()});
    return arrAttrs;
}

} // namespace

bool IsKiCad5(QByteArrayView bytes) {
    // A schematic begins with its format's name; a project is a list of settings sections.
    const QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    return start.startsWith("EESchema Schematic File") || start.startsWith("update=") ||
           start.contains("\n[eeschema]") || start.contains("\n[pcbnew]");
}

bool IsKiCad5File(const QString& path) {
    try {
        return IsKiCad5(cad::readDesignFile(path));
    } catch (const vb::Error&) {
        return false;
    }
}

QString KiCad5Told(const QString& path) {
    return QDir::toNativeSeparators(path) +
           QStringLiteral(": это файл KiCad 5, он не читается: откройте и сохраните проект в KiCad 6 или новее");
}

void DesignPaths(const QString& ffnChosen, QString& ffnProject, QString& ffnRoot) {
    const QFileInfo chosen(ffnChosen);
    const QString base = chosen.absolutePath() + u'/' + chosen.completeBaseName();
    if (hasSuffix(ffnChosen, ".kicad_pro")) {
        ffnProject = ffnChosen;
        ffnRoot = base + QStringLiteral(".kicad_sch");
    } else {
        ffnRoot = ffnChosen;
        // Anything under the project's name is the project: a pipe, a folder or a dangling link is
        // named to the user as not read rather than passed over.
        const QString project = base + QStringLiteral(".kicad_pro");
        const QFileInfo info(project);
        ffnProject = info.exists() || info.isSymLink() ? project : QString();
    }
}

QStringList DesignFiles() {
    QStringList files;
    if (!oDesign.projectPath.isEmpty()) files << oDesign.projectPath;
    for (const SheetFile& file : std::as_const(oDesign.files))
        files << file.path;
    return files;
}

void AttributesFromKC(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account) {
    try {
        if (!hasSuffix(ffnKC, ".kicad_pro") && !hasSuffix(ffnKC, ".kicad_sch")) {
            Start::ShowError(IsKiCad5File(ffnKC) ? KiCad5Told(ffnKC)
                                                 : QStringLiteral("Выбран не файл проекта и не файл схемы KiCad"));
            return;
        }
        oDesign = Design();
        DesignPaths(ffnKC, oDesign.projectPath, oDesign.rootPath);
        // A write-back a crash cut off between its renames is completed before any file is read. Its
        // journal may name sheets placed from other folders, which only the sheets tell: they are
        // read once for their names, then again as completed.
        const auto designFiles = [&account] {
            QStringList ignored;
            SheetsRead(ignored, {}, account);
            const QStringList files = DesignFiles();
            oDesign = Design();
            DesignPaths(ffnKC, oDesign.projectPath, oDesign.rootPath);
            return files;
        };
        QString notices;
        if (const QString told =
                vb::completeInterruptedWrites(QFileInfo(oDesign.rootPath).absolutePath(), designFiles, &notices);
            !told.isEmpty())
            Start::ShowError(told);
        if (!notices.isEmpty()) Start::ShowInfo(notices);

        QStringList problems;
        const bool rootRead = SheetsRead(problems, UnitsReader(account), account);
        // What could not be read is said once, with the reason for each file; the rest loads.
        if (!problems.isEmpty())
            Start::ShowError(QStringLiteral("Не прочитано:") + vb::vbCrLf + problems.join(vb::vbCrLf));
        if (!rootRead) return;
        if (oDesign.units.isEmpty()) {
            Start::ShowError(Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД не найдены")
                                                  : QStringLiteral("Компоненты не найдены"));
            return;
        }
        Common::DocAttrsFromEcad(sXmlProds, arrNotes);

        Progress::Show(panelAll, QStringLiteral("Всего 0"));
        Progress::Show(panelExc, QStringLiteral("Исключено 0"));
        if (Common::arrComponents.empty()) Common::arrComponents.emplace_back();
        int nExcluded = 0;
        Findings findings = ComponentsBuild(sXmlProds, nExcluded, panelAll, panelExc, account);
        docAttrs(findings.unresolved);
        Progress::Show(Progress::lblState, QStringLiteral("Окончание обработки данных ..."));
        Common::SetCompoundRefDesTexts();
        DuplicatesNamed(sXmlProds, findings);
        int nAll = 0;
        for (const auto& comp : Common::arrComponents)
            nAll += comp ? 1 : 0;
        Progress::Show(panelAll, QStringLiteral("Всего ") + QString::number(nAll));

        TellDesignatorFaults(findings);
        Common::UpdateTypesAndChars();
        for (const QString& path : DesignFiles())
            oDesign.stamps.insert(path, WorkWithAD::StampOf(path));
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromKC: ") + e.description());
    } catch (const std::bad_alloc&) {
        // The bounds keep a design far below the memory; a machine with less still says which.
        oDesign = Design();
        Start::ShowError(QStringLiteral("AttributesFromKC: не хватило памяти, чтобы прочитать проект ") +
                         QDir::toNativeSeparators(ffnKC));
    }
}

Common::DocAttrTable DocAttrNames() {
    QStringList unresolved;
    return docAttrs(unresolved);
}

bool DocAttrDelete(const QString& sName) {
    for (qsizetype i = 0; i < oDesign.variables.size(); ++i) {
        if (oDesign.variables[i][0].compare(sName, Qt::CaseInsensitive) != 0) continue;
        oDesign.variables.removeAt(i);
        return true;
    }
    return false;
}

} // namespace WorkWithKC
