/*
 * Reads two dictionary tables, NAIMS and DOCUMS, into memory, answers lookups from those copies
 * and writes additions and section changes back. The Extract methods fill arrNaims_ with its index
 * naimIndex_, and arrDocums_; the const methods read just these members, so they return nothing
 * useful until an Extract has run. A successful insert reloads the list it touched, while a plain
 * section change patches the cached row. The database work sits in lambdas handed to run, which
 * also gets the member's name for messages and, in places, a lambda that words them.
 */
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

// Keys are case-folded both when the index is filled and when it is searched; folding on one side
// alone would make lookups miss.
QString foldKey(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

// The list and its index are emptied together because the index holds positions in the list. This
// happens before the query, so a read that fails leaves no stale rows behind.
void clsPCADMSEDB::ExtractFromNAIMS(bool bFrmMainShow) {
    arrNaims_.clear();
    naimIndex_.clear();
    run(
        bFrmMainShow, QStringLiteral("ExtractFromNAIMS:"),
        [&](QString& sSQL) {
            // DISTINCT covers all three columns, so one name can still come back in several rows
            // with a different plural or section.
            sSQL = QStringLiteral("SELECT DISTINCT NAIM, NAIMS, SECT_VP FROM NAIMS WHERE (NAIM<>'') AND "
                                  "(NAIM IS NOT NULL) ORDER BY NAIM;");
            db::Rows q = conn().query(sSQL);
            const int naim = db::fieldIndex(q, QStringLiteral("NAIM"));
            const int naims = db::fieldIndex(q, QStringLiteral("NAIMS"));
            const int sectVP = db::fieldIndex(q, QStringLiteral("SECT_VP"));
            while (q.next()) {
                const QString name = db::FieldValueText(q, naim);
                const QString key = foldKey(name);
                // The size before the append is the position the new row is about to get. For a
                // repeated name, or one differing just in case, the first row keeps the index
                // entry.
                if (!naimIndex_.contains(key)) naimIndex_.insert(key, int(arrNaims_.size()));
                // Row layout that the other methods rely on: 0 is the name, 1 the plural, 2 the
                // section.
                arrNaims_.append({name, db::FieldValueText(q, naims), db::FieldValueText(q, sectVP)});
            }
        },
        [](const QString& member, const QString& description, const QString& sql) {
            return member + vb::vbCrLf + vb::vbCrLf + description + vb::vbCrLf + vb::vbCrLf +
                   QStringLiteral("sSQL = ") + sql;
        });
}

void clsPCADMSEDB::ExtractFromDOCUMS(bool bFrmMainShow) {
    arrDocums_.clear();
    run(
        bFrmMainShow, QStringLiteral("ExtractFromDOCUMS:"),
        [&](QString& sSQL) {
            sSQL = QStringLiteral("SELECT DISTINCT DOCUM FROM DOCUMS WHERE (DOCUM<>'') AND (DOCUM IS NOT NULL) "
                                  "ORDER BY DOCUM;");
            db::Rows q = conn().query(sSQL);
            const int docum = db::fieldIndex(q, QStringLiteral("DOCUM"));
            while (q.next())
                arrDocums_ << db::FieldValueText(q, docum);
        },
        [](const QString& member, const QString& description, const QString&) {
            return member + vb::vbCrLf + vb::vbCrLf + description;
        });
}

// Gives the names in the order of the query, with repeats if a name has several rows.
QStringList clsPCADMSEDB::NamesFromDB() const {
    QStringList names;
    names.reserve(arrNaims_.size());
    for (const QStringList& row : arrNaims_)
        names << row[0];
    return names;
}

QStringList clsPCADMSEDB::DocumsFromDB() const {
    return arrDocums_;
}

// Finds the longest run of leading words that is a known name and returns it as spelled in the
// dictionary, with its section in sSectVP. With "Plate" and "Plate upper" stored, "plate upper
// left" gives "Plate upper". sSectVP is left as it was when sNaim is empty or nothing matches, so
// the caller must set it beforehand.
QString clsPCADMSEDB::NameFromNaim(const QString& sNaim, QString& sSectVP) const {
    if (sNaim.isEmpty()) return {};
    const QStringList words = vb::Split(sNaim, QStringLiteral(" "));
    int found = -1;
    QString prefix;
    for (int k = 0; k < words.size(); ++k) {
        prefix += (k ? QStringLiteral(" ") : QString()) + words[k];
        const auto row = naimIndex_.constFind(foldKey(prefix));
        // The loop goes on after a hit, so a longer match replaces a shorter one, and a gap in
        // between does no harm: "A B C" is found even if "A B" is unknown.
        if (row != naimIndex_.cend()) found = *row;
    }
    // With no known name the first word stands in for it.
    if (found < 0) return words.value(0);
    sSectVP = arrNaims_[found][2];
    return arrNaims_[found][0];
}

// Returns the number of rows inserted, or -1 when the insert was not reached, as for a name
// already stored.
int clsPCADMSEDB::NameToDB(const QString& sNameSingular) {
    int result = -1;
    run(
        false, QStringLiteral("NameToDB:"),
        [&](QString& sSQL) {
            if (RecordsCount(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), sNameSingular) != 0) return;
            sSQL = QStringLiteral("INSERT INTO NAIMS (NAIM) VALUES (?);");
            result = conn().execute(sSQL, {sNameSingular});
            // The reload makes the new name visible to NameFromNaim, which looks at memory and not
            // at the table.
            if (result == 1) ExtractFromNAIMS(true);
        },
        [](const QString& member, const QString& description, const QString&) {
            return member + vb::vbCrLf + description;
        });
    return result;
}

