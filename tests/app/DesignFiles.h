/*
 * Turns one Design into the input of several CAD programs and of a spreadsheet, and reads an
 * Altium project back into a Design. writeAltium and writeKiCad put files into a folder and return
 * the project's path, writeDx and writePcad only return JSON bytes, and openList leaves its
 * workbook open in the running application. The four CAD writers take their document attributes
 * from projectParameters, so these agree between formats. Each writer first sorts the parts onto
 * sheets or schematics where the format has them, then adds the symbols that place those sheets.
 * The top sheet is therefore finished after the others, and the project comes last. readAltium
 * works on text lines and relies on the record numbering that writeAltium also follows.
 */
#pragma once
// A design of the table written out as its author's files: an Altium project with one sheet, or
// a component-list workbook opened in the running spreadsheet application.
#include "DesignModel.h"
#include "import/AltiumTestSupport.h"
#include "import/KiCadTestSupport.h"
#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbTextFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QMap>
#include <algorithm>

namespace designs {

// The title block's designation and name, the executions and the notes, as document parameters.
inline QList<std::pair<QString, QString>> projectParameters(const Design& design) {
    QList<std::pair<QString, QString>> parameters{{QStringLiteral("OBOZ"), design.designation},
                                                  {QStringLiteral("NAIM"), QStringLiteral("Блок проверочный")}};
    // Executions are numbered from one, notes below from zero. An execution with number 01 and
    // cipher AB as the first entry becomes PRODS1 with the value <01>AB</01>, the form readAltium
    // takes apart again.
    for (int i = 0; i < design.executions.size(); ++i) {
        const Execution& e = design.executions[i];
        parameters.append({QStringLiteral("PRODS%1").arg(i + 1), QLatin1Char('<') + e.number + QLatin1Char('>') +
                                                                     e.cipher + QStringLiteral("</") + e.number +
                                                                     QLatin1Char('>')});
    }
    // An empty note is left out but keeps its number: with notes "a", "", "c" the parameters are
    // NOTES0 and NOTES2, and readAltium fills the gap with an empty string.
    for (int i = 0; i < design.notes.size(); ++i)
        if (!design.notes[i].isEmpty()) parameters.append({QStringLiteral("NOTES%1").arg(i), design.notes[i]});
    return parameters;
}

// The project and its sheets in `folder`: the board sheet, a second sheet with the further parts
// of components split over two, the channel sheet with its own second sheet, and a sheet for each
// functional group; returns the project's path.
inline QString writeAltium(const Design& design, altium::Folder& folder) {
    // Every list starts with its sheet record, which takes index 0. A size above one therefore
    // means that something was placed on the sheet, and this is how an unused second sheet is
    // recognised further down.
    QStringList board{altium::sheet(0)}, second{altium::sheet(0)}, channel{altium::sheet(0)},
        channelSecond{altium::sheet(0)};
    // A part's group has to be the refDes of one of these groups; a list made under another name
    // would have no sheet record and would never be written.
    QMap<QString, QStringList> groupSheets;
    for (const Group& g : design.groups)
        groupSheets[g.refDes] = QStringList{altium::sheet(0)};
    int x = 100;
    // Appends one component and the records it owns. The owner index has to be taken before the
    // component is appended: on a fresh sheet it is 1, and the designator, title and parameters
    // that follow all carry 1. The next component's index depends on how many non-empty fields
    // this one had.
    const auto place = [&](QStringList& records, const Part& part, int partId) {
        const int owner = int(records.size()); // records are counted from the line after the header
        records << altium::component(QStringLiteral("PART_") + part.refDes + u'_' + part.type1, partId,
                                     QStringLiteral("|PARTCOUNT=%1").arg(part.partCount));
        records << altium::designator(owner, part.refDes, x, 500);
        if (!part.title.isEmpty()) {
            const auto [name, text] = savedTitle(part, QStringLiteral("TitAD"));
            // The line-feed variant is spelled out here with TEXT ahead of NAME. The text and name
            // go into a single arg call, so a percent sign followed by a digit inside the title is
            // not taken for a placeholder.
            records << (part.saved == Part::Saved::LineFeed
                            ? QStringLiteral("|RECORD=41|OWNERINDEX=%1|TEXT=%2|NAME=%3").arg(owner).arg(text, name)
                            : altium::param(owner, name, text));
        }
        const std::pair<const char*, const QString*> params[] = {
            {"Type1", &part.type1}, {"Value", &part.value},   {"Docum", &part.docum},
            {"Note", &part.note},   {"Value1", &part.value1}, {"Addit", &part.addit},
        };
        for (const auto& [name, text] : params)
            if (!text->isEmpty()) records << altium::param(owner, QString::fromLatin1(name), *text);
        x += 20;
    };
    for (const Part& part : design.parts)
        for (int id = 1; id <= part.partCount; ++id) {
            // The last `apart` units of a component are the ones that move to a further sheet:
            // with partCount 3 and apart 1, units 1 and 2 stay and unit 3 moves.
            const bool further = id > part.partCount - part.apart;
            // The group decides first, then the channel, then the split. A channel part split in
            // two stays whole on the channel sheet when the design names no second channel sheet.
            // The result must stay a reference, since place appends to the chosen list itself.
            QStringList& records = !part.group.isEmpty() ? groupSheets[part.group]
                                   : part.inChannel
                                       ? (further && !design.channelSecond.isEmpty() ? channelSecond : channel)
                                   : further ? second
                                             : board;
            place(records, part, id);
        }
    QStringList documents{QStringLiteral("Board.SchDoc")};
    if (second.size() > 1) documents << QStringLiteral("Second.SchDoc");
    if (!design.channel.isEmpty()) {
        // Taken before the symbol is appended, so that the title parameter is owned by the
        // symbol's record and not by the one before it.
        const int owner = int(board.size());
        board << altium::sheetSymbol(owner, design.channel, design.channelFile, x, 300);
        board << altium::param(owner, QStringLiteral("TitAD"), design.channelTitle);
        documents << design.channelFile;
        if (!design.channelSecond.isEmpty()) {
            const QString file = design.channelSecond + QStringLiteral(".SchDoc");
            // The symbol of the further sheet belongs to the channel sheet, so it has to be added
            // before that sheet is written below.
            channel << altium::sheetSymbol(int(channel.size()), design.channelSecond, file, x, 300);
            documents << file;
            folder.writeSheet(file, channelSecond);
        }
        folder.writeSheet(design.channelFile, channel);
    }
    for (const Group& g : design.groups) {
        const int owner = int(board.size());
        const QString file = QStringLiteral("Group") + g.refDes + QStringLiteral(".SchDoc");
        board << altium::sheetSymbol(owner, g.refDes, file, x, 300);
        const std::pair<const char*, const QString*> params[] = {
            {"TitAD", &g.title}, {"Note", &g.note}, {"Docum", &g.docum}};
        for (const auto& [name, text] : params)
            if (!text->isEmpty()) board << altium::param(owner, QString::fromLatin1(name), *text);
        x += 20;
        // The symbol is already on the board, but neither a file nor a project entry follows: this
        // gives a design whose sheet symbol points at an absent sheet.
        if (g.sheetMissing) continue;
        documents << file;
        folder.writeSheet(file, groupSheets[g.refDes]);
    }
    // Written only now because the channel and group symbols were still being appended to the
    // board after the parts.
    folder.writeSheet(QStringLiteral("Board.SchDoc"), board);
    if (second.size() > 1) folder.writeSheet(QStringLiteral("Second.SchDoc"), second);
    return folder.writeProject(design.project + QStringLiteral(".PrjPcb"), documents, projectParameters(design));
}

// The same design drawn in KiCad 8: the board on the root sheet, the further parts on a plain sheet
// it places, the channel sheet placed under each of its designators (its further sheet placed
// inside it), a sheet for each functional group, and the document parameters as the project's
// text variables; returns the project's path.
inline QString writeKiCad(const Design& design, altium::Folder& folder) {
    const QString root = QStringLiteral("10000000-0000-0000-0000-000000000000");
    // Builds repeatable identifiers from a kind and a number: uuid(3, 2) gives
    // 30000000-0000-0000-0000-000000000002. A sheet symbol and the instance paths through it must
    // use the same pair, so the pairs in the paths here are repeated where the symbols are drawn.
    const auto uuid = [](int kind, int n) {
        return QStringLiteral("%1-0000-0000-0000-%2").arg(kind * 10000000).arg(n, 12, 10, QLatin1Char('0'));
    };
    const QString rootPath = u'/' + root;
    const QString secondPath = rootPath + u'/' + uuid(2, 1);
    // One path is made for each channel designator. The further sheet's symbol is drawn once in
    // the shared channel file, so its identifier is the same under every channel and only the
    // channel's part of the path differs.
    const QStringList channels = channelDesignators(design.channel);
    QStringList channelPaths, channelSecondPaths;
    for (int c = 0; c < channels.size(); ++c) {
        channelPaths << rootPath + u'/' + uuid(3, c + 1);
        channelSecondPaths << channelPaths.last() + u'/' + uuid(4, 1);
    }
    QString board, second, channel, channelSecond;
    QMap<QString, QString> groupSheets;
    int placed = 0;
    // `references` are the part's own in each placement where they differ from its designator.
    const auto place = [&](QString& text, const Part& part, int unit, const QStringList& paths,
                           const QStringList& references = {}) {
        QList<std::pair<QString, QString>> fields;
        if (!part.value.isEmpty()) fields.append({QStringLiteral("Value"), part.value});
        if (!part.title.isEmpty()) fields.append(savedTitle(part, QStringLiteral("Title")));
        const std::pair<const char*, const QString*> params[] = {
            {"Type1", &part.type1},   {"Docum", &part.docum}, {"Note", &part.note},
            {"Value1", &part.value1}, {"Addit", &part.addit},
        };
        for (const auto& [name, value] : params)
            if (!value->isEmpty()) fields.append({QString::fromLatin1(name), *value});
        QList<std::array<QString, 3>> instances;
        for (qsizetype i = 0; i < paths.size(); ++i)
            instances.append({paths[i], references.value(i, part.refDes), QString::number(unit)});
        // Symbols fill a grid of 14 columns and 12 rows: the first is at 30, 30 and the fifteenth,
        // with placed at 14, at 30, 50. After 168 symbols the positions start again. The counter
        // runs on across all sheets, which also keeps the symbol identifiers distinct.
        const double x = 30 + 25 * (placed % 14);
        const double y = 30 + 20 * (placed / 14 % 12);
        ++placed;
        text += kicad::symbol(QStringLiteral("Board:PART_") + part.refDes + u'_' + part.type1, unit, x, y, part.refDes,
                              fields, instances, {}, uuid(5, placed));
    };
    const auto groupPath = [&](int g) { return rootPath + u'/' + uuid(6, g + 1); };
    // Shared by the groups: the first group's parts, each with its fellows' references.
    QMap<QString, QStringList> members;
    for (const Part& part : design.parts)
        members[part.group] << part.refDes;
    for (const Part& part : design.parts)
        for (int unit = 1; unit <= part.partCount; ++unit) {
            const bool further = unit > part.partCount - part.apart;
            if (!part.group.isEmpty() && design.groupsShareSheet) {
                // A shared sheet is drawn once, from the first group's parts; the parts of the
                // other groups appear only as references on it.
                if (part.group != design.groups.first().refDes) continue;
                // Fellows are matched by position within their group. With R1, C1 in the first
                // group and R2, C2 in the second, C1 has position 1 and gets the references C1 and
                // C2. The groups must therefore list their parts in the same order; a shorter
                // group yields an empty reference.
                const qsizetype n = members[part.group].indexOf(part.refDes);
                QStringList paths, references;
                for (int g = 0; g < design.groups.size(); ++g) {
                    paths << groupPath(g);
                    references << members[design.groups[g].refDes].value(n);
                }
                place(groupSheets[part.group], part, unit, paths, references);
            } else if (!part.group.isEmpty()) {
                // The position of the group in design.groups selects its path, and the same
                // position numbers its sheet symbol below.
                const int g = int(std::find_if(design.groups.cbegin(), design.groups.cend(),
                                               [&](const Group& group) { return group.refDes == part.group; }) -
                                  design.groups.cbegin());
                place(groupSheets[part.group], part, unit, {groupPath(g)});
            } else if (part.inChannel && further && !design.channelSecond.isEmpty()) {
                place(channelSecond, part, unit, channelSecondPaths);
            } else if (part.inChannel) {
                place(channel, part, unit, channelPaths);
            } else {
                place(further ? second : board, part, unit, {further ? secondPath : rootPath});
            }
        }
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.path(name));
        // A failed open or a short write is reported as a test failure naming the file, but the
        // function carries on and still returns the project's path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
    };
    // The root counts as page 1, and the counter is raised before each use, so the first sheet
    // symbol gets page 2.
    int page = 1;
    const auto sheetFile = [&](const QString& name, const QString& text, int id) {
        write(name,
              (kicad::header(20231120, uuid(7, id), QStringLiteral("\"A3\"")) + text + QStringLiteral(")\n")).toUtf8());
    };
    if (!second.isEmpty()) {
        board += kicad::sheet(QStringLiteral("Second"), QStringLiteral("Second.kicad_sch"), uuid(2, 1), 30, 270,
                              rootPath, QString::number(++page));
        sheetFile(QStringLiteral("Second.kicad_sch"), second, 2);
    }
    if (!channels.isEmpty()) {
        // The design gives the channel file under its Altium name; only the last extension is
        // replaced, so Channel.SchDoc becomes Channel.kicad_sch.
        const QString file = QFileInfo(design.channelFile).completeBaseName() + QStringLiteral(".kicad_sch");
        // All channel symbols name the same file and differ in designator, identifier and page,
        // which makes the one sheet appear once per channel.
        for (int c = 0; c < channels.size(); ++c)
            board += kicad::sheet(channels[c], file, uuid(3, c + 1), 60 + 30 * c, 270, rootPath,
                                  QString::number(++page), {{QStringLiteral("Title"), design.channelTitle}});
        if (!design.channelSecond.isEmpty()) {
            // One sheet symbol of the channel sheet, placed with it under every channel.
            const QString secondFile = design.channelSecond + QStringLiteral(".kicad_sch");
            channel += kicad::sheet(design.channelSecond, secondFile, uuid(4, 1), 30, 270, channelPaths.first(),
                                    QString::number(++page));
            sheetFile(secondFile, channelSecond, 4);
        }
        sheetFile(file, channel, 3);
    }
    for (int g = 0; g < design.groups.size(); ++g) {
        const Group& group = design.groups[g];
        QList<std::pair<QString, QString>> fields{{QStringLiteral("Title"), group.title}};
        if (!group.note.isEmpty()) fields.append({QStringLiteral("Note"), group.note});
        if (!group.docum.isEmpty()) fields.append({QStringLiteral("Docum"), group.docum});
        const QString file = QStringLiteral("Group") +
                             (design.groupsShareSheet ? design.groups.first().refDes : group.refDes) +
                             QStringLiteral(".kicad_sch");
        board += kicad::sheet(group.refDes, file, uuid(6, g + 1), 30 + 25 * (g % 14), 250, rootPath,
                              QString::number(++page), fields);
        // With a shared sheet all the symbols name the first group's file, so it is written on the
        // first pass only. A missing sheet keeps its symbol on the board but gets no file.
        if (group.sheetMissing || (design.groupsShareSheet && g > 0)) continue;
        // Identifiers start at 10 here to stay clear of 2, 3 and 4, which the second sheet and the
        // two channel sheets use.
        sheetFile(file, groupSheets.value(group.refDes), 10 + g);
    }
    // The header carries the same root identifier that starts every instance path; with another
    // one the paths would not lead to the symbols.
    write(design.project + QStringLiteral(".kicad_sch"),
          (kicad::header(20231120, root, QStringLiteral("\"A3\"")) + board + kicad::footer()).toUtf8());
    QJsonObject variables;
    for (const auto& [name, value] : projectParameters(design))
        variables.insert(name, value);
    const QString project = design.project + QStringLiteral(".kicad_pro");
    write(project, QJsonDocument(QJsonObject{{QStringLiteral("text_variables"), variables}}).toJson());
    return folder.path(project);
}

