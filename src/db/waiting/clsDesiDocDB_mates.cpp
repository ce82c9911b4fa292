// Waits here: the document registry database: no window keeps materials or purchased items.
#include "core/Start.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// Used in both directions: as the group that selects materials without one, and as the group name
// shown for them.
const QString kOtherMaterials = QStringLiteral("Другие материалы");

} // namespace

// The first three entries are captions and the materials follow from index 3. Callers can rely on
// those three places even after a failure.
QStringList clsDesiDocDB::FrequentMatesFromDB(const QString& tbl, const QString& fld, bool bFrequent, bool bInfrequent,
                                              bool bLast, const QString& sMateMCAD) {
    QStringList list(3);
    const Run outcome = run(QStringLiteral("FrequentMatesFromDB: "), Box::Warning, [&] {
        // With a material given and no list chosen, the entries are the stored names that belong
        // to it.
        if (!sMateMCAD.isEmpty() && !bFrequent && !bInfrequent && !bLast) {
            list = {LAST_ALL_MATES(), FREQUENT_MATES(), INFREQUENT_MATES()};
            for (const QString& mate : MateObozByMateAI(sMateMCAD)) {
                // MateObozByMateAI reports "nothing found" as a single empty string, which must
                // not become an entry.
                if (mate.isEmpty()) break;
                list << mate;
            }
            return;
        }
        // The caption of the list being shown is left out, and the other captions take the three
        // places.
        if (bFrequent)
            list = {ASSIGNED_MATES(), LAST_ALL_MATES(), INFREQUENT_MATES()};
        else if (bInfrequent)
            list = {ASSIGNED_MATES(), FREQUENT_MATES(), LAST_ALL_MATES()};
        else
            list = {ASSIGNED_MATES(), FREQUENT_MATES(), INFREQUENT_MATES()};
        const QString table = db::tableName(*conn_, tbl);
        const QString field = db::columnName(*conn_, tbl, fld);
        // The comparison turns FREQUENT into 1 or 0 before it is matched, so any nonzero value
        // counts as frequent. A NULL fits neither list.
        db::Rows q = bLast ? conn_->query(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table +
                                          QStringLiteral(" ORDER BY NOW, MATE_ID DESC;"))
                           : conn_->query(QStringLiteral("SELECT DISTINCT ") + field + QStringLiteral(" FROM ") +
                                              table + QStringLiteral(" WHERE (FREQUENT<>0)=? ORDER BY ") + field + u';',
                                          {bFrequent ? 1 : 0});
        while (q.next())
            if (!q.isNull(0)) list << db::FieldValueText(q, 0);
    });
    // After a failure the captions and any rows already read are dropped for three empty strings.
    return outcome == Run::Failed ? QStringList(3) : list;
}

QString clsDesiDocDB::MateMCADByObozMate(const QString& sMate, QString& sPartDens) {
    QString mateAI;
    // Cleared before the first return, so the caller does not keep the density of an earlier
    // material.
    sPartDens.clear();
    if (sMate.isEmpty()) return mateAI;
    run(QStringLiteral("MateAIByObozMate: "), Box::Warning, [&] {
        int rid = 0;
        // A material without a row ends here with both results empty.
        if (RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), sMate, {}, {}, {}, {}, rid) == 0) return;
        db::Rows q = conn_->query(QStringLiteral("SELECT MATEAI, DENSAI FROM MATES WHERE MATE=?;"), {sMate});
        if (!q.next()) return;
        mateAI = db::FieldValueText(q, 0);
        sPartDens = db::FieldValueText(q, 1);
    });
    return mateAI;
}

// Finds the names stored for a MATEAI value. A single empty string means an empty argument or no
// match, and an empty list means no connection.
QStringList clsDesiDocDB::MateObozByMateAI(const QString& sMateAI) {
    QStringList mates;
    if (sMateAI.isEmpty()) return {QString()};
    const Run outcome = run(QStringLiteral("MateAIByObozMate: "), Box::Warning, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT DISTINCT MATE FROM MATES WHERE MATEAI=?;"), {sMateAI});
        while (q.next())
            mates << db::FieldValueText(q, 0);
    });
    if (outcome == Run::NoConnection) return {};
    if (mates.isEmpty()) mates << QString();
    return mates;
}

