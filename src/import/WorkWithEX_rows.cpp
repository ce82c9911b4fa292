// Reading the rows of a component list: the cell table, the cleaning of one row, the joining of
// an entry's continuation rows and the small text helpers they use.
#include "import/WorkWithEX.h"

#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/WorkWithEX_model.h"
#include "model/clsRefDes.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace WorkWithEX {

namespace {

const QString kLookAlikeCyrillic = QStringLiteral("АВСЕНКМОРТХ");
const QString kLookAlikeLatin = QStringLiteral("ABCEHKMOPTX");

// Replaces `find` until it no longer occurs.
void replaceAll(QString& text, const QString& find, const QString& with) {
    while (text.contains(find))
        text.replace(find, with);
}

// A code such as ОЖО.467.093 in a name, written with the letter O, gets the digit 0.
QString DesignationCodeDigitZero(const QString& sName) {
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

// Designators as typed: blanks of any kind go, "…" (which autocorrect makes of "...") is a range
// mark, and ";" or a line break separates items like ",".
QString CleanDesignators(QString sRefDes) {
    sRefDes.replace(QChar(0x2026), QStringLiteral("..."));
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char('\n'), QLatin1Char('\r')})
        sRefDes.replace(separator, QLatin1Char(','));
    sRefDes.removeIf([](QChar c) { return c.isSpace(); });
    return CyrillicLettersToLatin(sRefDes);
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

// A single designator, or a compound one through a functional group (A1-R5), the expansion keeps.
bool IsDesignatorItem(const QString& sOne) {
    if (Start::oRefDes.IsRefDes(sOne)) return true;
    const qsizetype dash = sOne.indexOf(QLatin1Char('-'));
    return dash > 0 && Start::oRefDes.IsRefDes(sOne.left(dash)) && Start::oRefDes.IsRefDes(sOne.mid(dash + 1));
}

QString CleanName(QString sName) {
    if (sName.isEmpty()) return sName;
    sName.replace(QChar(160), QLatin1Char(' '));
    sName = DbxUtils::CollapseSpaces(sName);
    sName = CatalogNameNormalize(sName);
    sName.replace(QChar(0x2013), QLatin1Char('-')).replace(QChar(0x2014), QLatin1Char('-'));
    replaceAll(sName, QStringLiteral(" -"), QStringLiteral("-"));
    replaceAll(sName, QStringLiteral("- "), QStringLiteral("-"));
    replaceAll(sName, QStringLiteral(" %"), QStringLiteral("%"));
    replaceAll(sName, QStringLiteral("% -"), QStringLiteral("%-"));
    replaceAll(sName, QStringLiteral(" ±"), QStringLiteral("±"));
    replaceAll(sName, QStringLiteral("± "), QStringLiteral("±"));
    sName.replace(QStringLiteral("''"), QStringLiteral("\""));
    sName.replace(QStringLiteral("\" "), QStringLiteral("\""));
    for (const QChar quote : {QChar(0x00AB), QChar(0x00BB), QChar(0x201C), QChar(0x201D), QChar(0x201E)})
        sName.replace(quote, QLatin1Char('"'));
    sName.replace(QStringLiteral("kОм"), QStringLiteral("кОм"));
    sName = DesignationCodeDigitZero(sName);
    if (sName.contains(QStringLiteral("Каталог"), Qt::CaseInsensitive)) sName = CatalogNameQuote(sName);
    return QuotedLettersToLatin(sName);
}

} // namespace

CellTable::CellTable(const xl::Worksheet& sheet) : sheet_(sheet) {
    const xl::Range used = sheet.UsedRange();
    top_ = used.Row();
    left_ = used.Column();
    rows_ = used.RowsCount();
    columns_ = used.ColumnsCount();
}

QString CellTable::Text(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > columns_) return {};
    return CellValueText(sheet_, SheetRow(row), SheetColumn(col));
}

bool CellTable::RowIsBlank(int row) const {
    const xl::RowData* data = sheet_.grid().row(SheetRow(row));
    if (!data) return true;
    for (const xl::Cell& cell : data->cells)
        if (cell.hasContent()) return false;
    return true;
}

QString CellValueText(const xl::Worksheet& sheet, int nRow, int nCol) {
    const xl::Cell* cell = sheet.grid().cell(xl::CellPos{nRow, nCol});
    if (!cell) return {};
    const xl::Value& value = cell->value();
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<double>(&value)) return vb::CStr(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return vb::CStr(*flag);
    if (std::holds_alternative<std::monostate>(value)) return {};
    return xl::displayText(value, QStringLiteral("General"));
}

void ReadRow(const CellTable& arrCells, int nRow, QString& sRefDes, QString& sName, QString& sQty, QString& sNote,
             QString& sOboz) {
    CellTable::CleanRow& last = arrCells.lastRow;
    const std::array<int, 5> columns{nColRefDes, nColName, nColQty, nColNote, nColOboz};
    if (last.row != nRow || last.columns != columns) {
        last.row = nRow;
        last.columns = columns;
        last.sName = arrCells.Text(nRow, nColName);
        if (last.sName == QStringLiteral("Наименование")) last.sName.clear();
        last.sRefDes = arrCells.Text(nRow, nColRefDes);
        last.sQty = arrCells.Text(nRow, nColQty);
        last.sNote = arrCells.Text(nRow, nColNote);
        if (vb::Like(last.sNote, QStringLiteral("*Приме*чание*"))) last.sNote.clear();
        last.sOboz = arrCells.Text(nRow, nColOboz);
        last.sRefDes = CleanDesignators(last.sRefDes);
        last.sName = CleanName(last.sName);
    }
    sRefDes = last.sRefDes;
    sName = last.sName;
    sQty = last.sQty;
    if (nColNote > 0) sNote = last.sNote;
    if (nColOboz > 0) sOboz = last.sOboz;
}

