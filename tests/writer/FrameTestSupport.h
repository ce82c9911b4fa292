#pragma once
// A document sheet ready for a frame: the writer's current sheet with a heading row and content
// rows, a registry sheet "список" whose row 5 the stamp formulas read, and an attribute set with
// plain values or with those formulas. Golden dumps live in fixtures/frames; ZELT_UPDATE_GOLDEN=1
// writes them anew.
#include "model/clsAttDoc.h"
#include "platform/excel/Dump.h"
#include "writer/SheetRows.h"
#include "writer/WriterTestSupport.h"
#include <QFile>
#include <cmath>

class FrameTest : public WriterTest {
protected:
    FrameTest() {
        spis = &book->Worksheets().Add(nullptr, sheet);
        spis->setName("список");
        sheet->setName("ПЭ3");
        sheet->Activate();
    }

    // The sheet the frames work on: row 1 a heading, rows 2 to `contentRows` + 1 content.
    void prepareSheet(const QString& font, int lastColumn, int contentRows) {
        writer.Blank(font, false, sheet);
        for (int c = 3; c <= lastColumn; ++c)
            sheet->Cells(1, c).setValue(QStringLiteral("Графа %1").arg(c));
        for (int r = 2; r <= contentRows + 1; ++r)
            sheet->Cells(r, 4).setValue(QStringLiteral("строка %1").arg(r));
    }

    // Every field the frames read, with a plain value.
    void plainValues() {
        const std::pair<clsAttDoc::Field, const char*> values[] = {
            {clsAttDoc::aOboz, "АБВГ.468151.001 ПЭ3"},
            {clsAttDoc::aNaim, "Блок питания"},
            {clsAttDoc::aFirm, "ООО \"Зельт\""},
            {clsAttDoc::ObozLU, "АБВГ.468151.001 ПЭ3-ЛУ"},
            {clsAttDoc::aIzme, "2"},
            {clsAttDoc::aIzml, "Все"},
            {clsAttDoc::aNdoc, "АБВГ.12-24"},
            {clsAttDoc::aIzmd, "12.03.24"},
            {clsAttDoc::aDesi, "Константинопольский"},
            {clsAttDoc::aDesd, "01.02.24"},
            {clsAttDoc::aChec, "Петров-Водкин"},
            {clsAttDoc::aChed, "02.02.24"},
            {clsAttDoc::aAddb, "Т. контр."},
            {clsAttDoc::aAddf, "Сидорова"},
            {clsAttDoc::aNcon, "Иванов-Гарин"},
            {clsAttDoc::aAppr, "Орлов"},
            {clsAttDoc::aAtop, "Согласовано"},
            {clsAttDoc::aAlit, "О1"},
            {clsAttDoc::aAdoc, "Письмо 15"},
            {clsAttDoc::aIcus, "ЗК-7"},
            {clsAttDoc::aPerv, "АБВГ.468151.001"},
            {clsAttDoc::aProj, "Проект 5"},
            {clsAttDoc::aSpra, "123"},
            {clsAttDoc::aInpo, "4567"},
            {clsAttDoc::aInpd, "Подпись 1"},
            {clsAttDoc::aInvz, "890"},
            {clsAttDoc::aIndu, "11"},
            {clsAttDoc::aIndd, "Подпись 2"},
            {clsAttDoc::aLit1, "О1"},
            {clsAttDoc::aLit2, "А"},
            {clsAttDoc::aTdoc, "Перечень элементов"},
            {clsAttDoc::TitDepa, "Министерство"},
            {clsAttDoc::TitCode, "ОКП 12 3456"},
            {clsAttDoc::TitYear, "2024"},
            {clsAttDoc::Stamp0, "Утверждаю"},
            {clsAttDoc::Post0, "Главный инженер"},
            {clsAttDoc::Postf0, "Смирнов"},
            {clsAttDoc::Postd0, "03.03.24"},
            {clsAttDoc::Stamp1, "Согласовано"},
            {clsAttDoc::Postf1, "Кузнецов"},
        };
        for (const auto& [field, value] : values)
            ad.let(field, QString::fromUtf8(value));
    }

    // Stamp formulas into row 5 of "список" for the given fields, the registry cells filled.
    void stampFormulas(std::initializer_list<std::pair<clsAttDoc::Field, const char*>> cells) {
        int column = 1;
        for (const auto& [field, value] : cells) {
            spis->setCellValue({5, column}, QString::fromUtf8(value)); // as the registry keeps it: text
            const QString reference = QStringLiteral("список!R5C%1").arg(column);
            ad.letRef(field, field == clsAttDoc::aProj ? reference : "=" + reference);
            ++column;
        }
    }

    // The 36 whole rows that start at a worksheet row.
    xl::Range window(int firstRow) const {
        return sheet->Range(QStringLiteral("%1:%2").arg(firstRow).arg(firstRow + 35));
    }

    // Rows that are not content rows (the customer's fields that take the rest of a first sheet's
    // frame) stay clear of the content rows' height, or reading the sheet back takes them for content.
    void expectNoContentRows(int first, int last) const {
        for (int r = first; r <= last; ++r)
            EXPECT_GT(
                std::abs(sheet->Range(QStringLiteral("%1:%1").arg(r)).Height() - sheetrows::kNominalContentRowPoints),
                sheetrows::kContentRowTolerance)
                << r;
    }

    // The millimetres the rows ("3:5") print at the zoom.
    double printedMm(const QString& rows, int zoom) const {
        return sheet->Range(rows).Height() * 25.4 / 72 * zoom / 100;
    }
    // The frame's rows from `first` print its 287 mm, every one on whole pixels (0.75 pt), which
    // both spreadsheet programs print as written; the title block's rows (from `block`) put each
    // of its lines within a pixel of the given millimetres, and the "Копировал" line under them
    // stays in the 5 mm margin.
    void expectFrameRows(int first, int last, int block, std::initializer_list<double> blockMm, int zoom) const {
        EXPECT_NEAR(printedMm(QStringLiteral("%1:%2").arg(first).arg(last), zoom), 287, 0.25);
        for (int r = first; r <= last; ++r)
            EXPECT_NEAR(std::remainder(sheet->Range(QStringLiteral("%1:%1").arg(r)).Height(), 0.75), 0, 1e-4) << r;
        int row = block;
        double target = 0;
        for (double mm : blockMm) {
            target += mm;
            EXPECT_NEAR(printedMm(QStringLiteral("%1:%2").arg(block).arg(row), zoom), target, 0.2) << row;
            ++row;
        }
        EXPECT_LE(printedMm(QStringLiteral("%1:%1").arg(last + 1), zoom), 5);
    }

    QStringList merges() const {
        QStringList out;
        for (const xl::Rect& m : sheet->merges().all())
            out << xl::Range(sheet, m).Address(false, false);
        out.sort();
        return out;
    }
    double size(const char* cell) const { return at(cell).Font().Size().value_or(-1); }
    QString formula(const char* cell) const { return at(cell).FormulaR1C1(); }

    static void expectGolden(const QString& dump, const char* name) {
        const QString path = QStringLiteral(ZELT_FIXTURES_DIR "/frames/") + name;
        QFile file(path);
        if (qEnvironmentVariableIsSet("ZELT_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(dump.toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(dump, QString::fromUtf8(file.readAll())) << name;
    }

    xl::Worksheet* spis = nullptr;
    clsAttDoc ad;
};