// Works like NameToDB, but tells the user when the document is already there or the insert did not
// add exactly one row.
int clsPCADMSEDB::DocumToDB(const QString& sDocum) {
    int result = -1;
    run(
        false, QStringLiteral("DocumToDB:"),
        [&](QString& sSQL) {
            if (RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), sDocum) != 0) {
                Start::ShowError(QStringLiteral("Документ уже имеется в базе данных"));
                return;
            }
            sSQL = QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES (?);");
            result = conn().execute(sSQL, {sDocum});
            if (result == 1)
                ExtractFromDOCUMS(true);
            else
                Start::ShowError(QStringLiteral("Документ не добавлен в базу данных"));
        },
        [](const QString& member, const QString& description, const QString&) {
            return member + vb::vbCrLf + vb::vbCrLf + description;
        });
    return result;
}

// Gives a name its section. If no row has that name, the user is asked for the plural and the name
// is inserted with it; the result is true once either write has changed a row.
bool clsPCADMSEDB::SectVPToDB(const QString& sSectVP, const QString& sName) {
    bool result = false;
    run(false, QStringLiteral("SectVPToDB: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("UPDATE NAIMS SET SECT_VP =? WHERE NAIM =?;");
        if (conn().execute(sSQL, {sSectVP, sName}) > 0) {
            result = true;
            // The cached row is patched in place, which spares a reload; a name missing from the
            // index is simply skipped.
            const auto row = naimIndex_.constFind(foldKey(sName));
            if (row != naimIndex_.cend()) arrNaims_[*row][2] = sSectVP;
        } else {
            const QString prompt = QStringLiteral("Название \"") + sName + u'"' + vb::vbCrLf +
                                   QStringLiteral("в базе даных (БД) отсутствует") + vb::vbCrLf +
                                   QStringLiteral("Для добавления названия в БД") + vb::vbCrLf +
                                   QStringLiteral("укажите его во множественном числе");
            // inputBox is a replaceable callback. Without one, or when the user cancels, the
            // answer becomes an empty plural and nothing is inserted.
            const std::optional<QString> answer =
                inputBox ? inputBox(prompt, QStringLiteral("Добавление названия в базу данных"), sSectVP)
                         : std::nullopt;
            const QString plural = vb::Trim(answer.value_or(QString()));
            if (!plural.isEmpty()) {
                sSQL = QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES (?,?, ?);");
                result = conn().execute(sSQL, {sName, plural, sSectVP}) > 0;
                if (result) ExtractFromNAIMS(true);
            }
        }
        // sSQL holds the last statement attempted, so the message shows the UPDATE if the user
        // gave no plural and the INSERT if that one changed nothing.
        if (!result)
            Start::ShowError(QStringLiteral("Раздел ВП не назначен") + vb::vbCrLf + vb::vbCrLf +
                             QStringLiteral("sSQL = ") + sSQL);
    });
    return result;
}

// Stores the edited section list: marked elements are deleted, the others are numbered by their
// place in the list.
void clsPCADMSEDB::SectVPUpdate(const QStringList& sArrSectVP) {
    run(false, QStringLiteral("SectVPEdit: "), [&](QString& sSQL) {
        // Five leading spaces mark an element as deleted. The list {"A", "     B", "C"} deletes B
        // and stores A as 0000 and C as 0001.
        const QString deletedMark = vb::Space(5);
        bool namesChanged = false;
        // The list is stored whole or not at all: a half-renumbered list would give two sections
        // one place.
        conn().transaction([&] {
            QStringList kept;
            for (const QString& element : sArrSectVP) {
                if (!element.startsWith(deletedMark)) {
                    kept << element;
                    continue;
                }
                // By name, not by the element's place in the list: the user may have moved it.
                const QString section = vb::Trim(element);
                sSQL = QStringLiteral("DELETE FROM PRCHGRS WHERE PRCHGR=?;");
                conn().execute(sSQL, {section});
                // Names that belonged to the deleted section are kept and lose their section.
                sSQL = QStringLiteral("UPDATE NAIMS SET SECT_VP ='' WHERE SECT_VP =?;");
                if (conn().execute(sSQL, {section}) > 0) namesChanged = true;
            }
            for (int q = 0; q < kept.size(); ++q) {
                // Zero padding keeps text order equal to number order: as plain text "10" would
                // sort before "2", but "0010" comes after "0002".
                const QString order = vb::Format(double(q), QStringLiteral("0000"));
                sSQL = QStringLiteral("UPDATE PRCHGRS SET PRCHGR_ORDER =? WHERE PRCHGR=?;");
                // A section that has no row yet is not matched by the UPDATE and is inserted with
                // the same number.
                if (conn().execute(sSQL, {order, kept[q]}) != 1) {
                    sSQL = QStringLiteral("INSERT INTO PRCHGRS (PRCHGR_ORDER,PRCHGR) VALUES (?,?);");
                    conn().execute(sSQL, {order, kept[q]});
                }
            }
        });
        // The names are reloaded after the transaction has ended, and just when a deletion took
        // the section from at least one of them.
        if (namesChanged) ExtractFromNAIMS(true);
    });
}
