// What the A4 forming does per document kind: the title for the first-sheet frame, the columns
// inserted to spread the edit columns over the grid A:Z, the cells merged in every table row (for
// the list of elements and the specification, from their column tables), the line numbers and the
// row groups of the certification sheet.
#include "core/Start.h"
#include "db/clsDesiDocDB.h"
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"

const clsPelmar::A4Layout* clsPelmar::a4Layout(int nSod) {
    static const A4Layout kLayouts[] = {
        {SPA_EDIT, doccolumns::SpreadOf(doccolumns::Sp()), false, true},
        {PE_EDIT_Z, doccolumns::SpreadOf(doccolumns::Pe(true)), false, false},
        {PE_EDIT, doccolumns::SpreadOf(doccolumns::Pe(false)), false, false},
        {VD_OP_EDIT, {"E:M O:Z", "D:M N:Z"}, true, true},
        {OP1_EDIT, {"E:M O:S U W:Z", "D:M N:S T:U V:Z"}, true, true},
        {PT_EP_TP_EDIT, {"F:M O:S U W Y:Z", "E:M N:S T:U V:W X:Z"}, true, true},
        {VN_EDIT, {"E:O Q:V X:Z", "D:O P:V W:Z"}, true, false},
        {TB_EDIT, {"D:F H J:O Q:R T:V X:Z", "C:F G:H I:O P:R S:V W:Z"}, false, false},
        {VE_EDIT, {"D:L N:R T V X:Z", "C:L M:R S:T U:V W:Z"}, false, true},
        {VF_EDIT, {"E:O Q:V X:Z", "D:O P:V W:Z"}, true, false},
        {VDZ_EDIT, {"E:N P:V X:Z", "D:N O:V W:Z"}, true, false},
        {UD_EDIT, {"D:K M:O Q S:U W:Z", "C:K L:O P:Q R:U V:Z"}, false, true},
        {OD_EDIT, {"F:N P:T V X:Z", "E:N O:T U:V W:Z"}, true, true},
        {VK_EDIT, {"F:N P:T V X:Z", "E:N O:T U:V W:Z"}, true, true},
        {CHU_EDIT, {"D F:N P:T V X:Z", "C:D E:N O:T U:V W:Z"}, false, true},
        {CHU1_EDIT, {"D F:N P:T V X:Z", "C:D E:N O:T U:V W:Z"}, false, true},
    };
    for (const A4Layout& layout : kLayouts)
        if (layout.nSod == nSod) return &layout;
    return nullptr;
}

QString clsPelmar::FormingA4Title(int nSod, const clsAttDoc* oAD) const {
    const QString sTdoc = oAD ? oAD->get(clsAttDoc::aTdoc) : QString();
    const auto broken = [&](std::initializer_list<std::pair<const char*, const char*>> pairs) {
        for (const auto& [whole, split] : pairs)
            if (sTdoc == QString::fromUtf8(whole)) return QString::fromUtf8(split);
        return sTdoc;
    };
    switch (nSod) {
    case PE_EDIT_Z:
    case PE_EDIT:
        return QStringLiteral("Перечень элементов");
    case VD_OP_EDIT:
        return broken({{"Ведомость ссылочных документов", "Ведомость ссылочных\nдокументов"}});
    case PT_EP_TP_EDIT:
        return broken({{"Ведомость технического предложения", "Ведомость технического\nпредложения"},
                       {"Ведомость эскизного проекта", "Ведомость эскизного\nпроекта"},
                       {"Ведомость технического проекта", "Ведомость технического\nпроекта"}});
    case VN_EDIT:
        return QStringLiteral("Ведомость документов\nна носителях данных");
    case TB_EDIT:
        return QStringLiteral("Таблица соединений");
    case VE_EDIT: {
        QString prod, code, oneLine, multiLine, naimen, withSpace, izme, izmRnd;
        if (oAD && Start::oDesiDocDB)
            Start::oDesiDocDB->ObozFromString(oAD->get(clsAttDoc::aOboz), prod, code, oneLine, multiLine, naimen,
                                              withSpace, izme, izmRnd);
        return multiLine;
    }
    case VF_EDIT:
        return QStringLiteral("Ведомость файлов");
    case VDZ_EDIT:
        return QStringLiteral("Ведомость допустимых\nзамен");
    case UD_EDIT:
        return QStringLiteral("Носитель данных.\nУдостоверяющий лист");
    case OD_EDIT:
        return QStringLiteral("Общие данные");
    case VK_EDIT:
        return QStringLiteral("Ведомость основного\nкомплекта");
    case CHU_EDIT:
        return QStringLiteral("Чертеж установки\nоборудования и\nметаллоконструкций");
    case CHU1_EDIT:
        return QStringLiteral("Чертеж прокладки\nкабелей");
    default: // the specification and the document inventory keep the document type
        return sTdoc;
    }
}

void clsPelmar::FormingSideStrip(xl::Worksheet& sheet, const QString& sFontName, bool bAccoFields) const {
    sheet.Columns(QStringLiteral("A:B")).Insert(xl::xlShiftToRight);
    xl::Range strip = sheet.Columns(QStringLiteral("A:B"));
    xl::Font font = strip.Font();
    font.setColor(bAccoFields ? xl::kBlack : xl::kWhite);
    font.setSize(FontSizeByFontName(sFontName, 10, 10, 12, 12, 0));
    font.setName(sFontName);
    font.setBold(false);
    font.setUnderline(xl::xlUnderlineStyleNone);
    strip.setNumberFormat(QStringLiteral("General"));
    strip.setOrientation(90);
    strip.setHorizontalAlignment(xl::xlCenter);
    strip.setVerticalAlignment(xl::xlCenter);
}

void clsPelmar::FormingA4Recut(xl::Worksheet& sheet, const A4Layout& layout) {
    for (const QString& columns : layout.spread.inserts.split(u' '))
        sheet.Columns(columns).Insert(xl::xlShiftToRight);
}

void clsPelmar::FormingA4Rows(xl::Range oRows, const A4Layout& layout, int nFirstRow, int nLastRow,
                              int nFirstNumbered) {
    frames::mergeSpans(oRows, layout.spread.merges, nFirstRow, nLastRow);
    if (layout.numbered) {
        const int first = nFirstNumbered;
        xl::ValueArray numbers(nLastRow - first + 1, 1);
        for (int r = first; r <= nLastRow; ++r)
            numbers(r - first + 1, 1) = double(r - first + 1);
        oRows.SubRange(QStringLiteral("C%1:C%2").arg(first).arg(nLastRow)).setValues(numbers);
    }
}

void clsPelmar::FormingA4Groups(xl::Range oRows, int nFirstRow, int nLastRow) {
    static const char* const kColumns[] = {"C:K", "L:O", "P:Q", "R:U", "V:Z"};
    for (int r = nFirstRow; r + 2 <= nLastRow; r += 3)
        for (const char* columns : kColumns) {
            const QStringList pair = QString::fromLatin1(columns).split(u':');
            oRows.SubRange(pair[0] + QString::number(r) + u':' + pair[1] + QString::number(r + 2))
                .Borders(xl::xlInsideHorizontal)
                .setLineStyle(xl::xlNone);
        }
    oRows.SubRange(QStringLiteral("C%1:Z%2").arg(nLastRow + 1).arg(nLastRow + 2)).Merge();
}
