// The specification's tidying while its pages are marked: the carry-over of a split record, runs
// of executions shown by their suffixes, standard section headings, the format of assemblies and
// the reproduction note of listed documents.
#include "db/clsDesiDocDB.h"
#include "platform/vb/vb.h"
#include "writer/clsPelmar.h"

namespace {

constexpr int kColFrmt = 1;
constexpr int kColPoz = 3;
constexpr int kColOboz = 4;
constexpr int kColNaim = 5;
constexpr int kColFirstQuantity = 6;
constexpr xl::Color kWhite = 16777215;

struct SectionHead {
    QStringView typed;
    QStringView latinLayout;
};

const SectionHead kSectionHeads[] = {
    {u"Документация", u"Ljrevtynfwbz"},
    {u"Комплексы", u"Rjvgktrcs"},
    {u"Сборочные единицы", u"c,jhjxyst tlbybws"},
    {u"Детали", u"Ltnfkb"},
    {u"Стандартные изделия", u"Cnfylfhnyst bpltkbz"},
    {u"Прочие изделия", u"Ghjxbt bpltkbz"},
    {u"Материалы", u"Vfnthbfks"},
    {u"Комплекты", u"Rjvgktrns"},
};

const QString kAssemblyPatterns[] = {
    QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###"),
    QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###[-—]-##"),
    QStringLiteral("[А-Яа-я0-9][А-Яа-я0-9][1-6].###.###"),
    QStringLiteral("[А-Яа-я0-9][А-Яа-я0-9][1-6].###.###[-—]-##"),
};

const QString kPartPatterns[] = {
    QStringLiteral("[А-Я][А-Я][А-Я][А-Я].7[123456]####.###"),
    QStringLiteral("[А-Я][А-Я][А-Я][А-Я].7[123456]####.###[-—]-##"),
    QStringLiteral("[А-Яа-я0-9][А-Яа-я0-9][789].###.###"),
    QStringLiteral("[А-Яа-я0-9][А-Яа-я0-9][789].###.###[-—]-##"),
};

template <size_t N>
bool matchesAny(const QString& text, const QString (&patterns)[N]) {
    for (const QString& pattern : patterns)
        if (vb::Like(text, pattern)) return true;
    return false;
}

bool holdsValue(xl::Range cell) {
    return !clsPelmar::VarToText(cell.Value(), false).isEmpty();
}

// The cell tests of one row of a specification.
struct RowTests {
    bool A, C, D, E, Q, P;
    bool key() const { return A || C || D || Q; }
    bool blank() const { return !(A || C || D || E || Q || P); }
    bool cont() const { return !key() && (E || P); }
    bool head() const { return !A && !C && !Q && (D || E) && (E || P); }
};

RowTests testRow(xl::Worksheet& sheet, int r, int colPrim) {
    RowTests t{};
    t.A = holdsValue(sheet.Cells(r, kColFrmt));
    t.C = holdsValue(sheet.Cells(r, kColPoz));
    t.D = holdsValue(sheet.Cells(r, kColOboz));
    t.E = holdsValue(sheet.Cells(r, kColNaim));
    const QString quantities = colPrim > kColFirstQuantity
                                   ? sheet.Range(sheet.Cells(r, kColFirstQuantity), sheet.Cells(r, colPrim - 1)).Text()
                                   : QString(QLatin1String(""));
    t.Q = quantities.isNull() || !quantities.isEmpty();
    t.P = holdsValue(sheet.Cells(r, colPrim));
    return t;
}

void automaticColourUnlessLinked(xl::Range oboz) {
    if (oboz.Font().ColorIndex() != 11) oboz.Font().setColorIndex(xl::xlAutomatic);
}

} // namespace

QString clsPelmar::BaseWithoutDocCode(const QString& sOboz) {
    QString base, isp, code;
    if (!Start::oDesiDocDB) {
        // Without the document database a document code is what follows the first blank, so a
        // designation without one is its own product designation.
        BaseOboz(sOboz, base, isp, code);
        return code.isEmpty() ? base : QString();
    }
    QString product, typeOne, typeMulti, naimen, withSpace, izme, izmRnd;
    Start::oDesiDocDB->ObozFromString(sOboz, product, code, typeOne, typeMulti, naimen, withSpace, izme, izmRnd);
    if (!code.isEmpty()) return {};
    BaseOboz(product, base, isp, code);
    return base;
}

