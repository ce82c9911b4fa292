#include "core/Start.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kDocTypeColumns = 14;

// The WHERE clause of a dictionary query, chosen by the flags.
QString docTypeClause(bool bForCAD, bool bForSpec, bool bForWordESKD, bool bforWordSPDS) {
    if (bForCAD && bForSpec) return QStringLiteral(" WHERE (SPDS=0 OR SPDS IS NULL)");
    if (bForCAD) return QStringLiteral(" WHERE (LENGTH(WDOC)=3) AND (WDOC <'3')");
    if (bForSpec || bForWordESKD) return QStringLiteral(" WHERE (LENGTH(WDOC)>3 AND (WDOC >'2')) OR (WDOC >'3')");
    if (bforWordSPDS) return QStringLiteral(" WHERE (SPDS<>0)");
    return {};
}

} // namespace

QString clsDesiDocDB::BreaksInsert(const QString& text, const QString& positions) {
    if (text.isEmpty() || positions.isEmpty()) return text;
    QString broken = text;
    for (const QString& item : positions.split(u',')) {
        const int p = vb::CLng(item);
        if (p < 1) throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимая позиция переноса: ") + item);
        broken = vb::Left(broken, p - 1) + vb::vbCrLf + vb::LTrim(vb::Mid(broken, p));
    }
    return broken;
}

std::variant<TextArray2D, QStringList> clsDesiDocDB::DocTypeFromDB(const QString& fld, bool bForCAD, bool bForSpec,
                                                                   bool bForWordESKD, bool bforWordSPDS) {
    const bool tableKind = bForCAD && bForSpec;
    const QString clause = docTypeClause(bForCAD, bForSpec, bForWordESKD, bforWordSPDS);
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB))
        return tableKind ? std::variant<TextArray2D, QStringList>(TextArray2D()) : QStringList();
    QList<QStringList> rows;
    QStringList list;
    QStringList badBreaks;
    try {
        db::Rows q = conn_->query(QStringLiteral("SELECT * FROM TDOCS") + clause + QStringLiteral(" ORDER BY WDOC;"));
        if (!q.next())
            throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нет ни одной записи о типах документов"));
        if (tableKind) {
            const auto at = [&q](const char* column) { return db::fieldIndex(q, QLatin1String(column)); };
            const int id = at("TDOC_ID"), tdoc = at("TDOC"), cdoc = at("CDOC"), sp = at("SP"),
                      multiply = at("MULTIPLY_AS_DIRECTED"), sdoc = at("SDOC"), gdoc = at("GDOC"), numb = at("NUMB"),
                      wdoc = at("WDOC"), favour = at("FAVOUR");
            do {
                const QString name = db::FieldValueText(q, tdoc);
                if (name.isEmpty()) continue;
                QStringList row(kDocTypeColumns);
                row[0] = db::FieldValueText(q, id);
                row[4] = db::FieldValueText(q, cdoc);
                row[5] = db::FieldValueText(q, multiply);
                row[6] = name;
                const QString breaks = db::FieldValueText(q, sp);
                try {
                    row[7] = BreaksInsert(name, breaks);
                } catch (const vb::Error&) {
                    // One bad break list costs that row its line breaks, not the dictionary.
                    row[7] = name;
                    badBreaks << name + QStringLiteral(" (SP = \"") + breaks + u'"' + u')';
                }
                row[8] = db::FieldValueText(q, sdoc);
                row[10] = db::FieldValueText(q, gdoc);
                row[11] = db::FieldValueText(q, numb);
                row[12] = db::FieldValueText(q, wdoc);
                row[13] = db::FieldValueText(q, favour);
                rows << row;
            } while (q.next());
        } else {
            const int value = db::fieldIndex(q, fld);
            const int cdoc = db::fieldIndex(q, QStringLiteral("CDOC"));
            if (!clause.isEmpty()) list << QString();
            do {
                if (q.isNull(value)) continue;
                QString entry = db::FieldValueText(q, value);
                int rid = 0;
                if (RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("TDOC"), entry, {}, {}, {}, {}, rid) >= 2)
                    entry += QStringLiteral("   ") + db::FieldValueText(q, cdoc);
                list << entry;
            } while (q.next());
        }
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("DocTypeFromDB: ") + e.description(), vb::vbExclamation);
        ConnEnd(bConn);
        return tableKind ? std::variant<TextArray2D, QStringList>(TextArray2D()) : QStringList();
    }
    ConnEnd(bConn);
    if (!badBreaks.isEmpty())
        vb::MsgBox(QStringLiteral("DocTypeFromDB: Неверные позиции переносов, названия оставлены в одну строку: ") +
                       badBreaks.join(QStringLiteral("; ")),
                   vb::vbExclamation);
    if (!tableKind) return list;
    TextArray2D table(0, kDocTypeColumns - 1, 0, std::max(0, int(rows.size()) - 1));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < kDocTypeColumns; ++column)
            table(column, row) = rows[row][column];
    return table;
}

bool clsDesiDocDB::ThisCodeDoc(const QString& sStr, QString& sCodeDoc, QString& sTypeDocOneLine,
                               QString& sTypeDocMultiLine) {
    sCodeDoc.clear();
    sTypeDocOneLine.clear();
    sTypeDocMultiLine.clear();
    try {
        QString s = sStr;
        QString suffix;
        QString sheetName;
        if (vb::Like(s, QStringLiteral("*?*-[ЛУ][ДЛУ]"))) {
            const std::pair<const char16_t*, const char16_t*> sheets[] = {
                {u"-ЛУ", u"Лист утверждения"}, {u"-УЛ", u"Удостоверяющий лист"}, {u"-УД", u"Удостоверяющий лист"}};
            for (const auto& [mark, name] : sheets)
                if (vb::Like(s, QStringLiteral("*?*") + QString::fromUtf16(mark))) {
                    suffix = QString::fromUtf16(mark);
                    sheetName = QString::fromUtf16(name);
                    s = vb::Left(s, vb::Len(s) - 3);
                }
        }
        if (vb::InStr(s, QStringLiteral(".")) > 0) s = vb::Left(s, vb::InStr(s, QStringLiteral(".")) - 1);
        if (vb::InStr(s, QStringLiteral("/")) > 0) s = vb::Left(s, vb::InStr(s, QStringLiteral("/")) - 1);
        // The types without a code must not answer a designation that has none.
        if (s.isEmpty()) return false;
        if (arrTDocs_.UBound(2) < arrTDocs_.LBound(2))
            throw vb::Error(vb::errSubscript, QStringLiteral("Справочник типов документов не загружен"));
        for (int row = 0; row <= arrTDocs_.UBound(2); ++row) {
            if (!vb::Equal(arrTDocs_(4, row), s, vb::Compare::Text)) continue;
            sCodeDoc = s + suffix;
            if (sheetName.isEmpty()) {
                sTypeDocOneLine = arrTDocs_(6, row);
                sTypeDocMultiLine = arrTDocs_(7, row);
            } else {
                sTypeDocOneLine = arrTDocs_(6, row) + QStringLiteral(". ") + sheetName;
                sTypeDocMultiLine = arrTDocs_(7, row) + u'.' + vb::vbCrLf + sheetName;
            }
            return true;
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ThisCodeDoc:") + vb::vbCrLf + vb::vbCrLf + e.description());
    }
    return false;
}
