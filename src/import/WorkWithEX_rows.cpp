// Reading the rows of a component list: the cell table, the cleaning of one row, the joining of
// an entry's continuation rows and the small text helpers they use.
#include "import/WorkWithEX.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/MadeNames.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/WorkWithEX_model.h"
#include "model/clsRefDes.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace WorkWithEX {

namespace {

// The note of an alternate part listed under the entry it may replace.
const QString kAlternateNote = QStringLiteral("Допускается замена на ");

const QString kLookAlikeCyrillic = QStringLiteral("АВСЕНКМОРТХ");
const QString kLookAlikeLatin = QStringLiteral("ABCEHKMOPTX");
const QString kLookAlikeCyrillicSmall = QStringLiteral("авсенкмортх");

// Replaces `find` until it no longer occurs. Most names hold none of the texts a name is cleaned
// of: a search for its character other than a blank answers them.
void replaceAll(QString& text, const QString& find, const QString& with) {
    if (!text.contains(find.front() == QLatin1Char(' ') ? find.back() : find.front())) return;
    while (text.contains(find))
        text.replace(find, with);
}

// A blank beside "-", "%" or "±", as every blank the rules below take away stands: most names hold
// none, and one walk through them spares the six searches.
bool BlankBesideSign(QStringView text) {
    const auto sign = [](QChar c) { return c == u'-' || c == u'%' || c == u'±'; };
    for (qsizetype i = 1; i < text.size(); ++i)
        if ((text[i] == u' ' && sign(text[i - 1])) || (text[i - 1] == u' ' && sign(text[i]))) return true;
    return false;
}

// Each character `to` maps to another is replaced by it; a text holding none is not copied.
template <typename To>
void mapChars(QString& text, To to) {
    const qsizetype first =
        std::find_if(text.cbegin(), text.cend(), [&](QChar c) { return to(c) != c; }) - text.cbegin();
    for (qsizetype i = first; i < text.size(); ++i)
        text[i] = to(text[i]);
}

// The Cyrillic capital that looks like a Latin one, as that Latin letter.
QChar LatinLookAlike(QChar c) {
    // Below the Cyrillic capitals no character has a look-alike to replace.
    if (c.unicode() < u'А') return c;
    const qsizetype k = kLookAlikeCyrillic.indexOf(c);
    return k >= 0 ? kLookAlikeLatin.at(k) : c;
}

// A code such as ОЖО.467.093 in a name, written with the letter O, gets the digit 0.
QString DesignationCodeDigitZero(const QString& sName) {
    // The letter before the point is asked first: most names hold no such code.
    if (!sName.contains(u"O.") && !sName.contains(u"О.")) return sName;
    if (!vb::Like(sName, QStringLiteral("* [А-Яа-я][А-Яа-я][OО].###.###*"))) return sName;
    QStringList parts = sName.split(QLatin1Char('.'));
    for (int k = 0; k + 2 < parts.size(); ++k) {
        if (vb::Like(parts[k], QStringLiteral("* [А-Яа-я][А-Яа-я][OО]")) &&
            vb::Like(parts[k + 1], QStringLiteral("###")) && vb::Like(parts[k + 2], QStringLiteral("###*"))) {
            parts[k].back() = QLatin1Char('0');
            break;
        }
    }
    return parts.join(QLatin1Char('.'));
}

// Whether "Каталог" stands in the text in any letter case. Asked of every name: the word is
// compared only where its first letter stands, not folded at every place of the text.
bool MentionsCatalog(QStringView sName) {
    constexpr QStringView kWord = u"каталог";
    for (qsizetype at = 0; at + kWord.size() <= sName.size(); ++at)
        if ((sName[at] == u'К' || sName[at] == u'к') &&
            sName.sliced(at, kWord.size()).compare(kWord, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Designators as typed: blanks of any kind go, "…" (which autocorrect makes of "...") is a range
// mark, and ";" or a line break separates items like ",".
QString CleanDesignators(QString sRefDes) {
    // Latin letters, digits, commas, range marks and asterisks alone, as most rows hold, are clean.
    if (std::all_of(sRefDes.cbegin(), sRefDes.cend(), [](QChar c) {
            return isAsciiLetterOrDigit(c) || c == u',' || c == u'.' || c == u'-' || c == u'*';
        }))
        return sRefDes;
    sRefDes.replace(QChar(0x2026), QStringLiteral("..."));
    mapChars(sRefDes, [](QChar c) { return c == u';' || c == u'\n' || c == u'\r' ? QChar(u',') : c; });
    // Designators parted by blanks alone ("R1 R2") are parted as by commas.
    for (qsizetype i = 1; i + 1 < sRefDes.size(); ++i)
        if (sRefDes[i].isSpace() && sRefDes[i - 1].isDigit()) {
            qsizetype next = i;
            while (next < sRefDes.size() && sRefDes[next].isSpace())
                ++next;
            if (next < sRefDes.size() && sRefDes[next].isLetter()) sRefDes[i] = QLatin1Char(',');
        }
    sRefDes.removeIf([](QChar c) { return c.isSpace(); });
    // A designator pasted from another program's export keeps the apostrophe that made it a text.
    while (sRefDes.startsWith(QLatin1Char('\'')) || sRefDes.startsWith(QChar(0x2019)))
        sRefDes.remove(0, 1);
    sRefDes = CyrillicLettersToLatin(sRefDes);
    // A designator typed in the Cyrillic layout in small letters ("с7") is as unmistakable as in
    // capitals; a note in the column ("см. X1") stays as written.
    QString capitals = sRefDes;
    mapChars(capitals, [](QChar c) {
        if (c.unicode() < u'а') return c;
        const qsizetype k = kLookAlikeCyrillicSmall.indexOf(c);
        return k >= 0 ? kLookAlikeLatin.at(k) : c;
    });
    return Start::oRefDes.StartsWithRefDes(capitals) ? capitals : sRefDes;
}

// The lines of a cell typed with line breaks, joined as rows are joined: a line ending in "-"
// goes on without a blank.
QString JoinCellLines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    QString joined;
    for (const QString& line : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        const QString part = line.trimmed();
        if (part.isEmpty()) continue;
        joined = joined.isEmpty() ? part : AppendWithSeparator(joined, u'-', QStringLiteral(" "), part);
    }
    return joined;
}

// The program's lists break "Не устанавливается" as "Не устана-" over "вливается".
QString NoteJoined(QString note) {
    return note.replace(QStringLiteral("устана-вл"), QStringLiteral("устанавл"), Qt::CaseInsensitive);
}

// The run of characters from `at` that `belongs` takes; `at` moves past it.
template <typename Belongs>
QStringView TakeRun(QStringView text, qsizetype& at, Belongs belongs) {
    const qsizetype from = at;
    while (at < text.size() && belongs(text[at]))
        ++at;
    return text.sliced(from, at - from);
}

// A range written from the higher number ("R20-R18", "R20...18") turned round, or empty for any
// other item.
QString RangeTurnedRound(QStringView item) {
    const auto capital = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype at = 0;
    const QStringView letters = TakeRun(item, at, capital);
    const QStringView first = TakeRun(item, at, digit);
    if (letters.isEmpty() || first.isEmpty() || at == item.size()) return {};
    const qsizetype markAt = at;
    if (item[at] == QLatin1Char('-') || item[at] == QChar(0x2013) || item[at] == QChar(0x2014))
        ++at;
    else if (item.sliced(at).startsWith(u"..."))
        at += 3;
    else
        return {};
    const QStringView mark = item.sliced(markAt, at - markAt);
    const QStringView lastLetters = TakeRun(item, at, capital);
    const QStringView last = TakeRun(item, at, digit);
    if (last.isEmpty() || at != item.size() || (!lastLetters.isEmpty() && lastLetters != letters)) return {};
    if (last.toLongLong() >= first.toLongLong()) return {};
    QString turned;
    turned.append(letters).append(last).append(mark).append(letters).append(first);
    return turned;
}

// "R20-R18" written from the higher number: the items of the text with every such range turned
// round, so that its whole span is read.
QString RangesTurnedRound(const QString& sRefDes) {
    QString turned;
    qsizetype done = 0; // the text up to here is in `turned` once an item has turned
    for (qsizetype from = 0; from <= sRefDes.size();) {
        qsizetype end = sRefDes.indexOf(QLatin1Char(','), from);
        if (end < 0) end = sRefDes.size();
        const QString item = RangeTurnedRound(QStringView(sRefDes).sliced(from, end - from));
        if (!item.isEmpty()) {
            turned.append(QStringView(sRefDes).sliced(done, from - done)).append(item);
            done = end;
        }
        from = end + 1;
    }
    return done == 0 ? sRefDes : turned.append(QStringView(sRefDes).sliced(done));
}

bool isLatinLetter(QChar c) {
    c = c.toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Begins with a Latin letter or a digit and holds a Latin letter right before a digit: the text
// was written as designators ("R1/R2", "VT1VT2", "r8"), not as a note ("Подбор", "см. X1").
bool LooksMeantAsDesignators(const QString& text) {
    if (text.isEmpty() || !(isLatinLetter(text.front()) || text.front().isDigit())) return false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (isLatinLetter(text.at(i)) && text.at(i + 1).isDigit()) return true;
    return false;
}

// Numbers without their letters ("_4, _3, _2", "12"): designators whose letters were lost.
bool NumbersWithoutLetters(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }) &&
           std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Two designators joined by a dash, the first no device ("C5-VD4"): a range over two letter codes,
// which names no designators, where a device's compound one (A1-R5) names its member.
bool SpansKinds(QStringView sOne) {
    const qsizetype dash = sOne.indexOf(QLatin1Char('-'));
    if (dash <= 0 || !Start::oRefDes.IsRefDes(sOne.left(dash)) || !Start::oRefDes.IsRefDes(sOne.sliced(dash + 1)))
        return false;
    const QStringView first = clsRefDes::Letters(sOne.left(dash));
    return first != u"A" && first != clsRefDes::Letters(sOne.sliced(dash + 1));
}

// A single designator, or a compound one through a functional group (A1-R5), the expansion keeps.
bool IsDesignatorItem(QStringView sOne) {
    if (Start::oRefDes.IsRefDes(sOne)) return true;
    const qsizetype dash = sOne.indexOf(QLatin1Char('-'));
    return dash > 0 && Start::oRefDes.IsRefDes(sOne.left(dash)) && Start::oRefDes.IsRefDes(sOne.sliced(dash + 1)) &&
           !SpansKinds(sOne);
}

// A designator cell the spreadsheet stored as a number: never a designator, always meant as one.
bool CellHoldsNumber(const CellTable& arrCells, int nRow, int nCol) {
    if (nCol <= 0 || nRow > arrCells.RowCount() || nCol > arrCells.ColumnCount()) return false;
    const xl::Cell* cell =
        arrCells.Sheet().grid().cell(xl::CellPos{arrCells.SheetRow(nRow), arrCells.SheetColumn(nCol)});
    return cell && std::holds_alternative<double>(cell->value());
}

// QuantityOf the row's quantity text, asked of every row: a whole number the cell holds is taken as
// it is, since its text reads back as the same number.
double RowQuantity(const CellTable& arrCells, int nRow, const QString& sQty) {
    // Most rows have no quantity: nothing typed reads as none.
    if (sQty.isEmpty()) return 0;
    const xl::Cell* cell = arrCells.CellAt(nRow, nColQty);
    // A text is read as a text below, without a copy of it made for the question.
    const xl::Value value = cell && !cell->text() ? cell->value() : xl::Value();
    const double* number = std::get_if<double>(&value);
    constexpr double kWholeDigits = 1e15; // the digits the text of a number shows in full
    if (number && std::trunc(*number) == *number && std::abs(*number) < kWholeDigits) return *number;
    return QuantityOf(sQty);
}

// Only designators, as a row pasted one column to the right leaves them in the name cell.
bool IsDesignatorsOnly(const QString& sName) {
    const QString sRefDes = CleanDesignators(sName);
    static const QRegularExpression form(QStringLiteral("^[A-Z]+\\d+(([-,]|\\.\\.\\.)[A-Z]*\\d+)*,?$"));
    if (!form.match(sRefDes).hasMatch()) return false;
    const QString singles = Start::oRefDes.GroupToSingle(sRefDes);
    for (const QString& one : singles.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!Start::oRefDes.IsRefDes(one)) return false;
    return !singles.isEmpty();
}

} // namespace

bool IsSectionTitle(const QString& sName) {
    static const QStringList titles = {QStringLiteral("Документация"),        QStringLiteral("Комплексы"),
                                       QStringLiteral("Сборочные единицы"),   QStringLiteral("Детали"),
                                       QStringLiteral("Стандартные изделия"), QStringLiteral("Прочие изделия"),
                                       QStringLiteral("Материалы"),           QStringLiteral("Комплекты")};
    return titles.contains(sName, Qt::CaseInsensitive);
}

int NameLook(const CellTable& arrCells, int nRow) {
    if (nColName <= 0 || nRow > arrCells.RowCount() || nColName > arrCells.ColumnCount()) return 0;
    // The cell's own format, as its font reads for the whole cell: asked of every name cell alone on
    // its row, it is read from the cell store without making a range.
    const xl::FontFormat& font =
        arrCells.Sheet().styleAt(xl::CellPos{arrCells.SheetRow(nRow), arrCells.SheetColumn(nColName)}).font;
    int look = 0;
    if (font.bold) look |= 1;
    if (font.italic) look |= 2;
    if (font.underline != xl::xlUnderlineStyleNone) look |= 4;
    return look;
}

QString CleanName(QString sName) {
    if (sName.isEmpty()) return sName;
    // Latin letters and digits, single blanks between words and points inside (most of a bill's
    // values: "10k", "LM358 Dual op amp", "0.1uF") are what no rule below changes.
    const auto plain = [&](qsizetype i) {
        const QChar c = sName.at(i);
        return isAsciiLetterOrDigit(c) || (c == u' ' && sName.at(i - 1) != u' ') || c == u'.';
    };
    bool bPlain = sName.front() != u' ' && sName.back() != u' ' && sName.back() != u'.';
    for (qsizetype i = 0; bPlain && i < sName.size(); ++i)
        bPlain = plain(i);
    if (bPlain) return sName;
    sName.replace(QChar(160), QLatin1Char(' '));
    sName = DbxUtils::CollapseSpaces(sName);
    sName = CatalogNameNormalize(sName);
    mapChars(sName, [](QChar c) { return c == QChar(0x2013) || c == QChar(0x2014) ? QChar(u'-') : c; });
    if (BlankBesideSign(sName)) {
        replaceAll(sName, QStringLiteral(" -"), QStringLiteral("-"));
        replaceAll(sName, QStringLiteral("- "), QStringLiteral("-"));
        replaceAll(sName, QStringLiteral(" %"), QStringLiteral("%"));
        replaceAll(sName, QStringLiteral("% -"), QStringLiteral("%-"));
        replaceAll(sName, QStringLiteral(" ±"), QStringLiteral("±"));
        replaceAll(sName, QStringLiteral("± "), QStringLiteral("±"));
    }
    if (sName.contains(QLatin1Char('\''))) sName.replace(QStringLiteral("''"), QStringLiteral("\""));
    if (sName.contains(QLatin1Char('"'))) sName.replace(QStringLiteral("\" "), QStringLiteral("\""));
    // Typographic quotes become plain ones after that: a blank after one of them stays.
    mapChars(sName, [](QChar c) {
        switch (c.unicode()) {
        case 0x00AB:
        case 0x00BB:
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return QChar(u'"');
        default:
            return c;
        }
    });
    if (sName.contains(QLatin1Char('k'))) sName.replace(QStringLiteral("kОм"), QStringLiteral("кОм"));
    sName = DesignationCodeDigitZero(sName);
    sName = CatalogNameQuote(sName);
    return QuotedLettersToLatin(sName);
}

namespace {

// The first kind the component library gives the letter code of the text's first designator;
// empty without a library, a designator or a kind. Each code is asked once per table.
QString KindOfDesignators(const CellTable& arrCells, const QString& sRefDes) {
    if (!Start::oPCADMSEDB || !Start::oRefDes.StartsWithRefDes(sRefDes)) return {};
    const QString sChar = Start::oRefDes.Char(sRefDes);
    QHash<QString, QString>& kinds = arrCells.Readings().kinds;
    auto kind = kinds.constFind(sChar);
    if (kind == kinds.cend()) kind = kinds.insert(sChar, Start::oPCADMSEDB->KindByChar(sChar));
    return *kind;
}

// A bill's name that begins with no Russian kind word ("10k", "LM358 Dual op amp").
bool LacksKindWord(const QString& sName) {
    return !sName.isEmpty() && !(BeginsWithNameWord(sName) && sName.front().script() == QChar::Script_Cyrillic);
}

// Of the name's columns only the maker's part number holds a text: an alternate part, which a
// bill lists under the entry it may replace.
bool IsPartNumberOnly(const CellTable& arrCells, int nRow) {
    if (vb::Trim(arrCells.Text(nRow, nColPartNumber)).isEmpty()) return false;
    for (const int nCol : {nColName, nColValue, nColDescription})
        if (nCol > 0 && nCol != nColPartNumber && !vb::Trim(arrCells.Text(nRow, nCol)).isEmpty()) return false;
    return true;
}

} // namespace

CellTable::CellTable(const xl::Worksheet& sheet, int headRow) : sheet_(sheet) {
    const xl::Range used = sheet.UsedRange();
    top_ = headRow > used.Row() && headRow < used.Row() + used.RowsCount() ? headRow : used.Row();
    left_ = used.Column();
    rows_ = used.Row() + used.RowsCount() - top_;
    columns_ = used.ColumnsCount();
    const xl::Grid& grid = sheet.grid();
    // No row past the grid's last record holds a cell.
    const int recorded = std::min(rows_, grid.rowEnd() - top_);
    slots_.assign(size_t(std::max(recorded, 0)), -1);
    for (int row = 1; row <= recorded; ++row) {
        const xl::RowData* data = grid.row(SheetRow(row));
        if (data && std::any_of(data->cells.cbegin(), data->cells.cend(),
                                [](const xl::Cell& cell) { return cell.hasContent(); })) {
            slots_[size_t(row - 1)] = int(filled_.size());
            filled_.push_back(row);
        }
    }
}

int CellTable::Slot(int row) const {
    return row >= 1 && size_t(row) <= slots_.size() ? slots_[size_t(row - 1)] : -1;
}

int CellTable::NextRowWithCells(int row) const {
    // The row after an entry mostly holds cells itself: its slot tells without a search.
    if (HoldsCells(row)) return row;
    const auto at = std::lower_bound(filled_.cbegin(), filled_.cend(), row);
    return at == filled_.cend() ? rows_ + 1 : *at;
}

CellTable::RowReadings& CellTable::Readings() const {
    const std::array<int, 5> columns{nColRefDes, nColName, nColQty, nColNote, nColOboz};
    if (readings_.columns != columns || readings_.titleBlock.empty())
        readings_ = {columns,
                     std::vector<signed char>(filled_.size(), -1),
                     std::vector<signed char>(filled_.size(), -1),
                     -1,
                     {}};
    return readings_;
}

QString CellTable::Text(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > columns_) return {};
    return CellValueText(sheet_, SheetRow(row), SheetColumn(col));
}

QString CellTable::Shown(int row, int col) const {
    const xl::Cell* cell = CellAt(row, col);
    if (!cell) return {};
    if (std::optional<QString> text = cell->text()) return *std::move(text);
    const xl::Value value = cell->value();
    if (xl::isEmpty(value)) return {};
    return xl::displayText(value, sheet_.styleAt(xl::CellPos{SheetRow(row), SheetColumn(col)}).numberFormat);
}

const xl::Cell* CellTable::CellAt(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > columns_) return nullptr;
    return sheet_.grid().cell(xl::CellPos{SheetRow(row), SheetColumn(col)});
}

