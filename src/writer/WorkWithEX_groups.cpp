#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

QString Text(const xl::Worksheet& sheet, int r, int c) {
    return CellText(sheet, r, c);
}

// A row's name from its texts with runs of blanks made one, but for the two blanks after a
// functional group's number: the line breaking finds the group's row by them.
QString JoinedName(const QString& text) {
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    const qsizetype kept = digits > 0 && QStringView(text).mid(digits, 2) == u"  " ? digits + 2 : 0;
    return text.left(kept) + vb::Trim(DbxUtils::CollapseSpaces(text.mid(kept)));
}

// Pass 1: empty rows where the designator letters, titles or the not-installed state change. Rows
// of one letter but two titles (a resistor named a jumper in one execution) part even where equal
// rows are joined: joined, they would print under the first one's title, or bare under both
// headings.
void SplitByLetters(const GenerationSettings& settings, const ColumnNumbers& cols, xl::Worksheet& sheet) {
    const QString notInstalled = FixedNoteBroken(FixedNotes::kNotMounted);
    for (int r = 3; ContentFrom(sheet, r); ++r) {
        Progress::YieldToEvents();
        const QString chars = Text(sheet, r, cols.chars);
        const QString nextChars = Text(sheet, r + 1, cols.chars);
        if (chars.isEmpty() || nextChars.isEmpty()) continue;
        const QString note = Text(sheet, r, cols.note);
        const bool sameTitle = Text(sheet, r, cols.title) == Text(sheet, r + 1, cols.title);
        if (settings.peEqualsOneLine) {
            if (note != notInstalled && chars == nextChars && sameTitle) continue;
            if (note == notInstalled && r > 1 && RowShowsText(sheet, r - 1)) {
                RowsInsert(sheet, r, 1);
                ++r;
            }
            RowsInsert(sheet, r + 1, 1);
            ++r;
        } else {
            const bool asterisk =
                Text(sheet, r, cols.refDes).contains(u'*') || Text(sheet, r + 1, cols.refDes).contains(u'*');
            if (asterisk || chars != nextChars || !sameTitle) {
                RowsInsert(sheet, r + 1, 1);
                ++r;
            }
        }
    }
}

// Pass 2: empty rows where the titles change.
void SplitByTitles(const ColumnNumbers& cols, xl::Worksheet& sheet) {
    for (int r = 3; ContentFrom(sheet, r); ++r) {
        if (!Text(sheet, r, cols.value).isEmpty() && vb::Trim(Text(sheet, r, cols.type)).isEmpty()) {
            RowsInsert(sheet, r + 1, 1);
            ++r;
            continue;
        }
        const QString title = Text(sheet, r, cols.title);
        const QString nextTitle = Text(sheet, r + 1, cols.title);
        if ((Text(sheet, r, cols.value).isEmpty() || Text(sheet, r + 1, cols.value).isEmpty()) && !title.isEmpty() &&
            !nextTitle.isEmpty() && title.compare(nextTitle, Qt::CaseInsensitive) != 0) {
            RowsInsert(sheet, r + 1, 1);
            ++r;
        }
    }
}

QString Key(const QStringList& parts) {
    return parts.join(QString()).remove(u' ');
}

struct Heading {
    QString title, type, docum;
    bool operator==(const Heading&) const = default;
};

// The headings above one group from row s; returns the row after the group.
int GroupHeadings(const GenerationSettings& settings, const ColumnNumbers& cols, xl::Worksheet& sheet, int s) {
    QList<Heading> headings{Heading{}};
    QList<int> headed{s}; // the rows whose title and document a heading would name
    bool single = true;
    QString firstTitle, firstKey, firstNote;
    int r = s;
    for (; RowShowsText(sheet, r); ++r) {
        const QString title = Text(sheet, r, cols.title);
        if (title.isEmpty()) break;
        QString type = Text(sheet, r, cols.type);
        const QString subType = Text(sheet, r, cols.subType);
        const QString value = Text(sheet, r, cols.value);
        const QString addit = Text(sheet, r, cols.addit);
        QString docum = Text(sheet, r, cols.docum);
        const QString note = Text(sheet, r, cols.note);
        if (type.isEmpty() && subType.isEmpty() && !addit.isEmpty()) type = addit;
        if (single) {
            const QString key = Key({title, type, subType, value, addit, docum});
            const QString bareNote = QString(note).remove(u' ');
            if (r == s) {
                firstTitle = title;
                firstKey = key;
                firstNote = bareNote;
            } else {
                const bool sameElement = settings.peEqualsOneLine ? key.compare(firstKey, Qt::CaseInsensitive) == 0
                                                                  : title.compare(firstTitle, Qt::CaseInsensitive) != 0;
                single = bareNote.compare(firstNote, Qt::CaseInsensitive) != 0 && sameElement;
            }
        }
        if (type.isEmpty() && subType.isEmpty()) {
            PutText(sheet, r, cols.name, JoinedName(title + " " + value + addit + " " + docum));
            continue;
        }
        if ((type.isEmpty() != subType.isEmpty()) && value.isEmpty()) {
            PutText(sheet, r, cols.name, vb::Trim(DbxUtils::CollapseSpaces(Text(sheet, r, cols.name) + " " + docum)));
            type.clear();
            docum.clear();
        }
        const Heading h{title, type, docum};
        if (!headings.contains(h)) headings.append(h);
        if (r > s) headed.append(r);
    }
    const int rows = r - s;
    if (rows > 1 && !single) {
        for (qsizetype i = headings.size() - 1; i >= 0; --i) {
            QString text = vb::Trim(headings[i].title);
            text = vb::Trim(text + " " + headings[i].type);
            text = vb::Trim(text + " " + headings[i].docum);
            if (text.isEmpty()) continue;
            sheet.Rows(s).Insert();
            PutText(sheet, s, cols.name, DbxUtils::CollapseSpaces(ToPlural(text)));
            CellFormatSet(sheet.Cells(s, cols.name), settings.groupAlign, settings.groupBold, settings.groupItalic,
                          settings.groupUline);
            ++r;
        }
    } else {
        // The first entry added for the group, after the name took a lone type's document. Each
        // row of the element names it whole: rows of one name that differ in their notes are
        // components of their own (an adjustable one beside an ordinary one), none left bare.
        const Heading first = headings.value(1);
        for (const int row : headed) {
            xl::Range name = sheet.Cells(row, cols.name);
            if (name.Font().Underline() != xl::xlUnderlineStyleNone) continue;
            const QString text = name.Text();
            PutText(sheet, row, cols.name,
                    vb::Trim(first.title + (text.isEmpty() ? QString() : " " + text + " ") + first.docum));
        }
    }
    return r == s ? s + 1 : r;
}

} // namespace

