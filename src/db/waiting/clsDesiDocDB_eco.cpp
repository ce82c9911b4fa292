// Waits here: the document registry database: no window keeps change notices.
#include "core/Start.h"
#include "db/DbAudit.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// Separates the parts of the lines that LastIzmEcoPgs builds, and the number from the authors in
// ECO_EcoList.
const QString kThreeBlanks = QStringLiteral("   ");
// The bound is inclusive: ECO_EcoList takes id 1000000 and throws on 1000001.
constexpr int kLargestListedId = 1000000;

using EcoParts = clsDesiDocDB::EcoNumberParts;

// Columns are found by name, so the order of a SELECT does not matter here: ECO_ObozIsEdit2 lists
// SUFF before ZHIO. What does matter is the order of the returned values, which must follow the
// members of EcoNumberParts, and that the query selects all eight columns.
EcoParts partsOf(const db::Rows& q) {
    const auto text = [&q](const char* column) {
        return db::FieldValueText(q, db::fieldIndex(q, QLatin1String(column)));
    };
    return {text("CODE"), text("NUMB"), text("NKIT"), text("CKIT"),
            text("YY"),   text("ZHIO"), text("SUFF"), text("DSP")};
}

// The six places a user name takes in a list of names joined by "," with or without a blank.
QVariantList userForms(const QString& sUser) {
    const QString u = db::likeLiteral(sUser);
    // For a user "u1" the patterns in turn fit "u1" alone, "u1,u2", "u2, u1,u3", "u2,u1,u3", "u2
    // u1 u3" and "u2, u1". The separators around the name keep "u1" from matching a longer name
    // such as "u12".
    return {u,
            u + QStringLiteral(",%"),
            QStringLiteral("%, ") + u + QStringLiteral(",%"),
            QStringLiteral("%,") + u + QStringLiteral(",%"),
            QStringLiteral("% ") + u + QStringLiteral(" %"),
            QStringLiteral("%, ") + u};
}

QString userFilter(const QString& column) {
    // The six placeholders must equal the number of patterns userForms returns. The OR chain has
    // no parentheses of its own, so a caller that adds it to an AND condition has to enclose it.
    return QStringList(6, column + QStringLiteral(" LIKE ?")).join(QStringLiteral(" OR "));
}

} // namespace

// Builds the printed number from its parts, the code's form deciding the layout. With number 12,
// part 1 of 3 and year 20, the code "АБВГ.5" gives "АБВГ.5.12.1/3-20", while "АБВГ.5А" gives
// "АБВГ.5А-12.1/3". A code of no listed form gives an empty string.
QString clsDesiDocDB::EcoByParts(const QString& sCode, const QString& sNumb, const QString& sNKit, const QString& sCkit,
                                 const QString& sYY) const {
    // The kit part follows when the count of parts compares above "1" as text.
    const QString kit = sCkit > QLatin1String("1") ? u'.' + sNKit + u'/' + sCkit : QString();
    // A code that ends in a digit and a letter joins its number with "-" and leaves the year out.
    if (vb::Like(sCode, QStringLiteral("[А-Я_][А-Я_][А-Я_][А-Я_].#[А-Я]"))) return sCode + u'-' + sNumb + kit;
    // These forms differ only in the digits after the dot: one, two, three, or no dot at all. The
    // year is added only when it is filled, so an empty one leaves no trailing "-".
    for (const char* form : {"[А-Я_][А-Я_][А-Я_][А-Я_].#", "[А-Я_][А-Я_][А-Я_][А-Я_].##",
                             "[А-Я_][А-Я_][А-Я_][А-Я_].###", "[А-Я_][А-Я_][А-Я_][А-Я_]"})
        if (vb::Like(sCode, QString::fromUtf8(form)))
            return sCode + u'.' + sNumb + kit + (sYY.isEmpty() ? QString() : u'-' + sYY);
    return {};
}

