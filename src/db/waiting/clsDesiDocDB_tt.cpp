// Waits here: the document registry database: no window keeps technical requirements.
#include "core/Start.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// Ids up to this one are reserved rows, never listed as points.
constexpr int kLastReservedId = 11;

// A table (column, row) of the rows read; `empty` gives the one row of a list without rows.
TextArray2D tableOf(const QList<QStringList>& rows, int columns) {
    // The bounds come as lower and upper for columns, then for rows. With 4 columns the result
    // spans 0..3 by 0..0, so a caller can read row 0 even when nothing was found.
    if (rows.isEmpty()) return TextArray2D(0, columns - 1, 0, 0);
    TextArray2D table(0, columns - 1, 0, int(rows.size()) - 1);
    // A row shorter than the table is padded with empty strings; TTStorageNameFromDB depends on
    // this for its third column.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            table(c, r) = c < rows[r].size() ? rows[r][c] : QString();
    return table;
}

// A field that the list takes as it is: NULL there is a failure.
QString direct(const db::Rows& q, int column) {
    // The exception ends the whole read, so one NULL here costs the list and not just its row.
    // Columns that may be NULL are read with db::FieldValueText instead.
    if (q.isNull(column)) throw vb::Error(vb::errTypeMismatch, QStringLiteral("Недопустимое использование Null"));
    return db::FieldValueText(q, column);
}

// The storage column of a storage number: "ST" and the number with two digits.
QString storageColumn(const QString& number) {
    // Nothing is padded here, so the caller must bring both digits: "07" gives ST07, while "7"
    // would give ST7.
    return QStringLiteral("ST") + number;
}

// The key under which a stored requirement text is offered: the classification part of a
// designation, or a name or material on one line.
QString requirementKey(const QString& column, const QString& value) {
    QString key = vb::Trim(value);
    if (column == QLatin1String("OBOZ")) {
        const int first = vb::InStr(key, QStringLiteral("."));
        const int last = vb::InStrRev(key, QStringLiteral("."));
        // Positions count from 1, and the cut runs from the first dot up to but not including the
        // last. In "ABCD.123456.001" the dots are at 5 and 12, so 7 characters from 5 give
        // ".123456". With fewer than two dots the text stays whole.
        if (first > 0 && first < last) key = vb::Mid(key, first, last - first);
        return key;
    }
    return vb::Trim(vb::Replace(key, vb::vbCrLf, QStringLiteral(" ")));
}

} // namespace

// Lists number and name of the rows whose GRP_NAME is a real, non-numeric text. If anything fails,
// the rows read so far are dropped and a default table is returned.
TextArray2D clsDesiDocDB::TTGroups() {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("TTGroups: "), Box::Warning, [&] {
        // SQLite has no ISNUMERIC of its own, so the connection must provide that function before
        // this query can run.
        db::Rows q =
            conn_->query(QStringLiteral("SELECT GRP_NUMB, GRP_NAME FROM TTS WHERE (NOT ISNUMERIC(GRP_NAME)) AND "
                                        "(LENGTH(GRP_NAME)>0) AND (GRP_NAME IS NOT NULL) ORDER BY GRP_NUMB;"));
        while (q.next())
            rows << QStringList{direct(q, 0), direct(q, 1)};
    });
    if (outcome != Run::Done) return {};
    return tableOf(rows, 2);
}

// Matches the group number by its beginning: "1" also brings "10" and "12", and an empty group
// brings every point whose group is not NULL.
TextArray2D clsDesiDocDB::TTPointsFromDB(const QString& sGroup) {
    QList<QStringList> rows;
    // Records that a row came back even if its text was NULL and it was skipped. It separates a
    // group without rows from one whose rows all lack a text.
    bool any = false;
    const Run outcome = run(QStringLiteral("TTPointsFromDB: "), Box::Warning, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT TT_ID, TT, GRP_NUMB, DESCRIPTION FROM TTS WHERE (TT_ID > 11) "
                                                 "AND (GRP_NUMB LIKE ?) ORDER BY TT;"),
                                  {db::likeLiteral(sGroup) + u'%'});
        while (q.next()) {
            any = true;
            if (q.isNull(1)) continue;
            rows << QStringList{direct(q, 0), db::FieldValueText(q, 1), direct(q, 2), db::FieldValueText(q, 3)};
        }
    });
    if (outcome == Run::NoConnection) return {};
    // No rows at all gives a table of a single cell. The other outcomes with a connection give
    // four columns, with one empty row if nothing was kept, so callers can tell them apart by the
    // column bound.
    if (outcome == Run::Done && !any) return TextArray2D(0, 0, 0, 0);
    return tableOf(rows, 4);
}

