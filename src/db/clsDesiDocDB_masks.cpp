#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/DbNames.h"
#include "db/WidthMask.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

// The mask-cache column of a record-split kind, -1 for a kind the cache does not hold.
int kindColumn(const QString& kind) {
    static const QStringList kinds = {QStringLiteral("SP"),    QStringLiteral("SP_PRMA"), QStringLiteral("SP_PRMB"),
                                      QStringLiteral("PE"),    QStringLiteral("VP"),      QStringLiteral("VP_CD"),
                                      QStringLiteral("VP_SU"), QStringLiteral("VS"),      QStringLiteral("VE"),
                                      QStringLiteral("OP")};
    return int(kinds.indexOf(kind));
}

// The 1-based positions of the CR of every CR LF pair, joined by ",".
QString breakPositions(const QString& text) {
    QStringList positions;
    for (int p = vb::InStr(text, vb::vbCrLf); p > 0; p = vb::InStr(p + 1, text, vb::vbCrLf))
        positions << QString::number(p);
    return positions.join(u',');
}

// Puts remembered breaks back: a blank at a position becomes a line break, and a line that ends in
// "-" or "/" before it breaks there. A position that is no whole number or lies past the text is
// passed over.
QString withBreaks(QString text, const QString& positions) {
    for (const QString& item : positions.split(u',')) {
        bool whole = false;
        const int n = item.toInt(&whole);
        if (!whole || n < 1 || n > vb::Len(text)) continue;
        const QString before = vb::Left(text, n - 1);
        if (vb::Mid(text, n, 1) == QLatin1String(" "))
            text = before + vb::vbCrLf + vb::Mid(text, n + 1);
        else if (before.endsWith(u'-') || before.endsWith(u'/'))
            text = before + vb::vbCrLf + vb::Mid(text, n);
    }
    return text;
}

} // namespace

QString clsDesiDocDB::MaskFromString(const QString& sStr) const {
    return db::widthMask(sStr);
}

void clsDesiDocDB::BreaksExtract(const QString& text, QString& oneLine, QString& positions) {
    oneLine.clear();
    positions.clear();
    if (text.isEmpty()) return;
    if (!text.contains(vb::vbCrLf)) {
        oneLine = text;
        return;
    }
    positions = breakPositions(text);
    oneLine = vb::Replace(text, vb::vbCrLf, QStringLiteral(" "));
}

void clsDesiDocDB::indexMasks() {
    maskIndex_.clear();
    for (int r = arrMask_.LBound(2); r <= arrMask_.UBound(2); ++r) {
        const QString key = arrMask_(10, r).toCaseFolded();
        if (!key.isEmpty() && !maskIndex_.contains(key)) maskIndex_.insert(key, r);
    }
}

int clsDesiDocDB::MaskToDB(const QString& str, const QString& fldBR) {
    int result = -1;
    run(QStringLiteral("MaskToDB:") + vb::vbCrLf, Box::Program, [&] {
        const QString column = db::columnName(*conn_, QStringLiteral("MASKS"), fldBR);
        QString mask = MaskFromString(str);
        const QString positions = breakPositions(mask);
        if (!positions.isEmpty())
            mask = vb::Replace(vb::Replace(vb::Replace(mask, QStringLiteral("/") + vb::vbCrLf, QStringLiteral("/")),
                                           QStringLiteral("-") + vb::vbCrLf, QStringLiteral("-")),
                               vb::vbCrLf, QStringLiteral(" "));
        bool inserted = false;
        conn_->transaction([&] {
            result = conn_->execute(QStringLiteral("UPDATE MASKS SET ") + column + QStringLiteral("=? WHERE MASK=?;"),
                                    {positions, mask});
            if (result > 0) return;
            result =
                conn_->execute(QStringLiteral("INSERT INTO MASKS (MASK, ") + column + QStringLiteral(") VALUES (?,?);"),
                               {mask, positions});
            inserted = true;
        });
        if (!inserted) {
            const int kind = kindColumn(fldBR);
            const auto row = maskIndex_.constFind(mask.toCaseFolded());
            if (kind >= 0 && row != maskIndex_.constEnd()) arrMask_(kind, *row) = positions;
            return;
        }
        arrMask_ = presized(kMaskColumns);
        indexMasks();
        if (result > 0) MaskArray();
    });
    return result;
}

QString clsDesiDocDB::StringWithBreak(const QString& str, const QString& fldBR) {
    if (str.isEmpty()) return str;
    QString positions;
    const Run outcome = run(QStringLiteral("StringWithBreak: "), Box::Warning, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT ") + db::columnName(*conn_, QStringLiteral("MASKS"), fldBR) +
                                      QStringLiteral(" FROM MASKS WHERE MASK=?;"),
                                  {MaskFromString(str)});
        if (q.next()) positions = db::FieldValueText(q, 0);
    });
    if (outcome != Run::Done || positions.isEmpty()) return str;
    return withBreaks(str, positions);
}

QString clsDesiDocDB::StringWithBreak2(const QString& str, const QString& fld, const QString& sBreakSign) {
    if (!func_) func_ = std::make_unique<clsFunc>();
    const QString oneLine = func_->SingleString(str, QStringLiteral(" ¶ "));
    if (oneLine.isEmpty() || fld.isEmpty()) return oneLine;
    const int kind = kindColumn(fld);
    if (kind < 0) return oneLine;
    const auto row = maskIndex_.constFind(MaskFromString(oneLine).toCaseFolded());
    if (row == maskIndex_.constEnd() || arrMask_(kind, *row).isEmpty()) return oneLine;
    return vb::Replace(withBreaks(oneLine, arrMask_(kind, *row)), vb::vbCrLf, sBreakSign);
}

int clsDesiDocDB::RecordInToDB(const QString& sTbl, const QString& fldText, const QString& fldCrLf,
                               const QString& sMultiLine, int rid) {
    int result = -1;
    run(QStringLiteral("RecordInToDB: "), Box::Warning, [&] {
        const QString table = db::tableName(*conn_, sTbl);
        const QString text = db::columnName(*conn_, sTbl, fldText);
        const QString breaks = db::columnName(*conn_, sTbl, fldCrLf);
        const QString id = db::columnName(*conn_, sTbl, fldText + QStringLiteral("_ID"));
        QString oneLine;
        QString positions;
        BreaksExtract(sMultiLine, oneLine, positions);
        if (!oneLine.isEmpty() && rid < 0)
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимый номер записи: %1").arg(rid));
        conn_->transaction([&] {
            if (oneLine.isEmpty()) {
                result = conn_->execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + id +
                                            QStringLiteral("=?;"),
                                        {rid});
            } else if (rid == 0) {
                MaskToDB(sMultiLine, QStringLiteral("SP"));
                result = conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + text +
                                            QStringLiteral("=?, ") + breaks + QStringLiteral("=? WHERE ") + text +
                                            QStringLiteral("=?;"),
                                        {oneLine, positions, oneLine});
                if (result == 0)
                    result = conn_->execute(QStringLiteral("INSERT INTO ") + table + u'(' + text + u',' + breaks +
                                                QStringLiteral(") VALUES (?,?);"),
                                            {oneLine, positions});
            } else {
                MaskToDB(sMultiLine, QStringLiteral("SP"));
                result = conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + text +
                                            QStringLiteral("=?, ") + breaks + QStringLiteral("=? WHERE ") + id +
                                            QStringLiteral("=?;"),
                                        {oneLine, positions, rid});
            }
        });
    });
    return result;
}