QString clsDesiDocDB::ecoNumber(EcoAttrObject* oAttEco, const EcoNumberParts& p) const {
    // Without an attribute object the number comes from this class's own EcoByParts, which takes
    // five parts, so ZHIO, SUFF and DSP do not show in it.
    if (!oAttEco) return EcoByParts(p.code, p.numb, p.nkit, p.ckit, p.yy);
    return oAttEco->EcoByParts(p.code, p.numb, p.nkit, p.ckit, p.yy, p.zhio, p.suff, p.dsp);
}

// Returns one line for the open notice with the highest change of the document, such as "3
// АБВГ.5.12-20   4": change, notice number, pages. The result stays empty when a table is absent,
// the designation cannot be read or no open notice holds it.
QString clsDesiDocDB::LastIzmEcoPgs(const QString& sOboz) {
    QString result;
    run(QStringLiteral("LastEcoIzme:") + vb::vbCrLf, Box::Program, [&] {
        // The tables are tested before the query names them, so a database without change notices
        // gives an empty result instead of an SQL error.
        if (!TableIsExist(QStringLiteral("ECO_CONT")) || !RecordsIsExist(QStringLiteral("ECO_CONT")) ||
            !TableIsExist(QStringLiteral("ECO_ATTR")))
            return;
        QString oboz = sOboz;
        QString sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, sIzme, sIzmRnd;
        ObozFromString(sOboz, sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, oboz, sIzme, sIzmRnd);
        // The query matches the designation exactly, so there is nothing to look for without one.
        if (oboz.isEmpty()) return;
        db::Rows q = conn_->query(
            QStringLiteral("SELECT C.IZME, A.CODE, A.NUMB, A.NKIT, A.CKIT, A.YY, A.ZHIO, A.SUFF, A.DSP, A.PAGES FROM "
                           "ECO_CONT C, ECO_ATTR A WHERE (C.ECO_ID=A.ECO_ID) AND (C.OBOZ=?) AND (NOT ISDATE(A.VYPD)) "
                           "ORDER BY C.IZME;"),
            {oboz});
        // Each row overwrites the one before. As the rows are ordered by IZME, the last one stays,
        // so the result depends on that ORDER BY.
        while (q.next()) {
            const EcoParts p = partsOf(q);
            result = db::FieldValueText(q, 0) + kThreeBlanks + EcoByParts(p.code, p.numb, p.nkit, p.ckit, p.yy) +
                     kThreeBlanks + db::FieldValueText(q, db::fieldIndex(q, QStringLiteral("PAGES")));
        }
    });
    return result;
}

bool clsDesiDocDB::ECO_ObozIsAnn(const QString& sOboz) {
    bool annulled = false;
    run(QStringLiteral("ECO_ObozIsAnn: "), Box::Program, [&] {
        if (!TableIsExist(QStringLiteral("ECO_CONT"))) return;
        db::Rows q = conn_->query(QStringLiteral("SELECT MAX(C.IZME) AS IZME FROM ECO_CONT AS C, ECO_ATTR AS A WHERE "
                                                 "(C.OBOZ=?) AND (A.ECO_ID=C.ECO_ID);"),
                                  {sOboz});
        // MAX returns a row even when nothing matches, and its value is then NULL. Both tests are
        // therefore needed before the number is read.
        if (!q.next() || q.isNull(0)) return;
        // A highest change of 1000 or more counts, as does one whose text starts with "-"; 999 is
        // still an ordinary change.
        annulled = q.integer(0) > 999 || db::FieldValueText(q, 0).startsWith(u'-');
    });
    return annulled;
}

