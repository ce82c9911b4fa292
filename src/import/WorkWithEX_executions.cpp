// The executions of a list: the blocks under "Переменные данные для исполнений", each headed by
// its execution's designation, read as executions, and a designator listed in several blocks made
// one component whose texts and membership are those of each block.
#include "core/Start.h"
#include "import/Common_import.h"
#include "import/WorkWithEX.h"
#include "model/BaseExecution.h"
#include "model/GroupSpecColumns.h"
#include "model/ProductVariants.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace WorkWithEX {

namespace {

// The text of the row in the name column, or in the designation column where the specification
// writes its section title over both.
QString RowTitle(const CellTable& arrCells, int nRow) {
    const QString sName = vb::Trim(arrCells.Text(nRow, nColName));
    if (!sName.isEmpty() || nColOboz == 0) return sName;
    return vb::Trim(arrCells.Text(nRow, nColOboz));
}

// The execution a heading names: the suffix after the document's own designation, "00" for the
// bare designation.
QString ExecutionNumber(const QString& sHeading, const QString& sOwn) {
    if (!sOwn.isEmpty() && sHeading.startsWith(sOwn)) {
        const QString rest = sHeading.mid(sOwn.size());
        if (rest.isEmpty()) return QStringLiteral("00");
        if (rest.startsWith(QLatin1Char('-'))) return rest.mid(1);
    }
    static const QRegularExpression suffix(QStringLiteral("-(\\d{2,3})$"));
    const QRegularExpressionMatch m = suffix.match(sHeading);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("00");
}

// Whether the row's title can be the executions' section title: a text at least as long stands in
// the name column or, for the specification's title over both, in the designation column. Asked
// of every row, it reads no text.
bool MayBeSectionTitle(const CellTable& arrCells, int nRow) {
    const auto longEnough = [&](int nCol) {
        const xl::Cell* cell = nCol > 0 ? arrCells.CellAt(nRow, nCol) : nullptr;
        const std::optional<QString> text = cell ? cell->text() : std::nullopt;
        return text && text->size() >= kPeda.size();
    };
    return longEnough(nColName) || longEnough(nColOboz);
}

} // namespace

bool IsDesignationOnly(const QString& sText) {
    static const QRegularExpression designation(QStringLiteral("^\\S+\\.\\d{3}(-\\d{2,3})*$"));
    return designation.match(sText).hasMatch();
}

