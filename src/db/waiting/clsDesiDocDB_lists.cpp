// Waits here: the document registry database: no window lists designations by kind.
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

// These four names are compared whole and with case against the kind a caller passes; an empty
// kind means no restriction.
const QString kComplexes = QStringLiteral("Комплексы");
const QString kAssemblies = QStringLiteral("Сборочные единицы");
const QString kParts = QStringLiteral("Детали");
const QString kKits = QStringLiteral("Комплекты");
// The first two characters of the code separate parts from the other kinds: "745312" gives '74'
// and is a part, "301312" gives '30' and is not. The other kinds use the same test with NOT.
const QString kPartCode = QStringLiteral("(SUBSTR(CODE, 1, 2) IN ('71', '72', '73', '74', '75', '76'))");

// An empty kind is not one of the four, so callers test for it first and only then call
// unknownKind.
bool isKind(const QString& sSect) {
    return sSect == kComplexes || sSect == kAssemblies || sSect == kParts || sSect == kKits;
}

[[noreturn]] void unknownKind(const QString& sSect) {
    throw vb::Error(vb::errInvalidCall, QStringLiteral("Неизвестный вид изделий: ") + sSect);
}

// The text broken before position p, both sides trimmed; a position below 1 breaks nothing.
QString breakBefore(const QString& text, int p) {
    // Positions count from 1 and name the first character of the new line: "Вал ведущий" with 5
    // becomes "Вал" and "ведущий". The trim drops the blank that stood at the break.
    if (p < 1) return text;
    return vb::Trim(vb::Left(text, p - 1)) + vb::vbCrLf + vb::Trim(vb::Mid(text, p));
}

// A stored one-line text with the line breaks its break column remembers: one position, or two
// joined by ",", the second counted in the text broken once.
QString withBreaks(const QString& stored, const QString& positions) {
    // "Вал ведущий левый" with "5,14" gives three lines. After the first break "левый" starts at
    // 14 instead of 13, because the line break adds two characters and the trim removes one.
    if (positions.isEmpty()) return stored;
    const int comma = vb::InStr(positions, QStringLiteral(","));
    if (comma == 0) return breakBefore(stored, int(vb::Val(positions)));
    QString text = breakBefore(stored, int(vb::Val(vb::Left(positions, comma - 1))));
    // A comma at the end, as in "5,", means there is no second position.
    if (comma == vb::Len(positions)) return text;
    const int second = int(vb::Val(vb::Mid(positions, comma + 1)));
    // A second position past the end adds an empty last line and leaves the text before it
    // untrimmed.
    if (second > vb::Len(text)) return text + vb::vbCrLf;
    return breakBefore(text, second);
}

// The stored-document condition of a kind: designations of its forms, or all for no kind.
QString docusCondition(const QString& sSect) {
    // Only fixed patterns enter the SQL text; the kind merely chooses between the two sets, so
    // nothing has to be bound. "АБВГ.745312.001" has the form of a part and "АБВГ.301312.001" that
    // of the other kinds. Complexes, assemblies and kits share one set, and nameFitsKind then
    // narrows complexes and kits by name.
    QStringList patterns;
    if (sSect.isEmpty()) return {};
    if (sSect == kParts)
        patterns = {QStringLiteral("[А-Я][А-Я][А-Я][А-Я].7[123456]####.###"),
                    QStringLiteral("[А-Я][А-Я][А-Я].7[123456]####.###"),
                    QStringLiteral("[а-яА-Я0-9][а-яА-Я0-9][7-9].###.###"), QStringLiteral("КН.######.###.###")};
    else
        patterns = {QStringLiteral("[А-Я][А-Я][А-Я][А-Я].[012345689]#####.###"),
                    QStringLiteral("[А-Я][А-Я][А-Я].[012345689]#####.###"),
                    QStringLiteral("[а-яА-Я0-9][а-яА-Я0-9][1-6].###.###"), QStringLiteral("КН.######.###")};
    QStringList tests;
    for (const QString& pattern : patterns)
        tests << QStringLiteral("(OBOZ LIKE '") + pattern + QStringLiteral("')");
    return QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + u')';
}

