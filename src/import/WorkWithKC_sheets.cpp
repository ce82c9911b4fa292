// Reading the project and the sheets of a KiCad design: the root sheet, then every sheet it places,
// followed once per placement.
#include "import/WorkWithKC.h"

#include "core/Start.h"
#include "import/LoadAccount.h"
#include "platform/cad/DesignFile.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace WorkWithKC {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why a project file is no JSON, in the user's words.
QString jsonError(const QJsonParseError& error) {
    const QString where = QStringLiteral(", байт ") + QString::number(error.offset);
    switch (error.error) {
    case QJsonParseError::NoError:
        return QStringLiteral("в нём не объект JSON");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("вложенность слишком глубока") + where;
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("файл слишком велик");
    default:
        return QStringLiteral("нарушен формат JSON") + where;
    }
}

// The text variables of the project file, in the order the file gives them.
void projectRead(QStringList& problems) {
    if (oDesign.projectPath.isEmpty()) return;
    try {
        oDesign.projectBytes = cad::readDesignFile(oDesign.projectPath, MaxProjectBytes);
    } catch (const vb::Error& e) {
        problems << e.description();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(oDesign.projectBytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        if (IsKiCad5(oDesign.projectBytes))
            problems << KiCad5Told(oDesign.projectPath);
        else
            problems << shown(oDesign.projectPath) + QStringLiteral(": это не файл проекта KiCad (") +
                            jsonError(error) + u')';
        oDesign.projectBytes.clear();
        return;
    }
    oDesign.projectName = QFileInfo(oDesign.projectPath).completeBaseName();
    const QJsonObject variables = json.object().value(QStringLiteral("text_variables")).toObject();
    for (auto it = variables.begin(); it != variables.end(); ++it)
        oDesign.variables.append({it.key(), it.value().toString()});
}

// What one reading of the sheets has found so far: why each file that could not be read was not,
// once per file, the index of every file tried by the name it was tried under, -1 for one not
// read, and of every file read by what it is, so that a sheet reached under two names (a link, a
// folder reached twice) is one file, its edits written once.
struct Reading {
    QStringList& problems;
    const SheetsTold& told;
    LoadAccount::Account& account;
    QHash<QString, int> tried;
    QHash<vb::FileIdentity, int> read;
    // The symbols of every placement so far; why the design is refused as more work than any real
    // one, once it is.
    qint64 placedSymbols = 0;
    QString refused;
};

int fileRead(const QString& path, Reading& reading);

// The sheet file read once however often and under whatever names it is placed; -1 when it cannot be.
int fileOf(const QString& path, Reading& reading) {
    if (const auto found = reading.tried.constFind(path); found != reading.tried.cend()) return *found;
    const int index = fileRead(path, reading);
    // A file not read leaves the design read in part, whatever stands for it in the documents.
    if (index < 0) reading.account.Unread(path);
    reading.tried.insert(path, index);
    return index;
}

// The sheet file read and parsed, or the reason it cannot be, appended to the problems; -1 then.
// A file read before under another name is that file.
int fileRead(const QString& path, Reading& reading) {
    QStringList& problems = reading.problems;
    SheetFile file;
    file.path = path;
    vb::FileIdentity identity;
    QByteArray bytes;
    try {
        bytes = cad::readDesignFile(path, MaxSheetBytes, &identity);
        if (const auto known = reading.read.constFind(identity); known != reading.read.cend()) return *known;
        // A shared copy is parsed: a KiCad 5 file is still told by its bytes. Of the sheet's own
        // elements, those the reader and the write-back look into are read whole but for the texts'
        // looks, the pins and the places of the fields (a symbol's own place is read); the wires,
        // labels and drawings, much of a sheet, keep their keyword alone.
        file.doc = sexpr::Document::parse(bytes,
                                          {"version", "uuid", "paper", "title_block", "lib_symbols", "symbol", "sheet",
                                           "sheet_instances", "symbol_instances"},
                                          {"effects", "pin"}, {"at"});
    } catch (const vb::Error& e) {
        problems << e.description();
        return -1;
    } catch (const sexpr::ParseError& e) {
        problems << (IsKiCad5(bytes) ? KiCad5Told(path)
                                     : shown(path) + QStringLiteral(": файл повреждён (") + e.reason +
                                           QStringLiteral(", байт ") + QString::number(e.offset) + u')');
        return -1;
    }
    const sexpr::Document& doc = file.doc;
    if (!doc.headIs(doc.root(), "kicad_sch")) {
        problems << shown(path) + QStringLiteral(": это не схема KiCad");
        return -1;
    }
    bool ok = false;
    file.version = doc.textAt(doc.child(doc.root(), "version"), 1).toInt(&ok);
    if (!ok || file.version < FirstVersion) {
        problems << shown(path) + QStringLiteral(": формат схемы KiCad до версии 6 не читается");
        return -1;
    }
    if (file.version > LastVersion) {
        problems << shown(path) + QStringLiteral(": формат схемы новее KiCad 9 (версия ") +
                        QString::number(file.version) + QStringLiteral(") не читается");
        return -1;
    }
    file.saved = file.doc.bytes();
    for (int e = doc.element(doc.root(), 1); e >= 0; e = doc.node(e).next) {
        const QByteArrayView head = doc.head(e);
        if (sexpr::Document::sameWord(head, "symbol"))
            file.symbols.append(e);
        else if (sexpr::Document::sameWord(head, "sheet"))
            file.sheets.append(e);
    }
    oDesign.files.append(std::move(file));
    const int index = int(oDesign.files.size()) - 1;
    reading.read.insert(identity, index);
    reading.told.parsed(index);
    return index;
}

// A property of a sheet symbol: name and text; false for anything else.
bool propertyOf(const sexpr::Document& doc, int node, Field& field) {
    if (!doc.headIs(node, "property")) return false;
    const int value = doc.element(node, 2);
    if (value < 0 || doc.isList(value)) return false;
    field = {FieldName(doc, node, true), doc.text(value), value};
    return true;
}

// The page of the root's own table for a path without the root, KiCad 6 and later alike.
QString legacyPage(const QString& legacyPath) {
    const sexpr::Document& doc = oDesign.files.first().doc;
    const QString wanted = legacyPath.isEmpty() ? QStringLiteral("/") : legacyPath;
    for (const int path : doc.children(doc.child(doc.root(), "sheet_instances"), "path"))
        if (doc.textAt(path, 1) == wanted) return doc.textAt(doc.child(path, "page"), 1);
    return {};
}

// The page a sheet symbol gives its placement for the parent's path (KiCad 7 and later).
QString instancePage(const sexpr::Document& doc, int sheet, const QString& parentPath) {
    for (const int project : doc.children(doc.child(sheet, "instances"), "project"))
        for (const int path : doc.children(project, "path"))
            if (doc.textAt(path, 1) == parentPath) return doc.textAt(doc.child(path, "page"), 1);
    return {};
}

// A sheet file as a sheet symbol in `folder` names it: relative to the sheet that places it, else
// to the project's folder.
QString sheetPath(const QString& folder, const QString& fileName) {
    QString path = QDir(folder).absoluteFilePath(fileName);
    if (!QFileInfo::exists(path)) {
        const QString fromRoot = QDir(QFileInfo(oDesign.rootPath).absolutePath()).absoluteFilePath(fileName);
        if (QFileInfo::exists(fromRoot)) path = fromRoot;
    }
    return QDir::cleanPath(path);
}

// The symbols one placement of `file` brings, with every sheet below it placed as often as the
// sheets place it, counted on the files alone before any placement is made, so that a design
// that multiplies its sheets past the bound is refused before the work; past the bound the count
// stops. A sheet placed inside itself adds nothing here: its placement is refused.
qint64 symbolsBelow(int file, int depth, Reading& reading, QHash<int, qint64>& counted) {
    if (const auto found = counted.constFind(file); found != counted.cend()) return *found;
    counted.insert(file, 0);
    qint64 total = oDesign.files[file].symbols.size();
    const QString folder = QFileInfo(oDesign.files[file].path).absolutePath();
    // A copy: reading a sheet file adds to the files, which moves them.
    const QList<int> sheets = oDesign.files[file].sheets;
    for (const int sheet : sheets) {
        if (depth >= MaxDepth || total > MaxPlacedSymbols) break;
        QString fileName;
        const sexpr::Document& doc = oDesign.files[file].doc;
        for (int e = doc.element(sheet, 1); e >= 0; e = doc.node(e).next) {
            Field field;
            if (propertyOf(doc, e, field) && field.name == u"Sheetfile") fileName = field.value;
        }
        if (fileName.isEmpty()) continue;
        const int child = fileOf(sheetPath(folder, fileName), reading);
        if (child >= 0) total += symbolsBelow(child, depth + 1, reading, counted);
    }
    counted.insert(file, total);
    return total;
}

// The design refused as more work than any real design, naming the file whose placement passed
// the bound.
void refuseWork(int file, Reading& reading) {
    reading.refused = shown(oDesign.files[file].path) +
                      QStringLiteral(": проект не читается: символов на всех размещениях листов больше %1")
                          .arg(QLocale(QLocale::Russian).toString(MaxPlacedSymbols));
}

// Counts the symbols of a new placement of `file`: false, the design refused, once they pass the
// bound.
bool withinWork(int file, Reading& reading) {
    reading.placedSymbols += oDesign.files[file].symbols.size();
    if (reading.placedSymbols <= MaxPlacedSymbols) return true;
    refuseWork(file, reading);
    return false;
}

// Whether the file is placed in the placement or one of its ancestors.
bool placedAbove(int placement, int file) {
    for (int p = placement; p >= 0; p = oDesign.placements[p].parent)
        if (oDesign.placements[p].file == file) return true;
    return false;
}

void placementsOf(int placement, int depth, Reading& reading) {
    const Placement here = oDesign.placements[placement];
    const QString folder = QFileInfo(oDesign.files[here.file].path).absolutePath();
    // The sheet symbols first: reading a sheet file adds to the files, which moves them.
    QList<Placement> children;
    const sexpr::Document& doc = oDesign.files[here.file].doc;
    for (const int sheet : std::as_const(oDesign.files[here.file].sheets)) {
        Placement child;
        child.parent = placement;
        child.sheetNode = sheet;
        const QString uuid = doc.textAt(doc.child(sheet, "uuid"), 1);
        child.path = here.path + u'/' + uuid;
        child.legacyPath = here.legacyPath + u'/' + uuid;
        for (int e = doc.element(sheet, 1); e >= 0; e = doc.node(e).next) {
            Field field;
            if (!propertyOf(doc, e, field)) continue;
            if (field.name == u"Sheetname")
                child.name = field.value;
            else if (field.name == u"Sheetfile")
                child.fileName = field.value;
            else
                child.fields.append(field);
        }
        child.inBom = here.inBom && !(doc.child(sheet, "in_bom") >= 0 && !IsYes(doc, doc.child(sheet, "in_bom")));
        child.dnp = here.dnp || IsYes(doc, doc.child(sheet, "dnp"));
        child.page = instancePage(doc, sheet, here.path);
        if (child.page.isEmpty()) child.page = legacyPage(child.legacyPath);
        if (!child.fileName.isEmpty()) children.append(child);
    }
    // A symbol whose sheet is not read is no item of any document: the load's account names it.
    const QString sheetName = QFileInfo(oDesign.files[here.file].path).fileName();
    const auto symbolLeft = [&](const Placement& child, LoadAccount::Reason reason) {
        reading.account.Name(reason, child.name.isEmpty() ? child.fileName : child.name, sheetName, child.fileName);
    };
    for (Placement& child : children) {
        const QString path = sheetPath(folder, child.fileName);
        if (depth >= MaxDepth || oDesign.placements.size() >= MaxPlacements) {
            const QString problem =
                shown(path) + QStringLiteral(": листы вложены слишком глубоко или размещены слишком много раз");
            if (!reading.problems.contains(problem)) reading.problems << problem;
            symbolLeft(child, LoadAccount::Reason::MissingSheet);
            continue;
        }
        child.file = fileOf(path, reading);
        if (child.file < 0) {
            symbolLeft(child, LoadAccount::Reason::MissingSheet);
            continue;
        }
        if (placedAbove(placement, child.file)) {
            const QString problem = shown(path) + QStringLiteral(": лист размещён внутри самого себя");
            if (!reading.problems.contains(problem)) reading.problems << problem;
            symbolLeft(child, LoadAccount::Reason::SheetLoop);
            continue;
        }
        if (!withinWork(child.file, reading)) return;
        const sexpr::Document& childDoc = oDesign.files[child.file].doc;
        PaperSize(childDoc, childDoc.child(childDoc.root(), "paper"), child.width, child.height);
        oDesign.placements.append(child);
        reading.told.placed(int(oDesign.placements.size()) - 1);
        placementsOf(int(oDesign.placements.size()) - 1, depth + 1, reading);
        if (!reading.refused.isEmpty()) return;
    }
}

} // namespace

