#pragma once
// A design as its author writes it (components with variant-tagged texts, executions, notes), and
// what a reader of the printed documents expects of it: which executions each component is fitted
// in and with which texts. Worked out here from the texts alone, apart from the program's own rule.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace designs {

struct Part {
    QString refDes;
    QString title;
    QString type1;
    QString value;
    QString docum;
    QString note;
    int instances = 1;      // a sheet placed several times places its components as often
    int partCount = 1;      // parts of a multi-part component
    int apart = 0;          // of them, the last ones stand on a second sheet
    bool inChannel = false; // stands on the design's channel sheet
    QString value1{};       // a further piece of the value, written after it for every execution
    QString group{};        // the functional group whose sheet it stands on; empty on the board
    QString addit{};
    QString shown{}; // the value as the documents print it, where the author wrote it otherwise
    // How the author's program saved the title (the documents print it as `title` all the same).
    enum class Saved {
        AsTyped,
        NameBlank, // its parameter's name with a blank after it
        Tabs,      // its blanks as tabs, and a tab after it
        LineFeed,  // a line feed for its first blank, its record's text before its name (Altium)
    } saved = Saved::AsTyped;
};

// The title's parameter name and text as the author's program saved them.
inline std::pair<QString, QString> savedTitle(const Part& part, const QString& name) {
    QString text = part.title;
    switch (part.saved) {
    case Part::Saved::AsTyped:
        break;
    case Part::Saved::NameBlank:
        return {name + u' ', text};
    case Part::Saved::Tabs:
        return {name, text.replace(u' ', u'\t') + u'\t'};
    case Part::Saved::LineFeed:
        if (const qsizetype blank = text.indexOf(u' '); blank >= 0) text[blank] = u'\n';
        break;
    }
    return {name, text};
}

// A functional group: a sheet symbol of the board with a sheet of its own.
struct Group {
    QString refDes;
    QString title;
    QString note{};
    QString docum{};
    bool sheetMissing = false; // its symbol names a sheet file that is not there
};

struct Execution {
    QString number; // "01", "02" ...
    QString cipher;
};

struct Design {
    QString name;
    QString designation; // the title block's designation as the user wrote it
    QList<Execution> executions;
    QStringList notes; // NOTES0, NOTES1 ... as written; empty lines stand for missing ones
    QList<Part> parts;
    // A channel sheet placed as "Repeat(A,3,5)", its sheet symbol titled `channelTitle`; empty
    // for none.
    QString channel{};
    QString channelTitle = QStringLiteral("Канал приёмный");
    QString channelFile = QStringLiteral("Channel.SchDoc");
    // The project's file name, which names the documents of a design without a designation; empty
    // for a component list.
    QString project = QStringLiteral("Board");
    QList<Group> groups{};
    // The name of a plain sheet symbol on the channel sheet whose sheet holds the channel's further
    // parts (a part's last `apart` parts); empty for none.
    QString channelSecond{};
    // KiCad: the groups place one sheet file, annotated per placement: the n-th part of each group
    // is the same symbol, its reference the part's own in that group's placement.
    bool groupsShareSheet = false;
};

// The designators a channel array places its sheet as: "Repeat(A,3,5)" gives A3, A4, A5.
inline QStringList channelDesignators(const QString& channel) {
    static const QRegularExpression repeat(QStringLiteral("^Repeat\\((\\w+),(\\d+),(\\d+)\\)$"));
    const QRegularExpressionMatch m = repeat.match(channel);
    QStringList out;
    if (!m.hasMatch()) return out;
    for (int n = m.captured(2).toInt(); n <= m.captured(3).toInt(); ++n)
        out << m.captured(1) + QString::number(n);
    return out;
}

// An adjustable component's alternative values as its author lists them after the lead-in, each
// with its count ("8,2 кОм=2"; 1 without one); items are separated by a comma and a blank, or by
// a semicolon.
inline QList<std::pair<QString, int>> alternativesOf(const QString& note) {
    QList<std::pair<QString, int>> out;
    static const QRegularExpression separator(QStringLiteral(", |;"));
    for (QString item : note.section(u':', -1).split(separator)) {
        item = item.trimmed();
        if (item.isEmpty() || !item.front().isDigit()) continue;
        const qsizetype eq = item.indexOf(u'=');
        out.append({eq < 0 ? item : item.left(eq).trimmed(), eq < 0 ? 1 : item.mid(eq + 1).trimmed().toInt()});
    }
    return out;
}

