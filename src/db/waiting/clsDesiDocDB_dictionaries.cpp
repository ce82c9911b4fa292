// Waits here: the document registry database: no window calls it; the database layer offers it.
#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// Marks an argument as not given. An empty string cannot serve for this, because it is a value
// that may be stored to clear a column.
const QString kNotGiven = QStringLiteral("•");

// Where a value of SectCodeSuppTechOperToDB goes: table, column, key column, mirrored cache column.
struct ValueTarget {
    const char* table;
    const char* column;
    const char* key;
    // Chooses the cache to update: arrProducts_ when true, arrDocums_ when false.
    bool products;
    // Column index within that cache, not within the database table.
    int mirror;
};
// The order must match the values array in SectCodeSuppTechOperToDB, since one index is used for
// both. For example, sTechDse is value 4 and goes to PROD_TECH, mirrored in column 5 of the
// products.
const ValueTarget kTargets[] = {
    {"DOCUMS", "SECT_VP", "DOCUM", false, 1},      {"PRODUCTS", "PROD_CODE", "PRODUCT", true, 1},
    {"DOCUMS", "SUPP_VP", "DOCUM", false, 3},      {"PRODUCTS", "PROD_SUPP", "PRODUCT", true, 4},
    {"PRODUCTS", "PROD_TECH", "PRODUCT", true, 5}, {"PRCHS", "OPER_DOCS", "PRCH", false, 4},
    {"PRODUCTS", "PROD_OPER", "PRODUCT", true, 6},
};

// Looks for the product in column 0 by exact, case-sensitive comparison and returns the requested
// column of the first match. An empty or unknown product gives an empty string. The second
// dimension of the array counts the rows.
QString productColumn(const TextArray2D& products, const QString& sProduct, int column) {
    if (sProduct.isEmpty()) return {};
    for (int r = products.LBound(2); r <= products.UBound(2); ++r)
        if (products(0, r) == sProduct) return products(column, r);
    return {};
}

} // namespace

// Returns the words with columns 0 to 2 holding FULL_GOST, ABBR and FULL. A missing table, an
// empty one and a failed read all give one blank row, so callers can index row 0 without a check
// but must not take it for a word.
TextArray2D clsDesiDocDB::ExtractDrawWords() {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("ExtractDrawWords: "), Box::Program, [&] {
        if (!TableIsExist(QStringLiteral("DRAW_WORDS"))) return;
        db::Rows q = conn_->query(QStringLiteral("SELECT * FROM DRAW_WORDS;"));
        const int fullGost = db::fieldIndex(q, QStringLiteral("FULL_GOST"));
        const int abbr = db::fieldIndex(q, QStringLiteral("ABBR"));
        const int full = db::fieldIndex(q, QStringLiteral("FULL"));
        while (q.next())
            rows << QStringList{db::FieldValueText(q, fullGost), db::FieldValueText(q, abbr),
                                db::FieldValueText(q, full)};
    });
    if (outcome != Run::Done || rows.isEmpty()) return TextArray2D(0, 2, 0, 0);
    // Bounds are inclusive: three rows read give row indexes 0 to 2.
    TextArray2D words(0, 2, 0, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            words(c, r) = rows[r][c];
    return words;
}

// Stores one value for one key; exactly one of the seven value arguments must differ from the
// marker kNotGiven. sDocum is the key whatever the table, so it may be a document, a product or a
// purchased item. Returns true if a row was updated or inserted.
bool clsDesiDocDB::SectCodeSuppTechOperToDB(const QString& sDocum, const QString& sSectVP, const QString& sCodeVP,
                                            const QString& sSuppPur, const QString& sSuppDse, const QString& sTechDse,
                                            const QString& sOperPur, const QString& sOperDse) {
    if (sDocum.isEmpty()) return false;
    const QString values[] = {sSectVP, sCodeVP, sSuppPur, sSuppDse, sTechDse, sOperPur, sOperDse};
    bool result = false;
    // The refusal is kept here and shown after run has returned, when the transaction is over.
    QString refusal;
    run(QStringLiteral("SectCodeSuppTechOperToDB: \r\r"), Box::Program, [&] {
        int given = -1;
        for (int i = 0; i < 7; ++i) {
            if (values[i] == kNotGiven) continue;
            // One key takes one value per call.
            if (given >= 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("Задано более одного значения"));
            given = i;
        }
        if (given < 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("Не задано значение"));
        const ValueTarget& t = kTargets[given];
        const QString& value = values[given];
        const QString table = QLatin1String(t.table), column = QLatin1String(t.column), key = QLatin1String(t.key);
        bool inserted = false;
        conn_->transaction([&] {
            // Table and column names cannot be bound as parameters, so they are joined into the
            // text; they come from kTargets, while the value and key are bound.
            int n = conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                       QStringLiteral(" =? WHERE ") + key + QStringLiteral(" =?;"),
                                   {value, sDocum});
            // No row matched the key, so one is created with just the key and this value.
            if (n == 0) {
                n = conn_->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + key +
                                       QStringLiteral(", ") + column + QStringLiteral(") VALUES (?,?);"),
                                   {sDocum, value});
                inserted = n > 0;
            }
            result = n > 0;
        });
        if (!result) {
            refusal = u'"' + value + QStringLiteral("\" не назначено");
            return;
        }
        // The purchased items keep their documents only in the documents cache, which the loader
        // does not fill, so that column is always mirrored.
        if (inserted && table != QLatin1String("PRCHS")) {
            if (t.products)
                ExtractFromPRODUCTS();
            else
                ExtractFromDOCUMS();
            return;
        }
        TextArray2D& cache = t.products ? arrProducts_ : arrDocums_;
        if (!func_) func_ = std::make_unique<clsFunc>();
        // The key is looked up in column 0; a negative row means the cache does not know it and is
        // left alone.
        const int row = func_->FindTwoDimArray(cache, sDocum, 0);
        if (row >= 0) cache(t.mirror, row) = value;
    });
    if (!refusal.isEmpty()) Start::ShowError(refusal);
    return result;
}

