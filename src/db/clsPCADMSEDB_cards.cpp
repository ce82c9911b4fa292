#include "db/DbAudit.h"
#include "db/clsPCADMSEDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kParameters = 31;

// The component kind: the name without blanks, in upper case.
QString componentKind(const QString& sComponent) {
    return vb::UCase(vb::Replace(sComponent, QStringLiteral(" "), QString()));
}

QStringList tableRow(const db::Rows& q, const QList<int>& columns) {
    QStringList row;
    row.reserve(columns.size());
    for (int column : columns)
        row << db::FieldValueText(q, column);
    return row;
}

// The 34 columns of a table entry: `first` at 0, the columns "1" to "31", then 32 and 33.
QList<int> tableColumns(const db::Rows& q, const QString& first, const QString& at32, const QString& at33) {
    QList<int> columns{db::fieldIndex(q, first)};
    for (int n = 1; n <= kParameters; ++n)
        columns << db::fieldIndex(q, QString::number(n));
    columns << db::fieldIndex(q, at32) << db::fieldIndex(q, at33);
    return columns;
}

} // namespace

CardsTable clsPCADMSEDB::ArrayCards() {
    CardsTable cards;
    const Run outcome = run(false, QStringLiteral("ArrayCards: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT * FROM CARDS ORDER BY CARD_ID;");
        db::Rows q = conn().query(sSQL);
        const QList<int> columns =
            tableColumns(q, QStringLiteral("CARD_ID"), QStringLiteral("CARD_NUMB"), QStringLiteral("CARD_NAME"));
        while (q.next())
            cards << tableRow(q, columns);
        if (cards.isEmpty()) cards << QStringList(34, QString());
    });
    return outcome == Run::Done ? cards : CardsTable();
}

PropertiesTable clsPCADMSEDB::ArrayProperties(bool bFrmMainShow) {
    PropertiesTable properties;
    const Run outcome = run(bFrmMainShow, QStringLiteral("ArrayProperties: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT * FROM PCBFRS WHERE COMPONENT<>'' AND COMPONENT IS NOT NULL ORDER BY COMPONENT;");
        db::Rows q = conn().query(sSQL);
        const QList<int> columns =
            tableColumns(q, QStringLiteral("COMPONENT"), QStringLiteral("CARD_NUMB"), QStringLiteral("FR"));
        while (q.next())
            properties << tableRow(q, columns);
    });
    if (outcome == Run::Failed) return {};
    if (properties.isEmpty()) properties << QStringList(34, QString());
    return properties;
}

int clsPCADMSEDB::updateComponentKind(const QString& kind, QString& sSQL, const std::function<int()>& update) {
    int result = -1;
    // A kind inserted for an update that then fails would stay behind holding nothing else.
    conn().transaction([&] {
        int count = RecordsCount(QStringLiteral("PCBFRS"), QStringLiteral("COMPONENT"), kind);
        if (count <= 0) {
            sSQL = QStringLiteral("INSERT INTO PCBFRS (COMPONENT) VALUES (?);");
            count = conn().execute(sSQL, {kind});
        }
        if (count > 0) result = update();
    });
    return result;
}

int clsPCADMSEDB::FailureRateUpdate(const QString& sComponent, const QString& sFr, const QString& sCmpu,
                                    const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("FailureRateUpdate: "), [&](QString& sSQL) {
        const QString kind = componentKind(sComponent);
        result = updateComponentKind(kind, sSQL, [&] {
            sSQL = QStringLiteral("UPDATE PCBFRS SET FR=?, CMPU=?, USR=?, NOW=? WHERE COMPONENT=?;");
            return conn().execute(sSQL, {sFr, sCmpu, sUser, db::auditNow(), kind});
        });
    });
    return result;
}

int clsPCADMSEDB::CardNumberUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sCmpu,
                                   const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("CardNumberUpdate: "), [&](QString& sSQL) {
        const QString kind = componentKind(sComponent);
        result = updateComponentKind(kind, sSQL, [&] {
            sSQL = QStringLiteral("UPDATE PCBFRS SET CARD_NUMB=?, ");
            for (int n = 1; n <= kParameters; ++n)
                sSQL += QStringLiteral("\"%1\"='', ").arg(n);
            sSQL += QStringLiteral("CMPU=?, USR=?, NOW=? WHERE COMPONENT=?;");
            return conn().execute(sSQL, {sCardNumb, sCmpu, sUser, db::auditNow(), kind});
        });
    });
    return result;
}

int clsPCADMSEDB::PropNtdUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sPropNumb,
                                const QString& sPropValue, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("CardNtdUpdate: "), [&](QString& sSQL) {
        bool isNumber = false;
        const int number = sPropNumb.toInt(&isNumber);
        if (!isNumber || number < 1 || number > kParameters || QString::number(number) != sPropNumb)
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимый номер параметра: ") + sPropNumb);
        const QString column = QStringLiteral("\"%1\"").arg(number);
        sSQL = QStringLiteral("UPDATE PCBFRS SET ") + column +
               QStringLiteral("=?, CMPU=?, USR=?, NOW=?  WHERE COMPONENT=? AND CARD_NUMB=?;");
        result = conn().execute(sSQL, {sPropValue, sCmpu, sUser, db::auditNow(), sComponent, sCardNumb});
        if (result <= 0) {
            // With its card number, or the value would never be found again.
            sSQL = QStringLiteral("INSERT INTO PCBFRS (COMPONENT, CARD_NUMB, ") + column +
                   QStringLiteral(", CMPU, USR, NOW) VALUES (?,?,?,?,?,?);");
            result = conn().execute(sSQL, {sComponent, sCardNumb, sPropValue, sCmpu, sUser, db::auditNow()});
        }
    });
    return result;
}