void clsDesiDocDB::StanPrchMateFromDB(const QString& tbl, const QString& fld, const QString& fldCrLf,
                                      TextArray2D& arrRec, const QStringList& arrStd, bool bStan,
                                      const QString& sMateGr) {
    QList<QStringList> rows;
    // Makes the result from whatever rows were collected; without rows it still has one blank row,
    // so row 0 can be read.
    const auto table = [&rows] {
        TextArray2D list(0, 4, 0, std::max(int(rows.size()), 1) - 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 5; ++c)
                list(c, r) = rows[r][c];
        return list;
    };
    const Run outcome = run(QStringLiteral("StanPrchMateFromDB: "), Box::Warning, [&] {
        QString sql = QStringLiteral("SELECT * FROM ") + db::tableName(*conn_, tbl);
        QVariantList values;
        const QString name = db::columnName(*conn_, tbl, fld);
        // The group filter applies only to MATES with the MATEGR column and a group given. The
        // column test stands before the group test, so it also runs when no group was asked for.
        if (tbl == QLatin1String("MATES") &&
            ColumnIsExist(QStringLiteral("MATES"), QStringLiteral("MATEGR"), QStringLiteral("CHAR(50)")) &&
            !sMateGr.isEmpty()) {
            // Materials without a group may hold either an empty text or NULL, and a plain
            // comparison with '' would miss the NULL ones.
            if (sMateGr == kOtherMaterials) {
                sql += QStringLiteral(" WHERE ((MATEGR='') OR (MATEGR IS NULL))");
            } else {
                sql += QStringLiteral(" WHERE MATEGR=?");
                values << sMateGr;
            }
        }
        db::Rows q = conn_->query(sql + QStringLiteral(" ORDER BY ") + name + QStringLiteral(" ASC;"), values);
        // The positions are looked up once, as they are the same for each row. The id column takes
        // its name from the text column, such as MATE_ID for MATE.
        const int text = db::fieldIndex(q, fld);
        const int breaks = db::fieldIndex(q, fldCrLf);
        const int id = db::fieldIndex(q, fld + QStringLiteral("_ID"));
        while (q.next()) {
            const QString naim = db::FieldValueText(q, text);
            // Unnamed rows and names that contain "Загот", with exactly this case, are not listed.
            if (naim.isEmpty() || naim.contains(QStringLiteral("Загот"))) continue;
            const QString multiLine = BreaksInsert(naim, db::FieldValueText(q, breaks));
            // One table is split by the standards in arrStd: with bStan set the names that carry
            // one are kept, and for PRCH without it only those that carry none.
            if (bStan || fld == QLatin1String("PRCH")) {
                if (NaimHasStd(naim, arrStd) == bStan)
                    rows << QStringList{db::FieldValueText(q, id), {}, naim, multiLine, {}};
            } else if (fld == QLatin1String("MATE")) {
                // A NULL, empty or blank group is shown under the common label, in line with the
                // filter above.
                const QString group = vb::Trim(db::FieldValueText(q, db::fieldIndex(q, QStringLiteral("MATEGR"))));
                rows << QStringList{db::FieldValueText(q, id), group.isEmpty() ? kOtherMaterials : group, naim,
                                    multiLine, db::FieldValueText(q, db::fieldIndex(q, QStringLiteral("UNIT")))};
            }
        }
    });
    // arrRec is replaced after each outcome, so a failure leaves the rows read until then or one
    // blank row, not the caller's old data.
    arrRec = table();
    if (outcome == Run::Done && bStan) SortStan(arrRec, arrStd);
}

