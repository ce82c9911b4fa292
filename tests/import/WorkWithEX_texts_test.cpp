// The line-level rules of the component-list reader: cleaning a row, known names and plurals,
// known documents, heading triples and the small text helpers.
#include "ExcelListTestSupport.h"

using namespace excellist;

namespace {

TEST_F(ExcelListTest, ReadRowCleansTheNameAndDesignators) {
    const std::pair<const char*, const char*> names[] = {
        {"Резистор  С2-33Н – 0,125 - 1 kОм ± 5 %", "Резистор С2-33Н-0,125-1 кОм±5%"},
        {"Вилка «СНП» ''x''", "Вилка \"СНП\" \"x\""},
        {"Резистор ОЖО.467.093 ТУ", "Резистор ОЖ0.467.093 ТУ"},
        {"Кварц ОЖO.1.093", "Кварц ОЖO.1.093"},
        {"Наименование", ""},
        {"Блок 1\"Р\"-2", "Блок 1\"P\"-2"},
        {"Блок \"Р\"", "Блок \"Р\""},
        {"Вилка Каталог «ABC» x", "Вилка Каталог \"ABC x\""},
        {"Вилка КАТАЛОГ ABC", "Вилка Каталог \"ABC\""},
        {"LM358 Dual op amp 0.1", "LM358 Dual op amp 0.1"},
        {"LM358  Dual op amp ", "LM358 Dual op amp"},
        {"10 k - 1 %", "10 k-1%"},
        {"Rev.", "Rev"},
    };
    xl::Worksheet& sheet = book({PeHead});
    for (const auto& [raw, clean] : names) {
        fill(sheet, {{"С 1, Р2-Р4", QString::fromUtf8(raw), "1", "Примечание"}}, "A2");
        ASSERT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName,
                                                  WorkWithEX::nColQty, WorkWithEX::nColOboz, WorkWithEX::nColNote));
        QString refDes, name, qty, note = "x", oboz = "untouched";
        WorkWithEX::ReadRow(WorkWithEX::CellTable(sheet), 2, refDes, name, qty, note, oboz);
        EXPECT_EQ(name, QString::fromUtf8(clean)) << raw;
        EXPECT_EQ(QStringList({refDes, qty, note, oboz}), QStringList({"C1,P2-P4", "1", "", "untouched"}));
    }
    // Designators of Latin letters and digits stand as typed; blanks, separators, an export's
    // apostrophe and Cyrillic letters are cleaned.
    const std::pair<const char*, const char*> designators[] = {
        {"R1,R2-R4,R5...R7,R8*", "R1,R2-R4,R5...R7,R8*"},
        {"R1 R2", "R1,R2"},
        {"'R1", "R1"},
        {"с7", "C7"},
        {"R1…R3;C1", "R1...R3,C1"},
    };
    for (const auto& [raw, clean] : designators) {
        fill(sheet, {{QString::fromUtf8(raw), "Резистор", "1", ""}}, "A2");
        QString refDes, name, qty, note, oboz;
        WorkWithEX::ReadRow(WorkWithEX::CellTable(sheet), 2, refDes, name, qty, note, oboz);
        EXPECT_EQ(refDes, QString::fromUtf8(clean)) << raw;
    }
}

TEST_F(ExcelListTest, ARowReadAgainFollowsTheColumnsItIsReadWith) {
    xl::Worksheet& sheet = book({PeHead, {"R1", "Резистор", "1", "Подбор"}});
    sheet.Range("XFD1048576").Font().setBold(true);
    ASSERT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName, WorkWithEX::nColQty,
                                              WorkWithEX::nColOboz, WorkWithEX::nColNote));
    const WorkWithEX::CellTable table(sheet);
    const auto read = [&](int row) {
        QString refDes, name, qty, note, oboz;
        WorkWithEX::ReadRow(table, row, refDes, name, qty, note, oboz);
        return QStringList({refDes, name, qty, note});
    };
    EXPECT_EQ(read(2), QStringList({"R1", "Резистор", "1", "Подбор"}));
    std::swap(WorkWithEX::nColName, WorkWithEX::nColNote);
    EXPECT_EQ(read(2), QStringList({"R1", "Подбор", "1", "Резистор"}));
    std::swap(WorkWithEX::nColName, WorkWithEX::nColNote);
    EXPECT_EQ(read(2), QStringList({"R1", "Резистор", "1", "Подбор"}));
    // The rows the stray cell stretches the table by read empty, as do rows outside it.
    for (const int row : {3, 500000, table.RowCount(), table.RowCount() + 1, 0})
        EXPECT_EQ(read(row), QStringList({"", "", "", ""})) << row;
}