QString FieldName(const sexpr::Document& doc, int property, bool sheet) {
    static const std::array<const char*, 4> symbolFields{"Reference", "Value", "Footprint", "Datasheet"};
    static const std::array<const char*, 2> sheetFields{"Sheetname", "Sheetfile"};
    bool numbered = false;
    const int id = doc.raw(doc.element(doc.child(property, "id"), 1)).toInt(&numbered);
    if (numbered && id >= 0 && id < (sheet ? 2 : 4))
        return QString::fromLatin1(sheet ? sheetFields[size_t(id)] : symbolFields[size_t(id)]);
    const QString name = doc.textAt(property, 1);
    if (sheet && name == u"Sheet name") return QString::fromLatin1(sheetFields[0]);
    if (sheet && name == u"Sheet file") return QString::fromLatin1(sheetFields[1]);
    return name;
}

bool IsYes(const sexpr::Document& doc, int flag) {
    // A flag written without its value is set.
    const int value = doc.element(flag, 1);
    return flag >= 0 && (value < 0 || doc.raw(value) == "yes");
}

bool SheetsRead(QStringList& problems, const SheetsTold& told, LoadAccount::Account& account) {
    const qsizetype before = problems.size();
    projectRead(problems);
    if (problems.size() > before) account.Unread(oDesign.projectPath);
    Reading reading{problems, told, account, {}, {}, 0, {}};
    const QString rootPath = QDir::cleanPath(QFileInfo(oDesign.rootPath).absoluteFilePath());
    if (fileOf(rootPath, reading) != 0) return false;
    const sexpr::Document& doc = oDesign.files.first().doc;
    Placement root;
    root.file = 0;
    root.path = u'/' + doc.textAt(doc.child(doc.root(), "uuid"), 1);
    root.page = legacyPage(QString());
    if (root.page.isEmpty()) root.page = QStringLiteral("1");
    root.fileName = QFileInfo(oDesign.rootPath).fileName();
    PaperSize(doc, doc.child(doc.root(), "paper"), root.width, root.height);
    oDesign.placements.append(root);
    QHash<int, qint64> counted;
    if (symbolsBelow(0, 0, reading, counted) > MaxPlacedSymbols) {
        refuseWork(0, reading);
    } else {
        reading.placedSymbols = oDesign.files[0].symbols.size();
        told.placed(0);
        placementsOf(0, 0, reading);
    }
    if (reading.refused.isEmpty()) return true;
    problems << reading.refused;
    return false;
}

