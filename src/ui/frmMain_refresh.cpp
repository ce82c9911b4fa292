// The design refresh: the reader of the chosen source fills the component list, then the window
// shows it.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_dx.h"
#include "import/DesignState.h"
#include "import/LoadAccount.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "import/WorkWithOC.h"
#include "import/WorkWithPC_pcad.h"
#include "import/WriteBack.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/frmLoad.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

QString frmMain::ExcelListFileName() {
    const frmLoad* dialog = frmLoad::Loaded();
    if (!dialog) return {};
    for (QCheckBox* box : dialog->chkExcelFN)
        if (box->isChecked() && !box->toolTip().isEmpty()) return box->toolTip();
    for (QCheckBox* box : dialog->chkExcelFN)
        if (!box->toolTip().isEmpty()) return box->toolTip();
    return {};
}

void frmMain::UpdateData() {
    try {
        panelText(QStringLiteral("sel"), QStringLiteral("Выделено 0"));
        panelText(QStringLiteral("all"), QStringLiteral("Всего "));
        panelText(QStringLiteral("exc"), QStringLiteral("Исключено "));
        panelText(QStringLiteral("mtbf"), QStringLiteral("Средняя наработка на отказ "));
        lblState->setText(QStringLiteral("Загрузка данных..."));
        QCoreApplication::processEvents();
        Common::arrComponents = {nullptr};

        QString sXmlProds;
        const WorkWithPC::Caption all = [this](const QString& text) { panelText(QStringLiteral("all"), text); };
        const WorkWithPC::Caption exc = [this](const QString& text) { panelText(QStringLiteral("exc"), text); };
        const WorkWithPC::Caption state = [this](const QString& text) { lblState->setText(text); };
        LoadAccount::Begin();
        if (Start::bFromAD) {
            WorkWithAD::AttributesFromAD(sXmlProds, Start::arrNotes, all, exc);
        } else if (Start::bFromDX) {
            Common::AttributesFromDX(sXmlProds, Start::arrNotes, board_, all, exc, state);
        } else if (WorkWithKC::bFromKC) {
            WorkWithKC::AttributesFromKC(sXmlProds, Start::arrNotes, all, exc);
        } else if (Start::bFromOC) {
            WorkWithOC::AttributesFromOC(sXmlProds, Start::arrNotes, all, exc);
        } else if (Start::bFromPC) {
            WorkWithPC::AttributesFromPC(sXmlProds, Start::arrNotes, all, exc);
        } else if (Start::bFromEX) {
            const QStringList names = Start::oPCADMSEDB ? Start::oPCADMSEDB->NamesFromDB() : QStringList();
            const QStringList documents = Start::oPCADMSEDB ? Start::oPCADMSEDB->DocumsFromDB() : QStringList();
            QString book = ExcelListFileName();
            QString sheet;
            WorkWithEX::AttributesFromEX_2(names, documents, state, book, sheet, {}, {}, &sXmlProds);
            DesignState::ffnEX = book;
            // The list's reader has no status-bar panels of its own: its count shows as the other
            // sources show theirs.
            const auto count = std::count_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                                             [](const auto& comp) { return comp != nullptr; });
            all(QStringLiteral("Всего ") + QString::number(count));
        } else {
            lblState->clear();
            Start::ShowError(QStringLiteral("Не определена программа ECAD"));
            return;
        }

        LoadAccount::Close(Common::arrComponents, Start::arrAttrNames[0][1]);
        // What the design holds, for the unsaved-changes test and the write-back; a source that
        // reads no document attributes holds none.
        WriteBack::loadedDocument = {Start::oAttDoc, sXmlProds, Start::arrNotes};
        lblState->setText(QStringLiteral("Обработка данных..."));
        QCoreApplication::processEvents();
        sNotesLoaded = Start::arrNotes.join(vb::vbCrLf);
        {
            const QSignalBlocker block(txtNotes);
            txtNotes->setPlainText(sNotesLoaded);
        }
        txtNotes_Change();

        VariantsReset();
        QStringList arrVarNums{QString()};
        ListViewVarsCheck(sXmlProds, arrVarNums);
        if (lvVars->topLevelItemCount() > 0) lvVars->scrollToItem(lvVars->topLevelItem(0));

        FillingListView(1, QString(), 0);

        lvComp->sortByColumn(CompColumn::Sort, Qt::AscendingOrder);
        lvComp->setSortingEnabled(true);
        if (lvComp->topLevelItemCount() > 0) lvComp_ItemClick(lvComp->topLevelItem(0));
        if (bKrrMode) CardDocFromPEDoc(Start::oAttDocKrr, Start::oAttDoc);
        SetDocProps(bKrrMode ? Start::oAttDocKrr : Start::oAttDoc);
        lblState->clear();
        // What the design holds and no document will print, once the list shows the rest.
        if (const QString named = LoadAccount::loaded.Text(); !named.isEmpty()) Start::ShowError(named);
    } catch (const std::exception& error) {
        const auto* vbError = dynamic_cast<const vb::Error*>(&error);
        Start::ShowError(QStringLiteral("UpdateData: ") +
                         (vbError ? vbError->description() : QString::fromLocal8Bit(error.what())));
    }
}