TEST_F(ExcelListTest, ARowsQuantityIsTheNumberItsTextReads) {
    // A number the cell holds counts as its text shows it: a whole one as it is, a fraction or a
    // number of more digits than the text shows as rounded there.
    const std::pair<xl::Value, double> cases[] = {
        {2.0, 2},
        {-3.0, -3},
        {0.1 + 0.2, 0.3},
        {123456789012345678.0, 1.23456789012346e17},
        {QStringLiteral("2,5"), 2.5},
        {QStringLiteral(" 3 шт"), 3},
        {QStringLiteral("007"), 7},
        {QStringLiteral("12345678901"), 12345678901.0},
    };
    xl::Worksheet& sheet = book({PeHead, {"R1", "Резистор", "", ""}});
    ASSERT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName, WorkWithEX::nColQty,
                                              WorkWithEX::nColOboz, WorkWithEX::nColNote));
    for (const auto& [value, quantity] : cases) {
        sheet.Cells(2, 3).setValue(value);
        const WorkWithEX::ListRow row =
            WorkWithEX::ReadListRow(WorkWithEX::CellTable(sheet), 2, WorkWithEX::KnownNames());
        EXPECT_EQ(row.nQty, quantity) << row.sQty.toStdString();
    }
}

TEST_F(ExcelListTest, NamesAndPluralsAtTheStartOfALine) {
    const WorkWithEX::KnownNames known(
        {"Вилка", "Диод", "Резистор", "Резистор переменный", "Резистор подстроечный", "Резисторная сборка"});
    struct Case {
        const char* line;
        const char* name;
        const char* lineAfter;
    } cases[] = {
        {"резистор", "Резистор", "резистор"},
        {"Резисторы", "Резистор", "Резистор"},
        {"Резистор С2-33Н", "Резистор", "Резистор С2-33Н"},
        {"Резистор переменный СП3-19", "Резистор переменный", "Резистор переменный СП3-19"},
        {"Резисторы переменные СП3-19", "Резистор переменный", "Резистор переменный СП3-19"},
        {"Резисторы С2-33Н", "Резистор", "Резистор С2-33Н"},
        {"РЕЗИСТОРЫ С2-33Н", "Резистор", "Резистор С2-33Н"},
        {"PEЗИCTOP", "Резистор", "PEЗИCTOP"}, // Latin capitals that look Cyrillic
        {"Резисторная сборка НР1", "Резисторная сборка", "Резисторная сборка НР1"},
        {"Резисторный", "", "Резисторный"},
        {"Диодный мост", "", "Диодный мост"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(WorkWithEX::NameFromLine(line, known), QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(line, QString::fromUtf8(c.lineAfter)) << c.line;
    }
    // "Вилки" is a name of its own and the plural of the name before it: the earlier name wins,
    // whichever way the line is found.
    const WorkWithEX::KnownNames both({"Вилка", "Вилки"});
    QString line = "Вилки DB-9";
    EXPECT_EQ(WorkWithEX::NameFromLine(line, both), "Вилка");
    EXPECT_EQ(line, "Вилка DB-9");
    // A library's thousand names, many of whose texts share an index's bucket: each is found, and
    // a line that only begins like one of them finds none.
    QStringList library;
    for (int i = 0; i < 1000; ++i)
        library << QStringLiteral("Изделие%1").arg(i, 4, 10, QLatin1Char('0'));
    const WorkWithEX::KnownNames many(library);
    for (const QString& name : library) {
        QString typed = name.toUpper() + QStringLiteral(" КР142ЕН");
        EXPECT_EQ(WorkWithEX::NameFromLine(typed, many), name);
    }
    QString unknown = "Изделие10000 КР142ЕН";
    EXPECT_EQ(WorkWithEX::NameFromLine(unknown, many), "");
}

TEST_F(ExcelListTest, LettersFoldedAsTheUnicodeTablesMakeThemSmall) {
    // Every character up to the Russian letters and past them, the look-alike Latin letters as their
    // Cyrillic twins.
    const QString latin = "abcehkmoptxy", cyrillic = "авсенкмортху";
    for (char16_t code = 0; code < 0x500; ++code) {
        const QChar c(code);
        if (c.isSurrogate() || code == 0x130) continue;
        const QChar small = c.toLower();
        const qsizetype twin = latin.indexOf(small);
        EXPECT_EQ(WorkWithEX::FoldLookAlikes(QString(c)), QString(twin < 0 ? small : cyrillic[twin]))
            << "U+" << QString::number(code, 16).toStdString();
    }
    // A text with a character that is not folded on its own is made small as a whole.
    EXPECT_EQ(WorkWithEX::FoldLookAlikes("\U0001F600 KT"), "\U0001F600 кт");
}

TEST_F(ExcelListTest, DocumentsFoundInALine) {
    const WorkWithEX::KnownDocuments known({"ОЖ0.467.093", "ОЖ0.467.093 ТУ", "ТУ", "бК0.339.386 ТУ", "ТУ"});
    const std::pair<const char*, const char*> cases[] = {
        {"С2-33Н ОЖ0.467.093 ТУ", "ОЖ0.467.093 ТУ"}, // the later of two at one place
        {"ож0.467.093", "ОЖ0.467.093"},              // equal to the whole line: the first such
        {"КТ315 ТУ бК0.339.386 ТУ", "ТУ"},           // the first place wins
        {"КТ315", ""},
        {"", ""},
    };
    for (const auto& [line, document] : cases)
        EXPECT_EQ(WorkWithEX::DocumFromLine(QString::fromUtf8(line), known), QString::fromUtf8(document)) << line;
    // A line that is a document is that one, though a later document of the list begins it.
    const WorkWithEX::KnownDocuments later({"ОЖ0.467.093 ТУ", "ОЖ0.467.093"});
    EXPECT_EQ(WorkWithEX::DocumFromLine("ож0.467.093 ту", later), "ОЖ0.467.093 ТУ");
    EXPECT_EQ(WorkWithEX::DocumFromLine("С2-33Н ОЖ0.467.093 ТУ", later), "ОЖ0.467.093");
    // Of the documents that begin at one place, only those the line holds: "ОЖ0.4", later in the list
    // and between the two in their order, is not one of them.
    const WorkWithEX::KnownDocuments siblings({"ОЖ0", "ОЖ0.5", "ОЖ0.4"});
    EXPECT_EQ(WorkWithEX::DocumFromLine("К10-17 ОЖ0.5", siblings), "ОЖ0.5");
    EXPECT_EQ(WorkWithEX::DocumFromLine("К10-17 ОЖ0.6", siblings), "ОЖ0");
    // A document of one character is found wherever it stands, at the line's end or before more text.
    const WorkWithEX::KnownDocuments single({"ОЖ0.467.093 ТУ", "Ф"});
    EXPECT_EQ(WorkWithEX::DocumFromLine("Кабель Ф", single), "Ф");
    EXPECT_EQ(WorkWithEX::DocumFromLine("Кабель ФК-1", single), "Ф");
    EXPECT_EQ(WorkWithEX::DocumFromLine("Кабель К-1", single), "");
    // A copy searches as well once the documents it was copied from are gone.
    const WorkWithEX::KnownDocuments copy = [] {
        const WorkWithEX::KnownDocuments original({"ОЖ0.467.093 ТУ", "бК0.339.386 ТУ"});
        return WorkWithEX::KnownDocuments(original);
    }();
    EXPECT_EQ(WorkWithEX::DocumFromLine("КТ315 бК0.339.386 ТУ", copy), "бК0.339.386 ТУ");
}

TEST_F(ExcelListTest, HeadingTriplesAndTheTripleOfALine) {
    const WorkWithEX::KnownNames names(Names);
    const WorkWithEX::KnownDocuments documents(Documents);
    using Triples = QList<WorkWithEX::HeaderTriple>;
    EXPECT_EQ(WorkWithEX::NaTyDoFromHeader("Резисторы С2-33Н ОЖ0.467.093 ТУ", names, documents),
              Triples({{"Резистор", "С2-33Н", "ОЖ0.467.093 ТУ"}}));
    const Triples two = WorkWithEX::NaTyDoFromHeader(
        "Прочие Резисторы С2-33Н ОЖ0.467.093 ТУ, Резисторы С2-33 ОЖ0.460.203 ТУ", names, documents);
    EXPECT_EQ(two, Triples({{"Резистор", "С2-33Н", "ОЖ0.467.093 ТУ"}, {"Резистор", "С2-33", "ОЖ0.460.203 ТУ"}}));
    EXPECT_EQ(WorkWithEX::NaTyDoFromHeader("Прочее", names, documents), Triples({{}}));
    // Several types before one document, parted by "и" or a comma.
    for (const QString& typed : QStringList{"К1533ЛА3 и К1533ЛН1", "К1533ЛА3, К1533ЛН1"})
        EXPECT_EQ(WorkWithEX::NaTyDoFromHeader("Микросхемы " + typed + " бК0.339.386 ТУ", names, documents),
                  Triples({{"Микросхема", "К1533ЛА3", "бК0.339.386 ТУ"}, {"Микросхема", "К1533ЛН1", "бК0.339.386 ТУ"}}))
            << typed.toStdString();

    struct Case {
        const char* line;
        const char* documentBefore;
        std::array<const char*, 3> after; // name, type, document
    } cases[] = {
        {"С2-33Н-0,125", "", {"Резистор", "С2-33Н", "ОЖ0.467.093 ТУ"}}, // the longest type that begins the line
        {"С2-33-0,125", "свой", {"Резистор", "С2-33", "свой"}},
        {"МЛТ-0,125", "", {"было", "прежний", ""}}, // no triple: everything kept
    };
    for (const Case& c : cases) {
        QString name = "было", type = "прежний", document = QString::fromUtf8(c.documentBefore);
        WorkWithEX::HeaderTripleForLine(two, QString::fromUtf8(c.line), name, type, document);
        EXPECT_EQ(
            QStringList({name, type, document}),
            QStringList({QString::fromUtf8(c.after[0]), QString::fromUtf8(c.after[1]), QString::fromUtf8(c.after[2])}))
            << c.line;
    }
}

TEST_F(ExcelListTest, TextHelpers) {
    EXPECT_EQ(WorkWithEX::TypeFromLine("Резистор С2-33Н-0,125 ОЖ0.467.093 ТУ", "резистор", "С2-33Н", "ОЖ0.467.093 ТУ"),
              "-0,125");
    EXPECT_EQ(WorkWithEX::TypeFromLine("С2-33Н", "", "С2-33Н", "x"), "");
    // The blanks the cuts leave at either end go; a line nothing is cut from stays as it is.
    // The document is found typed in either alphabet, after a false start, and beside a character
    // that is not folded on its own.
    const std::array<std::array<const char*, 5>, 7> types = {{
        {"Резистор", "резистор", "", "", ""},
        {"Резистор  С2-33Н  ОЖ0.467.093 ТУ", "Резистор", "", "ож0.467.093 ту", "С2-33Н"},
        {"К50-35 ОЖ0.464.214 ТУ", "", "", "ОЖ0.464.214 ТУ", "К50-35"},
        {" К50-35 ", "Резистор", "С2-33Н", "ОЖ0.464.214 ТУ", " К50-35 "},
        {"K50-35 OЖ0.464.214 TY", "", "", "ОЖ0.464.214 ТУ", "K50-35"},
        {"К50-35 ОЖ0.46 ОЖ0.464.214 ТУ", "", "", "ОЖ0.464.214 ТУ", "К50-35 ОЖ0.46"},
        {"К50-35 \U0001F600 ОЖ0.464.214 ТУ", "", "", "ОЖ0.464.214 ТУ", "К50-35 \U0001F600"},
    }};
    for (const auto& [line, name, type, docum, rest] : types)
        EXPECT_EQ(WorkWithEX::TypeFromLine(QString::fromUtf8(line), QString::fromUtf8(name), QString::fromUtf8(type),
                                           QString::fromUtf8(docum)),
                  QString::fromUtf8(rest))
            << line;
    EXPECT_EQ(WorkWithEX::CyrillicLettersToLatin("АВСЕНКМОРТХ ДЯ ах"), "ABCEHKMOPTX ДЯ ах");
    EXPECT_EQ(WorkWithEX::CatalogNameQuote("Каталог"), "Каталог");
    EXPECT_EQ(WorkWithEX::CatalogNameQuote("Х каталог \"Y\" Z"), "Х Каталог \"Y Z\"");
    // The word in capitals is the word too.
    EXPECT_EQ(WorkWithEX::CatalogNameQuote("Х КАТАЛОГ Y"), "Х Каталог \"Y\"");
    const std::pair<const char*, bool> numbers[] = {{" 2,5 ", true}, {"0", false}, {"-1", false},
                                                    {"3 шт", true},  {"", false},  {"x", false}};
    for (const auto& [text, positive] : numbers)
        EXPECT_EQ(WorkWithEX::QuantityOf(QString::fromUtf8(text)) > 0, positive) << text;
    // Digits alone read as their whole number, more than nine of them as well.
    const std::pair<const char*, double> wholes[] = {
        {"12", 12}, {"007", 7}, {"999999999", 999999999}, {"1234567890", 1234567890}, {"12a", 12}};
    for (const auto& [text, value] : wholes)
        EXPECT_EQ(WorkWithEX::QuantityOf(QString::fromUtf8(text)), value) << text;
    EXPECT_EQ(WorkWithEX::AppendWithSeparator("К10-", u'-', " ", "17"), "К10-17");
    EXPECT_EQ(WorkWithEX::AppendWithSeparator("R1", u',', ",", "R2"), "R1,R2");
}

} // namespace
