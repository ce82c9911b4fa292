// Waits here: the document registry database: no window stores a document's attributes there.
#include "core/Start.h"
#include "db/DbAudit.h"
#include "db/DocusColumns.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

namespace {

using F = clsAttDoc;

// The update writes the name and the material on one line.
QString storedValue(const clsAttDoc& set, clsAttDoc::Field field, bool update) {
    // An insert takes the raw fields; an update replaces just these two with their one-line forms.
    if (update && field == F::aNaim) return set.aNaimForDB();
    if (update && field == F::aMate) return set.aMateForDB();
    return set.get(field);
}

// Ends a store whose write failed, so that its clean-up of duplicates is undone with it.
struct StoreUndone {};

} // namespace

// Plain lookup that deletes nothing, for callers that just read.
int clsDesiDocDB::DocumIsExist(const clsAttDoc& attDoc, int& rid) {
    return DocumIsExist(attDoc, rid, false);
}

// Counts the stored rows of a document. The designation is the key if there is one, otherwise
// project and model file together. Returns -1 when neither key is complete, 0 for no row, 1 with
// rid set, and more than 1 for duplicates, where rid is left untouched. With cleanUp, duplicates
// are reduced first.
int clsDesiDocDB::DocumIsExist(const clsAttDoc& attDoc, int& rid, bool cleanUp) {
    int result = -1;
    run(QStringLiteral("DocumIsExist: "), Box::Warning, [&] {
        const QString proj = attDoc.get(F::aProj);
        const QString oboz = attDoc.get(F::aOboz);
        const QString file = attDoc.get(F::aFileNameCAD);
        QString condition;
        QVariantList values;
        if (!oboz.isEmpty()) {
            condition = QStringLiteral(" FROM DOCUS WHERE OBOZ=?");
            values = {oboz};
        } else if (!file.isEmpty() && !proj.isEmpty()) {
            condition = QStringLiteral(" FROM DOCUS WHERE PROJ=? AND FILEAI=?");
            values = {proj, file};
        } else {
            return;
        }
        // Kept as a lambda because the rows are counted again after the deletion.
        const auto count = [&] {
            db::Rows q = conn_->query(QStringLiteral("SELECT COUNT (*)") + condition + u';', values);
            return q.next() ? int(q.integer(0)) : 0;
        };
        result = count();
        if (result > 1 && cleanUp) {
            // Rows holding technical requirements are spared; of several left the newest serves.
            conn_->execute(QStringLiteral("DELETE") + condition +
                               QStringLiteral(" AND (DOCUS_TT IS NULL OR DOCUS_TT='');"),
                           values);
            // Three rows of which two hold requirements lose one, and the remaining two are
            // reported as 1. If none of the three holds any, all are deleted and the result is 0,
            // which makes AttribsToDB insert a fresh row.
            result = std::min(count(), 1);
        }
        if (result != 1) return;
        // The newest row comes first by NOW, with the higher id deciding between equal times. Both
        // store methods write NOW, so this is the row stored last.
        db::Rows q = conn_->query(
            QStringLiteral("SELECT DOCU_ID") + condition + QStringLiteral(" ORDER BY NOW DESC, DOCU_ID DESC;"), values);
        if (q.next()) rid = int(q.integer(0));
    });
    return result;
}