// Whether a stored name is listed under the kind: complexes and kits carry their word whole.
bool nameFitsKind(const QString& name, const QString& sSect) {
    QString word;
    if (sSect == kComplexes)
        word = QStringLiteral("комплекс");
    else if (sSect == kKits)
        word = QStringLiteral("комплект");
    else
        return true;
    // The name is put in lower case to match the lower-case words. The blanks in the patterns keep
    // out longer words: "Комплект монтажный" is listed as a kit, "Комплектация узла" is not.
    const QString lower = name.toLower();
    return vb::Like(lower, word + QStringLiteral(" *")) ||
           vb::Like(lower, QStringLiteral("* ") + word + QStringLiteral(" *")) ||
           vb::Like(lower, QStringLiteral("* ") + word);
}

void addRow(QList<QStringList>& rows, QStringList row) {
    // Callers pass four cells or none. The missing ones become empty strings, so listOf can read
    // five cells from each row.
    row.resize(5);
    rows << std::move(row);
}

TextArray2D listOf(const QList<QStringList>& rows) {
    // Columns come first, 0 to 4, then rows. Three rows give the bounds 0 to 2; no rows still give
    // 0 to 0, a single blank row, because an upper bound of -1 must not arise.
    TextArray2D list(0, 4, 0, std::max(int(rows.size()), 1) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            list(c, r) = rows[r][c];
    return list;
}

} // namespace

// Fills arrList with id, designation, name and name with line breaks from REGISTRY, or from DOCUS
// when the caller asks for it, REGISTRY does not exist or the query finds no row. An unknown kind
// is an error.
void clsDesiDocDB::ExtractObozNaim(TextArray2D& arrList, const QString& sSect, QString& sProj, bool bFromDocus) {
    QList<QStringList> rows;
    bool fromDocus = false;
    const Run outcome = run(QStringLiteral("ExtractObozNaim: "), Box::Warning, [&] {
        arrList = TextArray2D(0, 4, 0, 0);
        if (!sSect.isEmpty() && !isKind(sSect)) unknownKind(sSect);
        // Only a flag is set here. The other method has its own run call and is started after this
        // one has ended.
        if (bFromDocus || !TableIsExist(QStringLiteral("REGISTRY"))) {
            fromDocus = true;
            return;
        }
        QString condition;
        // NAIM is written with its table because the joined NAIMS has a column of the same name.
        if (sSect == kComplexes)
            condition = QStringLiteral(" WHERE NOT ") + kPartCode + QStringLiteral(" AND (R.NAIM LIKE '%Комплекс%')");
        else if (sSect == kAssemblies)
            condition = QStringLiteral(" WHERE NOT ") + kPartCode;
        else if (sSect == kParts)
            condition = QStringLiteral(" WHERE ") + kPartCode;
        else if (sSect == kKits)
            condition = QStringLiteral(" WHERE NOT ") + kPartCode + QStringLiteral(" AND (R.NAIM LIKE '%Комплект%')");
        // Each name's remembered breaks come with its row: the first names row that holds it.
        db::Rows q = conn_->query(
            QStringLiteral(
                "SELECT R.INDE, R.FIRM, R.CODE, R.NUMB, R.NAIM, R.DATA, N.NAIM_ID, N.NAIM, N.SP FROM REGISTRY "
                "R LEFT JOIN NAIMS N ON N.NAIM_ID=(SELECT MIN(NAIM_ID) FROM NAIMS WHERE NAIMS.NAIM=R.NAIM)") +
            condition + QStringLiteral(" ORDER BY CODE, NUMB;"));
        // Starts as true so that a result without rows adds no closing blank row.
        bool lastUsable = true;
        bool any = false;
        while (q.next()) {
            any = true;
            // Set before the row is tested, so sProj ends as the INDE of the last row read, even
            // if that row is not listed.
            sProj = db::FieldValueText(q, 0);
            const QString firm = db::FieldValueText(q, 1);
            const QString code = db::FieldValueText(q, 2);
            const QString numb = db::FieldValueText(q, 3);
            // A designation needs all three parts, and a row that lacks one is skipped. If it was
            // the last row, the list ends with a blank row instead.
            lastUsable = !firm.isEmpty() && !code.isEmpty() && !numb.isEmpty();
            if (!lastUsable) continue;
            const QString naim = db::FieldValueText(q, 4);
            // NAIM_ID is NULL when the join found no stored name. The row then gets the id "0" and
            // its name without breaks.
            const bool named = !q.isNull(6);
            addRow(rows, {named ? db::FieldValueText(q, 6) : QStringLiteral("0"), firm + u'.' + code + u'.' + numb,
                          naim, named ? withBreaks(db::FieldValueText(q, 7), db::FieldValueText(q, 8)) : naim});
        }
        if (!any) fromDocus = true;
        if (!lastUsable) addRow(rows, {});
    });
    if (outcome == Run::NoConnection) return;
    if (fromDocus) {
        ExtractObozNaimFromDocus(arrList, sSect);
        return;
    }
    // Rows read before a failure are still handed over. A failure without rows leaves the blank
    // list set at the start.
    if (outcome == Run::Done || !rows.isEmpty()) arrList = listOf(rows);
}

