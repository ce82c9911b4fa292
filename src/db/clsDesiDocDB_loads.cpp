#include "core/Start.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

#include <algorithm>
#include <utility>

namespace {

// Rows read for a cache: they wait until the cache takes its final number of rows, so the cache
// is made once at that size. Rows past those read keep what the cache held there, empty rows where
// it held none. A cache not yet sized holds `limit` + 1 empty rows.
class CacheFill {
public:
    CacheFill(TextArray2D& cache, int columns, int limit) : cache_(cache), limit_(limit), width_(columns) {}

    int limit() const { return limit_; }
    int count() const { return int(read_.size()) / width_; }

    void add(const db::Rows& q, const QList<int>& columns) {
        for (int c = 0; c < width_; ++c)
            read_ << (c < columns.size() ? db::FieldValueText(q, columns[c]) : QString());
    }

    // Gives the cache `rows` rows.
    void finish(int rows) {
        const int read = count();
        if (read == 0 && rows == cache_.UBound(2) + 1) return;
        TextArray2D resized(0, width_ - 1, 0, rows - 1);
        // Past the rows read and those the cache held, the rows stay empty.
        const int filled = std::min(rows, std::max(read, cache_.UBound(2) + 1));
        for (int r = 0; r < filled; ++r)
            for (int c = 0; c < width_; ++c) {
                if (r < read)
                    resized(c, r) = std::move(read_[qsizetype(r) * width_ + c]);
                else if (const QString& kept = std::as_const(cache_)(c, r); !kept.isNull())
                    resized(c, r) = kept;
            }
        cache_ = std::move(resized);
    }

    // The cache as it was, sized if it was not yet.
    void keep() {
        if (cache_.UBound(2) < 0) finish(limit_ + 1);
    }

private:
    TextArray2D& cache_;
    const int limit_;
    const int width_;
    QStringList read_;
};

QList<int> indexesOf(const db::Rows& q, const QStringList& names) {
    QList<int> columns;
    for (const QString& name : names)
        columns << db::fieldIndex(q, name);
    return columns;
}

} // namespace

void clsDesiDocDB::MaskArray() {
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return;
    // The mask cache starts anew from its presized rows unless it has just those.
    if (arrMask_.UBound(2) != kPresizedLastRow) arrMask_ = TextArray2D();
    CacheFill fill(arrMask_, kMaskColumns, kPresizedLastRow);
    try {
        db::Rows q =
            conn_->query(QStringLiteral("SELECT * FROM MASKS WHERE (MASK<>'') AND (MASK IS NOT NULL) ORDER BY MASK;"));
        if (q.next()) {
            const QList<int> columns = indexesOf(
                q, {QStringLiteral("SP"), QStringLiteral("SP_PRMA"), QStringLiteral("SP_PRMB"), QStringLiteral("PE"),
                    QStringLiteral("VP"), QStringLiteral("VP_CD"), QStringLiteral("VP_SU"), QStringLiteral("VS"),
                    QStringLiteral("VE"), QStringLiteral("OP"), QStringLiteral("MASK")});
            do
                fill.add(q, columns);
            while (q.next());
        }
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("MaskArray: ") + e.description(), vb::vbExclamation);
        fill.finish(std::max(fill.count(), fill.limit()) + 1);
        indexMasks();
        ConnEnd(bConn);
        return;
    }
    // The cache always ends with one empty row.
    fill.finish(fill.count() + 1);
    indexMasks();
    ConnEnd(bConn);
}