QStringList ExecutionNumbers(const QString& sText, const QString& sOwnDesignation) {
    static const QRegularExpression word(QStringLiteral("^Исполнени[ея]\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separator(QStringLiteral("\\s*[,;]\\s*"));
    static const QRegularExpression suffix(QStringLiteral("^-(\\d{2,3})$"));
    QStringList numbers;
    for (const QString& item : vb::Trim(sText).remove(word).split(separator)) {
        // Without a designation the document names its executions after the project it stands for.
        const bool bOwn =
            !sOwnDesignation.isEmpty() && item.startsWith(sOwnDesignation) &&
            (item.size() == sOwnDesignation.size() || suffix.match(item.mid(sOwnDesignation.size())).hasMatch());
        if (const QRegularExpressionMatch m = suffix.match(item); m.hasMatch())
            numbers << m.captured(1);
        else if (bOwn || IsDesignationOnly(item))
            numbers << ExecutionNumber(item, sOwnDesignation);
        else
            return {};
    }
    numbers.removeDuplicates();
    return numbers;
}

bool IsExecutionHeading(const QString& sText, const QString& sOwnDesignation) {
    // Every execution named ends in a digit but the document's own designation alone: the text of
    // any other row is let go before its items are parsed.
    const QString sTrimmed = sText.trimmed();
    const bool bDigitLast =
        !sTrimmed.isEmpty() && sTrimmed.back() >= QLatin1Char('0') && sTrimmed.back() <= QLatin1Char('9');
    if (!bDigitLast && (sOwnDesignation.isEmpty() || !sText.contains(sOwnDesignation))) return false;
    return !ExecutionNumbers(sText, sOwnDesignation).isEmpty();
}

namespace {

// The rows of the executions' data, each with its block's heading rows told apart: `visit` gets
// the row, its text in the name column, whether it stands alone (no designator, no quantity) and
// whether it is among the rows right under a block's heading.
template <typename Visit>
void ExecutionRows(const CellTable& arrCells, Visit visit) {
    // A page break (the title block and the repeated column headings) neither ends a block nor
    // heads one.
    const auto passedOver = [&](int r) {
        return IsTitleBlockRow(arrCells, r) || IsColumnHeadingRow(arrCells, r) || ListColumnsBlank(arrCells, r);
    };
    // A row without cells is blank in every column: no text to read, however many a stray cell far
    // out adds.
    const std::vector<int>& rows = arrCells.RowsWithCells();
    // Above the section only its title counts: the rows of a list without executions are passed at
    // the price of one text each, and only by the first walk, which the table keeps the title's
    // row for.
    int& title = arrCells.Readings().executionsTitle;
    if (title < 0) {
        const auto at = std::find_if(rows.cbegin(), rows.cend(), [&](int r) {
            return r >= 2 && MayBeSectionTitle(arrCells, r) && RowTitle(arrCells, r) == kPeda && !passedOver(r);
        });
        title = at == rows.cend() ? 0 : *at;
    }
    if (title == 0) return;
    for (auto at = std::upper_bound(rows.cbegin(), rows.cend(), title); at != rows.cend(); ++at) {
        const int r = *at;
        if (passedOver(r)) continue;
        const QString sTitle = RowTitle(arrCells, r);
        const bool bAlone =
            vb::Trim(arrCells.Text(r, nColRefDes)).isEmpty() && vb::Trim(arrCells.Text(r, nColQty)).isEmpty();
        visit(r, sTitle, bAlone);
    }
}

} // namespace

std::vector<ExecutionBlock> ExecutionBlocks(const CellTable& arrCells, const QString& sOwnDesignation) {
    std::vector<ExecutionBlock> blocks;
    bool bHeadRows = false; // below a block's heading: its literal and cipher rows, not yet its content
    ExecutionRows(arrCells, [&](int r, const QString& sTitle, bool bAlone) {
        const QStringList numbers = bAlone ? ExecutionNumbers(sTitle, sOwnDesignation) : QStringList();
        if (bHeadRows && bAlone && sTitle.startsWith(QStringLiteral("Лит. "))) {
            blocks.back().sLiteral = vb::Trim(sTitle.mid(5)).remove(QRegularExpression(QStringLiteral("[\"«»]")));
        } else if (bHeadRows && !numbers.isEmpty()) {
            blocks.back().sCipher = sTitle;
        } else if (!numbers.isEmpty()) {
            blocks.push_back({r, numbers, {}, {}});
            bHeadRows = true;
        } else {
            bHeadRows = false;
        }
    });
    return blocks;
}

QStringList UntiedExecutionHeadings(const CellTable& arrCells, const QString& sOwnDesignation) {
    static const QRegularExpression looks(
        QStringLiteral("^(?:Исполнени|Исп\\.|-\\d|\\S+\\.\\d{3}(?:-\\d+)?\\s*(?:[,;]|и\\s))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    bool bNotes = false; // the list's notes close it; they may well speak of executions
    ExecutionRows(arrCells, [&](int r, const QString& sTitle, bool bAlone) {
        bNotes = bNotes || sTitle.startsWith(QStringLiteral("Примечани"));
        if (bNotes || !bAlone || !looks.match(sTitle).hasMatch() || IsExecutionHeading(sTitle, sOwnDesignation)) return;
        lines << QStringLiteral("строка %1: %2 — заголовок не связан ни с одним исполнением, строки под ним "
                                "загружены в блок выше")
                     .arg(arrCells.SheetRow(r))
                     .arg(sTitle);
    });
    return lines;
}

QString ExecutionsProducts(const std::vector<ExecutionBlock>& blocks) {
    QString sProducts;
    for (const ExecutionBlock& block : blocks)
        for (const QString& number : block.numbers)
            if (!vb::Like(sProducts, Start::VarNumPattern(number)))
                sProducts += ProductVariants::SegmentText(
                    number, ProductVariants::CipherIsValid(block.sCipher) ? block.sCipher : QString(), block.sLiteral);
    return sProducts;
}

int ExecutionBlockOf(const std::vector<ExecutionBlock>& blocks, int nRow) {
    const auto after = std::upper_bound(blocks.cbegin(), blocks.cend(), nRow,
                                        [](int row, const ExecutionBlock& block) { return row < block.nFirstRow; });
    return int(after - blocks.cbegin()) - 1;
}

void MergeExecutions(const std::vector<ExecutionBlock>& blocks, const ListEntries& entries,
                     const std::vector<int>* entryBlocks) {
    auto& arrComponents = Common::arrComponents;
    // Each designator's records (within its functional group) by the block they were read in; -1
    // the common part.
    std::map<QString, std::vector<std::pair<int, size_t>>> listed;
    QStringList order;
    for (size_t k = 0; k < entries.size(); ++k) {
        const ListEntry& entry = entries[k];
        if (blocks.empty()) break;
        const int block = entryBlocks ? (*entryBlocks)[k] : ExecutionBlockOf(blocks, entry.nFirstRow);
        size_t n = entry.nRecord;
        for (const QString& one : entry.sRefDes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (n >= arrComponents.size() || !arrComponents[n]) break;
            const QString key = one + QLatin1Char('|') + entry.sFuncGroup;
            auto& records = listed[key];
            if (records.empty()) order << key;
            records.emplace_back(block, n++);
        }
    }
    for (const QString& key : order) {
        const auto& records = listed[key];
        // Written in the common part, or twice in one block: left as read, the check names it.
        std::vector<int> seen;
        bool bPlain = false;
        for (const auto& [block, n] : records) {
            bPlain = bPlain || block < 0 || std::find(seen.begin(), seen.end(), block) != seen.end();
            seen.push_back(block);
        }
        if (bPlain) continue;
        clsComponentSCH& first = *arrComponents[records.front().second];
        // A type read from a heading in one block and within the entry's own text in another: the
        // type is then compared as part of the text after the name.
        const bool bTypesAgree = std::all_of(records.cbegin(), records.cend(), [&](const auto& record) {
            return arrComponents[record.second]->aType1() == first.aType1();
        });
        // A text the blocks agree on stays as it is; one that differs is written per execution.
        const auto merged = [&](auto get) {
            QString sAll;
            bool bSame = true;
            const QString sFirst = get(first);
            for (const auto& [block, n] : records) {
                const QString text = get(*arrComponents[n]);
                bSame = bSame && text == sFirst;
                for (const QString& number : blocks[size_t(block)].numbers)
                    sAll += QLatin1Char('<') + number + QLatin1Char('>') + text + QStringLiteral("</") + number +
                            QLatin1Char('>');
            }
            return bSame ? sFirst : sAll;
        };
        const QString sTitle = merged([](const clsComponentSCH& c) { return c.aTitle(); });
        const QString sType = merged([&](const clsComponentSCH& c) { return bTypesAgree ? c.aType1() : QString(); });
        const QString sAddit = merged(
            [&](const clsComponentSCH& c) { return bTypesAgree ? c.aAddit() : vb::Trim(c.aType1() + c.aAddit()); });
        const QString sDocum = merged([](const clsComponentSCH& c) { return c.aDocum(); });
        const QString sDocumFile = merged([](const clsComponentSCH& c) { return c.aDocumFile(); });
        // The membership, as a designer tags it: a segment of the note for every execution.
        QString sNote;
        for (const auto& [block, n] : records)
            for (const QString& number : blocks[size_t(block)].numbers)
                sNote += QLatin1Char('<') + number + QLatin1Char('>') + arrComponents[n]->aNote() +
                         QStringLiteral("</") + number + QLatin1Char('>');
        first.aTitleLoaded(sTitle);
        first.aType1Loaded(sType);
        first.aAdditLoaded(sAddit);
        first.aDocumLoaded(sDocumFile, sDocum);
        first.aNoteLoaded(sNote);
        for (size_t k = 1; k < records.size(); ++k)
            arrComponents[records[k].second].reset();
    }
    // The records left, in their order, each knowing its place. Those before the first slot let go
    // of keep the places they were made in, which they know: a list read without a merge or a
    // further value is not walked again.
    const size_t firstGap =
        size_t(std::find(arrComponents.cbegin(), arrComponents.cend(), nullptr) - arrComponents.cbegin());
    std::erase_if(arrComponents, [](const auto& comp) { return !comp; });
    if (arrComponents.empty()) arrComponents.emplace_back();
    for (size_t i = firstGap; i < arrComponents.size(); ++i)
        if (arrComponents[i]) arrComponents[i]->Index = int(i);
}

std::vector<GroupColumn> GroupSpecColumns(const CellTable& arrCells) {
    std::vector<GroupColumn> columns;
    if (nColQty <= 0 || vb::Trim(arrCells.Text(1, nColQty)) != QString::fromUtf8(groupspec::kQuantityHeading))
        return columns;
    static const QRegularExpression number(QStringLiteral("^\\d{2,3}$"));
    for (int c = nColQty; c <= arrCells.ColumnCount(); ++c)
        if (const QString text = vb::Trim(arrCells.Text(2, c)); number.match(text).hasMatch())
            columns.push_back({c, text});
        else if (text == execution::kBaseHead)
            columns.push_back({c, execution::kBaseNumber});
    return columns;
}

QString GroupSpecProducts(const std::vector<GroupColumn>& columns) {
    QString sProducts;
    for (const GroupColumn& column : columns)
        sProducts += ProductVariants::SegmentText(column.number, {}, {});
    return sProducts;
}

std::vector<ExecutionBlock> GroupSpecBlocks(const CellTable& arrCells, const std::vector<GroupColumn>& columns,
                                            const ListEntries& entries, std::vector<int>& entryBlocks) {
    std::vector<ExecutionBlock> blocks;
    entryBlocks.assign(entries.size(), -1);
    for (size_t k = 0; k < entries.size(); ++k) {
        const ListEntry& entry = entries[k];
        QStringList taking;
        for (const GroupColumn& column : columns) {
            bool bTaken = true;
            for (int r = entry.nFirstRow; r <= entry.nLastRow; ++r)
                if (vb::Trim(arrCells.Text(r, column.nCol)) == groupspec::kNotTaken) bTaken = false;
            if (bTaken) taking << column.number;
        }
        if (taking.size() == qsizetype(columns.size())) continue;
        entryBlocks[k] = int(blocks.size());
        blocks.push_back({entry.nFirstRow, taking, {}, {}});
    }
    return blocks;
}

} // namespace WorkWithEX
