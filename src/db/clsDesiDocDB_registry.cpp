#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/DbAudit.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

const QString kAnyNumber = QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.*");
const QString kWithNumber = QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###*");
constexpr int kLastNumber = 999;

struct ObozParts {
    QString firm, code, numb;
};

// Organisation code, classification code and registration number of a designation of the form.
ObozParts partsOf(const QString& sOboz) {
    return {vb::Mid(sOboz, 1, 4), vb::Mid(sOboz, 6, 6), vb::Mid(sOboz, 13, 3)};
}

QString codeKey(const QString& firm, const QString& code) {
    return firm + u'.' + code;
}

} // namespace

void clsDesiDocDB::indexRegistry() {
    registryByOboz_.clear();
    registryLastByCode_.clear();
    for (int r = arrRegistry_.LBound(2); r <= arrRegistry_.UBound(2); ++r) {
        const QString& oboz = arrRegistry_(1, r);
        if (oboz.isEmpty()) continue;
        const QString key = oboz.toCaseFolded();
        if (!registryByOboz_.contains(key)) registryByOboz_.insert(key, r);
        registryLastByCode_.insert(codeKey(arrRegistry_(5, r), arrRegistry_(6, r)), r);
    }
}

int clsDesiDocDB::ObozIsRegistered(const QString& sOboz, const QString& sNaim, QString& sNaimFromRegistry,
                                   QString& sProj) {
    if (!vb::Like(sOboz, kAnyNumber)) return 3;
    sNaimFromRegistry.clear();
    sProj.clear();
    const bool allExecutions = sNaim.contains(QStringLiteral("(Все исполнения)"));
    QString sObozProd = sOboz;
    QString sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, sObozWithSpace, sIzme, sIzmRnd;
    ObozFromString(sOboz, sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, sObozWithSpace, sIzme,
                   sIzmRnd);
    if (!func_) func_ = std::make_unique<clsFunc>();
    const QString base = func_->BaseOboz(sObozProd);
    // The first cache row that holds either form.
    int row = -1;
    for (const QString& form : {sObozProd, base}) {
        const auto found = registryByOboz_.constFind(form.toCaseFolded());
        if (found != registryByOboz_.constEnd() && (row < 0 || *found < row)) row = *found;
    }
    if (row < 0) return 0;
    if (sCodeDoc.isEmpty() && !allExecutions && arrRegistry_(2, row) != sNaim) sNaimFromRegistry = arrRegistry_(2, row);
    sProj = arrRegistry_(0, row);
    return arrRegistry_(3, row).isEmpty() ? 1 : 2;
}

void clsDesiDocDB::GetNewOboz(TextArray2D& arrOboz) const {
    for (int i = arrOboz.LBound(2); i <= arrOboz.UBound(2); ++i) {
        const QString& given = arrOboz(0, i);
        const auto last = registryLastByCode_.constFind(codeKey(vb::Mid(given, 1, 4), vb::Mid(given, 6, 6)));
        if (last == registryLastByCode_.constEnd()) continue;
        const int next = int(vb::CLng(arrRegistry_(7, *last))) + 1;
        // A fourth digit would be registered as its first three.
        if (next > kLastNumber) continue;
        arrOboz(1, i) = vb::Left(given, 12) + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
    }
}