// The text of execution `number` inside a tagged text, when it has a segment of it.
inline std::optional<QString> segmentOf(const QString& text, const QString& number) {
    const QString open = QLatin1Char('<') + number + QLatin1Char('>');
    const QString close = QStringLiteral("</") + number + QLatin1Char('>');
    const qsizetype from = text.indexOf(open);
    if (from < 0) return std::nullopt;
    const qsizetype to = text.indexOf(close, from + open.size());
    if (to < 0) return std::nullopt;
    return text.mid(from + open.size(), to - from - open.size());
}

inline QString baseOf(const QString& text) {
    const qsizetype lt = text.indexOf(u'<');
    return lt < 0 ? text : text.left(lt);
}

// What execution `number` prints of a tagged text: its segment, else the text common to all.
inline QString textFor(const QString& text, const QString& number) {
    return segmentOf(text, number).value_or(baseOf(text));
}

// The value execution `number` prints: its text and the further piece.
inline QString valueFor(const Part& part, const QString& number) {
    if (!part.shown.isEmpty()) return part.shown;
    return (textFor(part.value, number) + part.value1).trimmed();
}

inline QStringList segmentNumbers(const QString& text) {
    static const QRegularExpression segment(QStringLiteral("<(\\d\\d)>"));
    QStringList numbers;
    for (const QRegularExpressionMatch& m : segment.globalMatch(text))
        numbers << m.captured(1);
    return numbers;
}

// The executions a component is fitted in, as the author tagged it: a tagged note names them, else
// a title that has no text outside its segments; a title without a text for an execution leaves
// the component out of it; a tagged value or document, or a title with a text of its own, only
// says the text differs there.
inline QStringList fittedIn(const QString& title, const QString& note, const QList<Execution>& executions) {
    QStringList named = segmentNumbers(note);
    const QString base = baseOf(title).trimmed();
    if (named.isEmpty() && (base.isEmpty() || base == QStringLiteral("No Title"))) named = segmentNumbers(title);
    QStringList fitted;
    for (const Execution& e : executions) {
        if (!named.isEmpty() && !named.contains(e.number)) continue;
        const QString t = textFor(title, e.number).trimmed();
        if (!t.isEmpty() && t != QStringLiteral("No Title")) fitted << e.number;
    }
    return fitted;
}
inline QStringList fittedIn(const Part& part, const QList<Execution>& executions) {
    return fittedIn(part.title, part.note, executions);
}

inline const Group* groupOf(const Part& part, const QList<Group>& groups) {
    for (const Group& g : groups)
        if (g.refDes == part.group) return &g;
    return nullptr;
}

// A member of a functional group is fitted only where its group is.
inline QStringList fittedIn(const Part& part, const QList<Group>& groups, const QList<Execution>& executions) {
    QStringList fitted = fittedIn(part, executions);
    if (const Group* g = groupOf(part, groups)) {
        const QStringList byGroup = fittedIn(g->title, g->note, executions);
        fitted.removeIf([&](const QString& n) { return !byGroup.contains(n); });
    }
    return fitted;
}

// Notes that keep a fitted component off the specification and the list of purchased items.
inline bool notPurchased(const QString& note) {
    QString n = note;
    n.remove(u' ');
    n = n.toLower();
    for (const char* fixed : {"Элементконструкции", "Элементпечатногомонтажа", "Неустанавливается"})
        if (n == QString::fromUtf8(fixed).toLower()) return true;
    return false;
}

// The designation without a list-of-elements code, written with or without the blank before it.
inline QString designationBase(const QString& designation) {
    static const QRegularExpression code(QStringLiteral("\\s*ПЭ\\d$"));
    return QString(designation).remove(code).trimmed();
}

} // namespace designs