void PaperSize(const sexpr::Document& doc, int paper, double& width, double& height) {
    struct Size {
        const char* name;
        double width, height;
    };
    static constexpr std::array<Size, 15> sizes{{{"A5", 210, 148},
                                                 {"A4", 297, 210},
                                                 {"A3", 420, 297},
                                                 {"A2", 594, 420},
                                                 {"A1", 841, 594},
                                                 {"A0", 1189, 841},
                                                 {"A", 279.4, 215.9},
                                                 {"B", 431.8, 279.4},
                                                 {"C", 558.8, 431.8},
                                                 {"D", 863.6, 558.8},
                                                 {"E", 1117.6, 863.6},
                                                 {"GERBER", 812.8, 812.8},
                                                 {"USLetter", 279.4, 215.9},
                                                 {"USLegal", 355.6, 215.9},
                                                 {"USLedger", 431.8, 279.4}}};
    width = 297;
    height = 210;
    const QString name = doc.textAt(paper, 1);
    if (name == u"User") {
        bool okWidth = false;
        bool okHeight = false;
        const double w = doc.textAt(paper, 2).toDouble(&okWidth);
        const double h = doc.textAt(paper, 3).toDouble(&okHeight);
        if (okWidth && okHeight && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) {
            width = w;
            height = h;
        }
        return;
    }
    for (const Size& size : sizes) {
        if (name != QLatin1String(size.name)) continue;
        width = size.width;
        height = size.height;
    }
    for (int e = doc.element(paper, 2); e >= 0; e = doc.node(e).next)
        if (doc.raw(e) == "portrait") std::swap(width, height);
}

QString ZoneName(double width, double height, double x, double y, const QString& page) {
    constexpr double margin = 10;
    constexpr double step = 50;
    const auto band = [&](double at, double size) {
        const int count = std::max(1, int(std::ceil((size - 2 * margin) / step)));
        const double n = std::floor((at - margin) / step);
        return std::clamp(std::isfinite(n) ? int(std::clamp(n, -1.0, double(count))) : 0, 0, count - 1);
    };
    const int column = band(x, width) + 1;
    const int row = band(y, height);
    // Every component takes a zone: one text made at its length and written in place.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, column).ptr;
    QString zone((end - digits) + 1 + page.size(), Qt::Uninitialized);
    QChar* out = std::transform(digits, end, zone.data(), [](char c) { return QLatin1Char(c); });
    *out++ = QChar(u'A' + row % 26); // past "Z" the letters start again, as on the frame
    std::copy(page.cbegin(), page.cend(), out);
    return zone;
}

} // namespace WorkWithKC