void clsDesiDocDB::RegistretedOboz() {
    arrRegistry_ = TextArray2D(0, 8, 0, 0);
    indexRegistry();
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return;
    if (!TableIsExist(QStringLiteral("REGISTRY"))) {
        ConnEnd(bConn);
        return;
    }
    QList<QStringList> read;
    int rows = 1;
    try {
        db::Rows q = conn_->query(QStringLiteral("SELECT * FROM REGISTRY ORDER BY FIRM, CODE, NUMB;"));
        if (q.next()) {
            const QList<int> c = indexesOf(q, {QStringLiteral("REG_ID"), QStringLiteral("INDE"), QStringLiteral("FIRM"),
                                               QStringLiteral("CODE"), QStringLiteral("NUMB"), QStringLiteral("ISPO"),
                                               QStringLiteral("NAIM"), QStringLiteral("DATA"), QStringLiteral("DESI")});
            do {
                rows = int(read.size()) + 1;
                const QString firm = db::FieldValueText(q, c[2]);
                const QString code = db::FieldValueText(q, c[3]);
                const QString numb = db::FieldValueText(q, c[4]);
                if (firm.isEmpty() || code.isEmpty() || numb.isEmpty()) continue;
                QString oboz = firm + u'.' + code;
                if (!vb::Like(firm, QStringLiteral("RU.????"))) oboz += u'.';
                oboz += numb;
                const QString ispo = db::FieldValueText(q, c[5]);
                if (!ispo.isEmpty() && ispo != QLatin1String("00")) oboz += u'-' + ispo;
                read << QStringList{db::FieldValueText(q, c[1]),
                                    oboz,
                                    db::FieldValueText(q, c[6]),
                                    db::FieldValueText(q, c[8]),
                                    db::FieldValueText(q, c[7]),
                                    firm,
                                    code,
                                    numb,
                                    QString::number(q.integer(c[0]))};
            } while (q.next());
        }
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("RegistretedOboz: ") + e.description(), vb::vbExclamation);
    }
    TextArray2D registry(0, 8, 0, std::max(rows, int(read.size())) - 1);
    for (int r = 0; r < read.size(); ++r)
        for (int c = 0; c < 9; ++c)
            registry(c, r) = read[r][c];
    arrRegistry_ = std::move(registry);
    indexRegistry();
    ConnEnd(bConn);
}

void clsDesiDocDB::loadDictionary(TextArray2D& cache, int width, const QString& member, const QString& sSQL,
                                  const QStringList& columns, bool programBox) {
    CacheFill fill(cache, width, cache.UBound(2) < 0 ? kPresizedLastRow : cache.UBound(2));
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) {
        fill.keep();
        return;
    }
    try {
        db::Rows q = conn_->query(sSQL);
        if (q.next()) {
            const QList<int> indexes = indexesOf(q, columns);
            do
                fill.add(q, indexes);
            while (q.next());
        }
    } catch (const vb::Error& e) {
        if (programBox)
            Start::ShowError(member + vb::vbCrLf + e.description());
        else
            vb::MsgBox(member + e.description(), vb::vbExclamation);
        fill.finish(fill.count() > fill.limit() ? fill.count() + 1 : fill.limit() + 1);
        ConnEnd(bConn);
        return;
    }
    const int n = fill.count();
    if (n > 0)
        fill.finish(n > fill.limit() ? n + 1 : n);
    else
        fill.keep();
    ConnEnd(bConn);
}

void clsDesiDocDB::ExtractFromNAIMS() {
    loadDictionary(arrNaims_, kNaimsColumns, QStringLiteral("ExtractFromNAIMS: "),
                   QStringLiteral("SELECT DISTINCT NAIM, NAIMS, SECT_VP FROM NAIMS WHERE (NAIM<>'') AND "
                                  "(NAIMS<>'') AND (NAIM IS NOT NULL)  AND (NAIMS IS NOT NULL) ORDER BY NAIM;"),
                   {QStringLiteral("NAIM"), QStringLiteral("NAIMS"), QStringLiteral("SECT_VP")}, false);
    indexNaims();
}

TextArray2D clsDesiDocDB::ExtractFromDOCUMS() {
    loadDictionary(
        arrDocums_, kDocumsColumns, QStringLiteral("ExtractFromDOCUMS:"),
        QStringLiteral("SELECT DISTINCT DOCUM, SECT_VP, CODE_VP, SUPP_VP FROM DOCUMS WHERE "
                       "(DOCUM<>'') AND (DOCUM IS NOT NULL) ORDER BY DOCUM;"),
        {QStringLiteral("DOCUM"), QStringLiteral("SECT_VP"), QStringLiteral("CODE_VP"), QStringLiteral("SUPP_VP")},
        true);
    return arrDocums_;
}

TextArray2D clsDesiDocDB::ExtractFromPRODUCTS() {
    loadDictionary(arrProducts_, kProductsColumns, QStringLiteral("ExtractFromPRODUCTS:"),
                   QStringLiteral("SELECT DISTINCT PRODUCT, PROD_CODE, PROD_SAMPLE, PROD_SECT, PROD_SUPP, PROD_TECH, "
                                  "PROD_OPER FROM PRODUCTS WHERE (PRODUCT<>'') AND (PRODUCT IS NOT NULL) ORDER "
                                  "BY PRODUCT;"),
                   {QStringLiteral("PRODUCT"), QStringLiteral("PROD_CODE"), QStringLiteral("PROD_SAMPLE"),
                    QStringLiteral("PROD_SECT"), QStringLiteral("PROD_SUPP"), QStringLiteral("PROD_TECH"),
                    QStringLiteral("PROD_OPER")},
                   true);
    return arrProducts_;
}
