// Waits here: the document registry database: no window loads stored attributes from it.
#include "db/DocusColumns.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"

#include <QRegularExpression>

namespace {

using F = clsAttDoc;

// The column is found by its name in the row, so the order of the columns in the table does not
// matter.
void load(clsAttDoc& set, const db::Rows& row, const docus::Column& c) {
    set.let(c.field, db::FieldValueText(row, db::fieldIndex(row, c.name)));
}

// The letters are stored joined by "," (older rows by ":").
void loadLetters(clsAttDoc& set, const QString& lite) {
    static const QRegularExpression separator(QStringLiteral("[,:]"));
    // Empty text gives no pieces at all. "A,B" fills the first two letters and clears the third;
    // pieces after the third are ignored.
    const QStringList pieces = lite.isEmpty() ? QStringList() : lite.split(separator);
    const F::Field letters[] = {F::aLit1, F::aLit2, F::aLit3};
    for (int i = 0; i < 3; ++i)
        set.let(letters[i], i < pieces.size() ? pieces[i] : QString());
}

// The change number of a stored row; 0 when it is empty or no whole number.
int changeNumber(const QString& izme) {
    if (!vb::IsNumeric(izme)) return 0;
    try {
        // Text can be numeric and still not fit a Long, such as "1E10"; the resulting error also
        // counts as 0.
        return vb::CLng(izme);
    } catch (const vb::Error&) {
        return 0;
    }
}

} // namespace

// Loads the stored attributes of a document into attDoc and returns 1, or returns 0 with attDoc
// unchanged if no suitable row is found. "Excel" searches by designation and change number and
// must be written exactly so; "FileAI" searches by project and model file in any letter case.
// Another query type raises an error.
int clsDesiDocDB::AttribsFromDOCUS(clsAttDoc& attDoc, const QString& sQueryType) {
    int result = -1;
    run(QStringLiteral("AttribsFromDOCUS: "), Box::Warning, [&] {
        // The search values are copied out first, because attDoc is both the question and the
        // answer and is cleared before loading.
        const QString oboz = attDoc.get(F::aOboz);
        const QString proj = attDoc.get(F::aProj);
        const QString file = attDoc.get(F::aFileNameCAD);
        QString condition;
        QVariantList values;
        if (sQueryType == QLatin1String("Excel")) {
            // A row without a change number also matches, whatever number was asked for.
            condition = QStringLiteral("(OBOZ=?) AND (IZME=? OR IZME IS NULL)");
            values = {oboz, attDoc.get(F::aIzme)};
        } else if (sQueryType.compare(QLatin1String("FileAI"), Qt::CaseInsensitive) == 0) {
            int rid = 0;
            // The row read is the one row counted.
            if (!oboz.isEmpty()) {
                condition = QStringLiteral("(PROJ=?) AND (FILEAI=?) AND (OBOZ=?)");
                values = {proj, file, oboz};
                // The comparison turns the count into 1 or 0, so two matching rows give 0 just as
                // none does.
                result = RecordsCount(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), proj, QStringLiteral("FILEAI"),
                                      file, QStringLiteral("OBOZ"), oboz, rid) == 1;
            } else {
                condition = QStringLiteral("(PROJ=?) AND (FILEAI=?)");
                values = {proj, file};
                result = RecordsCount(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), proj, QStringLiteral("FILEAI"),
                                      file, {}, {}, rid) == 1;
            }
            if (result == 0) return;
        } else {
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Неизвестный вид запроса: ") + sQueryType);
        }
        db::Rows q = conn_->query(QStringLiteral("SELECT * FROM DOCUS WHERE ") + condition + u';', values);
        if (!q.next()) {
            result = 0;
            return;
        }
        // Cleared once a row is in hand, so that fields not loaded below do not keep values of the
        // earlier document.
        attDoc.Clear();
        for (const docus::Column& c : docus::columns()) {
            switch (c.use) {
            case docus::Use::Both:
            case docus::Use::Designation:
                load(attDoc, q, c);
                break;
            case docus::Use::Letters:
                loadLetters(attDoc, db::FieldValueText(q, db::fieldIndex(q, c.name)));
                break;
            // These columns are written by the store methods but not read back, so their fields
            // stay as Clear left them.
            case docus::Use::StoreOnly:
                break;
            }
        }
        result = 1;
    });
    return result;
}

// Both outputs keep their old values unless DocumIsExist finds exactly one row, so the caller
// should set them beforehand. The lookup used here removes no duplicates.
void clsDesiDocDB::MassScalFromDB(const clsAttDoc& attDoc, QString& sMass, QString& sScal) {
    run(QStringLiteral("MassScalFromDB: "), Box::Warning, [&] {
        int id = 0;
        if (DocumIsExist(attDoc, id) != 1) return;
        db::Rows q = conn_->query(QStringLiteral("SELECT MASS, SCAL FROM DOCUS WHERE DOCU_ID=?;"), {id});
        if (!q.next()) return;
        sMass = db::FieldValueText(q, 0);
        sScal = db::FieldValueText(q, 1);
    });
}

// Returns designations in column 0 and their first use in column 1, one row for each stored row
// that has both.
TextArray2D clsDesiDocDB::PrimaryUsed() {
    struct Stored {
        QString oboz, perv;
        int izme;
    };
    QList<Stored> work;
    const Run outcome = run(QStringLiteral("PrimaryUsed: "), Box::Warning, [&] {
        // The inner loop below stops at the first different designation, so it depends on this
        // ordering to keep equal ones together.
        db::Rows q = conn_->query(QStringLiteral("SELECT OBOZ, PERV, IZME FROM DOCUS WHERE (LENGTH(OBOZ)>0) AND (OBOZ "
                                                 "IS NOT NULL) AND (LENGTH(PERV)>0) AND (PERV IS NOT NULL) ORDER BY "
                                                 "OBOZ;"));
        while (q.next())
            work.append({db::FieldValueText(q, 0), db::FieldValueText(q, 1), changeNumber(db::FieldValueText(q, 2))});
    });
    // A failed read gives a default array, unlike an empty table, which gives one blank row.
    if (outcome != Run::Done) return {};
    // Each row gives the first use of the row with the highest change number among the rows of
    // its designation from it on, the later row winning a tie.
    TextArray2D result(0, 1, 0, int(work.size()));
    int s = 0;
    int n = 0;
    for (int i = 0; i < work.size() && !work[i].oboz.isEmpty(); ++i) {
        int max = 0;
        // Rows of one designation with changes 1, 3, 2 give the first use of change 3 for the
        // first two and that of change 2 for the last, since the search starts at the row itself.
        for (int j = i; j < work.size() && work[j].oboz == work[i].oboz; ++j) {
            // The maximum starts at 0, so a row with no change number, read as 0, can still be
            // chosen.
            if (work[j].izme >= max) {
                max = work[j].izme;
                s = j;
            }
        }
        result(0, n) = work[s].oboz;
        result(1, n) = work[s].perv;
        ++n;
    }
    if (n == work.size()) return result;
    TextArray2D cut(0, 1, 0, n);
    for (int r = 0; r < n; ++r) {
        cut(0, r) = result(0, r);
        cut(1, r) = result(1, r);
    }
    return cut;
}
