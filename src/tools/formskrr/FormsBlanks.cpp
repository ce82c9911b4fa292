#include "cards/KrrLayout.h"
#include "cards/WorkWithKR.h"
#include "tools/formskrr/FormsDraw.h"

namespace FormsKrr {

namespace {

QString A(const char16_t* address) {
    return QString::fromUtf16(address);
}

QString Cell(int row, int col) {
    return xl::Range(nullptr, xl::Rect{row, col, row, col}).Address(false, false);
}

QString Area(int top, int left, int bottom, int right) {
    return xl::Range(nullptr, xl::Rect{top, left, bottom, right}).Address(false, false);
}

xl::Worksheet& NewBlank(xl::Workbook& book, const QString& name, Turn turn, Block block) {
    xl::Worksheet& sheet = book.Sheets().Add(nullptr, book.sheets().back().get());
    sheet.setName(name);
    PageSetUp(sheet, turn, block);
    return sheet;
}

// An approval block of the title page: caption, position line, signature line with the surname
// placeholder, date line.
void Approval(xl::Worksheet& sheet, const QString& caption, const QString& surname, int left, Turn turn) {
    if (turn == Turn::Landscape) {
        const int row = sheet.Range(surname).Row();
        const int col = sheet.Range(surname).Column();
        Box(sheet, Area(row - 4, left, row - 4, col + 6), caption, turn, kHeading);
        Box(sheet, Area(row - 3, left, row - 2, col + 6), QString(), turn, kField);
        Box(sheet, Area(row, left, row, col - 1), QString(), turn);
        Box(sheet, Area(row, col, row, col + 6), QStringLiteral("И. О. Фамилия"), turn, kField);
        Box(sheet, Area(row + 2, left, row + 2, col + 6), QStringLiteral("«___» ____________ 20___ г."), turn);
        return;
    }
    // Turned: the block's lines are columns, the upper ones further right.
    const int row = sheet.Range(surname).Row();
    const int col = sheet.Range(surname).Column();
    const int last = left < row && row <= 22 ? 22 : 44;
    Box(sheet, Area(left, col + 4, last, col + 4), caption, turn, kHeading);
    Box(sheet, Area(left, col + 2, last, col + 3), QString(), turn, kField);
    Box(sheet, Area(left, col, row - 1, col), QString(), turn);
    Box(sheet, Area(row, col, last, col), QStringLiteral("И. О. Фамилия"), turn, kField);
    Box(sheet, Area(left, col - 2, last, col - 2), QStringLiteral("«___» ____________ 20___ г."), turn);
}

const KrrLayout::Field& TitleField(int field) {
    for (const KrrLayout::Field& f : KrrLayout::kTitlePage)
        if (f.field == field) return f;
    return KrrLayout::kTitlePage[0];
}

} // namespace

void TitleLandscape(xl::Workbook& book) {
    const Turn t = Turn::Landscape;
    xl::Worksheet& sheet = NewBlank(book, QStringLiteral("1"), t, Block::None);
    LandscapeStrip(sheet, false);
    Approval(sheet, QStringLiteral("СОГЛАСОВАНО"), A(TitleField(KrrLayout::TitAgre).landscape), 4, t);
    Approval(sheet, QStringLiteral("УТВЕРЖДАЮ"), A(TitleField(KrrLayout::TitAppr).landscape), 36, t);
    Box(sheet, QStringLiteral("C14:BC15"), QString(), t, kTitle);
    Box(sheet, QStringLiteral("C16:BC17"), QStringLiteral("Карты рабочих режимов"), t, kTitle);
    Box(sheet, QStringLiteral("C18:BC19"), QString(), t, kHeading);
    Approval(sheet, QStringLiteral("Начальник отдела"), A(TitleField(KrrLayout::TitHead).landscape), 36, t);
    Approval(sheet, QStringLiteral("Начальник отдела надёжности"), A(TitleField(KrrLayout::TitReli).landscape), 36, t);
    Box(sheet, QStringLiteral("T39:AK39"), QString(), t, kHeading);
}

void TitlePortrait(xl::Workbook& book) {
    const Turn t = Turn::Portrait;
    xl::Worksheet& sheet = NewBlank(book, QStringLiteral("1 верт"), t, Block::None);
    PortraitStrip(sheet, false);
    Approval(sheet, QStringLiteral("СОГЛАСОВАНО"), A(TitleField(KrrLayout::TitAgre).portrait), 4, t);
    Approval(sheet, QStringLiteral("УТВЕРЖДАЮ"), A(TitleField(KrrLayout::TitAppr).portrait), 24, t);
    Box(sheet, QStringLiteral("AE4:AF44"), QString(), t, kTitle);
    Box(sheet, QStringLiteral("AC4:AD44"), QStringLiteral("Карты рабочих режимов"), t, kTitle);
    Box(sheet, QStringLiteral("AA4:AB44"), QString(), t, kHeading);
    Approval(sheet, QStringLiteral("Начальник отдела"), A(TitleField(KrrLayout::TitHead).portrait), 24, t);
    Approval(sheet, QStringLiteral("Начальник отдела надёжности"), A(TitleField(KrrLayout::TitReli).portrait), 24, t);
    Box(sheet, QStringLiteral("D14:D34"), QString(), t, kHeading);
}

void ContentsLandscape(xl::Workbook& book, bool first, bool plus) {
    const Turn t = Turn::Landscape;
    const KrrLayout::Contents& layout = first ? (plus ? KrrLayout::kContents2Plus : KrrLayout::kContents2)
                                              : (plus ? KrrLayout::kContents21Plus : KrrLayout::kContents21);
    xl::Worksheet& sheet = NewBlank(book, A(layout.form), t, first ? Block::Full : Block::Short);
    const int left = layout.line;
    const int page = layout.pageLine;
    // A "+" sheet gives the table the strip's column down to its last entry; the strip keeps what
    // fits below it.
    const int tableEnd = layout.first + 2 * (layout.count - 1);
    if (plus)
        LandscapeStripLower(sheet, first);
    else
        LandscapeStrip(sheet, first);
    const int heading = layout.first - 2;
    if (first) Box(sheet, Area(1, left, heading - 1, 55), QStringLiteral("Содержание"), t, kTitle);
    Box(sheet, Area(heading, left, heading + 1, page - 1), QStringLiteral("Наименование"), t, kHeading);
    Box(sheet, Area(heading, page, heading + 1, 55), QStringLiteral("Кол."), t, kHeading);
    for (int i = 0; i < layout.count; ++i) {
        const int row = layout.first + 2 * i;
        // Entries of a "+" sheet are one row high, so the strip's cells between them stay cells.
        const int bottom = plus ? row : row + 1;
        Box(sheet, Area(row, left, bottom, page - 1), QString(), t, kValue);
        Box(sheet, Area(row, page, bottom, 55), QString(), t);
    }
    if (first)
        LandscapeInscription(sheet);
    else
        LandscapeShortInscription(sheet);
    // Last, so that no box along the frame thins its line.
    if (plus) {
        Frame(sheet, Area(1, 2, tableEnd, 55));
        Frame(sheet, Area(tableEnd + 1, 3, 43, 55));
    } else {
        Frame(sheet, QStringLiteral("C1:BC43"));
    }
}

void ContentsPortrait(xl::Workbook& book, bool first) {
    const Turn t = Turn::Portrait;
    const KrrLayout::Contents& layout = first ? KrrLayout::kContents2Vert : KrrLayout::kContents21Vert;
    xl::Worksheet& sheet = NewBlank(book, A(layout.form), t, first ? Block::Full : Block::Short);
    PortraitStrip(sheet, first);
    const int heading = layout.first + 2;
    const int nameEnd = layout.pageLine - 2;
    if (first) Box(sheet, Area(4, heading + 2, 44, 55), QStringLiteral("Содержание"), t, kTitle);
    Box(sheet, Area(layout.line, heading, nameEnd, heading + 1), QStringLiteral("Наименование"), t, kHeading);
    Box(sheet, Area(layout.pageLine, heading, 44, heading + 1), QStringLiteral("Кол."), t, kHeading);
    for (int i = 0; i < layout.count; ++i) {
        const int col = layout.first - 2 * i;
        Box(sheet, Area(layout.line, col, nameEnd, col + 1), QString(), t, kValue);
        Box(sheet, Area(layout.pageLine, col, 44, col + 1), QString(), t);
    }
    if (first)
        PortraitInscription(sheet);
    else
        PortraitShortInscription(sheet);
    Frame(sheet, QStringLiteral("B4:BC44"));
}

void Form3(xl::Workbook& book, const QString& title) {
    const Turn t = Turn::Landscape;
    xl::Worksheet& sheet = NewBlank(book, QStringLiteral("3"), t, Block::Short);
    LandscapeStrip(sheet, false);
    Box(sheet, QStringLiteral("C1:BC2"), title, t, kHeading);
    const char16_t* headings[] = {u"Наименование", u"Обозначение КРР", u"Кол."};
    for (const auto& half : KrrLayout::kForm3Halves) {
        const int ends[] = {half[1] - 1, half[2] - 1, half[2] + 4 + (half[0] > 4 ? 1 : 0)};
        for (int c = 0; c < 3; ++c) {
            Box(sheet, Area(4, half[c], 5, ends[c]), A(headings[c]), t, kCaption);
            for (int line = 0; line < KrrLayout::kForm3Lines; ++line) {
                const int row = KrrLayout::kForm3FirstRow + 2 * line;
                Box(sheet, Area(row, half[c], row + 1, ends[c]), QString(), t, c == 0 ? kValue : kField);
            }
        }
    }
    LandscapeShortInscription(sheet);
    Frame(sheet, QStringLiteral("C1:BC43"));
}

void BlankForm(xl::Workbook& book, const KrrForms::Entry& entry) {
    const Turn t = Turn::Landscape;
    xl::Worksheet& sheet = NewBlank(book, entry.form, t, Block::Short);
    LandscapeStrip(sheet, false);
    Box(sheet, QStringLiteral("C1:BC2"), entry.name, t, kHeading);
    const bool conditions = entry.form == u"4";
    const char16_t* headings4[] = {u"Воздействующий фактор", u"Характеристика", u"Значение"};
    const char16_t* headings5[] = {u"Режим работы", u"Продолжительность, ч", u"Параметры режима"};
    const int spans[][2] = {{3, 24}, {25, 39}, {40, 55}};
    for (int c = 0; c < 3; ++c) {
        Box(sheet, Area(4, spans[c][0], 5, spans[c][1]), A(conditions ? headings4[c] : headings5[c]), t);
        for (int row = 6; row <= 38; row += 2)
            Box(sheet, Area(row, spans[c][0], row + 1, spans[c][1]), QString(), t, kValue);
    }
    LandscapeShortInscription(sheet);
    Frame(sheet, QStringLiteral("C1:BC43"));
}

void CardForm(xl::Workbook& book, const KrrForms::Entry& entry) {
    const Turn t = Turn::Landscape;
    xl::Worksheet& sheet = NewBlank(book, entry.form, t, Block::Short);
    LandscapeStrip(sheet, false);
    Box(sheet, QStringLiteral("C1:BC2"), entry.name, t, kHeading);
    const int captionEnd = KrrLayout::kRegularSlots[0][0] - 1;
    Box(sheet, Area(3, KrrLayout::kCaptionNumberCol, 3, 55), QStringLiteral("Форма ") + entry.form, t, kSmall);
    Box(sheet, Area(KrrLayout::kDesignatorRow, 3, KrrLayout::kNameRow - 1, captionEnd),
        QStringLiteral("Позиционное обозначение"), t);
    Box(sheet, Area(KrrLayout::kNameRow, 3, KrrLayout::kValueRow - 2, captionEnd), QStringLiteral("Наименование, тип"),
        t);
    Box(sheet, Cell(KrrLayout::kValueRow - 1, KrrLayout::kCaptionNumberCol), QStringLiteral("№"), t, kSmall);
    Box(sheet, Area(KrrLayout::kValueRow - 1, KrrLayout::kCaptionCol, KrrLayout::kValueRow - 1, captionEnd),
        QStringLiteral("Параметр, единица измерения"), t, kSmall);
    for (int i = 0; i < KrrLayout::kValueRows; ++i) {
        const int row = KrrLayout::kValueRow + i;
        const bool used = i < entry.captions.size();
        Box(sheet, Cell(row, KrrLayout::kCaptionNumberCol), used ? QString::number(i + 1) : QString(), t, kSmall);
        Box(sheet, Area(row, KrrLayout::kCaptionCol, row, captionEnd), used ? entry.captions[i] : QString(), t,
            Look{kSmallSize, false, false, xl::xlLeft});
    }
    const bool special = WorkWithKR::IsSpecialKrrForm(entry.form);
    const QStringList headings =
        special ? QStringList{QStringLiteral("Номера выводов"), QStringLiteral("в схеме"), QStringLiteral("по НТД")}
                : QStringList{QStringLiteral("в схеме"), QStringLiteral("по НТД")};
    const int slots = special ? 2 : 3;
    for (int s = 0; s < slots; ++s) {
        const int left = special ? KrrLayout::kSpecialSlots[s][0] : KrrLayout::kRegularSlots[s][0];
        const int right = left + int(headings.size()) * KrrLayout::kColumnWidth - 1;
        Box(sheet, Area(KrrLayout::kDesignatorRow, left, KrrLayout::kNameRow - 1, right), QString(), t, kField);
        Box(sheet, Area(KrrLayout::kNameRow, left, KrrLayout::kValueRow - 2, right), QString(), t, kField);
        for (int c = 0; c < headings.size(); ++c) {
            const int col = left + c * KrrLayout::kColumnWidth;
            Box(sheet, Area(KrrLayout::kValueRow - 1, col, KrrLayout::kValueRow - 1, col + KrrLayout::kColumnWidth - 1),
                headings[c], t, kSmall);
            for (int i = 0; i < KrrLayout::kValueRows; ++i) {
                const int row = KrrLayout::kValueRow + i;
                Box(sheet, Area(row, col, row, col + KrrLayout::kColumnWidth - 1), QString(), t, Look{8});
            }
        }
    }
    Box(sheet, Area(KrrLayout::kDesignatorRow, 55, KrrLayout::kValueRow + KrrLayout::kValueRows - 1, 55), QString(), t);
    LandscapeShortInscription(sheet);
    Frame(sheet, QStringLiteral("C1:BC43"));
}

void ChangeSheet(xl::Workbook& book) {
    const Turn t = Turn::Portrait;
    xl::Worksheet& sheet = NewBlank(book, QStringLiteral("ЛР"), t, Block::Short);
    PortraitStrip(sheet, false);
    Box(sheet, QStringLiteral("BA4:BC44"), QStringLiteral("Лист регистрации изменений"), t, kTitle);
    const struct {
        const char16_t* caption;
        int from;
        int to;
    } columns[] = {{u"Изм.", 4, 5},
                   {u"измененных", 6, 9},
                   {u"замененных", 10, 13},
                   {u"новых", 14, 17},
                   {u"аннулиро-ванных", 18, 21},
                   {u"Всего листов (страниц) в докум.", 22, 25},
                   {u"№ докум.", 26, 30},
                   {u"Входящий № сопроводи-тельного докум. и дата", 31, 36},
                   {u"Подп.", 37, 40},
                   {u"Дата", 41, 44}};
    for (const auto& c : columns) {
        const bool sheetNumbers = c.from >= 6 && c.to <= 21;
        Box(sheet, Area(c.from, 44, c.to, sheetNumbers ? 49 : 52), A(c.caption), t, Look{kSmallSize, false, true});
        for (int col = 5; col <= 43; ++col)
            Box(sheet, Area(c.from, col, c.to, col), QString(), t, kField);
    }
    Box(sheet, QStringLiteral("AX6:AZ21"), QStringLiteral("Номера листов (страниц)"), t, Look{kSmallSize, false, true});
    PortraitShortInscription(sheet);
    Frame(sheet, QStringLiteral("B4:BC44"));
}

} // namespace FormsKrr