QString RowDesignators(const CellTable& arrCells, int nRow, const QString& sRowRefDes, QStringList& unreadable) {
    const auto name = [&](const QString& text) {
        unreadable << QStringLiteral("строка ") + QString::number(arrCells.SheetRow(nRow)) + QStringLiteral(": ") +
                          text;
    };
    if (!Start::oRefDes.StartsWithRefDes(sRowRefDes)) {
        // The text as the user typed it, on one line.
        if (LooksMeantAsDesignators(sRowRefDes)) name(arrCells.Text(nRow, nColRefDes).simplified());
        return {};
    }
    QStringList kept;
    for (const QString& sOne : Start::oRefDes.GroupToSingle(sRowRefDes).split(QLatin1Char(','))) {
        if (sOne.isEmpty()) continue;
        if (IsDesignatorItem(sOne))
            kept << sOne;
        else
            name(sOne);
    }
    return kept.join(QLatin1Char(','));
}

void ReadContinuationRows(const CellTable& arrCells, int& nRow, int nLastRow, QString& sRefDes, QString& sName,
                          QString& sNote, const KnownNames& arrNames, QStringList& unreadable) {
    bool bStopJoining = false;
    bool bHeading = false;
    QString sRowRefDes, sRowName, sQty, sRowNote, sOboz;
    for (; nRow <= nLastRow; ++nRow) {
        sRowNote.clear();
        ReadRow(arrCells, nRow, sRowRefDes, sRowName, sQty, sRowNote, sOboz);
        // The same test that starts an entry, so that a quantity such as "2 шт." ends this one.
        if (IsPositiveNumber(sQty)) return;
        const QString sRowSingles = RowDesignators(arrCells, nRow, sRowRefDes, unreadable);
        if (!sRowSingles.isEmpty())
            sRefDes = AppendWithSeparator(sRefDes, QStringLiteral("*,"), QStringLiteral(","), sRowSingles);
        // A heading repeated after a page break: the cell itself, since the row reading has
        // already emptied the exact heading text.
        if (!bHeading && vb::Trim(arrCells.Text(nRow, nColName)) == QStringLiteral("Наименование")) {
            bHeading = true;
            sRowName.clear();
        }
        if (bHeading) bStopJoining = false;
        if (!bStopJoining) {
            if (sRowName.isEmpty())
                bStopJoining = true;
            else
                sName = AppendWithSeparator(sName, QStringLiteral("*[-]"), QStringLiteral(" "), sRowName);
        } else if (!sRowName.isEmpty()) {
            QString sLine = sRowName;
            if (!NameFromLine(sLine, arrNames).isEmpty()) return;
        }
        if (!sRowNote.isEmpty())
            sNote = AppendWithSeparator(sNote, QStringLiteral("*[-]"), QStringLiteral(" "), sRowNote);
    }
}

bool IsPositiveNumber(const QString& text) {
    QString s = vb::Trim(text);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(s) > 0;
}

bool IsUnderlinedHeader(const xl::Worksheet& sheet, int nRow, int nCol, bool bStartsWithRefDes, bool bPositiveQty) {
    if (!(bStartsWithRefDes && bPositiveQty)) return false;
    const xl::Range cell = sheet.Cells(nRow, nCol);
    const int length = int(CellValueText(sheet, nRow, nCol).size());
    const std::optional<int> underline =
        length > 0 ? cell.Characters(0, length).Font().Underline() : cell.Font().Underline();
    return !underline || *underline == xl::xlUnderlineStyleSingle;
}

QString AppendWithSeparator(const QString& text, const QString& pattern, const QString& separator,
                            const QString& addition) {
    return vb::Like(text, pattern) ? text + addition : text + separator + addition;
}

QString CatalogNameQuote(const QString& text) {
    const QString word = QStringLiteral("Каталог");
    if (!text.contains(word, Qt::CaseInsensitive) || text.compare(word, Qt::CaseInsensitive) == 0) return text;
    QStringList parts;
    int from = 0;
    for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, from, Qt::CaseInsensitive)) {
        parts << text.mid(from, at - from);
        from = at + word.size();
    }
    parts << text.mid(from);
    parts[1] = QStringLiteral(" \"") + vb::Trim(parts[1]).remove(QLatin1Char('"')) + QStringLiteral("\"");
    return parts.join(word);
}

QString QuotedLettersToLatin(const QString& text) {
    if (!vb::Like(text, QStringLiteral("*#\"[А-Я]\"[ -]?*"))) return text;
    QString s = text;
    for (int i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != QLatin1Char('"') || s[i + 2] != QLatin1Char('"')) continue;
        const int k = kLookAlikeCyrillic.indexOf(s[i + 1]);
        if (k >= 0) s[i + 1] = kLookAlikeLatin[k];
    }
    return s;
}

QString CyrillicLettersToLatin(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        const int k = kLookAlikeCyrillic.indexOf(c);
        if (k >= 0) c = kLookAlikeLatin[k];
    }
    return s;
}

} // namespace WorkWithEX