bool clsPelmar::SameBaseOboz(const QString& sOboz1, const QString& sOboz2) {
    if (sOboz1.isEmpty() || sOboz2.isEmpty()) return false;
    const QString base1 = BaseWithoutDocCode(sOboz1);
    return !base1.isEmpty() && base1 == BaseWithoutDocCode(sOboz2);
}

int clsPelmar::ExecSuffixPos(const SpecificationPass& pass, const QString& sObozCur) {
    if (pass.groupBase.isEmpty() || sObozCur == pass.sObozGroup || BaseWithoutDocCode(sObozCur) != pass.groupBase)
        return 0;
    int k = vb::InStrRev(sObozCur, QStringLiteral("-"));
    if (k == 0) k = vb::InStrRev(sObozCur, QStringLiteral("—"));
    return k;
}

void clsPelmar::CarryOver(SpecificationPass& pass, int v) {
    xl::Worksheet& sheet = pass.sheet;
    const RowTests at = testRow(sheet, v, pass.colPrim);
    const RowTests below = testRow(sheet, v + 1, pass.colPrim);
    const bool startCont = at.key() && at.E && below.cont();
    const bool startBlank = at.key() && below.blank();
    const bool namedNoNote = at.E && !at.P && !at.cont() && !startBlank;
    if (!(((startCont || at.cont()) && !startBlank) || namedNoNote)) return;

    int s = v;
    if (!startCont && !namedNoNote) {
        s = v - 1;
        while (s >= pass.firstRow && testRow(sheet, s, pass.colPrim).cont())
            --s;
    }
    if (v - s + 1 > 3) return;
    // The search for a heading above stops at the first content row.
    while (s - 3 >= pass.firstRow && testRow(sheet, s - 1, pass.colPrim).blank() &&
           testRow(sheet, s - 3, pass.colPrim).blank() && testRow(sheet, s - 2, pass.colPrim).head())
        s -= 2;
    sheet.Rows(QStringLiteral("%1:%2").arg(s).arg(v)).Insert(xl::xlShiftDown);
}

void clsPelmar::PageEndOboz(SpecificationPass& pass, int v) {
    xl::Range oboz = pass.sheet.Cells(v, kColOboz);
    if (pass.sObozGroup.isEmpty() || !holdsValue(oboz)) return;
    const QString current = VarToText(oboz.Value(), false);
    automaticColourUnlessLinked(oboz);
    const int k = ExecSuffixPos(pass, current);
    if (k > 1) {
        oboz.Characters(1, k - 1).Font().setThemeColor(xl::xlThemeColorDark1);
        pass.sheet.Cells(v, kColFrmt).Font().setColor(kWhite);
    }
}

void clsPelmar::RowSteps(SpecificationPass& pass, int& r) {
    xl::Worksheet& sheet = pass.sheet;
    xl::Range oboz = sheet.Cells(r, kColOboz);
    xl::Range naim = sheet.Cells(r, kColNaim);
    // The designation's text stays as it is through the row's steps.
    const bool designated = holdsValue(oboz);
    if (!designated) {
        const bool named = holdsValue(naim);
        if (!named && !holdsValue(sheet.Cells(r, kColFirstQuantity))) {
            pass.clearGroup();
        } else if (named && naim.Font().Underline() == xl::xlUnderlineStyleSingle) {
            naim.setHorizontalAlignment(xl::xlCenter);
            pass.clearGroup();
        }
    } else if (pass.sObozGroup.isEmpty()) {
        pass.setGroup(VarToText(oboz.Value(), false));
        automaticColourUnlessLinked(oboz);
    } else {
        const QString current = VarToText(oboz.Value(), false);
        automaticColourUnlessLinked(oboz);
        const int k = ExecSuffixPos(pass, current);
        if (k > 1) {
            oboz.Characters(1, k - 1).Font().setColor(kWhite);
            sheet.Cells(r, kColFrmt).Font().setColor(kWhite);
        } else {
            pass.setGroup(current);
        }
    }
    SectionHeadsFormat(naim);
    if (!designated) return;
    FormatA4ByOboz(sheet.Cells(r, kColFrmt), oboz);
    if (!pass.sArrTdocsMAD.isEmpty())
        MultiplyAsDirected(pass.sArrTdocsMAD, sheet.Cells(r, kColFrmt), oboz, sheet.Cells(r, pass.colPrim), r);
}

