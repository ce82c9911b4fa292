// The program's PDF as a reader takes it: pages as large as their paper, embedded subsets tagged as subsets, the
// capitals' height the font's own, and a cross-reference table that finds every object.
#include "platform/excel/PdfFile.h"
#include "common/PdfWords.h"
#include "platform/excel/PdfObjects.h"
#include "platform/excel/xl.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace xl;

namespace {

QStringList all(const QByteArray& pdf, const char* pattern) {
    QStringList found;
    const QRegularExpression re(QString::fromLatin1(pattern));
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The dark pixels of the page's first page in a box of millimetres from its top-left corner, as a
// reader renders it at 200 dots an inch.
class Rendered {
public:
    explicit Rendered(const QString& pdf) {
        const QString prefix = pdf + QStringLiteral(".page");
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                           QStringLiteral("-singlefile"), pdf, prefix});
        image_.load(prefix + QStringLiteral(".pgm"));
    }
    bool isNull() const { return image_.isNull(); }
    int ink(const QRectF& mm) const {
        int dark = 0;
        const QRect box(QPoint(int(mm.left() * kDpi / 25.4), int(mm.top() * kDpi / 25.4)),
                        QPoint(int(mm.right() * kDpi / 25.4), int(mm.bottom() * kDpi / 25.4)));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image_.valid(x, y) && qGray(image_.pixel(x, y)) < 128) ++dark;
        return dark;
    }

private:
    static constexpr int kDpi = 200;
    QImage image_;
};

TEST(PdfFile, PagesFontsAndCrossReferenceAsAReaderTakesThem) {
    Application app;
    Workbook& book = app.Workbooks().Add();
    Worksheet* a4 = book.ActiveSheet();
    a4->Range(QStringLiteral("A1")).setValue(QStringLiteral("Резистор"));
    Worksheet& a3 = book.Worksheets().Add(nullptr, a4);
    a3.PageSetup().PaperSize = xlPaperA3;
    a3.PageSetup().Orientation = xlLandscape;
    a3.Range(QStringLiteral("A1")).setValue(QStringLiteral("Конденсатор"));
    a3.Range(QStringLiteral("A1")).Font().setBold(true);
    const PdfPages pdf = pdfOf({a4, &a3}, QStringLiteral("листы"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(writePdf(pdf, path, false));
    // Every font name a subset's: six capitals and a plus; the descriptors' capitals below their
    // ascent, as a sans serif's stand.
    const QStringList names = all(pdf.bytes, "/(?:BaseFont|FontName) /([^\\s/>]+)");
    ASSERT_FALSE(names.isEmpty()) << names.join(" ").toStdString();
    for (const QString& name : names)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+$")).match(name).hasMatch())
            << name.toStdString();
    const QStringList caps = all(pdf.bytes, "/CapHeight (-?[\\d.]+)");
    const QStringList ascents = all(pdf.bytes, "/Ascent (-?[\\d.]+)");
    ASSERT_EQ(caps.size(), ascents.size());
    ASSERT_FALSE(caps.isEmpty());
    for (qsizetype i = 0; i < caps.size(); ++i) {
        EXPECT_GT(caps[i].toDouble(), 500) << i;
        EXPECT_LT(caps[i].toDouble(), ascents[i].toDouble() - 10) << i;
    }

    // Each page exactly as large as its paper: A4 upright, A3 lying.
    const QRegularExpression box(QStringLiteral("/MediaBox \\[([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\\]"));
    std::vector<std::pair<double, double>> sizes;
    for (auto it = box.globalMatch(QString::fromLatin1(pdf.bytes)); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(3).toDouble() - m.captured(1).toDouble(),
                           m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].first, 595.276, 0.01);
    EXPECT_NEAR(sizes[0].second, 841.890, 0.01);
    EXPECT_NEAR(sizes[1].first, 1190.551, 0.01);
    EXPECT_NEAR(sizes[1].second, 841.890, 0.01);

    // The objects are where the table says: the words read back from both pages.
    const QByteArray bytes = pdf.bytes;
    const qsizetype start = bytes.lastIndexOf("startxref");
    const qsizetype xref = bytes.mid(start + 9).trimmed().split('\n').value(0).toLongLong();
    EXPECT_TRUE(bytes.mid(xref).startsWith("xref"));
    const QStringList entries = all(bytes, "(\\d{10}) 00000 n");
    ASSERT_FALSE(entries.isEmpty());
    for (const QString& entry : entries)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ 0 obj"))
                        .match(QString::fromLatin1(bytes.mid(entry.toLongLong(), 12)))
                        .hasMatch())
            << entry.toStdString();
    const auto words = pdfwords::words(path);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].text, QStringLiteral("Конденсатор"));
}

