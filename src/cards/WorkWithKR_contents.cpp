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

void AddEntry(const CardsTable& cards, const QString& sForm) {
    if (arrKrrContents.size() >= kMaxContents)
        throw vb::Error(vb::errSubscript, QStringLiteral("Содержание комплекта КРР длиннее 101 строки"));
    KrrContentsEntry entry;
    entry.form = sForm;
    entry.name = CardNameIn(cards, sForm);
    arrKrrContents.append(entry);
}

bool IsSetForm(const QString& sForm) {
    return sForm == u"3" || sForm == u"4" || sForm == u"5";
}

void Stage(const Progress::Caption& lblState, const QString& name) {
    Progress::Show(lblState, QStringLiteral("Заполнение комплекта КРР. ") + name + QStringLiteral(" ..."));
}

} // namespace

bool IsCardComponent(const std::shared_ptr<clsComponentSCH>& comp) {
    return comp && !comp->ThisFuncGroup && comp->IncludeByTitle() &&
           comp->aNote().compare(FixedNotes::kNotMounted, Qt::CaseInsensitive) != 0;
}

QString CardFormAt(int k) {
    return k < int(arrKrrForms.size()) ? arrKrrForms[std::size_t(k)] : QString();
}

void Form3ListBuild(const QString& sVarNum) {
    arrForm3List.clear();
    QHash<QString, int> rowOf;
    for (int k = 0; k < int(arrKrrComponents.size()); ++k) {
        const auto& comp = arrKrrComponents[std::size_t(k)];
        if (!IsCardComponent(comp) || CardFormAt(k) != u"3") continue;
        const QString designation = comp->DocumVarNum(sVarNum) + QStringLiteral(" Д4");
        const auto it = rowOf.constFind(designation);
        if (it != rowOf.cend()) {
            QString& quantity = arrForm3List[*it][2];
            quantity = quantity.isEmpty() ? QStringLiteral("1") : QString::number(quantity.toInt() + 1);
            continue;
        }
        rowOf.insert(designation, int(arrForm3List.size()));
        arrForm3List.append({comp->TitleVarNum(sVarNum), designation, QStringLiteral("1")});
    }
    std::sort(arrForm3List.begin(), arrForm3List.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
}

// The forms are the variant's, taken by the ordering.
void KrrContentsBuild(const CardsTable& cards, const GenerationSettings& settings) {
    arrKrrContents.clear();
    if (!arrForm3List.isEmpty()) AddEntry(cards, QStringLiteral("3"));
    if (settings.krrForm4Count != u"0") AddEntry(cards, QStringLiteral("4"));
    if (settings.krrForm5Count != u"0") AddEntry(cards, QStringLiteral("5"));
    QString previous;
    for (int k = 0; k < int(arrKrrComponents.size()); ++k) {
        if (!IsCardComponent(arrKrrComponents[std::size_t(k)])) continue;
        const QString form = CardFormAt(k);
        if (IsSetForm(form)) continue;
        if (!form.isEmpty() && form != previous) AddEntry(cards, form);
        previous = form;
    }
}

bool KrrContentsLayout(KrrRun& run, const Progress::Caption& lblState) {
    Stage(lblState, QStringLiteral("Содержание"));
    const bool landscape = run.settings.krrContOrientation == u"1";
    const bool form2 = run.settings.krrContForm2 == u"2";
    const KrrLayout::Contents& first =
        !landscape ? KrrLayout::kContents2Vert : (form2 ? KrrLayout::kContents2 : KrrLayout::kContents2Plus);
    const KrrLayout::Contents& next =
        !landscape ? KrrLayout::kContents21Vert : (form2 ? KrrLayout::kContents21 : KrrLayout::kContents21Plus);
    QString scratch;
    int pageCellRow = 0;
    int pageCellCol = 0;
    xl::Range page = KrrFormCopy(run, QString::fromUtf16(first.form), QString::fromUtf16(first.pageCell), scratch,
                                 &pageCellRow, &pageCellCol);
    if (page.isNothing()) return false;
    run.nTotalRow = pageCellRow;
    run.nTotalCol = landscape ? kTotalColLandscape : pageCellCol;
    KrrStampFill(run, page, &first);
    const KrrLayout::Contents* layout = &first;
    int slot = 0;
    for (KrrContentsEntry& entry : arrKrrContents) {
        if (slot == layout->count) {
            scratch.clear();
            page = KrrFormCopy(run, QString::fromUtf16(next.form), QString::fromUtf16(next.pageCell), scratch);
            if (page.isNothing()) return false;
            KrrStampFill21(page, run.settings.krrContOrientation, &next);
            layout = &next;
            slot = 0;
        }
        const int top = page.Row() - 1;
        int row = 0;
        int col = 0;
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
    if (run.nTotalRow > 0) run.oKrrSheet->Cells(run.nTotalRow, run.nTotalCol).setValue(QString::number(run.nSheets));
    for (const KrrContentsEntry& entry : arrKrrContents)
        if (entry.row > 0) run.oKrrSheet->Cells(entry.row, entry.col).setValue(entry.pageText);
}

} // namespace WorkWithKR
