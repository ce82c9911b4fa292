#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kWeightColumn = 12;

// The middle of l and h rounded to the nearest whole number, a half going to the even one.
int middle(int l, int h) {
    const int sum = l + h;
    if (sum % 2 == 0) return sum / 2;
    const int lower = (sum - 1) / 2;
    return lower % 2 == 0 ? lower : lower + 1;
}

} // namespace

void clsDesiDocDB::SortTDocByWeight(TextArray2D& arrTDoc, int l, int h) {
    if (l >= h) return;
    const QString pivot = arrTDoc(kWeightColumn, middle(l, h));
    int i = l;
    int j = h;
    while (i <= j) {
        while (arrTDoc(kWeightColumn, i) < pivot && i < h)
            ++i;
        while (arrTDoc(kWeightColumn, j) > pivot && j > l)
            --j;
        if (i <= j) {
            for (int c = arrTDoc.LBound(1); c <= arrTDoc.UBound(1); ++c)
                arrTDoc.swapCells(c, i, c, j);
            ++i;
            --j;
        }
    }
    if (l < j) SortTDocByWeight(arrTDoc, l, j);
    if (i < h) SortTDocByWeight(arrTDoc, i, h);
}

int clsDesiDocDB::DocTypeShift(const QString& sId, const QString& sNumb, TextArray2D& arrTDocDB) {
    int changed = 0;
    const Run outcome = run(QStringLiteral("DocTypeShift: "), Box::Warning, [&] {
        const QString update = QStringLiteral("UPDATE TDOCS SET NUMB =? WHERE TDOC_ID=?;");
        if (!sId.isEmpty() && !sNumb.isEmpty()) {
            changed = conn_->execute(update, {sNumb, sId});
            return;
        }
        SortTDocByWeight(arrTDocDB, arrTDocDB.LBound(2), arrTDocDB.UBound(2));
        // Every place changes or none does.
        conn_->transaction([&] {
            for (int i = arrTDocDB.LBound(2); i <= arrTDocDB.UBound(2); ++i)
                changed +=
                    conn_->execute(update, {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), arrTDocDB(0, i)});
        });
    });
    return outcome == Run::Done ? changed : 0;
}

int clsDesiDocDB::DocTypeFavToDB(const QString& sTDocID, bool bAddToDB) {
    int changed = -1;
    run(QStringLiteral("DocTypeFavToDB: "), Box::Warning, [&] {
        const int id = vb::CLng(sTDocID);
        if (id < -32768 || id > 32767) throw vb::Error(vb::errOverflow, QStringLiteral("Переполнение"));
        changed =
            conn_->execute(QStringLiteral("UPDATE TDOCS SET FAVOUR =? WHERE TDOC_ID =?;"), {bAddToDB ? 1 : 0, id});
    });
    return changed;
}

QString clsDesiDocDB::DocumCodeByDocumType(const QString& sTDoc, const QString& sCdoc) {
    const int blanks = vb::InStr(sTDoc, QStringLiteral("   "));
    if (blanks > 0) return vb::Trim(vb::Mid(sTDoc, blanks));
    QString code;
    run(QStringLiteral("DocumCodeByDocumType: "), Box::Warning, [&] {
        int rid = 0;
        const int count = RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("TDOC"), sTDoc, {}, {}, {}, {}, rid);
        if (count > 1) code = sCdoc;
        if (count != 1) return;
        db::Rows q = conn_->query(QStringLiteral("SELECT CDOC FROM TDOCS WHERE TDOC=?;"), {sTDoc});
        if (q.next()) code = db::FieldValueText(q, 0);
    });
    return code;
}

QString clsDesiDocDB::DocumTypeByDocumCode(const QString& sCdoc, bool bSPDS) {
    QString type;
    run(QStringLiteral("DocumTypeByDocumCode: "), Box::Warning, [&] {
        QString code = sCdoc;
        const int dot = vb::InStr(2, code, QStringLiteral("."));
        if (dot > 0) code = vb::Left(code, dot - 1);
        int rid = 0;
        if (RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("CDOC"), code, {}, {}, {}, {}, rid) <= 0) return;
        // A code that no type of the asked system carries has no name: no failure.
        db::Rows q = conn_->query(QStringLiteral("SELECT TDOC FROM TDOCS WHERE CDOC=?") +
                                      (bSPDS ? QStringLiteral(" AND SPDS<>0;") : QStringLiteral(";")),
                                  {code});
        if (q.next()) type = db::FieldValueText(q, 0);
    });
    return type;
}