// Stores purchased items and materials with their line breaks. Only the first entry of a list is
// tested: if it is empty, the whole list is skipped.
int clsDesiDocDB::PrchMateToDB(const QStringList& arrPrch, const QStringList& arrMate) {
    int count = 0;
    const bool purchased = !arrPrch.isEmpty() && !arrPrch.first().isEmpty();
    const bool materials = !arrMate.isEmpty() && !arrMate.first().isEmpty();
    if (!purchased && !materials) return 0;
    const Run outcome = run(QStringLiteral("PrchMateToDB: "), Box::Warning, [&] {
        // The result is not used; the call is made for the table itself and stands before the
        // transaction begins.
        if (materials) ColumnIsExist(QStringLiteral("MATES"), QStringLiteral("MATEGR"), QStringLiteral("CHAR(50)"));
        // The whole list is one change.
        conn_->transaction([&] {
            // table and column go straight into the SQL because the two calls below pass fixed
            // names.
            const auto write = [&](const QStringList& entries, const QString& table, const QString& column) {
                for (const QString& entry : entries) {
                    QString text, positions;
                    // The entry is split into its one-line text and the break positions. The
                    // search uses the text alone, so the same name with other breaks counts as
                    // stored already.
                    BreaksExtract(entry, text, positions);
                    db::Rows q = conn_->query(QStringLiteral("SELECT COUNT (*) FROM ") + table +
                                                  QStringLiteral(" WHERE ") + column + QStringLiteral(" =?;"),
                                              {text});
                    // The insert runs only when the name was not found, and both cases count.
                    // Three entries of which one was already stored give 3, so the result is the
                    // number of entries present afterwards, not of rows added.
                    if ((q.next() && q.integer(0) > 0) ||
                        conn_->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + column +
                                           QStringLiteral(", SP) VALUES (?,?);"),
                                       {text, positions}) == 1)
                        ++count;
                }
            };
            if (purchased) write(arrPrch, QStringLiteral("PRCHS"), QStringLiteral("PRCH"));
            if (materials) write(arrMate, QStringLiteral("MATES"), QStringLiteral("MATE"));
        });
    });
    // Entries counted before a failure are not reported.
    return outcome == Run::Done ? count : 0;
}

// Marks a material as frequent or not. Returns the number of rows updated, or 1 for a newly
// inserted name; 0 means an empty value or a failure.
int clsDesiDocDB::FrequentMateToDB(const QString& sTbl, const QString& sFld, const QString& sVal, bool bFrequent) {
    if (sVal.isEmpty()) return 0;
    int result = 0;
    run(QStringLiteral("FrequentMateToDB: "), Box::Warning, [&] {
        const QString table = db::tableName(*conn_, sTbl);
        const QString field = db::columnName(*conn_, sTbl, sFld);
        conn_->transaction([&] {
            // The update goes first because its row count tells whether the name exists, which
            // spares a separate query. The values are bound in the order flag, name; the insert
            // below takes them the other way round.
            result = conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FREQUENT =? WHERE ") +
                                        field + QStringLiteral(" =?;"),
                                    {bFrequent ? 1 : 0, sVal});
            // Every row of the name is marked; only a name without a row gets one.
            if (result == 0)
                result = conn_->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + field +
                                            QStringLiteral(", FREQUENT) VALUES (?,?);"),
                                        {sVal, bFrequent ? 1 : 0});
        });
    });
    return result;
}

// Stores the MCAD material and density with the material's name. -1 means that a name was missing
// or the update failed, and 0 that no row has this name, as none is inserted.
int clsDesiDocDB::MateMCADToDB(const clsAttDoc& attDoc) {
    const QString mcad = attDoc.get(clsAttDoc::aMateMCAD);
    const QString mate = attDoc.aMateForDB();
    const QString density = attDoc.get(clsAttDoc::aDensMCAD);
    // The density is not tested, so an empty one is written too and replaces the stored value.
    if (mcad.isEmpty() || mate.isEmpty()) return -1;
    int result = -1;
    run(QStringLiteral("MateMCADToDB: "), Box::Program, [&] {
        result = conn_->execute(QStringLiteral("UPDATE MATES SET MATEAI = ?, DENSAI = ? WHERE MATE = ?;"),
                                {mcad, density, mate});
    });
    return result;
}
