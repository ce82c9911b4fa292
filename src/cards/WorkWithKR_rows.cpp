/*
 * Appends form pages to the set's sheet and prepares the value columns of the cards. KrrFormCopy
 * keeps the running state in run: the rows of the current page, the sheet count and, through
 * MissingForm, the cancel flag. TypeRowValues and CardValuesPad work on values alone, numbered 1
 * to 31.
 */
#include "cards/WorkWithKR.h"

#include "core/Start.h"
#include "platform/system/Beep.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

namespace WorkWithKR {

namespace {

bool IsContentsForm(const QString& sForm) {
    static const QStringList forms{QStringLiteral("2"),    QStringLiteral("2.1"),    QStringLiteral("2+"),
                                   QStringLiteral("2.1+"), QStringLiteral("2 верт"), QStringLiteral("2.1 верт")};
    return forms.contains(sForm);
}

// A missing contents form is only reported as a failure; for another form the user decides, and
// Cancel sets run.bKrrCancel, which callers test after each copy.
void MissingForm(KrrRun& run, const QString& sForm) {
    if (mainWindowToFront) mainWindowToFront();
    sys::beep();
    const QString prompt = QStringLiteral("Форма ") + sForm + QStringLiteral(" не найдена.");
    if (IsContentsForm(sForm)) {
        run.writer->report().failure(prompt);
        return;
    }
    run.bKrrCancel = vb::MsgBox(prompt, vb::vbOKCancel + vb::vbExclamation, QStringLiteral("Зельт")) == vb::vbCancel;
}

} // namespace

xl::Range KrrFormCopy(KrrRun& run, const QString& sForm, const QString& sPageCell, QString& sPageText,
                      int* nPageCellRow, int* nPageCellCol) {
    // Nothing in run is counted until the blank is found, so a missing form leaves no gap in rows
    // or sheet numbers.
    xl::Worksheet* blank = run.oKrrTemplate ? run.oKrrTemplate->Sheets().find(sForm) : nullptr;
    if (!blank || !run.oKrrSheet) {
        MissingForm(run, sForm);
        return {};
    }
    run.nFirstRow = run.nLastRow + 1;
    run.nLastRow += kPageRows;
    const xl::Range page = run.oKrrSheet->Range(QStringLiteral("A%1:BC%2").arg(run.nFirstRow).arg(run.nLastRow));
    blank->Rows(QStringLiteral("1:%1").arg(kPageRows)).Copy(run.oKrrSheet->Rows(run.nFirstRow));
    ++run.nSheets;
    xl::Range cell = page.SubRange(sPageCell);
    cell.setValue(QString::number(run.nSheets));
    if (sForm == u"2" || sForm == u"2+" || sForm == u"2а") {
        if (nPageCellRow) *nPageCellRow = cell.Row();
    } else if (sForm == u"2 верт") {
        if (nPageCellRow) *nPageCellRow = cell.Row() + 3;
        if (nPageCellCol) *nPageCellCol = cell.Column();
    }
    if (sPageText.isEmpty()) {
        sPageText = QString::number(run.nSheets);
    } else if (run.settings.krrTocKoliView == u"0") {
        // The text grows from "5" to "5—6", and the next sheet replaces the part after the dash,
        // giving "5—7". With another krrTocKoliView the first number stays alone.
        const int dash = vb::InStrRev(sPageText, QStringLiteral("—"));
        if (dash > 0) sPageText = vb::Left(sPageText, dash - 1);
        sPageText += QStringLiteral("—") + QString::number(run.nSheets);
    }
    return page;
}

CardValues TypeRowValues(const QStringList* row) {
    CardValues values;
    if (row)
        for (int i = 1; i <= 31; ++i)
            values[i] = row->value(i);
    return values;
}

// With 20 rows, values 21 to 31 are cleared even if filled, and an empty value among the first 20
// becomes a dash when the setting asks for it.
void CardValuesPad(const GenerationSettings& settings, int rows, CardValues& values) {
    for (int i = 1; i <= 31; ++i) {
        if (i > rows)
            values[i].clear();
        else if (values[i].isEmpty() && settings.krrDashForEmpty)
            values[i] = QStringLiteral("-");
    }
}

} // namespace WorkWithKR