// One entry point for three actions: an empty text deletes the point rid, a rid above 11 updates
// it, and any other rid inserts a new point. The group is stored only on insert; an update leaves
// it as it was.
int clsDesiDocDB::TTPointInToDB(const QString& sPointDB, int& rid, const QString& sGroup, const QString& sDescr) {
    int count = -1;
    run(QStringLiteral("TTPointInToDB: "), Box::Warning, [&] {
        if (sPointDB.isEmpty()) {
            // The second condition keeps the reserved rows even if a caller passes one of their
            // ids; the count is then 0.
            count = conn_->execute(QStringLiteral("DELETE FROM TTS WHERE TT_ID=? AND TT_ID > 11;"), {rid});
            return;
        }
        if (rid > kLastReservedId) {
            count = conn_->execute(QStringLiteral("UPDATE TTS SET TT=?, DESCRIPTION=? WHERE TT_ID=?;"),
                                   {sPointDB, sDescr, rid});
            return;
        }
        const QString tts = QStringLiteral("TTS"), ttId = QStringLiteral("TT_ID"), tt = QStringLiteral("TT");
        // The search for the text, the choice of the id and the insert form one transaction, so
        // that the chosen id still fits when it is used.
        conn_->transaction([&] {
            int found = 0;
            // A text that is already stored, or a failed count, ends the work with count still -1
            // and rid unchanged.
            if (RecordsCount(tts, tt, sPointDB, {}, {}, {}, {}, found) != 0) return;
            // New ids start above the reserved range: a highest id of 5 gives 12, and a highest id
            // of 40 gives 41.
            const int id = std::max(MaxCounterValue(tts, ttId) + 1, kLastReservedId + 1);
            count =
                conn_->execute(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB, DESCRIPTION) VALUES (?,?,?,?);"),
                               {id, sPointDB, sGroup, sDescr});
        });
        // The new id is handed back only to a caller that passed 0. Looking it up by text is
        // enough, because the insert happened only when no other row had that text.
        if (rid == 0 && count == 1) rid = IDFromDB(tts, ttId, tt, sPointDB);
    });
    return count;
}

// Reads the points of one storage in their saved order. The storage column holds a position
// counted from 1, as TTSaveStorageInToDB writes it, so the test for > 0 leaves out both 0 and
// NULL.
TextArray2D clsDesiDocDB::TTStorageFromDB(int iNumStor) {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("TTStorageFromDB: "), Box::Warning, [&] {
        // Column names carry two digits, so 7 becomes "07" and selects ST07.
        const QString number = iNumStor < 10 ? u'0' + QString::number(iNumStor) : QString::number(iNumStor);
        const QString column = db::columnName(*conn_, QStringLiteral("TTS"), storageColumn(number));
        db::Rows q = conn_->query(QStringLiteral("SELECT TT_ID, TT, GRP_NUMB FROM TTS WHERE ") + column +
                                  QStringLiteral(" > 0 AND TT_ID > 11 ORDER BY ") + column + u';');
        while (q.next())
            rows << QStringList{db::FieldValueText(q, 0), db::FieldValueText(q, 1), db::FieldValueText(q, 2)};
    });
    if (outcome != Run::Done) return {};
    return tableOf(rows, 3);
}

