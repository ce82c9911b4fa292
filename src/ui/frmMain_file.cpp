// The File menu: the generate dialog, the compare window, the Windchill sheet and the write-back
// into the design.
#include "ui/frmMain.h"

#include "core/API.h"
#include "core/DocProps.h"
#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignState.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithKC.h"
#include "import/WorkWithPC_pcad.h"
#include "import/WriteBack.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"
#include "ui/GenerationLinks.h"
#include "ui/Guarded.h"
#include "ui/frmCompare.h"
#include "ui/frmExec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTreeWidget>
#include <optional>

namespace {

// Before a KiCad write-back: the user accepts the further components a shared sheet changes.
bool sharedFieldsAccepted() {
    // A sheet placed several times keeps one field text per symbol: its other placements change too.
    QStringList lines;
    for (int i = 0; i < int(Common::arrComponents.size()); ++i) {
        const QStringList others = WorkWithKC::ChangedWith(i);
        if (!others.isEmpty())
            lines << Common::arrComponents[size_t(i)]->RefDes + QStringLiteral(" — вместе с ") +
                         others.join(QStringLiteral(", "));
    }
    if (lines.isEmpty()) return true;
    return Start::AskQuestion(QStringLiteral("Листы, размещённые в схеме несколько раз, хранят поля символов одни на "
                                             "все размещения. Вместе с изменёнными компонентами изменятся:") +
                                  vb::vbCrLf + lines.join(vb::vbCrLf) + vb::vbCrLf + QStringLiteral("Продолжить?"),
                              vb::vbYesNo) == vb::vbYes;
}

} // namespace

void frmMain::mnuFileExec_Click() {
    frmExec::Show(this);
}

void frmMain::mnuCompare_Click() {
    hide();
    frmCompare::Show(true);
}

void frmMain::OccuToCompare() {
    frmCompare::OccuToCompare(Common::arrComponents);
}

