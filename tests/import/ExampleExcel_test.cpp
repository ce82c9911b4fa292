// The example component list loads with what the README promises, its names and documents taken
// from the component library the build makes.
#include "ExcelListTestSupport.h"

#include "db/DbConnection.h"
#include "db/DbCreate.h"

#include <QTemporaryDir>

using namespace excellist;

namespace {

// The first column of a query on a fresh library made from the seed.
QStringList libraryColumn(const QString& sql) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/BAZA.db");
    if (!QFile::exists(path)) db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    db::DbConnection c;
    c.open(path);
    db::Rows q = c.query(sql);
    QStringList texts;
    while (q.next())
        texts << db::FieldValueText(q, 0);
    return texts;
}

TEST_F(ExcelListTest, ExampleListLoads) {
    const QStringList names = libraryColumn("SELECT DISTINCT NAIM FROM NAIMS WHERE NAIM<>'' ORDER BY NAIM;");
    const QStringList documents = libraryColumn("SELECT DISTINCT DOCUM FROM DOCUMS WHERE DOCUM<>'' ORDER BY DOCUM;");
    WorkWithPC::xlRunning.Workbooks().Open(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), true);
    const QStringList lines = read(names, documents);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    ASSERT_EQ(lines.size(), 32);
    const QStringList expected[] = {
        {"C3|Конденсатор|К10-17б|-М47-100 пФ±5%|ОЖ0.460.107 ТУ||"},
        {"C7|Конденсатор||К50-35-25 В-100 мкФ|ОЖ0.464.214 ТУ||"},
        {"DD2|Микросхема||К1533ЛА3|бК0.348.806-01 ТУ||"},
        {"R7|Резистор|С2-33Н|-0,25-100 Ом±5%|ОЖ0.467.093 ТУ|Подбор|"},
        {"R13|Резистор переменный||СП3-19а-0,5-10 кОм±20%|ОЖ0.468.224 ТУ||"},
        {"ZQ1|Резонатор кварцевый||РК169МА-6АП-16000К|ОД0.338.021 ТУ||"},
    };
    for (const QStringList& line : expected)
        EXPECT_TRUE(lines.contains(line[0])) << line[0].toStdString() << "\n" << lines.join('\n').toStdString();
}

} // namespace
