// The File menu: the generate dialog, the compare window, the Windchill sheet and the write-back
// into the design.
#include "ui/frmMain.h"

#include "core/DocProps.h"
#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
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
#include <functional>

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
        ShowWritten(Generation::windchillSheet(prod[0].isEmpty() ? QStringLiteral("00") : prod[0]).written);
}

bool frmMain::mnuFileUnload_Click(int) {
    const DesignSources::WriteBackWay* way = DesignSources::Current().writeBack;
    if (!way) return true;
    // A write-back into the loaded copy of the design's files that is refused or not saved is
    // taken back, so that the files' lines stay what the next write-back starts from.
    std::function<void()> takeBack;
    const auto back = qScopeGuard([&] {
        if (takeBack) takeBack();
    });
    try {
        if (way->reachable && !way->reachable()) return false;
        if (way->keep) takeBack = way->keep();
        if (way->agreed && !way->agreed()) return true;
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
            const bool written = way->write(sXmlProds, Start::arrNotes, nDoc, nComps, nAttrs);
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
        if (Start::AskQuestion(way->saveQuestion, vb::vbYesNo) != vb::vbYes) return true;
        way->save();
        takeBack = nullptr;
        WrittenIsLoaded();
        return true;
    } catch (const WriteBack::Unholdable& error) {
        Start::ShowError(error.description());
        return false;
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("mnuFileUnload_Click: ") + vb::Description(error));
        if (!way->failureHint.isEmpty()) Start::ShowError(way->failureHint);
        return false;
    }
}

void frmMain::WrittenIsLoaded() {
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        comp->TextsWritten();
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
