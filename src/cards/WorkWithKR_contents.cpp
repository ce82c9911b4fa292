/*
 * Builds the contents of the card set and lays them out on its contents sheets. Form3ListBuild
 * comes first, because KrrContentsBuild adds an entry for form 3 only when that list has rows.
 * KrrContentsLayout writes the names and remembers in each entry, and in run.nTotalRow and
 * run.nTotalCol, which cells await numbers. KrrContentsNumbers fills those cells and belongs after
 * the last sheet is made, when the page texts and the sheet count are final.
 */
#include "cards/KrrLayout.h"
#include "cards/WorkWithKR.h"

#include "core/Start.h"
#include "model/FixedNotes.h"
#include "platform/error/VbError.h"

#include <algorithm>

namespace WorkWithKR {

namespace {

constexpr int kMaxContents = 101;
constexpr int kTotalColLandscape = 52; // AZ

// The size is tested before appending: the 101st entry is accepted and the 102nd throws.
void AddEntry(KrrRun& run, const CardsTable& cards, const QString& sForm) {
    if (run.arrKrrContents.size() >= kMaxContents)
        throw vb::Error(vb::errSubscript, QStringLiteral("Содержание комплекта КРР длиннее 101 строки"));
    KrrContentsEntry entry;
    entry.form = sForm;
    entry.name = CardNameIn(cards, sForm);
    run.arrKrrContents.append(entry);
}

bool IsSetForm(const QString& sForm) {
    return sForm == u"3" || sForm == u"4" || sForm == u"5";
}

void Stage(const Progress::Caption& lblState, const QString& name) {
    Progress::Show(lblState, QStringLiteral("Заполнение комплекта КРР. ") + name + QStringLiteral(" ..."));
}

} // namespace

// The null test comes first, so callers may pass the empty positions that the ordering leaves at
// the end of the list.
bool IsCardComponent(const std::shared_ptr<clsComponentSCH>& comp) {
    return comp && !comp->ThisFuncGroup && comp->IncludeByTitle() &&
           comp->aNote().compare(FixedNotes::kNotMounted, Qt::CaseInsensitive) != 0;
}

// Positions beyond the form array, such as those empty ones, read as having no form.
QString CardFormAt(const KrrRun& run, int k) {
    return k < int(run.arrKrrForms.size()) ? run.arrKrrForms[std::size_t(k)] : QString();
}

// Counts components by designation: the first one adds a row with quantity 1 and its own title,
// and each repeat raises that quantity, so three equal designations give one row with 3.
void Form3ListBuild(KrrRun& run, const QString& sVarNum) {
    auto& list = run.arrForm3List;
    list.clear();
    QHash<QString, int> rowOf;
    for (int k = 0; k < int(run.arrKrrComponents.size()); ++k) {
        const auto& comp = run.arrKrrComponents[std::size_t(k)];
        if (!IsCardComponent(comp) || CardFormAt(run, k) != u"3") continue;
        const QString designation = comp->DocumVarNum(sVarNum) + QStringLiteral(" Д4");
        const auto it = rowOf.constFind(designation);
        if (it != rowOf.cend()) {
            QString& quantity = list[*it][2];
            quantity = quantity.isEmpty() ? QStringLiteral("1") : QString::number(quantity.toInt() + 1);
            continue;
        }
        rowOf.insert(designation, int(list.size()));
        list.append({comp->TitleVarNum(sVarNum), designation, QStringLiteral("1")});
    }
    // Sorted only after counting, because rowOf holds row positions that the sort would make
    // stale. The comparison is by character, so "X.10 Д4" comes before "X.2 Д4".
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
}

// The forms are the variant's, taken by the ordering.
void KrrContentsBuild(KrrRun& run, const CardsTable& cards) {
    run.arrKrrContents.clear();
    if (!run.arrForm3List.isEmpty()) AddEntry(run, cards, QStringLiteral("3"));
    if (run.settings.krrForm4Count != u"0") AddEntry(run, cards, QStringLiteral("4"));
    if (run.settings.krrForm5Count != u"0") AddEntry(run, cards, QStringLiteral("5"));
    QString previous;
    for (int k = 0; k < int(run.arrKrrComponents.size()); ++k) {
        if (!IsCardComponent(run.arrKrrComponents[std::size_t(k)])) continue;
        const QString form = CardFormAt(run, k);
        if (IsSetForm(form)) continue;
        // A run of one form gives one entry: forms 8, 8, 9 give two. CardSheets steps through the
        // entries by position, so this order has to match its walk over the components.
        if (!form.isEmpty() && form != previous) AddEntry(run, cards, form);
        previous = form;
    }
}

// Returns false when a contents form is missing from the template. The portrait layout does not
// depend on krrContForm2.
bool KrrContentsLayout(KrrRun& run, const Progress::Caption& lblState) {
    Stage(lblState, QStringLiteral("Содержание"));
    const bool landscape = run.settings.krrContOrientation == u"1";
    const bool form2 = run.settings.krrContForm2 == u"2";
    const KrrLayout::Contents& first =
        !landscape ? KrrLayout::kContents2Vert : (form2 ? KrrLayout::kContents2 : KrrLayout::kContents2Plus);
    const KrrLayout::Contents& next =
        !landscape ? KrrLayout::kContents21Vert : (form2 ? KrrLayout::kContents21 : KrrLayout::kContents21Plus);
    // The contents pages have no entry of their own, so their page text goes to a throwaway
    // string.
    QString scratch;
    int pageCellRow = 0;
    int pageCellCol = 0;
    xl::Range page = KrrFormCopy(run, QString::fromUtf16(first.form), QString::fromUtf16(first.pageCell), scratch,
                                 &pageCellRow, &pageCellCol);
    if (page.isNothing()) return false;
    run.nTotalRow = pageCellRow;
    // KrrFormCopy reports a column only for the portrait form, so the landscape one is fixed here.
    run.nTotalCol = landscape ? kTotalColLandscape : pageCellCol;
    KrrStampFill(run, page, &first);
    const KrrLayout::Contents* layout = &first;
    int slot = 0;
    for (KrrContentsEntry& entry : run.arrKrrContents) {
        // Tested before an entry is placed, so a list that exactly fills a page does not open an
        // empty one after it.
        if (slot == layout->count) {
            scratch.clear();
            page = KrrFormCopy(run, QString::fromUtf16(next.form), QString::fromUtf16(next.pageCell), scratch);
            if (page.isNothing()) return false;
            KrrStampFill21(run, page, run.settings.krrContOrientation, &next);
            layout = &next;
            slot = 0;
        }
        const int top = page.Row() - 1;
        int row = 0;
        int col = 0;
        // Portrait entries run leftwards, two columns apart, on one row; landscape entries run
        // down, two rows apart, in one column. For slot 3 that is first - 6 as a column or first +
        // 6 as a row.
        if (layout->portrait) {
            row = top + layout->line;
            col = layout->first - 2 * slot;
            entry.row = top + layout->pageLine;
            entry.col = col;
        } else {
            row = top + layout->first + 2 * slot;
            col = layout->line;
            entry.row = row;
            entry.col = layout->pageLine;
        }
        PutText(run.oKrrSheet->Cells(row, col), entry.name);
        ++slot;
    }
    return true;
}

void KrrContentsNumbers(KrrRun& run) {
    // The row stays 0 when KrrFormCopy reported no page cell, and the total is then left out.
    if (run.nTotalRow > 0) run.oKrrSheet->Cells(run.nTotalRow, run.nTotalCol).setValue(QString::number(run.nSheets));
    for (const KrrContentsEntry& entry : run.arrKrrContents)
        if (entry.row > 0) run.oKrrSheet->Cells(entry.row, entry.col).setValue(entry.pageText);
}

} // namespace WorkWithKR