// The design as a DxDesigner project of the CAD stand-in: the board's root schematic with the
// document attributes on its first sheet, a schematic below each functional group's symbol.
inline QByteArray writeDx(const Design& design) {
    // Quotes and escapes one string for JSON. QJsonDocument takes an array or an object, not a
    // bare string, so the text is wrapped in an array and the brackets are cut off: ["R1"] becomes
    // "R1" with its quotes.
    const auto text = [](const QString& t) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    const auto pair = [&](const QString& name, const QString& value) {
        return QLatin1Char('[') + text(name) + QLatin1Char(',') + text(value) + QLatin1Char(']');
    };
    const auto component = [&](const Part& p) {
        QStringList attrs{pair(QStringLiteral("Ref Designator"), p.refDes)};
        const std::pair<const char*, const QString*> params[] = {
            {"Title", &p.title}, {"Type1", &p.type1},   {"Value", &p.value}, {"Docum", &p.docum},
            {"Note", &p.note},   {"Value1", &p.value1}, {"Addit", &p.addit}};
        for (const auto& [name, t] : params)
            if (!t->isEmpty()) attrs << pair(QString::fromLatin1(name), *t);
        return QStringLiteral(R"({"symbol": %1, "attributes": [%2]})").arg(text(p.type1), attrs.join(u','));
    };
    // Parts outside the groups all go to the top schematic, once each: neither the channel nor the
    // number of units is looked at for this format.
    QStringList top;
    for (const Part& p : design.parts)
        if (p.group.isEmpty()) top << component(p);
    QStringList schematics;
    for (const Group& g : design.groups) {
        QStringList attrs{pair(QStringLiteral("Ref Designator"), g.refDes), pair(QStringLiteral("Title"), g.title)};
        if (!g.note.isEmpty()) attrs << pair(QStringLiteral("Note"), g.note);
        if (!g.docum.isEmpty()) attrs << pair(QStringLiteral("Docum"), g.docum);
        const QString below = QStringLiteral("grp") + g.refDes;
        top << QStringLiteral(R"({"symbol": "FILTR", "below": "%1", "attributes": [%2]})").arg(below, attrs.join(u','));
        QStringList members;
        for (const Part& p : design.parts)
            if (p.group == g.refDes) members << component(p);
        // The top schematic holds sheet 1 and is not in the list yet, so the first group gets
        // sheet 2, from size 0 plus 2. The members are filled in last, so that percent signs in
        // their attribute values are not read as placeholders.
        schematics << QStringLiteral(R"({"name": "%1", "sheets": [{"name": "1", "attributes": [["@SHEET", "%2"]],
            "components": [%3]}]})")
                          .arg(below)
                          .arg(schematics.size() + 2)
                          .arg(members.join(u','));
    }
    QStringList docAttrs{pair(QStringLiteral("@SHEET"), QStringLiteral("1"))};
    for (const auto& [name, value] : projectParameters(design))
        docAttrs << pair(name, value);
    // Put at the front only after the groups have been numbered, since an earlier entry would
    // shift their sheet numbers. Its name has to match the board's root below.
    schematics.prepend(QStringLiteral(R"({"name": "top", "sheets": [{"name": "1", "attributes": [%1],
        "components": [%2]}]})")
                           .arg(docAttrs.join(u','), top.join(u',')));
    return QStringLiteral(R"({"dxdesigner": {"project": %1, "activeBoard": "MAIN",
        "boards": [{"name": "MAIN", "root": "top"}], "schematics": [%2]}})")
        .arg(text(QStringLiteral("/home/u/") + design.project + QStringLiteral(".prj")), schematics.join(u','))
        .toUtf8();
}