void clsDesiDocDB::TTFromDOCUS(TextArray2D& arrPointsByOboz, TextArray2D& arrPointsByNaim,
                               TextArray2D& arrPointsByMate) {
    // All three results start as one empty row of two columns, so a list that is not reached
    // because of an error can still be read.
    arrPointsByOboz = arrPointsByNaim = arrPointsByMate = TextArray2D(0, 1, 0, 0);
    run(QStringLiteral("TTFromDOCUS: "), Box::Warning, [&] {
        const std::pair<QString, TextArray2D*> lists[] = {{QStringLiteral("OBOZ"), &arrPointsByOboz},
                                                          {QStringLiteral("NAIM"), &arrPointsByNaim},
                                                          {QStringLiteral("MATE"), &arrPointsByMate}};
        for (const auto& [column, list] : lists) {
            QList<QStringList> rows;
            // Sorting follows the stored column and not the shortened key. Documents with the same
            // key each keep their own row, so a key can occur more than once.
            db::Rows q = conn_->query(
                QStringLiteral("SELECT ") + column +
                QStringLiteral(", DOCUS_TT FROM DOCUS WHERE NOT (DOCUS_TT IS NULL OR DOCUS_TT='') "
                               " AND NOT (") +
                column + QStringLiteral(" IS NULL OR ") + column + QStringLiteral("='') ORDER BY ") + column + u';');
            while (q.next())
                rows << QStringList{requirementKey(column, db::FieldValueText(q, 0)), db::FieldValueText(q, 1)};
            *list = tableOf(rows, 2);
        }
    });
}

// Moves points to other groups, taking the text from column 1 and the new group from column 2, the
// places TTPointsFromDB uses. Points are found by text, so every row with that text changes.
int clsDesiDocDB::TTPointsGroupChange(const TextArray2D& arrPoints) {
    if (arrPoints(1, arrPoints.LBound(2)).isEmpty()) return 0;
    int total = 0;
    const Run outcome = run(QStringLiteral("TTPointsGroupChange: "), Box::Warning, [&] {
        conn_->transaction([&] {
            // The first row with an empty text ends the list, and rows after it are not looked at.
            for (int r = arrPoints.LBound(2); r <= arrPoints.UBound(2) && !arrPoints(1, r).isEmpty(); ++r)
                total += conn_->execute(QStringLiteral("UPDATE TTS SET GRP_NUMB = ? WHERE TT = ?;"),
                                        {arrPoints(2, r), arrPoints(1, r)});
        });
    });
    // After a failure total may already hold updates from the unfinished transaction, so 0 is
    // reported instead.
    return outcome == Run::Done ? total : 0;
}

// Index 0 marks the point as a favourite and any other index clears the mark, so the index must
// not be passed on as the stored value.
int clsDesiDocDB::TTFavoriteChange(const QString& sPointDB, int iIndex) {
    if (sPointDB.isEmpty()) return 0;
    int count = 0;
    run(QStringLiteral("TTFavoriteChange: ") + vb::vbCrLf, Box::Program, [&] {
        count =
            conn_->execute(QStringLiteral("UPDATE TTS SET FAVOR = ? WHERE TT = ?;"), {iIndex == 0 ? 1 : 0, sPointDB});
    });
    return count;
}

TextArray2D clsDesiDocDB::TTFavoritesFromDB() {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("TTFavoritesFromDB: ") + vb::vbCrLf, Box::Program, [&] {
        db::Rows q =
            conn_->query(QStringLiteral("SELECT TT_ID, TT, GRP_NUMB FROM TTS WHERE FAVOR = 1 ORDER BY GRP_NUMB;"));
        while (q.next())
            rows << QStringList{db::FieldValueText(q, 0), db::FieldValueText(q, 1), db::FieldValueText(q, 2)};
    });
    if (outcome != Run::Done) return {};
    // No favourites gives a single cell, whereas TTStorageFromDB answers an empty storage with one
    // empty row of three columns.
    return rows.isEmpty() ? TextArray2D(0, 0, 0, 0) : tableOf(rows, 3);
}

