// Lists longer than a 16-bit row number: every component reaches its document, and no pass stops
// half-way with a box.
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

using namespace WorkWithEX;

namespace {

// `count` resistors of distinct values, so that no two rows join.
void Resistors(int count) {
    Common::arrComponents.clear();
    Common::arrComponents.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        auto c = std::make_shared<clsComponentSCH>();
        c->RefDes = "R" + QString::number(i);
        c->StringRefDes = c->RefDes;
        c->StringCompoundRefDes = c->RefDes;
        c->RefDesForSort = "R0000" + QString::number(i).rightJustified(11, u'0');
        c->Char("R");
        c->aTitle("Резистор");
        c->aType1("Р1-12-0,125-");
        c->aValue(QString::number(i) + " Ом");
        c->aDocum("ШКАБ.434110.002 ТУ");
        c->ConstantData = true;
        Common::arrComponents.push_back(c);
    }
}

class LongList : public WriterTest {
protected:
    LongList() {
        Start::ResetSettings();
        settings = GenerationSettings::FromRecord();
        settings.fontName = "Arial";
        settings.spDocumentation = settings.spAssemblies = settings.spParts = settings.spOtherItems = true;
        settings.vpProductsCount = "1";
        settings.notation.spaceBeforeValue = true;
        PluralEndingsInit();
    }
    ~LongList() override {
        Start::ResetSettings();
        Common::arrComponents.clear();
    }

    // The designators of a column from `first` on, each range expanded, and the last row holding one.
    std::pair<int, int> designators(int col, int first) const {
        int count = 0;
        int lastRow = 0;
        const int last = UsedRows(*sheet);
        const xl::ValueArray values = xl::Range(sheet, xl::Rect{first, col, last, col}).Values2();
        for (int i = 1; i <= values.rows(); ++i) {
            const QString* text = std::get_if<QString>(&values(i, 1));
            if (!text || !text->startsWith(u'R')) continue;
            count += int(Start::oRefDes.GroupToSingle(*text).count(u'R'));
            lastRow = first + i - 1;
        }
        return {count, lastRow};
    }
    GenerationSettings settings;
    ProdTable prods{{"00", "", ""}};
};

} // namespace

// An empty row after every element doubles the rows: the list runs past row 32,767 to its end.
TEST_F(LongList, ListOfElementsWithSpacerRowsRunsPastSixteenBitRows) {
    constexpr int kCount = 20000;
    Resistors(kCount);
    settings.peGrouping = false;
    settings.peRowsAfterElem = "1";
    sheet->setName("АБВГ.468179.001 ПЭ3");
    writer.DocumentBlank(sheet, 6, "Arial", false, 10);
    QStringList notes{"Пример"};
    DocBuild build{.settings = settings, .design = DesignState::Current()};
    PE_Create(build, *sheet, prods, notes, {}, 3);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    const auto [count, lastRow] = designators(1, 3);
    EXPECT_EQ(count, kCount);
    EXPECT_GT(lastRow, 2 * kCount);
    EXPECT_EQ(CellText(*sheet, lastRow, 1), "R20000");
    EXPECT_EQ(CellText(*sheet, lastRow + 3, 2), "Примечание — Пример") << "the notes close the whole list";
}

TEST_F(LongList, FiftyThousandComponentsReachEachDocumentWithoutABox) {
    constexpr int kCount = 50000;
    Resistors(kCount);
    struct Case {
        const char* kind;
        int refDesCol;
    };
    for (const Case c : {Case{"Перечень элементов", 1}, Case{"Спецификация", 7}}) {
        SCOPED_TRACE(c.kind);
        sheet->Cells().Delete();
        const QString kind = QString::fromUtf8(c.kind);
        if (kind == u"Перечень элементов") {
            sheet->setName("АБВГ.468179.001 ПЭ3");
            writer.DocumentBlank(sheet, 6, "Arial", false, 10);
            QStringList notes;
            DocBuild build{.settings = settings, .design = DesignState::Current()};
            PE_Create(build, *sheet, prods, notes, {}, 3);
        } else {
            sheet->setName("АБВГ.468179.001");
            writer.DocumentBlank(sheet, clsPelmar::SPA_EDIT, "Arial", false, 10);
            QStringList notes;
            DocBuild build{.settings = settings, .design = DesignState::Current()};
            SP_VP_Create(build, *sheet, prods, notes, 0, UsedRows(*sheet) + 2, kind, {});
        }
        EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
        EXPECT_EQ(designators(c.refDesCol, 3).first, kCount);
    }

    sheet->Cells().Delete();
    sheet->setName("АБВГ.468179.001");
    writer.DocumentBlank(sheet, clsPelmar::VPA_EDIT, "Arial", false, 10);
    QStringList notes;
    DocBuild build{.settings = settings, .design = DesignState::Current()};
    SP_VP_Create(build, *sheet, prods, notes, 0, UsedRows(*sheet), QStringLiteral("Ведомость покупных изделий"), {});
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    double total = 0;
    const xl::ValueArray quantities = xl::Range(sheet, xl::Rect{1, 7, UsedRows(*sheet), 7}).Values2();
    for (int i = 1; i <= quantities.rows(); ++i)
        if (const double* d = std::get_if<double>(&quantities(i, 1)))
            total += *d;
        else if (const QString* t = std::get_if<QString>(&quantities(i, 1)))
            total += t->toDouble();
    EXPECT_EQ(total, kCount);
}