// Adds or changes one dictionary entry. With old given, the row holding old is rewritten; without
// it, the row that already holds the new text is updated, or a new one is inserted. Returns the
// rows written, or -1 if old is not found. values must not be empty, and its first pair must
// belong to column, because that text is used for the search.
int clsDesiDocDB::dictionaryTextToDB(const QString& table, const QString& column, const QString& idColumn,
                                     const QList<std::pair<QString, QString>>& values, const QString& old) {
    int result = -1;
    conn_->transaction([&] {
        int rid = 0;
        const QString counted = old.isEmpty() ? values.first().second : old;
        // RecordsCount also fills rid, the row id that the UPDATE below needs.
        const int count = RecordsCount(table, column, counted, {}, {}, {}, {}, rid);
        QStringList assignments;
        QVariantList bound;
        for (const auto& [name, value] : values) {
            assignments << name + QStringLiteral(" =?");
            bound << value;
        }
        // Renaming an entry that does not exist writes nothing; it does not turn into an insert.
        if (!old.isEmpty() && count <= 0) return;
        if (old.isEmpty() && count == 0) {
            QStringList names;
            for (const auto& entry : values)
                names << entry.first;
            result =
                conn_->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                   names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   QStringList(names.size(), QStringLiteral("?")).join(u',') + QStringLiteral(");"),
                               bound);
            return;
        }
        // The id goes last because the WHERE placeholder follows those of the assignments.
        bound << rid;
        result = conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                    assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + idColumn +
                                    QStringLiteral(" =?;"),
                                bound);
    });
    return result;
}

// An empty sDocumOld adds the document, a filled one renames it. The cache is reloaded when one
// row was written.
int clsDesiDocDB::DocumToDB(const QString& sDocum, const QString& sDocumOld) {
    int result = -1;
    run(QStringLiteral("DocumToDB: "), Box::Warning, [&] {
        result = dictionaryTextToDB(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QStringLiteral("DOCUM_ID"),
                                    {{QStringLiteral("DOCUM"), sDocum}}, sDocumOld);
        if (result == 1) ExtractFromDOCUMS();
    });
    return result;
}

// As in DocumToDB, with the plural written beside the name. The singular comes first in the list,
// as it is the text searched for when no old name is given.
int clsDesiDocDB::NameToDB(const QString& sNameSingular, const QString& sNamePlural, const QString& sNameSingularOld) {
    int result = -1;
    run(QStringLiteral("NameToDB:") + vb::vbCrLf, Box::Program, [&] {
        result = dictionaryTextToDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("NAIM_ID"),
                                    {{QStringLiteral("NAIM"), sNameSingular}, {QStringLiteral("NAIMS"), sNamePlural}},
                                    sNameSingularOld);
        if (result == 1) ExtractFromNAIMS();
    });
    return result;
}

QString clsDesiDocDB::GetProductSupp(const QString& sProduct) const {
    // Columns 4 here and 5 in GetProductTech are the same ones that kTargets mirrors PROD_SUPP and
    // PROD_TECH into, so the numbers must change together.
    return productColumn(arrProducts_, sProduct, 4);
}

QString clsDesiDocDB::GetProductTech(const QString& sProduct) const {
    return productColumn(arrProducts_, sProduct, 5);
}