// In the edit and view modes the position in the list is the ECO_ID: ids 3 and 7 give a list of
// eight entries where the positions between them are empty strings. Callers can thus turn a chosen
// position back into an id. The edit mode wins when both flags are set.
QStringList clsDesiDocDB::ECO_EcoList(EcoAttrObject* oAttEco, bool bForEdit, bool bForView, const QString& sUser) {
    QStringList list{QString()};
    const Run outcome = run(QStringLiteral("ECO_EcoList: "), Box::Program, [&] {
        QString sql = QStringLiteral("SELECT ECO_ID, CODE, NUMB, YY, NKIT, CKIT, ZHIO, SUFF, DSP, ADMINS, AUTHORS FROM "
                                     "ECO_ATTR WHERE ");
        QVariantList values;
        if (bForEdit) {
            // A notice is open while VYPD holds no date. The edit mode lists the open ones and the
            // view mode the dated ones.
            sql += QStringLiteral("(NOT ISDATE(VYPD) AND CODE IS NOT NULL");
            if (!sUser.isEmpty()) {
                // Both OR chains stand in one pair of parentheses, so the user test narrows the
                // open notices instead of adding others to them.
                sql += QStringLiteral(" AND (") + userFilter(QStringLiteral("AUTHORS")) + QStringLiteral(" OR ") +
                       userFilter(QStringLiteral("ADMINS")) + u')';
                // Twelve values for twelve placeholders: the first six go to AUTHORS, the other
                // six to ADMINS.
                values = userForms(sUser) + userForms(sUser);
            }
            sql += QStringLiteral(") ORDER BY YY, NUMB, NKIT, ZHIO, SUFF, DSP;");
        } else if (bForView) {
            sql += QStringLiteral("(ISDATE(VYPD) AND CODE IS NOT NULL) ORDER BY YY, NUMB, ZHIO, SUFF, DSP;");
        } else {
            sql += QStringLiteral("CODE IS NOT NULL ORDER BY YY, NUMB, ZHIO, SUFF, DSP;");
        }
        db::Rows q = conn_->query(sql, values);
        while (q.next()) {
            EcoParts p = partsOf(q);
            qint64 index = 0;
            if (bForEdit || bForView) {
                // Reads ECO_ID by position, so it must stay the first column of the SELECT.
                index = q.integer(0);
            } else {
                p = {p.code, p.numb, {}, {}, {}, {}, {}, {}};
            }
            // IS NOT NULL in the query still lets an empty code through, and no number can be
            // built from one.
            if (p.code.isEmpty()) continue;
            // The list is as long as the largest id: an id outside the range would make it unbounded.
            if (index < 0 || index > kLargestListedId)
                throw vb::Error(vb::errSubscript, QStringLiteral("Недопустимый номер извещения: %1").arg(index));
            QString number = ecoNumber(oAttEco, p);
            // The trim removes the three blanks again when the notice has no authors.
            if (bForEdit)
                number = vb::Trim(number + kThreeBlanks +
                                  db::FieldValueText(q, db::fieldIndex(q, QStringLiteral("AUTHORS"))));
            // The rows come ordered by year and number, not by id, so a later row may have a
            // smaller id. The list only grows, which keeps the entries already filled.
            if (index >= list.size()) list.resize(index + 1);
            list[index] = number;
        }
    });
    // An empty list means no connection. After other outcomes the list holds at least its entry 0,
    // along with what was filled before a failure.
    if (outcome == Run::NoConnection) return {};
    return list;
}

QStringList clsDesiDocDB::ECO_ListObozByEcoID(int nEcoID) {
    QStringList list;
    // Id 0 stands for no notice and is answered without a query.
    if (nEcoID != 0)
        run(QStringLiteral("ECO_ListObozByEcoID: "), Box::Program, [&] {
            db::Rows q =
                conn_->query(QStringLiteral("SELECT OBOZ, IZME FROM ECO_CONT WHERE ECO_ID=? ORDER BY OBOZ;"), {nEcoID});
            while (q.next())
                list << vb::Trim(db::FieldValueText(q, 0));
        });
    // The caller gets at least one entry: a single empty string when nothing was found or the
    // query failed.
    if (list.isEmpty()) list << QString();
    return list;
}