// Stores the attributes in two layers: the outer transaction fills the dictionaries, the inner one
// writes the document's row in DOCUS. Returns true if exactly one row was inserted or updated.
bool clsDesiDocDB::AttribsToDB(clsAttDoc& oAD, const QString& sCmpu, const QString& sUser) {
    bool result = false;
    QString refusal;
    run(QStringLiteral("AttribsToDB: "), Box::Warning, [&] {
        conn_->transaction([&] {
            // Each entry names the table and column, joined by a dot, that receive the field's
            // value.
            const std::pair<const char*, clsAttDoc::Field> words[] = {
                {"PROJS.PROJ", F::aProj}, {"JOBS.JOB4", F::aAddb},  {"JOBS.JOB7", F::aJob7},  {"JOBS.JOB8", F::aJob8},
                {"JOBS.JOB9", F::aJob9},  {"FAMIS.FAM1", F::aDesi}, {"FAMIS.FAM2", F::aChec}, {"FAMIS.FAM3", F::aTcon},
                {"FAMIS.FAM4", F::aAddf}, {"FAMIS.FAM5", F::aNcon}, {"FAMIS.FAM6", F::aAppr}, {"FAMIS.FAM7", F::aFam7},
                {"FAMIS.FAM8", F::aFam8}, {"FAMIS.FAM9", F::aFam9}};
            for (const auto& [place, field] : words) {
                // "JOBS.JOB4" splits into table JOBS and column JOB4.
                const QStringList parts = QString::fromLatin1(place).split(u'.');
                AttrToDB(parts[0], parts[1], oAD.get(field));
            }
            const QString naims = QStringLiteral("NAIMS"), mates = QStringLiteral("MATES"),
                          firms = QStringLiteral("FIRMS");
            const QString mate = QStringLiteral("MATE"), cad = QStringLiteral("CAD");
            TextInToDB(naims, QStringLiteral("NAIM"), cad, oAD.aNaimForDB(), oAD.NaimCrLf(), {}, {});
            // The one-line material is passed to three calls, which differ in the column and text
            // they store with it: CAD, MATEAI and DENSAI.
            const QString mateForDB = oAD.aMateForDB();
            TextInToDB(mates, mate, cad, mateForDB, oAD.MateCrLf(), Start::sCmpu, Start::sUser);
            TextInToDB(mates, mate, QStringLiteral("MATEAI"), mateForDB, oAD.get(F::aMateMCAD), Start::sCmpu,
                       Start::sUser);
            TextInToDB(mates, mate, QStringLiteral("DENSAI"), mateForDB, oAD.get(F::aDensMCAD), Start::sCmpu,
                       Start::sUser);
            TextInToDB(firms, QStringLiteral("FIRM"), cad, oAD.aFirmForDB(), oAD.FirmCrLf(), {}, {});

            // The dictionaries stay written whatever becomes of the document's row.
            try {
                conn_->transaction([&] {
                    int rid = 0;
                    // The clean-up must run inside the inner transaction; outside it, the
                    // duplicates would stay deleted even when the write that follows fails.
                    switch (DocumIsExist(oAD, rid, true)) {
                    case -1:
                        refusal = QStringLiteral("Документ в базу данных не добавлен");
                        return;
                    case 0:
                        result = DocuAttribsInsert(oAD, sCmpu, sUser) == 1;
                        break;
                    case 1:
                        result = DocuAttribsUpdate(oAD, rid, sCmpu, sUser) == 1;
                        break;
                    // The clean-up caps its count at 1, so a larger number means it broke off
                    // after the first count.
                    default:
                        refusal = QStringLiteral("В базе данных более одной записи документа");
                        return;
                    }
                    // Leaving by an exception is what makes the inner transaction roll back. It is
                    // caught before it reaches the outer one, which can then finish normally.
                    if (!result) throw StoreUndone{};
                });
            } catch (const StoreUndone&) {
                // The row's write is undone; the member that failed has shown its box.
            }
        });
    });
    // Shown after both transactions are over, so no transaction waits for the user to close the
    // box.
    if (!refusal.isEmpty()) Start::ShowError(refusal);
    return result;
}

// Inserts a full row and returns the number of rows written, or -1 if the statement gave no count.
// Columns and values are built side by side, so each addition to one needs its partner at the same
// place in the other.
int clsDesiDocDB::DocuAttribsInsert(const clsAttDoc& oAD, const QString& sCmpu, const QString&) {
    int result = -1;
    run(QStringLiteral("DocuAttribsInsert: "), Box::Warning, [&] {
        QStringList columns{QStringLiteral("OBOZ")};
        QVariantList values{oAD.get(F::aOboz)};
        for (const docus::Column& c : docus::columns()) {
            // The designation is already first in both lists; a second OBOZ would name the column
            // twice in the INSERT.
            if (c.use == docus::Use::Designation) continue;
            columns << c.name;
            values << storedValue(oAD, c.field, false);
        }
        columns << QStringLiteral("CMPU") << QStringLiteral("NOW");
        values << sCmpu << db::auditStamp();
        result =
            conn_->execute(QStringLiteral("INSERT INTO DOCUS (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                               QStringList(columns.size(), QStringLiteral("?")).join(u',') + QStringLiteral(");"),
                           values);
    });
    return result;
}

// Rewrites the row rid. A failure leaves 0 here and -1 in DocuAttribsInsert; AttribsToDB treats
// both alike, as it compares with 1.
int clsDesiDocDB::DocuAttribsUpdate(const clsAttDoc& oAD, int rid, const QString& sCmpu, const QString&) {
    int result = 0;
    run(QStringLiteral("DocuAttribsUpdate: "), Box::Warning, [&] {
        QStringList assignments;
        QVariantList values;
        for (const docus::Column& c : docus::columns()) {
            // Skipped here because the designation is added below under a condition.
            if (c.use == docus::Use::Designation) continue;
            assignments << c.name + QStringLiteral("=?");
            values << storedValue(oAD, c.field, true);
        }
        assignments << QStringLiteral("CMPU=?") << QStringLiteral("NOW=?");
        values << sCmpu << db::auditStamp();
        // A document found by project and model file keeps its designation.
        if (!oAD.get(F::aOboz).isEmpty()) {
            assignments << QStringLiteral("OBOZ=?");
            values << oAD.get(F::aOboz);
        }
        // Must be the last value, as the placeholder for DOCU_ID ends the statement.
        values << rid;
        result = conn_->execute(
            QStringLiteral("UPDATE DOCUS SET ") + assignments.join(u',') + QStringLiteral(" WHERE DOCU_ID=?;"), values);
    });
    return result;
}
