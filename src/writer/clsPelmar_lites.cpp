// Литера cells of a title block and the fitting of long values into their cells.
#include "platform/excel/FontResolver.h"
#include "platform/vb/vb.h"
#include "writer/FormGeometry.h"
#include "writer/RecordLines.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"
#include <cmath>

namespace {

// A reference to the Лит cell of a registry row; only such a text is cut apart by formulas.
bool isRegistryReference(const QString& s) {
    // Accepts the prefix, R, digits, C, digits and nothing after them: R12C7 passes, while R[1]C7,
    // RC7 and R12C7+1 do not.
    const QString head = spis::kReferencePrefix + u'R';
    if (!s.startsWith(head)) return false;
    const qsizetype c = s.indexOf(u'C', head.size());
    const auto digits = [](QStringView v) {
        return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    };
    // The test of c comes first, since without a C the position is -1 and the lengths taken from
    // it would be meaningless.
    return c > 0 && digits(QStringView(s).mid(head.size(), c - head.size())) && digits(QStringView(s).mid(c + 1));
}

// A missing piece is empty: "А,Б" has nothing at index 2. Spaces around a comma stay in the piece.
QString plainPart(const QString& s, int index) {
    const QStringList pieces = s.split(u',');
    return index < pieces.size() ? pieces[index] : QString();
}

} // namespace

// The reference loses its first character because it goes inside functions and the formula brings
// its own equals sign. The referenced text needs a comma, or FIND yields an error value.
QString clsPelmar::LiteFirst(const QString& s) {
    if (!isRegistryReference(s)) return plainPart(s, 0);
    const QString r = s.mid(1);
    return QStringLiteral("=LEFT(%1,FIND(\",\",%1)-1)").arg(r);
}

// For "А,Б1,В" the commas stand at 2 and 5, so MID starts at 3 and takes 5-2-1 = 2 characters:
// "Б1". The text needs two commas.
QString clsPelmar::LiteSecond(const QString& s) {
    if (!isRegistryReference(s)) return plainPart(s, 1);
    const QString r = s.mid(1);
    return QStringLiteral("=MID(%1,FIND(\",\",%1,1)+1,FIND(\",\",%1,FIND(\",\",%1)+1)-FIND(\",\",%1)-1)").arg(r);
}

// Takes what follows the second comma: "А,Б1,В" has 6 characters and that comma at 5, which leaves
// the last one, "В".
QString clsPelmar::LiteThird(const QString& s) {
    if (!isRegistryReference(s)) return plainPart(s, 2);
    const QString r = s.mid(1);
    return QStringLiteral("=RIGHT(%1,LEN(%1)-FIND(\",\",%1,FIND(\",\",%1)+1))").arg(r);
}

// The whole text has to be one capital letter and one digit, so "А" and "А12" are left as they
// are.
void clsPelmar::LiteSubscript(xl::Range oLite) {
    if (!vb::Like(VarToText(oLite.Value(), false), QStringLiteral("[А-ЯA-Z][0-9]"))) return;
    // The spreadsheet program prints a subscript at 58 % of its size, the least of the renderers:
    // the digit's own size lets that stand 1.8 mm high at the documents' 96 %, and the cards' 100 %.
    constexpr double kSubscriptShare = 0.58;
    xl::FontFormat font;
    font.name = oLite.Font().Name().value_or(QStringLiteral("Arial"));
    font.size = oLite.Font().Size().value_or(10);
    // The smaller zoom decides, so the digit is readable at both. If readableSize gave 5 at 96 %,
    // 5*100/96/0.58 is 8.98, which rounds up to the half point 9; a cell font of 10 would still
    // win below.
    const double readable = recordlines::readableSize(font, xl::programFonts()) * 100 /
                            std::min(formgeometry::kA4Zoom, formgeometry::kA3Zoom) / kSubscriptShare;
    xl::Font digit = oLite.Characters(2, 1).Font();
    digit.setSubscript(true);
    digit.setSize(std::max(font.size, std::ceil(readable * 2) / 2));
    // Replaces the centring done by LitesInsert, which therefore calls LiteSubscript last.
    oLite.setVerticalAlignment(xl::xlBottom);
}

void clsPelmar::LitesInsert(const QString& sLite, xl::Range oLite1, xl::Range oLite2, xl::Range oLite3) {
    const bool formulas = isRegistryReference(sLite);
    const std::pair<xl::Range, QString> cells[] = {
        {oLite1, LiteFirst(sLite)}, {oLite2, LiteSecond(sLite)}, {oLite3, LiteThird(sLite)}};
    for (auto entry : cells) {
        xl::Range& cell = entry.first;
        const QString& part = entry.second;
        // Comes before LiteSubscript, which reads this size. Each call takes off one more point,
        // so filling the same cells twice shrinks them twice.
        SkipFailing([&] { cell.Font().setSize(cell.Font().Size().value() - 1); });
        SkipFailing([&] {
            if (formulas)
                cell.setFormulaR1C1(part);
            else
                WriteText(cell, part);
        });
        SkipFailing([&] {
            cell.setVerticalAlignment(xl::xlCenter);
            cell.setHorizontalAlignment(xl::xlCenter);
        });
        SkipFailing([&] { LiteSubscript(cell); });
    }
}

// Returns the text's length. Up to 10 characters the font is not touched, so a cell made small
// earlier does not grow back for a shorter text.
int clsPelmar::FitFontToText(xl::Range oCell, const QString& sFontName) {
    const xl::Value value = oCell.Value();
    if (std::holds_alternative<xl::ErrorValue>(value))
        throw vb::Error(vb::errTypeMismatch, QStringLiteral("В ячейке ошибка"));
    const int n = static_cast<int>(VarToText(value, false).size());
    if (n == 11 || n == 12)
        oCell.Font().setSize(FontSizeByFontName(sFontName, 10, 10, 10, 10, 0));
    else if (n >= 13)
        oCell.Font().setSize(FontSizeByFontName(sFontName, 8, 8, 8, 8, 0));
    return n;
}