bool clsDesiDocDB::NaimToRegistry(const QString& sOboz, const QString& sNaim) {
    if (sOboz.isEmpty() || !(vb::Like(sOboz, QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###")) ||
                             vb::Like(sOboz, QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###-##"))))
        return false;
    const ObozParts p = partsOf(sOboz);
    const int changed = FieldUpdate(
        QStringLiteral("REGISTRY"), QStringLiteral("NAIM"), sNaim,
        {{QStringLiteral("FIRM"), p.firm}, {QStringLiteral("CODE"), p.code}, {QStringLiteral("NUMB"), p.numb}});
    if (changed != 1) return false;
    RegistretedOboz();
    return true;
}

QString clsDesiDocDB::ObozToRegistry(const QString& sOboz, const QString& sNaim, const QString& sProj,
                                     const QString& sDesi, const QString& sPrim, const QString& sCmpu,
                                     const QString& sUser) {
    if (sOboz.isEmpty()) return {};
    if (!vb::Like(sOboz, kWithNumber)) {
        Start::ShowError(QStringLiteral("Обозначение '") + sOboz + QStringLiteral("' не соответствует ГОСТ 2.201") +
                         vb::vbCrLf + QStringLiteral("Обозначение не будет зарегистрированно"));
        return {};
    }
    const QString registeredBefore =
        QStringLiteral("Обозначение '") + sOboz + QStringLiteral("' зарегистрировано ранее");
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return {};
    QString naimFromRegistry;
    QString proj;
    if (ObozIsRegistered(sOboz, {}, naimFromRegistry, proj) != 0) {
        ConnEnd(bConn);
        Start::ShowError(registeredBefore);
        return {};
    }
    const ObozParts p = partsOf(sOboz);
    QString result;
    bool inTable = false;
    try {
        conn_->transaction([&] {
            // The cache may be older than the table.
            db::Rows q =
                conn_->query(QStringLiteral("SELECT COUNT (*) FROM REGISTRY WHERE FIRM=? AND CODE=? AND NUMB=?;"),
                             {p.firm, p.code, p.numb});
            inTable = q.next() && q.integer(0) > 0;
            if (inTable) return;
            const int inserted = conn_->execute(
                QStringLiteral("INSERT INTO  REGISTRY (INDE, FIRM, CODE, NUMB, DESI, NAIM, PRIM, DATA, CMPU, USR, NOW) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?);"),
                {sProj, p.firm, p.code, p.numb, sDesi, sNaim, sPrim, vb::Date().toString(QStringLiteral("yyyy.MM.dd")),
                 sCmpu, sUser, db::auditNow()});
            if (inserted == 1) result = p.firm + u'.' + p.code + u'.' + p.numb;
        });
        if (!result.isEmpty()) {
            ExtractFromNAIMS();
            RegistretedOboz();
        }
    } catch (const vb::Error& e) {
        ConnEnd(bConn);
        Start::ShowError(QStringLiteral("ObozToRegistry:") + vb::vbCrLf + e.description());
        return {};
    }
    ConnEnd(bConn);
    if (inTable) Start::ShowError(registeredBefore);
    return result;
}

int clsDesiDocDB::DocsToDB(const TextArray2D& arrDocs, const QString& sCmpu, const QString& sUser) {
    if (arrDocs(0, arrDocs.LBound(2)).isEmpty()) return 0;
    int updated = 0;
    bool registered = false;
    const Run outcome = run(QStringLiteral("DocsToDB: "), Box::Warning, [&] {
        conn_->transaction([&] {
            const QString stamp = db::auditStamp();
            for (int i = arrDocs.LBound(2); i <= arrDocs.UBound(2); ++i) {
                const QString& d = arrDocs(0, i);
                const QString& n = arrDocs(1, i);
                // Every row of the designation takes the name; only a designation without a row gets one.
                if (conn_->execute(QStringLiteral("UPDATE DOCUS SET NAIM =? WHERE OBOZ =?;"), {n, d}) > 0) {
                    ++updated;
                } else {
                    const int id = MaxCounterValue(QStringLiteral("DOCUS"), QStringLiteral("DOCU_ID")) + 1;
                    conn_->execute(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM, CMPU, USR, NOW) VALUES "
                                                  "(?,?,?,?,?,?);"),
                                   {id, d, n, sCmpu, sUser, stamp});
                }
                if (!vb::Like(d, kWithNumber)) continue;
                const ObozParts p = partsOf(d);
                db::Rows q =
                    conn_->query(QStringLiteral("SELECT COUNT (*) FROM REGISTRY WHERE FIRM=? AND CODE=? AND NUMB =?;"),
                                 {p.firm, p.code, p.numb});
                if (q.next() && q.integer(0) > 0) continue;
                conn_->execute(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB, NAIM, CMPU, USR, NOW) VALUES "
                                              "(?,?,?,?,?,?,?);"),
                               {p.firm, p.code, p.numb, n, sCmpu, sUser, stamp});
                registered = true;
            }
        });
        if (registered) RegistretedOboz();
    });
    return outcome == Run::Done ? updated : 0;
}

int clsDesiDocDB::FieldUpdate(const QString& tbl, const QString& fld, const QString& val,
                              const QList<std::pair<QString, QString>>& where) {
    int count = 0;
    run(QStringLiteral("FieldUpdate: "), Box::Program, [&] {
        if (where.isEmpty()) throw vb::Error(vb::errInvalidCall, QStringLiteral("Не задано условие"));
        QStringList tests;
        QVariantList values{val};
        for (const auto& [column, value] : where) {
            tests << db::columnName(*conn_, tbl, column) + QStringLiteral("=?");
            values << value;
        }
        count = conn_->execute(QStringLiteral("UPDATE ") + db::tableName(*conn_, tbl) + QStringLiteral(" SET ") +
                                   db::columnName(*conn_, tbl, fld) + QStringLiteral("=? WHERE ") +
                                   tests.join(QStringLiteral(" AND ")) + u';',
                               values);
    });
    return count;
}

int clsDesiDocDB::MaxCounterValue(const QString& table, const QString& column) {
    int value = -1;
    run(QStringLiteral("MaxCounterValue: "), Box::Program, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT MAX(") + db::columnName(*conn_, table, column) +
                                  QStringLiteral(") FROM ") + db::tableName(*conn_, table) + u';');
        if (q.next() && !q.isNull(0)) value = int(q.integer(0));
    });
    return value;
}
