#include "core/Start.h"
#include "db/clsDesiDocDB.h"

#include "platform/system/MsgBox.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int kMaskLimit = 10000;

// A cache of `rows` rows: the rows read first, then what `old` held in the further rows.
TextArray2D cacheOf(const TextArray2D& old, int columns, int rows, const QList<QStringList>& read) {
    TextArray2D cache(0, columns - 1, 0, rows - 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (row < read.size())
                cache(column, row) = read[row][column];
            else if (row <= old.UBound(2) && column <= old.UBound(1))
                cache(column, row) = old(column, row);
        }
    return cache;
}

QStringList readRow(const db::Rows& q, const QList<int>& columns) {
    QStringList row;
    row.reserve(columns.size());
    for (int column : columns)
        row << db::FieldValueText(q, column);
    return row;
}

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
    QList<QStringList> read;
    try {
        db::Rows q = conn_->query(
            QStringLiteral("SELECT * FROM MASKS WHERE (LENGTH(MASK)>0) AND (MASK IS NOT NULL) ORDER BY MASK;"));
        const bool any = q.next();
        if (any) {
            const QList<int> columns = indexesOf(
                q, {QStringLiteral("SP"), QStringLiteral("SP_PRMA"), QStringLiteral("SP_PRMB"), QStringLiteral("PE"),
                    QStringLiteral("VP"), QStringLiteral("VP_CD"), QStringLiteral("VP_SU"), QStringLiteral("VS"),
                    QStringLiteral("VE"), QStringLiteral("OP"), QStringLiteral("MASK")});
            do
                read << readRow(q, columns);
            while (q.next());
        }
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("MaskArray: ") + e.description(), vb::vbExclamation);
        const int rows = int(read.size()) > kMaskLimit ? int(read.size()) + 1 : arrMask_.UBound(2) + 1;
        arrMask_ = cacheOf(arrMask_, 11, rows, read);
        ConnEnd(bConn);
        return;
    }
    arrMask_ = cacheOf(TextArray2D(), 11, int(read.size()) + 1, read);
    ConnEnd(bConn);
}

void clsDesiDocDB::RegistretedOboz() {
    arrRegistry_ = TextArray2D(0, 8, 0, 0);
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
    arrRegistry_ = cacheOf(TextArray2D(), 9, std::max(rows, int(read.size())), read);
    ConnEnd(bConn);
}

void clsDesiDocDB::loadDictionary(TextArray2D& cache, const QString& member, const QString& sSQL,
                                  const QStringList& columns, bool programBox) {
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return;
    const int limit = cache.UBound(2);
    const int width = cache.UBound(1) + 1;
    QList<QStringList> read;
    try {
        db::Rows q = conn_->query(sSQL);
        if (q.next()) {
            const QList<int> indexes = indexesOf(q, columns);
            do {
                QStringList row = readRow(q, indexes);
                row.resize(width);
                read << row;
            } while (q.next());
        }
    } catch (const vb::Error& e) {
        if (programBox)
            Start::ShowError(member + CRLF + e.description());
        else
            vb::MsgBox(member + e.description(), vb::vbExclamation);
        const int n = int(read.size());
        cache = cacheOf(cache, width, n > limit ? n + 1 : limit + 1, read);
        ConnEnd(bConn);
        return;
    }
    const int n = int(read.size());
    if (n > 0) cache = cacheOf(cache, width, n > limit ? n + 1 : n, read);
    ConnEnd(bConn);
}

void clsDesiDocDB::ExtractFromNAIMS() {
    loadDictionary(arrNaims_, QStringLiteral("ExtractFromNAIMS: "),
                   QStringLiteral("SELECT DISTINCT NAIM, NAIMS, SECT_VP FROM NAIMS WHERE (LENGTH(NAIM)>0) AND "
                                  "(LENGTH(NAIMS)>0) AND (NAIM IS NOT NULL)  AND (NAIMS IS NOT NULL) ORDER BY NAIM;"),
                   {QStringLiteral("NAIM"), QStringLiteral("NAIMS"), QStringLiteral("SECT_VP")}, false);
}

TextArray2D clsDesiDocDB::ExtractFromDOCUMS() {
    loadDictionary(
        arrDocums_, QStringLiteral("ExtractFromDOCUMS:"),
        QStringLiteral("SELECT DISTINCT DOCUM, SECT_VP, CODE_VP, SUPP_VP FROM DOCUMS WHERE "
                       "(LENGTH(DOCUM)>0) AND (DOCUM IS NOT NULL) ORDER BY DOCUM;"),
        {QStringLiteral("DOCUM"), QStringLiteral("SECT_VP"), QStringLiteral("CODE_VP"), QStringLiteral("SUPP_VP")},
        true);
    return arrDocums_;
}

TextArray2D clsDesiDocDB::ExtractFromPRODUCTS() {
    loadDictionary(arrProducts_, QStringLiteral("ExtractFromPRODUCTS:"),
                   QStringLiteral("SELECT DISTINCT PRODUCT, PROD_CODE, PROD_SAMPLE, PROD_SECT, PROD_SUPP, PROD_TECH, "
                                  "PROD_OPER FROM PRODUCTS WHERE (LENGTH(PRODUCT)>0) AND (PRODUCT IS NOT NULL) ORDER "
                                  "BY PRODUCT;"),
                   {QStringLiteral("PRODUCT"), QStringLiteral("PROD_CODE"), QStringLiteral("PROD_SAMPLE"),
                    QStringLiteral("PROD_SECT"), QStringLiteral("PROD_SUPP"), QStringLiteral("PROD_TECH"),
                    QStringLiteral("PROD_OPER")},
                   true);
    return arrProducts_;
}