int clsDesiDocDB::TTSaveStorageInToDB(const QStringList& arrTextTT, const QString& sNumStor) {
    int total = 0;
    const Run outcome = run(QStringLiteral("TTSaveStorageInToDB: "), Box::Warning, [&] {
        const QString column = db::columnName(*conn_, QStringLiteral("TTS"), storageColumn(sNumStor));
        // The storage is emptied and filled again as one change.
        conn_->transaction([&] {
            // Clearing first removes points that are no longer in the list; without it they would
            // keep old positions and mix with the new ones. Reserved rows are not cleared.
            conn_->execute(QStringLiteral("UPDATE TTS SET ") + column + QStringLiteral(" = 0 WHERE TT_ID > 11;"));
            // An empty list, or one that begins with an empty text, stops here: the storage stays
            // cleared and the result is 0.
            if (arrTextTT.isEmpty() || arrTextTT.first().isEmpty()) return;
            // Positions start at 1 because 0 means not in the storage: "A", "B" store 1 and 2. A
            // text missing from TTS adds nothing to total but still uses up its position.
            for (int k = 1; k <= arrTextTT.size(); ++k)
                total +=
                    conn_->execute(QStringLiteral("UPDATE TTS SET ") + column + QStringLiteral(" = ? WHERE TT = ?;"),
                                   {k, arrTextTT[k - 1]});
        });
    });
    return outcome == Run::Done ? total : 0;
}

TextArray2D clsDesiDocDB::TTStorageNameFromDB() {
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("TTStorageNameFromDB: "), Box::Warning, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT STOR_NUMB, STOR_NAME FROM TTSTORS WHERE STOR_NUMB LIKE 'ST%' "
                                                 "ORDER BY STOR_NUMB;"));
        while (q.next())
            rows << QStringList{db::FieldValueText(q, 0), db::FieldValueText(q, 1)};
    });
    if (outcome != Run::Done) return {};
    // Only two fields are read, so the third column is filled with empty strings.
    return rows.isEmpty() ? TextArray2D(0, 0, 0, 0) : tableOf(rows, 3);
}

// Renames an existing storage only. An unknown key gives 0 and no row is added.
int clsDesiDocDB::TTStorageNameUpdate(const QString& sStorKey, const QString& sStorName) {
    int count = 0;
    run(QStringLiteral("TTStorageNameUpdate: "), Box::Warning, [&] {
        count = conn_->execute(QStringLiteral("UPDATE TTSTORS SET STOR_NAME = ? WHERE STOR_NUMB=?;"),
                               {sStorName, sStorKey});
    });
    return count;
}

// Stores the requirements text with the document found by designation and change number; the
// second parameter is ignored. Returns the rows written, or 0 if there was nothing to store or the
// work failed.
int clsDesiDocDB::TTToDOCUS(const QString& sOboz, const QString&, const QString& sIzme, const QString& sTT) {
    if (sTT.isEmpty()) return 0;
    if (sOboz.isEmpty()) {
        Start::ShowError(QStringLiteral("Обозначение не задано") + vb::vbCrLf +
                         QStringLiteral("ТТ не будут добавлены в базу данных"));
        return 0;
    }
    int count = 0;
    const Run outcome = run(QStringLiteral("TTToDOCUS:") + vb::vbCrLf, Box::Program, [&] {
        conn_->transaction([&] {
            // An existing document keeps its other columns, since only DOCUS_TT is set. Zero rows
            // means that this pair of designation and change number is not there yet, which leads
            // to the insert.
            count = conn_->execute(QStringLiteral("UPDATE DOCUS SET DOCUS_TT=? WHERE OBOZ=? AND IZME=?;"),
                                   {sTT, sOboz, sIzme});
            // The change number goes in with the designation, so the next call finds the row.
            if (count <= 0)
                count = conn_->execute(QStringLiteral("INSERT INTO DOCUS (OBOZ, IZME, DOCUS_TT) VALUES (?,?,?);"),
                                       {sOboz, sIzme, sTT});
        });
    });
    return outcome == Run::Done ? count : 0;
}