QString CellValueText(const xl::Worksheet& sheet, int nRow, int nCol) {
    const xl::Cell* cell = sheet.grid().cell(xl::CellPos{nRow, nCol});
    if (!cell) return {};
    if (std::optional<QString> text = cell->text()) return *std::move(text);
    const xl::Value value = cell->value();
    if (const auto* number = std::get_if<double>(&value)) return vb::CStr(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return vb::CStr(*flag);
    if (std::holds_alternative<std::monostate>(value)) return {};
    return xl::displayText(value, QStringLiteral("General"));
}

void ReadRow(const CellTable& arrCells, int nRow, QString& sRefDes, QString& sName, QString& sQty, QString& sNote,
             QString& sOboz) {
    // A row without cells reads empty in every column.
    if (!arrCells.HoldsCells(nRow)) {
        sRefDes.clear();
        sName.clear();
        sQty.clear();
        if (nColNote > 0) sNote.clear();
        if (nColOboz > 0) sOboz.clear();
        return;
    }
    sName = JoinCellLines(arrCells.Text(nRow, nColName));
    if (sName == QStringLiteral("Наименование")) sName.clear();
    sRefDes = CleanDesignators(arrCells.Text(nRow, nColRefDes));
    // A bill's maker's part number, value and description add to its name, each once.
    if (nColValue > 0 || nColDescription > 0 || nColPartNumber > 0 || bBillHeadings) {
        QStringList columns{sName};
        for (const int nCol : {nColPartNumber, nColValue, nColDescription})
            if (nCol > 0) columns << JoinCellLines(arrCells.Text(nRow, nCol));
        sName = MadeNames::BillName(sRefDes.section(u',', 0, 0), columns);
    }
    sQty = arrCells.Text(nRow, nColQty);
    if (nColNote > 0) {
        // A no-break space is a blank, as in the name: "Не устанавливается" typed with one is the mark.
        sNote = arrCells.Shown(nRow, nColNote).replace(QChar(160), QLatin1Char(' '));
        if (vb::Like(sNote, QStringLiteral("*Приме*чание*"))) sNote.clear();
        sNote = NoteJoined(JoinCellLines(sNote));
    }
    if (nColFitted > 0 && MarkedNotFitted(arrCells.Text(nRow, nColFitted), bColFittedSaysFitted))
        sNote = FixedNotes::kNotMounted;
    if (nColOboz > 0) sOboz = arrCells.Text(nRow, nColOboz);
    sName = CleanName(sName);
    if (bBillHeadings && LacksKindWord(sName))
        if (const QString sKind = KindOfDesignators(arrCells, sRefDes); !sKind.isEmpty())
            sName = sKind + QLatin1Char(' ') + sName;
}

QString RowDesignators(const CellTable& arrCells, int nRow, const ListRow& row, QStringList& unreadable) {
    const auto name = [&](const QString& text) {
        unreadable << QStringLiteral("строка ") + QString::number(arrCells.SheetRow(nRow)) + QStringLiteral(": ") +
                          text;
    };
    // The row's reading told already whether its text begins with a designator or is meant as
    // designators: an empty text is neither.
    const QString& sRowRefDes = row.sRefDes;
    if (!row.bRefDes) {
        // The text as the user typed it, on one line.
        if (row.bRefDesText) name(arrCells.Text(nRow, nColRefDes).simplified());
        return {};
    }
    // Most rows keep every item: their singles are returned as they are, and only a row with an
    // item left out is put together again.
    const QString singles = Start::oRefDes.GroupToSingle(RangesTurnedRound(sRowRefDes));
    const auto items = QStringView(singles).tokenize(u',');
    const auto whole = [&] {
        for (const QStringView sOne : items)
            if (sOne.isEmpty() || !IsDesignatorItem(sOne)) return false;
        return true;
    };
    if (whole()) return singles;
    QStringList kept;
    for (const QStringView sOne : items) {
        if (sOne.isEmpty()) continue;
        if (IsDesignatorItem(sOne))
            kept << sOne.toString();
        else if (SpansKinds(sOne))
            name(sOne.toString() + QStringLiteral(": обозначения разных видов"));
        else
            name(sOne.toString());
    }
    return kept.join(QLatin1Char(','));
}

ListRow ReadListRow(const CellTable& arrCells, int nRow, const KnownNames& arrNames) {
    ListRow row;
    // The column headings repeated after a page break hold nothing of the list.
    row.bColumnHeadings = IsColumnHeadingRow(arrCells, nRow);
    if (row.bColumnHeadings) return row;
    ReadRow(arrCells, nRow, row.sRefDes, row.sName, row.sQty, row.sNote, row.sOboz);
    row.bRefDes = Start::oRefDes.StartsWithRefDes(row.sRefDes);
    row.bRefDesText = row.bRefDes || LooksMeantAsDesignators(row.sRefDes) ||
                      (!row.sRefDes.isEmpty() && CellHoldsNumber(arrCells, nRow, nColRefDes)) ||
                      NumbersWithoutLetters(row.sRefDes);
    row.nQty = RowQuantity(arrCells, nRow, row.sQty);
    row.bQty = row.nQty > 0;
    // A dash stands for no quantity on a row without designators (a heading typed with one is a
    // heading); beside designators it is the quantity of a component not fitted.
    row.bQtyText = !vb::Trim(row.sQty).isEmpty() && (row.bRefDesText || vb::Trim(row.sQty) != QStringLiteral("-"));
    row.bOboz = !row.sOboz.isEmpty();
    // A heading merged across the table keeps its text in the designator cell.
    if (nColOboz == 0 && row.sName.isEmpty() && !row.bQtyText && !row.sRefDes.isEmpty() && !row.bRefDes) {
        QString sLine = CleanName(JoinCellLines(arrCells.Text(nRow, nColRefDes)));
        if (!NameFromLine(sLine, arrNames).isEmpty()) {
            row.sName = CleanName(JoinCellLines(arrCells.Text(nRow, nColRefDes)));
            row.sRefDes.clear();
            row.bRefDesText = false;
        }
    }
    row.bName = !row.sName.isEmpty();
    if (nColMaker > 0) row.sMaker = arrCells.Text(nRow, nColMaker).simplified();
    if (nColCode > 0) row.sCode = arrCells.Text(nRow, nColCode).simplified();
    if (nColOboz == 0 && !row.bRefDesText && !row.bQtyText) {
        row.bStopText = !row.sRefDes.isEmpty() && !row.bName;
        row.bNotFittedText = row.bStopText && SaysNotFitted(arrCells.Text(nRow, nColRefDes));
        row.bAlternate = row.bName && nColPartNumber > 0 && row.sNote.isEmpty() && IsPartNumberOnly(arrCells, nRow);
        if (row.bStopText || row.bAlternate) return row;
    }
    if (row.bName && !row.bRefDesText && !row.bQtyText && !row.bOboz) {
        QString sLine = row.sName;
        row.bHeading = !NameFromLine(sLine, arrNames).isEmpty();
        // A plural the library does not know heads a group as well; a name's further row
        // ("ОЖ0.467.093 ТУ", "Каталог …") is no plural. The rows the program writes under its own
        // titles are none of these.
        const QStringView word = QStringView(row.sName).left(row.sName.indexOf(QLatin1Char(' ')));
        if (!row.bHeading && row.sNote.isEmpty() && word.front().isUpper() && IsPluralWord(word.toString()) &&
            !IsSectionTitle(row.sName) && row.sName != kPeda && row.sName != QStringLiteral("Отсутствуют")) {
            row.bHeading = row.bUnknownHeading = true;
        }
        if (row.sNote.isEmpty()) row.nLook = NameLook(arrCells, nRow);
    }
    if (nColOboz == 0 && row.bName && !row.bRefDesText && (row.bQtyText || !row.sNote.isEmpty()))
        row.bDesignatorsInName = IsDesignatorsOnly(row.sName);
    return row;
}

const ListRow& ListRows::Row(int nRow) const {
    const int slot = cells_.Slot(nRow);
    if (slot < 0) return blank_;
    const std::array<int, 5> columns{nColRefDes, nColName, nColQty, nColNote, nColOboz};
    if (columns_ != columns || read_.empty()) {
        columns_ = columns;
        lastDesignatorRow_ = -1;
        read_.assign(cells_.RowsWithCells().size(), -1);
        rows_.clear();
        free_.clear();
        released_ = 0;
        // Room for every row with cells: no row read moves, so the rows handed out stay valid.
        rows_.reserve(read_.size());
    }
    int& at = read_[size_t(slot)];
    if (at < 0 && !free_.empty()) {
        at = free_.back();
        free_.pop_back();
        rows_[size_t(at)] = ReadListRow(cells_, nRow, names_);
    } else if (at < 0) {
        at = int(rows_.size());
        rows_.push_back(ReadListRow(cells_, nRow, names_));
    }
    return rows_[size_t(at)];
}

void ListRows::Release(int nRow) {
    const std::vector<int>& filled = cells_.RowsWithCells();
    const int end = int(std::upper_bound(filled.cbegin(), filled.cend(), nRow) - filled.cbegin());
    for (; released_ < end && size_t(released_) < read_.size(); ++released_) {
        int& at = read_[size_t(released_)];
        if (at < 0) continue;
        rows_[size_t(at)] = ListRow();
        free_.push_back(at);
        at = -1;
    }
}

bool ListRows::IsListNote(int nRow) const {
    const ListRow& row = Row(nRow);
    if (!row.nameOnly() || !row.sName.startsWith(QLatin1Char('*'))) return false;
    // Looked for from the end once: a list's notes stand below its last entry.
    if (lastDesignatorRow_ < 0) {
        const std::vector<int>& filled = cells_.RowsWithCells();
        lastDesignatorRow_ = 0;
        for (auto it = filled.crbegin(); it != filled.crend() && lastDesignatorRow_ == 0; ++it)
            if (Row(*it).bRefDesText) lastDesignatorRow_ = *it;
    }
    return nRow > lastDesignatorRow_;
}

int ListEntry::Count() const {
    return sRefDes.isEmpty() ? 0 : int(sRefDes.count(QLatin1Char(',')) + 1);
}

bool ListEntry::Continues() const {
    for (const char* mark : {",", "-", "...", "–", "—"})
        if (sRefDesTail.endsWith(QLatin1String(mark))) return true;
    return nQty > Count() + nUnreadable;
}

namespace {

// The designators of the row go on from the entry's last one ("R10-R12" then "R13"): the list
// was continued on the name's second row.
bool ContinuesDesignators(const ListEntry& entry, const QString& sRowSingles) {
    const QString last = entry.sRefDes.section(QLatin1Char(','), -1);
    const QString first = sRowSingles.section(QLatin1Char(','), 0, 0);
    static const QRegularExpression numbered(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const QRegularExpressionMatch a = numbered.match(last), b = numbered.match(first);
    return a.hasMatch() && b.hasMatch() && a.captured(1) == b.captured(1) &&
           b.captured(2).toLongLong() == a.captured(2).toLongLong() + 1;
}

// The program's formed sheets give every content row one height and the frame's rows others: a
// blank row as tall as the entry's rows ends its name, one of the frame's leaves it open.
bool SameHeight(const CellTable& arrCells, int nRow, int nOther) {
    const xl::Worksheet& sheet = arrCells.Sheet();
    return sheet.Rows(arrCells.SheetRow(nRow)).RowHeight() == sheet.Rows(arrCells.SheetRow(nOther)).RowHeight();
}

} // namespace

void ReadContinuationRows(const ListRows& rows, int& nRow, int nLastRow, ListEntry& entry, bool bMember,
                          const KnownDocuments& arrDocums, QStringList& unreadable) {
    const CellTable& arrCells = rows.Cells();
    const KnownNames& arrNames = rows.Names();
    bool bStopJoining = false;
    int nStopRow = 0;       // the blank row that ended the name
    bool bReopened = false; // the name goes on under column headings repeated after a page break
    // A name row passed over after the name ended: the name is over, a page break reopens it no more.
    bool bPassedName = false;
    // The name ran to the end of a sheet: it goes on under the next sheet's column headings.
    const auto ranToSheetEnd = [&] {
        return !bPassedName && (!bStopJoining || !SameHeight(arrCells, nStopRow, entry.nLastRow));
    };
    // The first row of a page break passed with nothing joined after it yet: the entry ends there,
    // and the reading goes on from the break.
    int nBreak = 0;
    const auto endAtBreak = [&] {
        if (nBreak > 0) nRow = nBreak;
    };
    for (; nRow <= nLastRow; ++nRow) {
        // Once the name has ended, a row without cells changes nothing of the entry: the rows a
        // stray cell far out adds are passed over at once.
        if (bStopJoining && arrCells.RowIsBlank(nRow)) {
            nRow = std::min(arrCells.NextRowWithCells(nRow), nLastRow + 1) - 1;
            continue;
        }
        const ListRow& row = rows.Row(nRow);
        // An alternate part is the entry's, noted for the purchase.
        if (row.bAlternate) {
            if (nBreak > 0) return endAtBreak();
            QString sAlternate = kAlternateNote + row.sName;
            if (!row.sMaker.isEmpty()) sAlternate += QStringLiteral(" (") + row.sMaker + QLatin1Char(')');
            entry.sNote = entry.sNote.isEmpty() ? sAlternate : entry.sNote + QStringLiteral("; ") + sAlternate;
            entry.nLastRow = nRow;
            continue;
        }
        // Only the name goes on over a page break.
        if (nBreak > 0 && (row.bRefDesText || row.bQtyText || !row.sNote.isEmpty())) return endAtBreak();
        // A row pasted a column to the right, or a quantity typed as a text, begins no part of this
        // entry: the reading names it.
        if (nColOboz == 0 && (row.bDesignatorsInName || row.qtyNotNumber())) return endAtBreak();
        // A quantity ends the entry, as does the test that starts one, so that "2 шт." begins the
        // next; but a quantity on a row without designators belongs to an entry that has none yet.
        if (row.bQty) {
            if (row.bRefDesText || entry.nQty >= 0) return endAtBreak();
            entry.nQty = row.nQty;
        }
        // A group heading ends the entry, blank row or not, unless a name line ends in "-"; so does
        // the title of the executions' blocks, which a page break may put right under a heading row,
        // and a title block.
        if (row.sName == kPeda || row.sOboz == kPeda) return endAtBreak();
        if (IsTitleBlockRow(arrCells, nRow)) {
            // A page break: the entry may go on under the column headings of the next sheet; the
            // frame between them writes nothing in the name column.
            int nHeadings = nRow;
            while (nHeadings < nLastRow && !IsColumnHeadingRow(arrCells, nHeadings) &&
                   vb::Trim(arrCells.Text(nHeadings, nColName)).isEmpty())
                ++nHeadings;
            if (!IsColumnHeadingRow(arrCells, nHeadings) || !ranToSheetEnd()) return endAtBreak();
            if (nBreak == 0) nBreak = nRow;
            nRow = nHeadings - 1;
            continue;
        }
        if (rows.IsListNote(nRow)) return endAtBreak();
        // A text that is no designators where they stand ends the entry ("DO NOT INSTALL BELOW").
        if (row.bStopText) return endAtBreak();
        const bool bOpen = entry.sName.endsWith(QLatin1Char('-'));
        if ((row.bHeading || (nColOboz > 0 && IsSectionTitle(row.sName))) && !bOpen) return endAtBreak();
        // A text set apart by its look, or a type with its document under a group's member: the
        // heading of the next group or sub-group.
        if (row.nameOnly() && !bOpen &&
            ((row.nLook != 0 && row.nLook != entry.nLook && !IsDocumentOnly(row.sName, arrDocums)) ||
             (bMember && IsTypeAndDocument(row.sName, arrDocums))))
            return endAtBreak();
        const int nBefore = int(unreadable.size());
        // Designators with a name start an entry of their own unless this one is still listing its
        // own, or the list of its designators goes on beside the rest of its name.
        if (row.bRefDesText && row.bName && !entry.Continues()) {
            // Only an entry without a quantity goes on with a row without one: the row's
            // designators are read for the test only then.
            if (entry.nQty >= 0 || row.bQtyText) return endAtBreak();
            QStringList ignored;
            const QString sSingles = RowDesignators(arrCells, nRow, row, ignored);
            if (!ContinuesDesignators(entry, sSingles) || !(bOpen || IsDocumentOnly(row.sName, arrDocums)))
                return endAtBreak();
        }
        const QString sRowSingles = RowDesignators(arrCells, nRow, row, unreadable);
        entry.nUnreadable += int(unreadable.size()) - nBefore;
        if (!sRowSingles.isEmpty() || !row.sNote.isEmpty() || (!bStopJoining && !row.sName.isEmpty()))
            entry.nLastRow = nRow;
        if (!sRowSingles.isEmpty()) {
            entry.sRefDes = AppendWithSeparator(entry.sRefDes, u',', QStringLiteral(","), sRowSingles);
            entry.sRefDesTail = row.sRefDes;
        }
        QString sRowName = row.sName;
        // The column headings repeated after a page break, which the row reading leaves blank. A
        // name that ran to the page's end goes on right under them, past the blank rows of the frame.
        const bool bColumnHeadings = row.bColumnHeadings;
        if (bColumnHeadings) {
            sRowName.clear();
            bReopened = ranToSheetEnd();
            if (bReopened) bStopJoining = false;
        }
        if (!bStopJoining) {
            if (sRowName.isEmpty()) {
                // Under the headings only a blank row ends the name: its designators may go on first.
                bStopJoining = !bColumnHeadings && !(bReopened && !row.blank());
                nStopRow = nRow;
            } else {
                entry.sName = AppendWithSeparator(entry.sName, u'-', QStringLiteral(" "), sRowName);
                nBreak = 0;
            }
        } else if (!sRowName.isEmpty()) {
            bPassedName = true;
            QString sLine = sRowName;
            if (!NameFromLine(sLine, arrNames).isEmpty()) return endAtBreak();
        }
        if (!row.sNote.isEmpty())
            entry.sNote = NoteJoined(entry.sNote.isEmpty()
                                         ? row.sNote
                                         : AppendWithSeparator(entry.sNote, u'-', QStringLiteral(" "), row.sNote));
    }
    endAtBreak();
}

bool IsNoteHeading(const QString& sHead) {
    static const QRegularExpression breaks(QStringLiteral("[-\\s]"));
    return QString(sHead).remove(breaks).startsWith(QStringLiteral("Прим"), Qt::CaseInsensitive);
}

bool ListColumnsBlank(const CellTable& arrCells, int nRow) {
    if (arrCells.RowIsBlank(nRow)) return true;
    for (const int c : {nColRefDes, nColName, nColQty, nColNote, nColOboz})
        if (c > 0 && !vb::Trim(arrCells.Text(nRow, c)).isEmpty()) return false;
    return true;
}

namespace {

// The text, blanks at either end aside, is the caption, a run of blanks standing for each of its
// spaces: the caption as simplified() would make the text, told without a copy of it.
bool IsCaption(QStringView text, QStringView caption) {
    qsizetype at = 0;
    for (const QChar c : caption) {
        if (c != QLatin1Char(' ')) {
            if (at == text.size() || text[at] != c) return false;
            ++at;
            continue;
        }
        const qsizetype blank = at;
        while (at < text.size() && text[at].isSpace())
            ++at;
        if (at == blank) return false;
    }
    return at == text.size();
}

// A row of the title block's captions: a caption of the block's own in one of the list's columns.
// The side strip's captions run beside the list's rows: alone they make a frame's row, beside a
// text in the name column they are no part of the list's row.
bool HoldsTitleBlockCaption(const CellTable& arrCells, int nRow) {
    static constexpr QStringView captions[] = {
        u"Изм.", u"Лист", u"№ докум.", u"Подп.",     u"Дата",     u"Разраб.", u"Пров.",   u"Н. контр.", u"Н.контр.",
        u"Утв.", u"Лит.", u"Листов",   u"Т. контр.", u"Т.контр.", u"Масса",   u"Масштаб", u"Кол. уч.",  u"Кол.уч."};
    static constexpr QStringView strip[] = {u"Инв. № подл.", u"Подп. и дата",  u"Взам. инв. №",
                                            u"Инв. № дубл.", u"Перв. примен.", u"Справ. №"};
    // Asked of every text of every row: most begin with a letter no caption begins with, which one
    // look at the captions' first letters (all but "№" Russian capitals) tells.
    static constexpr quint32 kFirstLetters = [] {
        quint32 letters = 0;
        const auto take = [&](const auto& table) {
            for (const QStringView caption : table) {
                const char16_t first = caption.front().unicode();
                if (first >= u'А' && first <= u'Я')
                    letters |= 1u << (first - u'А');
                else if (first != u'№')
                    throw "every caption begins with a Russian capital or \"№\"";
            }
        };
        take(captions);
        take(strip);
        return letters;
    }();
    const auto mayBeCaption = [](QChar first) {
        return first == u'№' || (first >= u'А' && first <= u'Я' && (kFirstLetters >> (first.unicode() - u'А') & 1u));
    };
    const auto isOneOf = [](QStringView text, const auto& table) {
        return std::any_of(std::cbegin(table), std::cend(table), [text](QStringView caption) {
            return text.front() == caption.front() && IsCaption(text, caption);
        });
    };
    if (arrCells.RowIsBlank(nRow)) return false;
    // The row's cells are found once for its columns: a row with cells has its record.
    const xl::RowData& record = *arrCells.Sheet().grid().row(arrCells.SheetRow(nRow));
    bool bStrip = false;
    for (const int c : {nColRefDes, nColName, nColQty, nColNote, nColOboz}) {
        if (c <= 0 || c > arrCells.ColumnCount()) continue;
        // Every caption is a text: a number, date or flag is none.
        const xl::Cell* at = record.cell(arrCells.SheetColumn(c));
        const std::optional<QString> cell = at ? at->text() : std::nullopt;
        const QStringView text = cell ? QStringView(*cell).trimmed() : QStringView();
        if (text.isEmpty() || !mayBeCaption(text.front())) continue;
        if (isOneOf(text, captions)) return true;
        bStrip = bStrip || isOneOf(text, strip);
    }
    return bStrip && vb::Trim(arrCells.Text(nRow, nColName)).isEmpty();
}

// The list's columns hold a document's designation alone ("АБВГ.468179.001 ПЭ3"), as the first row
// of a following sheet's title block does.
bool HoldsDesignationAlone(const CellTable& arrCells, int nRow) {
    static const QRegularExpression designation(
        QStringLiteral("^[А-ЯЁA-Z]{2,4}\\d?\\.\\d{3,6}\\.\\d{3}(?:-\\d{2,3})?\\s*(?:[А-ЯЁ]{1,3}\\d?)?$"));
    std::optional<QString> alone;
    for (const int c : {nColRefDes, nColName, nColQty, nColNote, nColOboz}) {
        if (c <= 0) continue;
        const xl::Cell* cell = arrCells.CellAt(nRow, c);
        if (!cell) continue;
        std::optional<QString> text = cell->text();
        // A number, date or flag beside the designation, or alone, is no designation.
        if (!text) {
            if (std::holds_alternative<std::monostate>(cell->value())) continue;
            return false;
        }
        if (std::all_of(text->cbegin(), text->cend(), [](QChar ch) { return ch.isSpace(); })) continue;
        if (alone) return false;
        alone = std::move(text);
    }
    return alone && designation.match(alone->simplified()).hasMatch();
}

// HoldsTitleBlockCaption of the row, found once: a row is asked again for the rows above it.
bool CaptionRow(const CellTable& arrCells, CellTable::RowReadings& readings, int nRow) {
    const int slot = arrCells.Slot(nRow);
    if (slot < 0) return false;
    signed char& known = readings.caption[size_t(slot)];
    if (known < 0) known = HoldsTitleBlockCaption(arrCells, nRow);
    return known != 0;
}

} // namespace

bool IsTitleBlockRow(const CellTable& arrCells, int nRow) {
    const int slot = arrCells.Slot(nRow);
    if (slot < 0) return false;
    CellTable::RowReadings& readings = arrCells.Readings();
    signed char& known = readings.titleBlock[size_t(slot)];
    // The designation over the captions begins the title block; the captions are asked first, as
    // they are known already for most rows.
    if (known < 0)
        known = CaptionRow(arrCells, readings, nRow) ||
                ((CaptionRow(arrCells, readings, nRow + 1) || CaptionRow(arrCells, readings, nRow + 2)) &&
                 HoldsDesignationAlone(arrCells, nRow));
    return known != 0;
}

bool IsColumnHeadingRow(const CellTable& arrCells, int nRow) {
    // Asked of every row: the cell's own text is looked at in place, blanks aside.
    const xl::Cell* cell = arrCells.CellAt(nRow, nColName);
    const std::optional<QString> text = cell ? cell->text() : std::nullopt;
    if (!text) return false;
    QStringView name(*text);
    while (name.startsWith(u' '))
        name = name.sliced(1);
    while (name.endsWith(u' '))
        name.chop(1);
    return name == u"Наименование";
}

double QuantityOf(const QString& text) {
    // Most quantities are typed as a few digits alone, which read as the whole number they write.
    // Their value is summed as they are checked, with no number parser begun for them.
    constexpr qsizetype kPlainDigits = 9;
    if (!text.isEmpty() && text.size() <= kPlainDigits) {
        int value = 0;
        qsizetype i = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        if (i == text.size()) return value;
    }
    QString s = vb::Trim(text);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(s);
}

bool IsUnderlinedHeader(const xl::Worksheet& sheet, int nRow, int nCol, bool bStartsWithRefDes, bool bPositiveQty) {
    if (!(bStartsWithRefDes && bPositiveQty)) return false;
    // Read from the cell store, as every entry's first row is asked: the cell's own format, unless
    // its text has character formats.
    const xl::CellPos at{nRow, nCol};
    const xl::Cell* cell = sheet.grid().cell(at);
    const int length = cell && cell->runs() ? int(CellValueText(sheet, nRow, nCol).size()) : 0;
    if (length == 0) return sheet.styleAt(at).font.underline == xl::xlUnderlineStyleSingle;
    // The runs over the text; underlined otherwise in one of them than in another counts as underlined.
    const xl::RichText& runs = *cell->runs();
    const xl::TextRun* first = nullptr;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int runEnd = i + 1 < runs.size() ? runs[i + 1].start : length;
        if (runEnd <= 0 || runs[i].start >= length) continue;
        if (!first)
            first = &runs[i];
        else if (runs[i].font.underline != first->font.underline)
            return true;
    }
    return !first || first->font.underline == xl::xlUnderlineStyleSingle;
}

QString AppendWithSeparator(const QString& text, QChar glue, const QString& separator, const QString& addition) {
    QString joined;
    joined.reserve(text.size() + separator.size() + addition.size());
    joined.append(text);
    if (!text.endsWith(glue)) joined.append(separator);
    return joined.append(addition);
}

QString CatalogNameQuote(const QString& text) {
    // Every loaded name and document is asked.
    if (!MentionsCatalog(text)) return text;
    const QString word = QStringLiteral("Каталог");
    if (text.compare(word, Qt::CaseInsensitive) == 0) return text;
    QStringList parts;
    int from = 0;
    for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, from, Qt::CaseInsensitive)) {
        parts << text.mid(from, at - from);
        from = at + word.size();
    }
    parts << text.mid(from);
    // A row that ends with the word: the name was wrapped onto the next row, which brings it.
    if (parts.size() == 2 && vb::Trim(parts[1]).isEmpty()) return text;
    parts[1] = QStringLiteral(" \"") + vb::Trim(parts[1]).remove(QLatin1Char('"')) + QStringLiteral("\"");
    return parts.join(word);
}

QString QuotedLettersToLatin(const QString& text) {
    if (!text.contains(QLatin1Char('"')) || !vb::Like(text, QStringLiteral("*#\"[А-Я]\"[ -]?*"))) return text;
    QString s = text;
    for (int i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != QLatin1Char('"') || s[i + 2] != QLatin1Char('"')) continue;
        s[i + 1] = LatinLookAlike(s[i + 1]);
    }
    return s;
}

QString CyrillicLettersToLatin(const QString& text) {
    QString s = text;
    mapChars(s, LatinLookAlike);
    return s;
}

} // namespace WorkWithEX