// The design as a P-CAD schematic of the CAD stand-in: a flat sheet of components, each with one
// symbol, and the document attributes as the design's.
inline QByteArray writePcad(const Design& design) {
    const auto pair = [](const QString& name, const QString& value) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{name, value}).toJson(QJsonDocument::Compact));
    };
    QStringList components;
    // Groups, channels and units play no part here: every part becomes one component at the same
    // level, and the groups' own titles and notes are not written.
    for (const Part& p : design.parts) {
        QStringList attrs;
        const std::pair<const char*, const QString*> params[] = {
            {"Title", &p.title}, {"Type1", &p.type1},   {"Value", &p.value}, {"Docum", &p.docum},
            {"Note", &p.note},   {"Value1", &p.value1}, {"Addit", &p.addit}};
        for (const auto& [name, t] : params)
            if (!t->isEmpty()) attrs << pair(QString::fromLatin1(name), *t);
        // The id comes from the components already collected, so they run 100, 101, 102. The
        // symbol's pair repeats the id of its component, which ties the two together.
        const int id = 100 + int(components.size());
        const QString refDes = QString::fromUtf8(QJsonDocument(QJsonArray{p.refDes}).toJson(QJsonDocument::Compact));
        components << QStringLiteral(R"({"id": %1, "refdes": %2, "attributes": [%3],
            "symbols": [{"text": %2, "pair": [%1, 0]}]})")
                          .arg(id)
                          .arg(refDes.mid(1).chopped(1), attrs.join(u','));
    }
    QStringList docAttrs;
    for (const auto& [name, value] : projectParameters(design))
        docAttrs << pair(name, value);
    // The doubled backslashes reach the JSON unchanged because of the raw string, and the JSON
    // reader turns each pair into one.
    return QStringLiteral(R"({"pcad": {"sch": {"name": "C:\\P-CAD\\%1.sch", "attributes": [%2],
        "components": [%3]}}})")
        .arg(design.project, docAttrs.join(u','), components.join(u','))
        .toUtf8();
}