int clsDesiDocDB::ECO_ContentDelete(int nEcoID, const QString& sOboz, int& nLastIzme) {
    // -1 stays when the delete does not complete, which tells a failure from 0, where no row
    // matched.
    int count = -1;
    run(QStringLiteral("ECO_ContentDelete: "), Box::Program, [&] {
        count = conn_->execute(QStringLiteral("DELETE FROM ECO_CONT WHERE ECO_ID=? AND OBOZ=?;"), {nEcoID, sOboz});
        // Only a real deletion changes nLastIzme. It then gets the highest change the document has
        // in other notices, or -1 when there is none.
        if (count > 0) nLastIzme = ECO_LastIzme(nEcoID, sOboz);
    });
    return count;
}

// Adds a document to a notice unless an open notice already holds it. Returns the number of rows
// inserted, or -1 when the insert was refused or did not complete; nIzme changes only after one
// row was inserted.
int clsDesiDocDB::ECO_ContentInsert(int nEcoID, EcoAttrObject* oAttEco, const QString& sOboz, int& nIzme,
                                    const QString& sCmpu, const QString& sUser) {
    int count = -1;
    QString refusal;
    run(QStringLiteral("ECO_ContentInsert: "), Box::Program, [&] {
        // The open-notice test, the next id and the insert see one state of the table.
        conn_->transaction([&] {
            QString sEco;
            int foundId = 0;
            if (ECO_ObozIsEdit(oAttEco, sOboz, sEco, foundId)) {
                // The text is only kept here and shown at the end, so the message box does not
                // hold the transaction open. The second half depends on whether the open notice
                // found is the current one or another.
                refusal = QStringLiteral("Запись об изменении \"") + sOboz + u'"' + vb::vbCrLf +
                          QStringLiteral("уже имеется в извещении \"") + sEco + QStringLiteral("\".") + vb::vbCrLf +
                          (foundId == nEcoID ? QStringLiteral("Документ может быть изменен извещением единожды.")
                                             : QStringLiteral("Для включения в текущее извещение данный документ") +
                                                   vb::vbCrLf + QStringLiteral("должен быть удален из извещения \"") +
                                                   sEco + QStringLiteral("\"."));
                return;
            }
            int izme = ECO_NextIzme(nEcoID, sOboz);
            // ECO_NextIzme gives -1 when no other notice holds a numbered change of the document,
            // so this one becomes change 1. With a highest change of 4 elsewhere it would be 5.
            if (izme < 0) izme = 1;
            // The id is computed here as the highest one plus 1, which is why it must be read in
            // the same transaction as the insert.
            const int contId = MaxCounterValue(QStringLiteral("ECO_CONT"), QStringLiteral("CONT_ID")) + 1;
            count = conn_->execute(
                QStringLiteral("INSERT INTO ECO_CONT (CONT_ID, ECO_ID, OBOZ, IZME, CMPU, USR, NOW) VALUES "
                               "(?,?,?,?,?,?,?);"),
                {contId, nEcoID, sOboz, izme, sCmpu, sUser, db::auditStamp()});
            if (count == 1) nIzme = izme;
        });
    });
    if (!refusal.isEmpty()) Start::ShowError(refusal);
    return count;
}

int clsDesiDocDB::ECO_LastIzme(int nEcoID, const QString& sOboz) {
    int last = -1;
    QString oboz = vb::Replace(sOboz, QStringLiteral(" "), QString());
    QString sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, sIzme, sIzmRnd;
    // oboz is both the text to read and the argument that receives the designation, so the query
    // below binds what this call leaves in it.
    ObozFromString(oboz, sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sNaimen, oboz, sIzme, sIzmRnd);
    run(QStringLiteral("ECO_LastIzme: "), Box::Program, [&] {
        // Only changes 1 to 999 of other notices count. With changes 1, 2 and 5000 in other
        // notices the result is 2, and the current notice's own row does not raise it.
        db::Rows q = conn_->query(QStringLiteral("SELECT MAX(IZME) FROM ECO_CONT WHERE (OBOZ=?) AND (ECO_ID<>?) AND "
                                                 "(IZME<1000 AND IZME>0);"),
                                  {oboz, nEcoID});
        if (q.next() && !q.isNull(0) && q.integer(0) != 0) last = int(q.integer(0));
    });
    return last;
}

