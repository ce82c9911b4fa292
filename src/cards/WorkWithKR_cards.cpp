/*
 * Fills the sheets of a card set: the form 3 list, a given number of blank sheets of a form, and
 * the component cards. The pages come from KrrFormCopy, which appends them to run.oKrrSheet and
 * updates the page text kept in the form's contents entry. CardSheets walks the ordered
 * components; CollectCard gathers neighbours that share one card and WriteCard puts it into a slot
 * of the current page. The component order, its parallel name and form arrays, the form 3 list and
 * the contents entries in run must be ready beforehand.
 */
#include "cards/KrrLayout.h"
#include "cards/WorkWithKR.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbString.h"
#include "writer/RecordLines.h"

#include <QSet>

namespace WorkWithKR {

namespace {

// Counted on the grouped designator text, not on the raw comma list, and tested after a component
// is added, so a card can exceed it by its last component.
constexpr int kDesignatorLimit = 55;

void Stage(const Progress::Caption& lblState, const QString& sForm) {
    Progress::Show(lblState, QStringLiteral("Заполнение комплекта КРР. Форма ") + sForm + QStringLiteral(" ..."));
}

// With no entry for the form the text is empty, and KrrFormCopy then starts a new one.
QString ContentsPageText(const KrrRun& run, const QString& sForm) {
    for (const KrrContentsEntry& entry : run.arrKrrContents)
        if (entry.form == sForm) return entry.pageText;
    return {};
}

// Stores what KrrFormCopy made of the text; without an entry for the form the text is dropped.
void SetContentsPageText(KrrRun& run, const QString& sForm, const QString& text) {
    for (KrrContentsEntry& entry : run.arrKrrContents)
        if (entry.form == sForm) entry.pageText = text;
}

// One card value column: 31 texts from the row given down, written as texts.
void PutColumn(xl::Worksheet& sheet, int row, int col, const CardValues& values) {
    for (int i = 1; i <= KrrLayout::kValueRows; ++i) {
        const xl::CellPos p{row + i - 1, col};
        sheet.setCellValue(p, values[i].isEmpty() ? xl::Value() : xl::Value(values[i]));
    }
    sheet.Application()->contentChanged(sheet, xl::Rect{row, col, row + KrrLayout::kValueRows - 1, col});
}

QString DesignatorText(const GenerationSettings& settings, const QString& list) {
    return Start::oRefDes.SingleToGroup(list, settings.refDesDelim, QStringLiteral("•"));
}

// The name shown in the card's name field from the component's name with and without its document,
// in lines that fit the field.
QString NameText(const GenerationSettings& settings, xl::Range field, double fieldMm, const QString& full,
                 const QString& withoutDocum) {
    xl::Worksheet& sheet = *field.Worksheet();
    // The width is measured in the font of the cell the name goes to, so the form must already be
    // copied to the sheet.
    const xl::FontFormat& font = sheet.styleAt({field.Row(), field.Column()}).font;
    xl::TextWidths widths(xl::programFonts());
    QString name = recordlines::withBreaks(settings.krrNameWithDocument ? full : withoutDocum, QStringLiteral("CR"),
                                           fieldMm, font, widths);
    return name.replace(vb::vbCrLf, QStringLiteral("\n"));
}

// Where a card ended.
enum class CardEnd { Limit, OtherGroup, OtherForm, ListEnd };

// The card that starts at position k: its last component and why it ended.
struct Card {
    // Index in run.arrKrrComponents. CardSheets continues after it, so components passed over
    // inside the card are not visited again.
    int last;
    CardEnd end;
    QString designators;
};

// Adds the components after k while form, name key and card values stay the same. It compares
// neighbours only, so it relies on the ordering having put equal components side by side.
// Components that IsCardComponent refuses are passed over without ending the card.
Card CollectCard(const KrrRun& run, int k, const QString& sForm, int iVarIndex) {
    const GenerationSettings& settings = run.settings;
    const CompList& ordered = run.arrKrrComponents;
    const clsComponentSCH& head = *ordered[k];
    const QString& nameKey = run.arrKrrNames[std::size_t(k)];
    const QString signature = head.GetStrPropsByIndexVN(iVarIndex);
    QString list = head.StringCompoundRefDes;
    Card card{k, CardEnd::ListEnd, {}};
    for (int j = k + 1; j < int(ordered.size()); ++j) {
        const auto& next = ordered[j];
        if (!IsCardComponent(next)) continue;
        // Tested before arrKrrNames is read: past the end of arrKrrForms the form is empty, which
        // differs from the card's form and stops the loop.
        if (CardFormAt(run, j) != sForm) {
            card.end = CardEnd::OtherForm;
            break;
        }
        // Components of one name can still differ in their values for this variant. They need
        // another card, because a card shows the values of its first component.
        if (run.arrKrrNames[std::size_t(j)] != nameKey || next->GetStrPropsByIndexVN(iVarIndex) != signature) {
            card.end = CardEnd::OtherGroup;
            break;
        }
        list += u',' + next->StringCompoundRefDes;
        // Set before the length test, so the component that passes the limit stays on this card.
        // If the text has 54 characters and the next component makes it 59, the card ends at 59.
        card.last = j;
        if (DesignatorText(settings, list).size() > kDesignatorLimit) {
            card.end = CardEnd::Limit;
            break;
        }
    }
    card.designators = DesignatorText(settings, list);
    return card;
}

// Here top is the page's first sheet row and slot counts from 1. The values come from head, which
// stands for the whole card because CollectCard admits only components with equal values. A null
// typeRow gives an empty or dashed column.
void WriteCard(const GenerationSettings& settings, const QStringList* typeRow, xl::Worksheet& sheet, int top, int slot,
               const QString& sForm, const Card& card, const clsComponentSCH& head, const QString& sVarNum,
               int iVarIndex) {
    const int rows = KrrFormRows(sForm);
    CardFlags changed{};
    QString withoutDocum;
    const QString full = head.NaimForListView(sVarNum, withoutDocum, settings.notation);
    CardValues type = TypeRowValues(typeRow);
    CardValues sch = head.GetSchPropsByIndexVN(iVarIndex, changed);
    CardValuesPad(settings, rows, type);
    CardValuesPad(settings, rows, sch);
    // Layout rows count from 1 within the page, hence the - 1: layout row 5 on a page that starts
    // at row 71 is sheet row 75.
    const int valueRow = top + KrrLayout::kValueRow - 1;
    int first = 0;
    const bool special = IsSpecialKrrForm(sForm);
    // A special form has a pin column before the two value columns, which is why CardSheets allows
    // it two slots on a page and the regular forms three.
    if (special) {
        const auto& cols = KrrLayout::kSpecialSlots[slot - 1];
        CardValues pins = head.GetPinPropsByIndexVN(iVarIndex, changed);
        CardValuesPad(settings, rows, pins);
        PutColumn(sheet, valueRow, cols[0], pins);
        PutColumn(sheet, valueRow, cols[1], sch);
        PutColumn(sheet, valueRow, cols[2], type);
        first = cols[0];
    } else {
        const auto& cols = KrrLayout::kRegularSlots[slot - 1];
        PutColumn(sheet, valueRow, cols[0], sch);
        PutColumn(sheet, valueRow, cols[1], type);
        first = cols[0];
    }
    PutText(sheet.Cells(top + KrrLayout::kDesignatorRow - 1, first), card.designators);
    xl::Range name = sheet.Cells(top + KrrLayout::kNameRow - 1, first);
    PutText(name, NameText(settings, name, KrrLayout::NameFieldMm(first, special), full, withoutDocum));
}

} // namespace

// Opens a page only while list rows remain, so an empty list makes no sheet. A form missing from
// the template ends the work here: false if the user cancels, true if the rest of the set may go
// on.
bool Form3Sheets(KrrRun& run, const Progress::Caption& lblState) {
    Stage(lblState, QStringLiteral("3"));
    const int perSheet = 2 * KrrLayout::kForm3Lines;
    const auto& list = run.arrForm3List;
    for (int next = 0; next < list.size();) {
        QString pageText = ContentsPageText(run, QStringLiteral("3"));
        const xl::Range page =
            KrrFormCopy(run, QStringLiteral("3"), QString::fromUtf16(KrrLayout::kPageCell), pageText);
        SetContentsPageText(run, QStringLiteral("3"), pageText);
        if (run.bKrrCancel) return false;
        if (page.isNothing()) return true;
        KrrStampFill21(run, page, QStringLiteral("1"));
        for (int line = 0; line < perSheet && next < list.size(); ++line, ++next) {
            const auto& cols = KrrLayout::kForm3Halves[line / KrrLayout::kForm3Lines];
            const int row = page.Row() - 1 + KrrLayout::kForm3FirstRow + 2 * (line % KrrLayout::kForm3Lines);
            const auto& entry = list[next];
            PutText(run.oKrrSheet->Cells(row, cols[0]), entry[0]);
            PutText(run.oKrrSheet->Cells(row, cols[1]), entry[1]);
            run.oKrrSheet->Cells(row, cols[2]).setValue(entry[2]);
        }
    }
    return true;
}

bool BlankFormSheets(KrrRun& run, const QString& sForm, const QString& sCount, const Progress::Caption& lblState) {
    // A count that is not a number reads as 0 and gives no sheets.
    const int count = sCount.toInt();
    for (int k = 0; k < count; ++k) {
        Stage(lblState, sForm);
        QString pageText = ContentsPageText(run, sForm);
        const xl::Range page = KrrFormCopy(run, sForm, QString::fromUtf16(KrrLayout::kPageCell), pageText);
        SetContentsPageText(run, sForm, pageText);
        if (run.bKrrCancel) return false;
        if (page.isNothing()) break;
        KrrStampFill21(run, page, QStringLiteral("1"));
    }
    return true;
}

bool CardSheets(KrrRun& run, const PropertiesTable& properties, const ProductVariants::VariantList& variants,
                const QString& sVarNum, int iVarIndex, const Progress::Caption& lblState) {
    const CompList& ordered = run.arrKrrComponents;
    QList<KrrContentsEntry>& contents = run.arrKrrContents;
    QString previousForm;
    QSet<QString> missing;
    xl::Range page;
    int nextSlot = 1;
    // Ends up at the last entry of forms 3, 4 and 5, which KrrContentsBuild puts first. With
    // entries for 3 and 5 it becomes 1, and the first card form then steps to index 2.
    int contentsRow = -1;
    for (const KrrContentsEntry& entry : contents)
        if (entry.form == u"3" || entry.form == u"4" || entry.form == u"5") contentsRow++;
    for (int k = 0; k < int(ordered.size()); ++k) {
        const auto& comp = ordered[k];
        if (!IsCardComponent(comp)) continue;
        const QString form = CardFormAt(run, k);
        if (form.isEmpty() || form == u"3" || form == u"4" || form == u"5") continue;
        const int slots = IsSpecialKrrForm(form) ? 2 : 3;
        // After the third card of a regular form nextSlot is 4, above its 3 slots, so the next
        // card opens a new page even though the form is the same.
        if (form != previousForm || nextSlot > slots) {
            Stage(lblState, form);
            // A form once found missing is remembered, so the user is asked about it once and its
            // other components are skipped.
            if (!missing.contains(form)) {
                // Further pages of the same form keep the same entry, which lets KrrFormCopy
                // extend its page text to a range.
                if (form != previousForm) ++contentsRow;
                QString scratch;
                QString& pageText =
                    contentsRow >= 0 && contentsRow < contents.size() ? contents[contentsRow].pageText : scratch;
                page = KrrFormCopy(run, form, QString::fromUtf16(KrrLayout::kPageCell), pageText);
                if (run.bKrrCancel) return false;
                if (page.isNothing())
                    missing.insert(form);
                else
                    KrrStampFill21(run, page, QStringLiteral("1"));
            }
            nextSlot = 1;
        }
        previousForm = form;
        if (missing.contains(form)) continue;
        const Card card = CollectCard(run, k, form, iVarIndex);
        WriteCard(run.settings, CardRowOf(properties, variants, *comp, sVarNum, run.settings.notation), *run.oKrrSheet,
                  page.Row(), nextSlot, form, card, *comp, sVarNum, iVarIndex);
        // A card cut by another form closes its sheet; the next entry opens one of its own form.
        nextSlot = card.end == CardEnd::OtherForm ? slots + 1 : nextSlot + 1;
        // The loop's own increment then moves to the first component after the card.
        k = card.last;
    }
    return true;
}

} // namespace WorkWithKR