// A font is embedded with only the glyphs its pages show; a glyph made of others (the letters with a
// mark) keeps the glyphs it is made of, and every glyph reads back as its letter.
TEST(PdfFile, EveryGlyphShownPrintsWhole) {
    Application app;
    Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    sheet.PageSetup().LeftMargin = sheet.PageSetup().TopMargin = 0;
    const QStringList texts{QStringLiteral("И"), QStringLiteral("Й"),      QStringLiteral("е"),
                            QStringLiteral("ё"), QStringLiteral("office"), QStringLiteral("Вт")};
    constexpr double kRowPt = 30;
    for (int i = 0; i < texts.size(); ++i) {
        sheet.Rows(2 * i + 1).setRowHeight(kRowPt);
        sheet.Rows(2 * i + 2).setRowHeight(kRowPt);
        Range cell = sheet.Cells(2 * i + 1, 1);
        cell.setValue(texts[i]);
        cell.Font().setSize(20);
    }
    sheet.Cells(11, 1).Font().setBold(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("glyphs.pdf"));
    ASSERT_TRUE(writePdf(pdfOf({&sheet}, QStringLiteral("буквы")), path, false));

    QStringList read;
    for (const pdfwords::Word& w : pdfwords::words(path))
        read << w.text;
    EXPECT_EQ(read, texts);
    const Rendered page(path);
    ASSERT_FALSE(page.isNull());
    const auto inkOfRow = [&](int row) {
        const double top = 2 * row * kRowPt / (72 / 25.4);
        return page.ink(QRectF(0, top, 60, kRowPt / (72 / 25.4)));
    };
    EXPECT_GT(inkOfRow(0), 100);
    EXPECT_GT(inkOfRow(1), inkOfRow(0) + 20) << "the breve over the letter";
    EXPECT_GT(inkOfRow(3), inkOfRow(2) + 10) << "the dots over the letter";
    EXPECT_GT(inkOfRow(5), 200) << "the bold font";
}

} // namespace

// Numbers as the drawing writes them: rounded half away from zero at the places asked, no trailing
// zeros, a leading zero kept, no exponent; what is no number at all is written as 0.
TEST(PdfFile, NumbersAsAReaderTakesThem) {
    const struct {
        double value;
        int decimals;
        const char* written;
    } cases[] = {
        {0, 4, "0"},
        {-0.00004, 4, "0"},
        {0.00005, 4, "0.0001"},
        {-0.00005, 4, "-0.0001"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.05, 2, "0.05"},
        {-0.125, 2, "-0.13"},
        {841.89, 3, "841.89"},
        {2.834645669, 6, "2.834646"},
        {10, 6, "10"},
        {1234567.000001, 4, "1234567"},
        {-1, 6, "-1"},
        {3.38667, 5, "3.38667"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "0"},
        {std::numeric_limits<double>::infinity(), 2, "0"},
    };
    for (const auto& c : cases) {
        char text[32];
        EXPECT_EQ(std::string(text, writeNumber(text, c.value, c.decimals)), c.written)
            << c.value << " at " << c.decimals << " places";
    }
}