// A list's rows as a designer types them, on the sheet `listSheet` of a new workbook whose active
// sheet is `activeSheet`; the book is saved into `path`.
struct ListBook {
    // Rows and cells count from zero here, while both sheet numbers below count from one, as the
    // application does. Rows may differ in length.
    QList<QStringList> rows;
    int listSheet = 1;
    int activeSheet = 1;
};

inline void openList(const ListBook& list, const QString& path) {
    xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Add();
    // Enough sheets are added for the higher of the two numbers before one is picked: with the
    // list on sheet 2 and sheet 1 active, the book needs two.
    while (book.Worksheets().Count() < std::max(list.listSheet, list.activeSheet))
        book.Worksheets().Add();
    xl::Worksheet& sheet = book.Worksheets().Item(list.listSheet);
    // Empty strings are skipped, so those cells stay untouched and are not filled with empty text.
    // The first text of the first row lands in Cells(1, 1).
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < list.rows[r].size(); ++c)
            if (!list.rows[r][c].isEmpty()) sheet.Cells(r + 1, c + 1).setValue(list.rows[r][c]);
    // Activated before saving, so that the saved book already has the requested active sheet.
    book.Worksheets().Item(list.activeSheet).Activate();
    book.SaveAs(path);
}

// The design the example's author wrote, read from its project and sheets record by record: a
// component is its designator and the parameters owned by the same record; a designator met again
// (another part of the same component) adds nothing.
inline Design readAltium(const QString& project) {
    Design design;
    design.name = QStringLiteral("example");
    const QString folder = QFileInfo(project).path();
    QStringList sheets;
    QString name;
    // A value belongs to the last Name line read before it, so `name` is carried from line to
    // line. Sheets keep the project's order, which later decides the order of the parts.
    for (const QString& line : vb::TextFile::read(project).lines) {
        if (line.startsWith(QStringLiteral("DocumentPath="))) sheets << line.mid(13);
        if (line.startsWith(QStringLiteral("Name="))) name = line.mid(5);
        if (!line.startsWith(QStringLiteral("Value="))) continue;
        const QString value = line.mid(6);
        static const QRegularExpression prods(QStringLiteral("^PRODS\\d+$")), notes(QStringLiteral("^NOTES(\\d+)$"));
        if (name == QStringLiteral("OBOZ")) design.designation = value;
        if (prods.match(name).hasMatch()) {
            const QStringList numbers = segmentNumbers(value);
            if (!numbers.isEmpty()) design.executions.append({numbers[0], *segmentOf(value, numbers[0])});
        }
        if (const QRegularExpressionMatch m = notes.match(name); m.hasMatch()) {
            const int index = m.captured(1).toInt();
            // Notes may come in any order or with gaps, so the list grows to the index first:
            // NOTES3 met on an empty list makes four entries, three of them empty.
            while (design.notes.size() <= index)
                design.notes << QString();
            design.notes[index] = value;
        }
    }
    // How many times each sheet file is placed: once per sheet symbol, or as its "Repeat(A,1,2)"
    // name says.
    QMap<QString, int> placed;
    static const QRegularExpression repeat(QStringLiteral("TEXT=Repeat\\(\\w+,(\\d+),(\\d+)\\)"));
    for (const QString& sheet : sheets) {
        // Kept per sheet because owner indexes start again in each file. The Repeat text has to
        // come before the file name record of the same owner; without it the symbol counts once.
        // Repeat(A,1,2) gives 2 - 1 + 1 = 2 placements.
        QMap<QString, int> times;
        for (const QString& line : vb::TextFile::read(folder + QLatin1Char('/') + sheet).lines) {
            const QString owner = line.section(QStringLiteral("|OWNERINDEX="), 1).section(u'|', 0, 0);
            if (const QRegularExpressionMatch m = repeat.match(line); m.hasMatch())
                times[owner] = m.captured(2).toInt() - m.captured(1).toInt() + 1;
            if (line.startsWith(QStringLiteral("|RECORD=33|")))
                placed[line.section(QStringLiteral("|TEXT="), 1).section(u'|', 0, 0)] += times.value(owner, 1);
        }
    }
    // Shared by all sheets, so a component split over two sheets is taken from the first one in
    // project order.
    QStringList seen;
    for (const QString& sheet : sheets) {
        QMap<QString, QMap<QString, QString>> owned;
        // Remembers owners as they are met; the map's keys are strings and would put 10 ahead of
        // 2.
        QStringList order;
        for (const QString& line : vb::TextFile::read(folder + QLatin1Char('/') + sheet).lines) {
            QMap<QString, QString> fields;
            for (const QString& field : line.split(u'|', Qt::SkipEmptyParts)) {
                // Splits at the first equals sign only, so a value may contain further ones.
                const qsizetype eq = field.indexOf(u'=');
                if (eq > 0) fields.insert(field.left(eq), field.mid(eq + 1));
            }
            const QString owner = fields.value(QStringLiteral("OWNERINDEX"));
            const QString record = fields.value(QStringLiteral("RECORD"));
            // Index 0 is the sheet's own record, so parameters owned by it describe the sheet and
            // not a component.
            if (owner.isEmpty() || owner == QStringLiteral("0")) continue;
            if (record != QStringLiteral("34") && record != QStringLiteral("41")) continue;
            if (!order.contains(owner)) order << owner;
            owned[owner].insert(fields.value(QStringLiteral("NAME")), fields.value(QStringLiteral("TEXT")));
        }
        for (const QString& owner : order) {
            const QMap<QString, QString>& f = owned[owner];
            const QString refDes = f.value(QStringLiteral("Designator"));
            if (refDes.isEmpty() || seen.contains(refDes)) continue;
            seen << refDes;
            // The last value is the number of placements of the part's sheet file. A sheet that no
            // symbol names, such as the top one, has a count of 0 and is raised to 1; a channel
            // sheet placed twice gives 2.
            design.parts.append({refDes, f.value(QStringLiteral("TitAD")), f.value(QStringLiteral("Type1")),
                                 f.value(QStringLiteral("Value")), f.value(QStringLiteral("Docum")),
                                 f.value(QStringLiteral("Note")), std::max(1, placed.value(sheet))});
        }
    }
    return design;
}

} // namespace designs