int clsDesiDocDB::ECO_NextIzme(int nEcoID, const QString& sOboz) {
    const int last = ECO_LastIzme(nEcoID, sOboz);
    // Passes on "none found" as -1 instead of 1; ECO_ContentInsert chooses the first number
    // itself.
    return last > 0 ? last + 1 : -1;
}

// Tells whether an open notice holds the document. sEco and nEcoID are outputs only when one is
// found. Only the first row is read, and the query sets no order, so nothing decides which of
// several open notices is reported.
bool clsDesiDocDB::ECO_ObozIsEdit(EcoAttrObject* oAttEco, const QString& sOboz, QString& sEco, int& nEcoID) {
    bool open = false;
    run(QStringLiteral("ECO_ObozIsEdit: "), Box::Program, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT A.CODE, A.NUMB, A.NKIT, A.CKIT, A.YY, A.ZHIO, A.SUFF, A.DSP, "
                                                 "A.ECO_ID FROM ECO_CONT AS C, ECO_ATTR AS A WHERE (C.OBOZ=?) AND "
                                                 "(A.ECO_ID=C.ECO_ID) AND (NOT ISDATE(A.VYPD));"),
                                  {sOboz});
        if (!q.next()) return;
        open = true;
        nEcoID = int(q.integer(db::fieldIndex(q, QStringLiteral("ECO_ID"))));
        const EcoParts p = partsOf(q);
        // With an empty code there is no number to build: sEco keeps the caller's value although
        // the result is true.
        if (!p.code.isEmpty()) sEco = ecoNumber(oAttEco, p);
    });
    return open;
}

// Like ECO_ObozIsEdit, but it leaves out the entry lContID, so an entry being edited does not find
// itself. It also counts the document's entries with change 5000 in open notices.
bool clsDesiDocDB::ECO_ObozIsEdit2(int lContID, QString& sEco, const QString& sOboz, int& nDocs5000Count) {
    bool open = false;
    run(QStringLiteral("ECO_ObozIsEdit2: "), Box::Program, [&] {
        {
            // The inner block ends this result before the count below is queried.
            db::Rows q =
                conn_->query(QStringLiteral("SELECT A.CODE, A.NUMB, A.NKIT, A.CKIT, A.YY, A.SUFF, A.ZHIO, A.DSP "
                                            "FROM ECO_CONT AS C, ECO_ATTR AS A WHERE (C.OBOZ=?) AND "
                                            "(C.CONT_ID<>?) AND (A.ECO_ID=C.ECO_ID) AND (NOT ISDATE(A.VYPD));"),
                             {sOboz, lContID});
            if (q.next()) {
                open = true;
                const EcoParts p = partsOf(q);
                // DSP is passed empty here, so the number is built without it, unlike in
                // ECO_ObozIsEdit.
                if (!p.code.isEmpty())
                    sEco = ecoNumber(Start::oAttEcoGlobal, {p.code, p.numb, p.nkit, p.ckit, p.yy, p.zhio, p.suff, {}});
            }
        }
        // This count does not leave out lContID, so the entry being edited is included when its
        // own change is 5000.
        db::Rows count = conn_->query(QStringLiteral("SELECT COUNT (*) FROM ECO_CONT AS C, ECO_ATTR AS A WHERE "
                                                     "(C.OBOZ=?) AND (C.IZME=5000) AND (A.ECO_ID=C.ECO_ID) AND (NOT "
                                                     "ISDATE(A.VYPD));"),
                                      {sOboz});
        if (count.next()) nDocs5000Count = int(count.integer(0));
    });
    return open;
}