void clsDesiDocDB::ExtractObozNaimFromDocus(TextArray2D& arrList, const QString& sSect) {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("ExtractObozNaimFromDocus: "), Box::Warning, [&] {
        arrList = TextArray2D(0, 4, 0, 0);
        if (!sSect.isEmpty() && !isKind(sSect)) unknownKind(sSect);
        // Designations that contain a blank are left out for each kind, including the empty one.
        db::Rows q = conn_->query(QStringLiteral("SELECT DOCU_ID, OBOZ, NAIM FROM DOCUS WHERE (OBOZ NOT LIKE '% %')") +
                                  docusCondition(sSect) + QStringLiteral(" ORDER BY OBOZ;"));
        while (q.next()) {
            // Names may be stored with line breaks. They are removed so that the name can be
            // compared and looked up as one line; the breaks to show come from NAIMS.
            const QString name = vb::Trim(vb::Replace(db::FieldValueText(q, 2), vb::vbCrLf, QString()));
            if (name.isEmpty() || !nameFitsKind(name, sSect)) continue;
            int id = 0;
            // id is needed only for the call. The row below carries DOCU_ID in its first cell,
            // whereas ExtractObozNaim puts NAIM_ID there.
            const QString broken =
                TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"), name, id);
            addRow(rows, {db::FieldValueText(q, 0), db::FieldValueText(q, 1), name, broken});
        }
    });
    // Without rows arrList keeps the single blank row from the start of the body.
    if (outcome != Run::NoConnection && !rows.isEmpty()) arrList = listOf(rows);
}

// Looks a text up in a table and returns it with its remembered line breaks. When no row holds it,
// the text comes back as given and id is not changed.
QString clsDesiDocDB::TextFromDBWidthCrLf(const QString& table, const QString& column, const QString& breakColumn,
                                          const QString& text, int& id) {
    QString result = text;
    run(QStringLiteral("TextFromDBWidthCrLf: "), Box::Warning, [&] {
        // Table and column names cannot be bound, so they pass through db::tableName and
        // db::columnName. The id column is derived from the text column: NAIM gives NAIM_ID.
        const QString field = db::columnName(*conn_, table, column);
        db::Rows q = conn_->query(
            QStringLiteral("SELECT ") + db::columnName(*conn_, table, column + QStringLiteral("_ID")) + u',' + field +
                u',' + db::columnName(*conn_, table, breakColumn) + QStringLiteral(" FROM ") +
                db::tableName(*conn_, table) + QStringLiteral(" WHERE ") + field + QStringLiteral(" =?;"),
            {text});
        if (!q.next()) return;
        id = int(q.integer(0));
        result = db::FieldValueText(q, 1);
        result = withBreaks(result, db::FieldValueText(q, 2));
    });
    return result;
}
