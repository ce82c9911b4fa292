// The title block's fields of every form, the group specification's turned one included: a long
// text prints inside its field's lines on the program's PDF, or the forming's box names the field.
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"
#include "writer/FrameTestSupport.h"

#include "common/FormMeasure.h"
#include "common/PdfWords.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kFirm = QStringLiteral("Открытое акционерное общество Научно-производственное объединение Зельт");
const QString kName = QStringLiteral("Блок питания и управления приводами поворотной платформы с "
                                     "резервированием по двум каналам");
const QString kChecker = QStringLiteral("Петров-Водкин");
// Too long for any surname's field; a designation that only shrinks to fit.
const QString kSurname = QStringLiteral("Константинопольский-Верхнеднепровский-Новоархангельский-Южный");
const QString kDesignation = QStringLiteral("АБВГ.468179.001-01-02-03-04-05-06-07-08-09-10-11-12-13");

// The A4 list of elements, the A3 list of purchased items and the turned group specification.
struct Kind {
    int sod;
    const char* form;
};
const Kind kKinds[] = {{PE_EDIT, "A4"}, {VPA_EDIT, "A3"}, {SPB_EDIT, "GroupSpecification"}};

struct Field {
    clsAttDoc::Field field;
    QString value;
    const char* named; // the field's name in the box when it cannot fit; nullptr: it fits
};

class FieldFitTest : public FrameTest, public testing::WithParamInterface<Kind> {
protected:
    // The kind's edit sheet with a few rows, formed for print with the fields' values.
    void formWith(const std::vector<Field>& fields) {
        const int kind = GetParam().sod;
        writer.DocumentBlank(sheet, kind, QStringLiteral("Arial"), false, 2);
        const int first = kind == SPB_EDIT ? 7 : kind == VPA_EDIT ? 3 : 2;
        for (int r = first; r < first + 3; ++r) {
            sheet->Cells(r, 2).setValue(QStringLiteral("Строка %1").arg(r));
            sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r));
            sheet->Rows(r).setRowHeight(26);
        }
        plainValues();
        for (const Field& f : fields)
            ad.let(f.field, f.value);
        args.sFontName = QStringLiteral("Arial");
        args.bForPrint = true;
        int pages = 0;
        bool events = false;
        writer.Forming(&ad, *sheet, args, pages, events);
    }

    // The program's PDF of the sheet.
    QString pdf() {
        const QString path = dir.filePath(QStringLiteral("fields.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xl::pdfOf({sheet}, QStringLiteral("fields")).bytes);
        return path;
    }

    QTemporaryDir dir;
    clsPelmar::FormingArgs args;
};

// Whether a line of the page runs through the word's box, its ends clear of it by a fifth of a
// millimetre.
bool crossed(const pdfwords::Word& w, const formmeasure::PdfPage& page) {
    constexpr double in = 0.2;
    for (const formmeasure::Stroke& s : page.strokes) {
        if (s.vertical() && s.x1 > w.left + in && s.x1 < w.right - in && s.y1 < w.bottom - in && s.y2 > w.top + in)
            return true;
        if (s.horizontal() && s.y1 > w.top + in && s.y1 < w.bottom - in && s.x1 < w.right - in && s.x2 > w.left + in)
            return true;
    }
    return false;
}

TEST_P(FieldFitTest, EveryFieldPrintsInsideItsLinesOrIsNamed) {
    const std::vector<Field> fields = {
        {clsAttDoc::aFirm, kFirm, nullptr},        {clsAttDoc::aNaim, kName, nullptr},
        {clsAttDoc::aChec, kChecker, nullptr},     {clsAttDoc::aDesi, kSurname, "Разраб."},
        {clsAttDoc::aOboz, kDesignation, nullptr},
    };
    formWith(fields);
    const QString path = pdf();
    const std::vector<pdfwords::Word> words = pdfwords::words(path);
    const std::vector<formmeasure::PdfPage> pages = formmeasure::pdfStrokes(path);
    ASSERT_FALSE(words.empty());
    ASSERT_FALSE(pages.empty());
    QString page1;
    for (const pdfwords::Word& w : words)
        if (w.page == 1) page1 += w.text + u' ';
    const QStringList prompts = boxes.prompts();
    const QString box = prompts.join(u'\n');
    for (const Field& f : fields) {
        SCOPED_TRACE(f.value.toStdString());
        if (f.named) {
            EXPECT_TRUE(box.contains(QString::fromUtf8(f.named) + QStringLiteral(": ") + f.value)) << box.toStdString();
            continue;
        }
        EXPECT_FALSE(box.contains(QStringLiteral(": ") + f.value)) << box.toStdString();
        // A word may break after its hyphen.
        for (const QString& part : f.value.split(QRegularExpression(QStringLiteral("[ -]")), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(page1.contains(part)) << part.toStdString();
            for (const pdfwords::Word& w : words)
                if (w.page == 1 && QString(w.text).remove(u'-') == part) {
                    EXPECT_FALSE(crossed(w, pages[0])) << part.toStdString();
                }
        }
    }
    EXPECT_EQ(prompts.size(), 1) << box.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Forms, FieldFitTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.form); });

} // namespace