void frmMain::mnuFileWindchill_Click() {
    if (!Generation::windchillSheet) {
        Start::ShowError(QStringLiteral("Генерация документов недоступна"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    setUpdatesEnabled(false);
    // The sheet reports its own failures; the lock and the pointer come back whatever happens.
    struct Restore {
        frmMain* window;
        ~Restore() {
            window->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    // One sheet for each execution in use: a component fitted in some executions only is listed
    // in theirs. A design without executions has the base one.
    ProductVariants::ProductTable prods;
    QString numbers, xml;
    ProductVarNums(prods, numbers, xml);
    for (const auto& prod : prods)
        Generation::windchillSheet(prod[0].isEmpty() ? QStringLiteral("00") : prod[0]);
}

bool frmMain::mnuFileUnload_Click(int) {
    // A write-back into the loaded copy of an Altium design that is refused or not saved is taken
    // back, so that the files' lines stay what the next write-back starts from.
    std::optional<WorkWithAD::LoadedCopy> kept;
    std::optional<WorkWithKC::LoadedCopy> keptKC;
    const auto takeBack = qScopeGuard([&] {
        if (kept) WorkWithAD::RestoreLoadedCopy(std::move(*kept));
        if (keptKC) WorkWithKC::RestoreLoadedCopy(std::move(*keptKC));
    });
    try {
        if (Start::bFromPC) {
            Start::arrPcadWindows = QList<std::array<QString, 4>>(1);
            API::FindEcadWindows();
            if (Start::arrPcadWindows.value(0)[0].isEmpty()) {
                Start::ShowError(QStringLiteral("Программа ECAD недоступна"));
                return false;
            }
            bool found = false;
            for (const auto& window : std::as_const(Start::arrPcadWindows))
                found = found || (window[0].compare(Start::sEcadWindowTitle, Qt::CaseInsensitive) == 0 &&
                                  window[3] == QString::number(Start::hPcadWnd));
            if (!found) {
                Start::ShowError(QStringLiteral("Окно \"") + Start::sEcadWindowTitle +
                                 QStringLiteral("\" для выгрузки данных не найдено."));
                return false;
            }
        }
        if (!Start::bFromAD && !Start::bFromPC && !WorkWithKC::bFromKC) return true;
        if (Start::bFromAD) kept = WorkWithAD::KeepLoadedCopy();
        if (WorkWithKC::bFromKC) keptKC = WorkWithKC::KeepLoadedCopy();
        if (WorkWithKC::bFromKC && !sharedFieldsAccepted()) return true;
        if (AttrIsChanged() || bNotesChanged) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto arrow = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            ProductVariants::ProductTable table;
            QString numbers;
            QString sXmlProds;
            ProductVarNums(table, numbers, sXmlProds);
            int nDoc = 0;
            int nComps = 0;
            int nAttrs = 0;
            const bool written =
                Start::bFromPC        ? WorkWithPC::AttributesToPC(sXmlProds, Start::arrNotes, nDoc, nComps, nAttrs)
                : WorkWithKC::bFromKC ? WorkWithKC::AttributesToKC(sXmlProds, Start::arrNotes, nDoc, nComps, nAttrs)
                                      : WorkWithAD::AttributesToAD(sXmlProds, Start::arrNotes, nDoc, nComps, nAttrs);
            QApplication::restoreOverrideCursor();
            if (written)
                Start::ShowInfo(QStringLiteral("Изменено:") + vb::vbCrLf +
                                QStringLiteral("    атрибутов документа — ") + QString::number(nDoc) + vb::vbCrLf +
                                QStringLiteral("    компонентов — ") + QString::number(nComps) + vb::vbCrLf +
                                QStringLiteral("        атрибутов компонентов — ") + QString::number(nAttrs));
            else
                Start::ShowError(QStringLiteral("Атрибуты не изменены."));
        } else {
            Start::ShowError(QStringLiteral("Атрибуты не изменялись."));
        }
        const int answer = Start::AskQuestion(
            Start::bFromPC ? QStringLiteral("Сохранить файл?") : QStringLiteral("Сохранить файл(ы)?"), vb::vbYesNo);
        if (answer != vb::vbYes) return true;
        if (Start::bFromPC)
            WorkWithPC::SaveDesignPC();
        else if (WorkWithKC::bFromKC)
            WorkWithKC::SaveChangedFiles();
        else
            WorkWithAD::SaveChangedFiles();
        kept.reset();
        keptKC.reset();
        WrittenIsLoaded();
        return true;
    } catch (const WriteBack::Unholdable& error) {
        Start::ShowError(error.description());
        return false;
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("mnuFileUnload_Click: ") + vb::Description(error));
        // The hint is about P-CAD's own window: an Altium design is written without it.
        if (Start::bFromPC) Start::ShowError(QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его."));
        return false;
    }
}

void frmMain::WrittenIsLoaded() {
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        comp->LoadTitle = comp->aTitle();
        comp->LoadType1 = comp->aType1();
        comp->LoadSType = comp->aSType();
        comp->LoadValue = comp->aValue();
        comp->LoadToler = comp->aToler();
        comp->LoadAddit = comp->aAddit();
        comp->LoadDocum = comp->aDocum();
        comp->LoadNote = comp->aNote();
        comp->LoadSupp = comp->aSupp();
        comp->LoadCode = comp->aCode();
        comp->LoadProdVars = comp->aProdVars();
        comp->CardPropsWritten();
    }
    for (auto& caption : DocProps::arrStampCaptions)
        caption[1].clear();
    for (ProductVariants::Variant& variant : DesignState::variants)
        variant.listed = variant.cipher + u',' + variant.literal;
    sNotesLoaded = Start::arrNotes.join(vb::vbCrLf);
    bNotesChanged = false;
    ProductVariants::ProductTable table;
    QString numbers;
    QString sXmlProds;
    ProductVarNums(table, numbers, sXmlProds);
    WriteBack::loadedDocument = {Start::oAttDoc, sXmlProds, Start::arrNotes};
}