void clsPelmar::SectionHeadsFormat(xl::Range oRngNaim) {
    ExcelSpeedBracket bracket(*this, oRngNaim.Worksheet()->Application());
    if (oRngNaim.Font().Underline() == xl::xlUnderlineStyleSingle) oRngNaim.setHorizontalAlignment(xl::xlCenter);
    const QString value = VarToText(oRngNaim.Value(), false);
    if (value.isEmpty()) return bracket.close();

    // Only a heading written exactly as typed is one: "детали" is a name to capitalise, "LTNFKB" no heading.
    const SectionHead* found = nullptr;
    for (const SectionHead& h : kSectionHeads)
        if (value == h.typed || value == h.latinLayout) {
            found = &h;
            break;
        }
    if (!found) {
        // Most names begin with a capital already: their neighbours are not read.
        const QString first = value.left(1);
        const QString capital = first.toUpper();
        if (capital != first && (!oRngNaim.Offset(0, -1).Text().isEmpty() || !oRngNaim.Offset(0, 1).Text().isEmpty()))
            WriteText(oRngNaim, capital + value.mid(1));
        return bracket.close();
    }
    if (value.front() == value.front().toLower()) return bracket.close();
    oRngNaim.setVerticalAlignment(VerticAlignByUser());
    oRngNaim.setHorizontalAlignment(xl::xlCenter);
    oRngNaim.Font().setUnderline(xl::xlUnderlineStyleSingle);
    oRngNaim.setValue(found->typed.toString());
    bracket.close();
}

void clsPelmar::FormatA4ByOboz(xl::Range oRngFrmt, xl::Range oRngOboz) {
    if (!holdsValue(oRngOboz)) return;
    ExcelSpeedBracket bracket(*this, oRngOboz.Worksheet()->Application());
    const QString oboz = VarToText(oRngOboz.Value(), false);
    if (matchesAny(oboz, kAssemblyPatterns)) {
        if (!matchesAny(oboz, kPartPatterns)) oRngFrmt.setValue(QStringLiteral("А4"));
    } else {
        WriteText(oRngFrmt, oRngFrmt.Text().toUpper());
    }
    bracket.close();
}

void clsPelmar::MultiplyAsDirected(const QStringList& sArrTdocsMAD, xl::Range oRngFrmt, xl::Range oRngOboz,
                                   xl::Range oRngPrim, int& nRow) {
    if (sArrTdocsMAD.isEmpty() || !holdsValue(oRngOboz)) return;
    ExcelSpeedBracket bracket(*this, oRngOboz.Worksheet()->Application());
    try {
        const QString t = vb::Trim(VarToText(oRngOboz.Value(), false)).remove(u' ');
        if (t.isEmpty()) return bracket.close();
        const auto matches = [&](const QString& entry) {
            if (entry.isEmpty()) return false;
            return entry.startsWith(u'-')
                       ? t.endsWith(entry)
                       : t.endsWith(entry) && t.size() > entry.size() && t.at(t.size() - entry.size() - 1).isDigit();
        };
        if (std::none_of(sArrTdocsMAD.begin(), sArrTdocsMAD.end(), matches)) return bracket.close();
        oRngFrmt.setValue(QStringLiteral("А4"));
        oRngPrim.setValue(QStringLiteral("Размножать"));
        if (holdsValue(oRngPrim.Offset(1, -3))) {
            ++nRow;
            RowInsert(*oRngPrim.Worksheet(), nRow, QString());
        }
        oRngPrim.Offset(1, 0).setValue(QStringLiteral("по указанию"));
        bracket.close();
    } catch (const std::exception& e) {
        bracket.closeQuietly();
        ProgramBox("MultiplyAsDirected" + RepeatChar(2, vb::vbCrLf), e);
    }
}
