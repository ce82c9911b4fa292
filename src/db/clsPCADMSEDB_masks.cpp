#include "db/DbAudit.h"
#include "db/DbSchema.h"
#include "db/WidthMask.h"
#include "db/clsPCADMSEDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// The record-split kinds in the order of their mask-cache columns.
const QStringList& splitKinds() {
    static const QStringList kinds = {QStringLiteral("PE"), QStringLiteral("PE_NT"), QStringLiteral("SP"),
                                      QStringLiteral("VP"), QStringLiteral("VP_SU"), QStringLiteral("VP_CD"),
                                      QStringLiteral("CR")};
    return kinds;
}

} // namespace

void clsPCADMSEDB::FillingArrayForMask() {
    arrWidthClasses_ = db::widthClasses();
}

QString clsPCADMSEDB::MaskFromString(const QString& sStr) const {
    // Every text of every generated record passes here: one look-up per character.
    QString mask = sStr;
    for (QChar& c : mask)
        c = arrWidthClasses_.value(c, c);
    return mask;
}

int clsPCADMSEDB::GetMaskID(const QString& sMask) {
    int id = 0;
    run(false, QStringLiteral("GetMaskID: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT MASK_ID, MASK FROM MASKS WHERE MASK =? ORDER BY MASK;");
        db::Rows q = conn().query(sSQL, {sMask});
        const int maskId = db::fieldIndex(q, QStringLiteral("MASK_ID"));
        const int mask = db::fieldIndex(q, QStringLiteral("MASK"));
        while (q.next())
            if (db::FieldValueText(q, mask) == sMask) {
                id = int(q.integer(maskId));
                return;
            }
    });
    return id;
}

void clsPCADMSEDB::ArrayMaskUpdate() {
    QList<QStringList> masks;
    const Run outcome = run(false, QStringLiteral("ArrayMaskUpdate: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT MASK_ID, MASK, SP, PE, PE_NT, VP, VP_SU, VP_CD, CR FROM MASKS;");
        db::Rows q = conn().query(sSQL);
        QList<int> columns;
        for (const QString& kind : splitKinds())
            columns << db::fieldIndex(q, kind);
        columns << db::fieldIndex(q, QStringLiteral("MASK_ID")) << db::fieldIndex(q, QStringLiteral("MASK"));
        while (q.next()) {
            QStringList row;
            for (int column : columns)
                row << db::FieldValueText(q, column);
            masks << row;
        }
    });
    if (outcome == Run::NoConnection) return;
    if (masks.isEmpty() && outcome == Run::Done) masks << QStringList(9, QString());
    arrMasks_ = masks;
    maskIndex_.clear();
    for (int row = 0; row < arrMasks_.size(); ++row)
        if (!maskIndex_.contains(arrMasks_[row][8])) maskIndex_.insert(arrMasks_[row][8], row);
}

int clsPCADMSEDB::MaskToDB(const QString& sStr, const QString& fldBR, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("MaskToDB: "), [&](QString& sSQL) {
        if (!splitKinds().contains(fldBR))
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимый вид разбиения: ") + fldBR);
        const QString field = db::checkedColumn(QStringLiteral("MASKS"), fldBR);
        QString mask = MaskFromString(sStr);
        QStringList breaks;
        for (int at = vb::InStr(mask, vb::vbCrLf); at > 0; at = vb::InStr(at + 1, mask, vb::vbCrLf))
            breaks << QString::number(at);
        if (!breaks.isEmpty()) {
            QStringList lines = vb::Split(mask, vb::vbCrLf);
            for (int i = 0; i + 1 < lines.size(); ++i)
                if (!lines[i].endsWith(u'-')) lines[i] += u' ';
            mask = vb::Trim(lines.join(QString()));
        }
        const QString breakList = breaks.join(u',');
        const int id = GetMaskID(mask);
        if (id == 0) {
            sSQL = QStringLiteral("INSERT INTO MASKS (MASK, ") + field +
                   QStringLiteral(", CMPU, USR, NOW) VALUES (?,?,?,?,?);");
            result = conn().execute(sSQL, {mask, breakList, sCmpu, sUser, db::auditNow()});
        } else {
            sSQL = QStringLiteral("UPDATE MASKS SET ") + field +
                   QStringLiteral(" = ?, CMPU = ?, USR = ?, NOW = ? WHERE MASK_ID = ?;");
            result = conn().execute(sSQL, {breakList, sCmpu, sUser, db::auditNow(), id});
        }
        if (result > 0) ArrayMaskUpdate();
    });
    return result;
}

QString clsPCADMSEDB::StringWithBreak(const QString& sString, const QString& fldBR) const {
    const int column = std::max(0, int(splitKinds().indexOf(fldBR)));
    const auto row = maskIndex_.constFind(MaskFromString(sString));
    if (row == maskIndex_.cend()) return sString;
    const QString breakList = arrMasks_[*row][column];
    if (breakList.isEmpty()) return sString;
    QString text = sString;
    for (const QString& item : breakList.split(u',')) {
        const int p = item.toInt();
        if (p < 1) continue;
        const QString head = vb::Left(text, p - 1);
        text = head + vb::vbCrLf + vb::Mid(text, head.endsWith(u'-') ? p : p + 1);
    }
    return text;
}