void PE_SplitAndHead(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState) {
    try {
        const ColumnNumbers& cols = build.columns;
        Progress::Show(lblState, QStringLiteral("Разделение по букве БЦО..."));
        SplitByLetters(build.settings, cols, oWorksheet);
        Progress::Show(lblState, QStringLiteral("Разделение по названиям..."));
        SplitByTitles(cols, oWorksheet);
        if (!build.settings.peGrouping) {
            PE_RowsAfterElem(build, oWorksheet, lblState);
            return;
        }
        if (build.settings.peEqualsOneLine) {
            Progress::Show(lblState, QStringLiteral("Объединение строк..."));
            Summing(build, oWorksheet, cols.refDes, 3, cols.note, false, 0);
        }
        Progress::Show(lblState, QStringLiteral("Формирование заголовков групп..."));
        for (int r = 3; ContentFrom(oWorksheet, r);) {
            Progress::YieldToEvents();
            if (!RowShowsText(oWorksheet, r)) {
                ++r;
                continue;
            }
            r = GroupHeadings(build.settings, cols, oWorksheet, r);
        }
        PE_RowsAfterGroupAndElem(build, oWorksheet, lblState);
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("PE_SplitAndHead: ") + ErrorDescription(e));
    }
}

void PE_RowsAfterElem(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState) {
    const ColumnNumbers& cols = build.columns;
    if (build.settings.peRowsAfterElem == u"0") return;
    Progress::Show(lblState, QStringLiteral("Добавление пустых строк..."));
    const int n = int(vb::Val(build.settings.peRowsAfterElem));
    for (int r = 3; ContentFrom(oWorksheet, r);) {
        Progress::YieldToEvents();
        if (Text(oWorksheet, r, cols.sortKey).isEmpty()) {
            ++r;
            continue;
        }
        for (int k = r + 1; k <= r + n; ++k)
            if (!Text(oWorksheet, k, cols.sortKey).isEmpty()) RowsInsert(oWorksheet, k, 1);
        r += n + 1;
    }
}

void PE_RowsAfterGroupAndElem(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState) {
    const ColumnNumbers& cols = build.columns;
    if (build.settings.peRowsAfterGroup == u"0" && build.settings.peRowsAfterElem == u"0") return;
    Progress::Show(lblState, QStringLiteral("Добавление пустых строк..."));
    const int g = int(vb::Val(build.settings.peRowsAfterGroup));
    const int e = int(vb::Val(build.settings.peRowsAfterElem));
    for (int r = 3; ContentFrom(oWorksheet, r);) {
        Progress::YieldToEvents();
        const bool hasName = !Text(oWorksheet, r, cols.name).isEmpty();
        const bool hasKey = !Text(oWorksheet, r, cols.sortKey).isEmpty();
        int c = 0;
        if (hasName && !hasKey && build.settings.peRowsAfterGroup != u"0") {
            while (RowShowsText(oWorksheet, r) && !Text(oWorksheet, r, cols.name).isEmpty())
                ++r;
            c = g;
        } else if (hasName && hasKey && build.settings.peRowsAfterElem != u"0") {
            ++r;
            c = e;
        } else {
            ++r;
            continue;
        }
        for (int k = r; k < r + c; ++k)
            if (!Text(oWorksheet, k, cols.name).isEmpty()) RowsInsert(oWorksheet, k, 1);
        r += c;
    }
}

} // namespace WorkWithEX
