// The design refresh: the reader of the chosen source fills the component list, then the window
// shows it.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/DesignSources.h"
#include "import/LetterTitles.h"
#include "import/LoadAccount.h"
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
        const Progress::Caption all = [this](const QString& text) { panelText(QStringLiteral("all"), text); };
        const Progress::Caption exc = [this](const QString& text) { panelText(QStringLiteral("exc"), text); };
        const Progress::Caption state = [this](const QString& text) { lblState->setText(text); };
        const DesignSources::Source* source = DesignSources::Loaded();
        if (!source) {
            lblState->clear();
            Start::ShowError(QStringLiteral("Не определена программа ECAD"));
            return;
        }
        // A book of sheets is the one ticked in the load dialog; the other sources' files are set.
        const QString path = source->sheets ? ExcelListFileName() : source->file();
        LoadAccount::Account noted;
        source->read({.path = path, .board = board_, .all = all, .excluded = exc, .state = state}, sXmlProds, noted);

        LetterTitles::Give(Common::arrComponents, noted);
        LoadAccount::Close(std::move(noted), Common::arrComponents, Start::arrAttrNames[0][1]);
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
        const QString named = LoadAccount::loaded.Text();
        const QString made = LoadAccount::loaded.Notice();
        if (!named.isEmpty())
            Start::ShowError(made.isEmpty() ? named : named + QStringLiteral("\n\n") + made);
        else if (!made.isEmpty())
            Start::ShowInfo(made);
    } catch (const std::exception& error) {
        const auto* vbError = dynamic_cast<const vb::Error*>(&error);
        Start::ShowError(QStringLiteral("UpdateData: ") +
                         (vbError ? vbError->description() : QString::fromLocal8Bit(error.what())));
    }
}
