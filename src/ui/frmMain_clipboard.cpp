// Designator lists to the clipboard: of the selected rows, of the last name search, of the
// components in or out of the current variant and of the components not mounted.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "model/FixedNotes.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// The clipboard reports carry the program's name alone.
const QString kTitle = QStringLiteral("Зельт");

// The report of a copy: information when the clipboard holds the text, else a warning whose last
// words say that it does not.
void copyReport(const QString& text, const QString& before, const QString& words) {
    const bool copied = Start::CopyToClipboard(text);
    vb::MsgBox(before + (copied ? QString() : QStringLiteral("не ")) + words,
               copied ? vb::vbInformation : vb::vbExclamation, kTitle);
}

} // namespace

QString frmMain::RefDesListText(QStringList arrRefDes) {
    if (arrRefDes.isEmpty()) return {};
    if (arrRefDes.size() == 1) return arrRefDes.front();
    Start::oRefDes.SortByRefDes(arrRefDes, 0, int(arrRefDes.size()) - 1);
    const QString mark = Start::RefDesDelim;
    QString result;
    QString run;
    QString runLetters;
    const auto finish = [&] {
        const QString grouped = Start::oRefDes.SingleToGroup(run, mark, QStringLiteral("•"));
        result += (result.isEmpty() ? QString() : QStringLiteral(",")) + grouped;
    };
    for (int i = 0; i < arrRefDes.size(); ++i) {
        const QString& refDes = arrRefDes[i];
        const QString letters = Start::oRefDes.Char(refDes);
        const bool last = i == arrRefDes.size() - 1;
        if (i > 0 && letters != runLetters && !last) {
            finish();
            run.clear();
        }
        if (run.isEmpty()) runLetters = letters;
        run += (run.isEmpty() ? QString() : QStringLiteral(",")) + refDes;
    }
    finish();
    return RefDesListWrap(result);
}

QString frmMain::RefDesListWrap(const QString& text) {
    if (text.size() <= 75) return text;
    QString wrapped = text;
    qsizetype lineStart = 0;
    qsizetype from = 64; // character 65, counted from 1
    for (;;) {
        const qsizetype comma = wrapped.indexOf(u',', lineStart + from);
        if (comma < 0) break;
        wrapped.insert(comma + 1, vb::vbCrLf);
        lineStart = comma + 1 + vb::vbCrLf.size();
        from = 65; // the 66th character of the new line
    }
    return wrapped;
}

void frmMain::SelRefDesToClipboard() {
    QStringList refDes;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p)
        if (lvComp->topLevelItem(p)->isSelected()) refDes << lvComp->topLevelItem(p)->text(CompColumn::RefDes);
    if (refDes.isEmpty()) {
        Start::ShowError(QStringLiteral("Нет выделенных компонентов."));
        return;
    }
    const QString list = RefDesListText(refDes);
    copyReport(QStringLiteral("Selected components") + vb::vbCrLf + list,
               QStringLiteral("БЦО выделенных компонентов в кол. ") + QString::number(refDes.size()) +
                   QStringLiteral(" шт.") + vb::vbCrLf + vb::vbCrLf + list + vb::vbCrLf + vb::vbCrLf,
               QStringLiteral("скопированы в буфер обмена."));
}

void frmMain::mnuRefDesFound_Click() {
    const QString found = lblRefDesSel->text();
    if (found.isEmpty()) {
        Start::ShowError(QStringLiteral("Нет найденных компонентов."));
        return;
    }
    copyReport(QStringLiteral("Founded components") + vb::vbCrLf + found,
               QStringLiteral("БЦО найденных компонентов") + vb::vbCrLf + vb::vbCrLf + found + vb::vbCrLf + vb::vbCrLf,
               QStringLiteral("скопированы в буфер обмена"));
}

void frmMain::RefDesToClipboard(bool bOfProd, bool bUnMounted) {
    int count = 0;
    int iVN = 0;
    QString sVN = CurrentVarNumber(count, iVN);
    QStringList refDes;
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        // The test may change the number it is given; the next component is tested for the variant.
        QString variant = sVN;
        if (comp->CompToSP(Common::arrComponents, variant)) {
            const QStringList numbers =
                comp->StrVarNums(Common::arrComponents).split(QStringLiteral(", "), Qt::SkipEmptyParts);
            if (bOfProd && (sVN.isEmpty() || numbers.contains(sVN))) refDes << comp->RefDes;
            if (!bOfProd && !sVN.isEmpty() && !numbers.isEmpty() && !numbers.contains(sVN)) refDes << comp->RefDes;
        } else if (bUnMounted && comp->aNote().compare(FixedNotes::kNotMounted, Qt::CaseInsensitive) == 0) {
            refDes << comp->RefDes;
        }
    }
    // F8 and F9 name the base variant "00"; F11 names the variant as it is.
    const QString shown = sVN.isEmpty() && !bUnMounted ? QStringLiteral("00") : sVN;
    const QString heading = bUnMounted
                                ? QStringLiteral("БЦО компонентов, ") + vb::vbCrLf +
                                      QStringLiteral("c записью \"Не устанвливается\" в графе \"Примечание\"")
                                : QStringLiteral("БЦО компонентов, ") + (bOfProd ? QString() : QStringLiteral("не ")) +
                                      QStringLiteral("входящих в исполнение ") +
                                      (sVN.isEmpty() ? QStringLiteral("00") : sVN) + QStringLiteral(", ");
    if (refDes.isEmpty()) {
        vb::MsgBox(heading + QStringLiteral("не найдены."), vb::vbOKOnly, kTitle);
        return;
    }
    const QString list = RefDesListText(refDes);
    copyReport((bOfProd ? QStringLiteral("Included in ") : QStringLiteral("Excluded from ")) + shown + vb::vbCrLf +
                   list,
               heading + vb::vbCrLf + QStringLiteral("в кол. ") + QString::number(refDes.size()) +
                   QStringLiteral(" шт. ") + vb::vbCrLf + vb::vbCrLf + list + vb::vbCrLf + vb::vbCrLf,
               QStringLiteral("скопированы в буфер обмена."));
}
