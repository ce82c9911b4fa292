// The placed symbols of a KiCad design and the components made of them.
#include "import/WorkWithKC.h"

#include "core/Start.h"
#include "import/LoadAccount.h"
#include "import/MadeNames.h"
#include "model/Common_refdes.h"
#include "model/FixedNotes.h"
#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace WorkWithKC {

namespace {

// What a placed symbol takes from its library symbol: whether it is a power symbol, and whether it
// goes into lists where the placed symbol does not say.
struct LibraryFlags {
    bool power = false;
    bool inBom = true;
};

QHash<QString, LibraryFlags> libraryFlags(const sexpr::Document& doc) {
    QHash<QString, LibraryFlags> flags;
    for (const int symbol : doc.children(doc.child(doc.root(), "lib_symbols"), "symbol")) {
        const int inBom = doc.child(symbol, "in_bom");
        flags.insert(doc.textAt(symbol, 1), {doc.child(symbol, "power") >= 0, inBom < 0 || IsYes(doc, inBom)});
    }
    return flags;
}

// KiCad 6: the root's table of per-placement symbol data, by path.
QHash<QString, int> legacyInstances() {
    QHash<QString, int> paths;
    const sexpr::Document& doc = oDesign.files.first().doc;
    for (const int path : doc.children(doc.child(doc.root(), "symbol_instances"), "path"))
        paths.insert(doc.textAt(path, 1), path);
    return paths;
}

// Field names, most field texts and library names repeat from symbol to symbol: each text is made
// once from its bytes and shared by every symbol that writes it. The texts keep copies of the
// bytes they were made of: a lookup compares with those, not with the bytes of a file read
// before, which have left the cache.
class Texts {
public:
    QString of(const sexpr::Document& doc, int atom) {
        const QByteArrayView raw = doc.raw(atom);
        auto found = made_.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
        if (found == made_.cend()) found = made_.insert(raw.toByteArray(), doc.text(atom));
        return *found;
    }

private:
    QHash<QByteArray, QString> made_;
};

// The projects and paths the symbols' instances name, numbered as first met, so that a placement
// finds a symbol's instance by numbers instead of texts in a file's bytes. The names are copied.
class Names {
public:
    int of(const QByteArray& name) {
        auto found = numbers_.constFind(name);
        if (found == numbers_.cend()) found = numbers_.insert(QByteArray(name.data(), name.size()), numbers_.size());
        return *found;
    }
    // -1 for a name no instance gives.
    int find(const QByteArray& name) const { return numbers_.value(name, -1); }

private:
    QHash<QByteArray, int> numbers_;
};

// A placed symbol's property: its name and its text, and whether it numbers its field (files up to
// KiCad 7), found in one pass over its elements.
struct PropertyElements {
    int name = -1;
    int value = -1;
    bool numbered = false;
};

PropertyElements propertyElements(const sexpr::Document& doc, int property) {
    PropertyElements found;
    int n = 1;
    for (int e = doc.element(property, 1); e >= 0; e = doc.node(e).next, ++n) {
        if (n == 1) found.name = e;
        if (n == 2) found.value = e;
        found.numbered = found.numbered || (doc.isList(e) && doc.headIs(e, "id"));
    }
    return found;
}

// Symbols write their fields' names in one order, symbol after symbol: a name written as the
// field at its place in the symbol before wrote it is that field's name, taken without a lookup.
class FieldNames {
public:
    QString of(const sexpr::Document& doc, int property, const PropertyElements& elements, qsizetype place,
               Texts& texts) {
        if (elements.numbered) return FieldName(doc, property, false);
        const QByteArrayView raw = doc.raw(elements.name);
        if (place < before_.size() && before_[place].first == raw) return before_[place].second;
        QString name = texts.of(doc, elements.name);
        if (place < before_.size())
            before_[place] = {raw, name};
        else if (place == before_.size())
            before_.append({raw, name});
        return name;
    }

private:
    // By place: the bytes of a name not numbered and the name.
    QVarLengthArray<std::pair<QByteArrayView, QString>, 8> before_;
};

// A symbol's coordinate: a plain decimal as the files write it, read by the standard library's
// quick conversion; anything else (a plus sign, a number out of range) by Qt's.
double numberOf(QByteArrayView raw) {
    double value = 0;
    const char* end = raw.data() + raw.size();
    const auto [last, error] = std::from_chars(raw.data(), end, value);
    return error == std::errc() && last == end ? value : raw.toDouble();
}

// The elements of a placed symbol the reader takes, found in one pass over its elements.
struct SymbolElements {
    int libId = -1;
    int libName = -1;
    int at = -1;
    int unit = -1;
    int inBom = -1;
    int dnp = -1;
    int uuid = -1;
    int instances = -1;
    QVarLengthArray<int, 16> properties;
};

SymbolElements elementsOf(const sexpr::Document& doc, int symbol) {
    static constexpr std::pair<std::string_view, int SymbolElements::*> single[] = {
        {"lib_id", &SymbolElements::libId}, {"lib_name", &SymbolElements::libName},   {"at", &SymbolElements::at},
        {"unit", &SymbolElements::unit},    {"in_bom", &SymbolElements::inBom},       {"dnp", &SymbolElements::dnp},
        {"uuid", &SymbolElements::uuid},    {"instances", &SymbolElements::instances}};
    SymbolElements found;
    for (int e = doc.element(symbol, 1); e >= 0; e = doc.node(e).next) {
        const QByteArrayView head = doc.head(e);
        if (sexpr::Document::sameWord(head, "property")) {
            found.properties.append(e);
            continue;
        }
        // An element written twice counts once, the first, as a file reader looking it up finds it.
        for (const auto& [keyword, slot] : single)
            if (sexpr::Document::sameWord(head, QByteArrayView(keyword.data(), qsizetype(keyword.size()))) &&
                found.*slot < 0)
                found.*slot = e;
    }
    return found;
}

// KiCad 7 and later: a symbol's own data for one placement, as its list of instances gives it.
struct Instance {
    int project = -1; // in Names
    int path = -1;
    QString reference;
    int unit = 0;
};

// A placed symbol as its file writes it, the same in every placement of the file.
struct FileSymbol {
    int node = -1;
    QString libName;
    // Why the lists leave it out in every placement: its own mark or its library symbol's.
    const char* mark = nullptr;
    bool dnp = false;
    double x = 0;
    double y = 0;
    int unit = 0;
    // Its fields but the reference, in the design's unitFields (none for a symbol left out).
    int firstField = 0;
    int fieldCount = 0;
    // The value of its last Reference field, and its first Reference property, which names it when
    // the lists leave it out.
    int reference = -1;
    int referenceProperty = -1;
    int uuid = -1;
    // Its instances, in its file's instances.
    int firstInstance = 0;
    int instanceCount = 0;
};

// What the placements of a sheet file take from its symbols, read once while the file's tree is
// fresh from parsing: read in each placement, after the other sheets were parsed, it waits on
// memory.
struct FileSymbols {
    QList<FileSymbol> symbols;
    QList<Instance> instances;
};

FileSymbols fileSymbols(const sexpr::Document& doc, const QList<int>& nodes, Texts& texts, Names& names) {
    const QHash<QString, LibraryFlags> library = libraryFlags(doc);
    QList<Field>& fields = oDesign.unitFields;
    FieldNames fieldNames;
    FileSymbols read;
    read.symbols.reserve(nodes.size());
    for (const int node : nodes) {
        const SymbolElements elements = elementsOf(doc, node);
        FileSymbol symbol;
        symbol.node = node;
        symbol.libName = texts.of(doc, doc.element(elements.libId, 1));
        const LibraryFlags flags =
            library.value(elements.libName >= 0 ? texts.of(doc, doc.element(elements.libName, 1)) : symbol.libName);
        symbol.mark = flags.power ? "символ питания"
                      : (elements.inBom >= 0 ? !IsYes(doc, elements.inBom) : !flags.inBom)
                          ? "не входит в списки (in_bom no)"
                          : nullptr;
        symbol.dnp = IsYes(doc, elements.dnp);
        symbol.x = numberOf(doc.raw(doc.element(elements.at, 1)));
        symbol.y = numberOf(doc.raw(doc.element(elements.at, 2)));
        symbol.unit = doc.raw(doc.element(elements.unit, 1)).toInt();
        symbol.uuid = elements.uuid;
        symbol.firstField = int(fields.size());
        for (qsizetype place = 0; place < elements.properties.size(); ++place) {
            const int e = elements.properties[place];
            const PropertyElements property = propertyElements(doc, e);
            QString name = fieldNames.of(doc, e, property, place, texts);
            const bool reference = name == QLatin1String("Reference");
            if (reference && symbol.referenceProperty < 0) symbol.referenceProperty = e;
            const int value = property.value;
            if (value < 0 || doc.isList(value)) continue;
            // A reference is seldom shared: not kept among the texts.
            if (reference)
                symbol.reference = value;
            else if (!symbol.mark)
                fields.append({std::move(name), texts.of(doc, value), value});
        }
        symbol.fieldCount = int(fields.size()) - symbol.firstField;
        symbol.firstInstance = int(read.instances.size());
        for (int project = doc.element(elements.instances, 1); project >= 0; project = doc.node(project).next) {
            if (!doc.headIs(project, "project")) continue;
            const int projectName = names.of(doc.utf8(doc.element(project, 1)));
            for (int entry = doc.element(project, 2); entry >= 0; entry = doc.node(entry).next)
                if (doc.headIs(entry, "path"))
                    read.instances.append({projectName, names.of(doc.utf8(doc.element(entry, 1))),
                                           doc.textAt(doc.child(entry, "reference"), 1),
                                           doc.raw(doc.element(doc.child(entry, "unit"), 1)).toInt()});
        }
        symbol.instanceCount = int(read.instances.size()) - symbol.firstInstance;
        read.symbols.append(std::move(symbol));
    }
    return read;
}

// The placement's own data of a symbol: its instance for the placement's path, that of this
// project first (KiCad 7 and later), else its entry in the root's table (KiCad 6, which also gives
// the value); neither when there is none.
struct PlacedData {
    const Instance* instance = nullptr;
    int legacy = -1;
};

PlacedData placedData(const sexpr::Document& doc, const FileSymbols& file, const FileSymbol& symbol, int path,
                      int projectName, const QHash<QString, int>& legacy, const QString& legacyPath) {
    const Instance* found = nullptr;
    for (int i = symbol.firstInstance; i < symbol.firstInstance + symbol.instanceCount; ++i) {
        const Instance& instance = file.instances[i];
        if (instance.path != path) continue;
        if (instance.project == projectName) return {&instance};
        if (!found) found = &instance;
    }
    if (found) return {found};
    return {nullptr, legacy.value(legacyPath + u'/' + doc.textAt(symbol.uuid, 1), -1)};
}

void unitsOf(int placement, const FileSymbols& file, const QHash<QString, int>& legacy, const Names& names,
             LoadAccount::Account& account) {
    const Placement& here = oDesign.placements[placement];
    const sexpr::Document& doc = oDesign.files[here.file].doc;
    const sexpr::Document& root = oDesign.files.first().doc;
    const int path = names.find(here.path.toUtf8());
    const int projectName = names.find(oDesign.projectName.toUtf8());
    for (const FileSymbol& symbol : file.symbols) {
        const PlacedData data = placedData(doc, file, symbol, path, projectName, legacy, here.legacyPath);
        const auto legacyReference = [&] { return root.textAt(root.child(data.legacy, "reference"), 1); };
        // Left out of every document by a mark of its own, of its library symbol or of its sheet.
        if (const char* mark = !here.inBom ? "лист не входит в списки (in_bom no)" : symbol.mark) {
            const QString reference = data.instance                   ? data.instance->reference
                                      : data.legacy >= 0              ? legacyReference()
                                      : symbol.referenceProperty >= 0 ? doc.textAt(symbol.referenceProperty, 2)
                                                                      : QString();
            account.Exclude(reference, here.fileName, QString::fromUtf8(mark));
            continue;
        }
        Unit unit;
        unit.placement = placement;
        unit.symbol = symbol.node;
        unit.libName = symbol.libName;
        unit.dnp = here.dnp || symbol.dnp;
        unit.x = symbol.x;
        unit.y = symbol.y;
        unit.unit = symbol.unit;
        // Every placement of the file shares the symbol's fields, but a KiCad 6 placement whose
        // value is its own, which takes a copy of them.
        unit.firstField = symbol.firstField;
        unit.fieldCount = symbol.fieldCount;
        // The placement's own reference and unit, and in KiCad 6 its own value.
        if (data.instance) {
            unit.reference = data.instance->reference;
            if (data.instance->unit > 0) unit.unit = data.instance->unit;
        } else if (data.legacy >= 0) {
            unit.reference = legacyReference();
            if (const int n = root.raw(root.element(root.child(data.legacy, "unit"), 1)).toInt(); n > 0) unit.unit = n;
            if (const int value = root.element(root.child(data.legacy, "value"), 1); value >= 0) {
                unit.instanceValue = value;
                QList<Field>& fields = oDesign.unitFields;
                unit.firstField = int(fields.size());
                for (int f = symbol.firstField; f < symbol.firstField + symbol.fieldCount; ++f) {
                    Field copy = fields[f];
                    fields.append(std::move(copy));
                }
                for (Field& field : FieldsOf(unit))
                    if (field.name == u"Value") field.value = root.text(value);
            }
        } else {
            unit.reference = doc.text(symbol.reference);
        }
        if (unit.reference.isEmpty() || unit.reference.startsWith(u'#')) {
            // A reference KiCad starts with "#" keeps the symbol out of its own lists.
            if (unit.reference.isEmpty())
                account.Name(LoadAccount::Reason::NotDesignator, {}, here.fileName, unit.libName);
            else
                account.Exclude(unit.reference, here.fileName, QStringLiteral("обозначение с «#»"));
            if (unit.instanceValue >= 0) oDesign.unitFields.resize(unit.firstField);
            continue;
        }
        oDesign.units.append(std::move(unit));
    }
}

// The fields that decide whether two units are one component, in one order; without the
// footprint, which no document prints, where asked.
QList<std::pair<QString, QString>> fieldTexts(const Unit& unit, bool footprint = true) {
    QList<std::pair<QString, QString>> texts;
    for (const Field& field : FieldsOf(unit))
        if (footprint || field.name != u"Footprint") texts.append({field.name, field.value});
    std::sort(texts.begin(), texts.end());
    return texts;
}

QString footprintOf(const Unit& unit) {
    for (const Field& field : FieldsOf(unit))
        if (field.name == u"Footprint") return FieldText(field.value);
    return {};
}

// The text of a field "DNP" that keeps the part fitted.
bool saysFitted(const QString& text) {
    for (const char16_t* no : {u"", u"0", u"no", u"нет"})
        if (text.compare(QStringView(no), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A sheet is a functional group only under a device's designator (A1, A12): a sheet's name is a
// free title, and a chip's name (RP2040, DA1) reads like any other designator.
bool isDeviceDesignator(const QString& name) {
    return Start::oRefDes.IsRefDes(name) && clsRefDes::Letters(name) == u"A";
}

class Builder {
public:
    Builder(QString& sXmlProds, int& nExcluded, const Progress::Caption& panelAll, const Progress::Caption& panelExc,
            LoadAccount::Account& account);

    void placement(int p, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex, int nDepth);
    Findings findings;

private:
    int newComponent();
    void group(int p, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex, int nDepth,
               int& nGroupCounter, QHash<int, QList<int>>& groupsOfFile);
    // Why two placements of one sheet file are no channels of one group; empty when every reference
    // and every field of every symbol agrees between them, and between the sheets they place.
    QString placementsDiffer(int p, int q) const;
    // The fields into the attribute lists with their text variables resolved. A component not
    // fitted takes the note that says so instead of its own, which is named among the findings.
    void mapFields(std::span<const Field> fields, const Unit* unit, int placement, bool dnp, const QString& sRefDes,
                   QString& sType, Common::AttrPieces& arrAttr, Common::CardPieces& arrInSch,
                   Common::CardPieces& arrPins);
    // The text as KiCad shows it; a text variable none defines is named among the findings.
    QString shown(const QString& text, const Unit* unit, int placement) {
        return ShownText(text, unit, placement, findings.unresolved);
    }
    // Marked not fitted by its fields, where KiCad 7 on has its flag: a field "DNP" that says so, or
    // the value "DNP", as KiCad 6's designs and many designers mark it.
    bool markedNotFitted(const Unit& unit);
    // A unit joined to a component whose first unit writes another footprint, noted with both.
    void footprintsJoined(const Unit& first, const Unit& unit);
    void component(int reference, const QVarLengthArray<int, 1>& units, const QString& sParentRefDes,
                   const QString& sGroupNumber, int nParentIndex);
    // A unit joined to a component made before; a new component of a unit, its index.
    void join(int index, int u);
    int unitComponent(int u, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex);
    // The reference a text names, -1 for none.
    int referenceNamed(const QString& name) const;
    // Every component notes its group's index as a text; most follow the one before in its group.
    const QString& indexText(int index);
    // Every symbol repeats the same few field names: each is routed once. The fields of a place
    // (their index in a unit's fields) mostly hold the very text of the name the place had before,
    // which is routed as it was without a lookup; -1 for a name of no place.
    const Common::AttrRoute& routeOf(const QString& name, qsizetype place = -1);

    QString& sXmlProds_;
    int& nExcluded_;
    const Progress::Caption& panelAll_;
    const Progress::Caption& panelExc_;
    LoadAccount::Account& account_;
    // The units of placement p are firstUnit_[p] up to firstUnit_[p + 1], as they were read.
    QList<int> firstUnit_;
    // The placements' numbers as the components note them.
    QStringList placementNumbers_;
    int lastIndex_ = 0;
    QString lastIndexText_ = QStringLiteral("0");
    QHash<int, QList<int>> childrenOf_;
    // The design's references, numbered, and each unit's number: units are grouped by a number.
    QHash<QString, int> numbers_;
    QList<int> referenceOf_;
    // Per reference: its units in the placement being sorted (scratch), and the components made of
    // it with the group each one is in.
    QList<QVarLengthArray<int, 1>> unitsHere_;
    QList<QVarLengthArray<std::pair<int, int>, 1>> made_;
    QHash<QString, Common::AttrRoute> routes_;
    QVarLengthArray<std::pair<QString, Common::AttrRoute>, 8> routesBefore_;
};

Builder::Builder(QString& sXmlProds, int& nExcluded, const Progress::Caption& panelAll,
                 const Progress::Caption& panelExc, LoadAccount::Account& account)
    : sXmlProds_(sXmlProds), nExcluded_(nExcluded), panelAll_(panelAll), panelExc_(panelExc), account_(account) {
    const QList<Unit>& units = oDesign.units;
    oDesign.componentUnits.reserve(units.size() + oDesign.placements.size() + 1);
    firstUnit_.fill(int(units.size()), oDesign.placements.size() + 1);
    for (int u = int(units.size()) - 1; u >= 0; --u)
        firstUnit_[units[u].placement] = u;
    for (int p = int(oDesign.placements.size()) - 1; p >= 0; --p)
        firstUnit_[p] = std::min(firstUnit_[p], firstUnit_[p + 1]);
    for (int p = 1; p < oDesign.placements.size(); ++p)
        childrenOf_[oDesign.placements[p].parent].append(p);
    for (int p = 0; p < oDesign.placements.size(); ++p)
        placementNumbers_.append(QString::number(p));

    referenceOf_.resize(units.size());
    numbers_.reserve(units.size());
    for (int u = 0; u < units.size(); ++u) {
        auto found = numbers_.constFind(units[u].reference);
        if (found == numbers_.cend()) found = numbers_.insert(units[u].reference, int(numbers_.size()));
        referenceOf_[u] = *found;
    }
    unitsHere_.resize(numbers_.size());
    made_.resize(numbers_.size());
}

int Builder::referenceNamed(const QString& name) const {
    return numbers_.value(name, -1);
}

const QString& Builder::indexText(int index) {
    if (index != lastIndex_) {
        lastIndex_ = index;
        lastIndexText_ = QString::number(index);
    }
    return lastIndexText_;
}

const Common::AttrRoute& Builder::routeOf(const QString& name, qsizetype place) {
    if (place >= 0 && place < routesBefore_.size()) {
        const auto& [before, route] = routesBefore_[place];
        if (before.constData() == name.constData() && before.size() == name.size()) return route;
    }
    auto found = routes_.constFind(name);
    if (found == routes_.cend()) found = routes_.insert(name, Common::AttrRouteOf(name));
    if (place >= 0 && place < routesBefore_.size())
        routesBefore_[place] = {name, *found};
    else if (place >= 0 && place == routesBefore_.size())
        routesBefore_.append({name, *found});
    return *found;
}

int Builder::newComponent() {
    auto& arrComponents = Common::arrComponents;
    if (arrComponents.empty() || arrComponents.back()) arrComponents.emplace_back();
    const int n = int(arrComponents.size()) - 1;
    arrComponents[size_t(n)] = std::make_shared<clsComponentSCH>();
    arrComponents[size_t(n)]->Index = n;
    arrComponents[size_t(n)]->CompID(n);
    if ((n + 1) % 10 == 0) Progress::Show(panelAll_, QStringLiteral("Всего ") + QString::number(n + 1));
    return n;
}

void Builder::placement(int p, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex,
                        int nDepth) {
    Progress::Show(Progress::lblState, QStringLiteral("Обработка данных...  ") + oDesign.placements[p].fileName);
    // The units of each reference together, the references and the groups in designator order.
    QList<int> here;
    QStringList names;
    QSet<int> notDesignators;
    for (int u = firstUnit_[p]; u < firstUnit_[p + 1]; ++u) {
        const int reference = referenceOf_[u];
        if (unitsHere_[reference].isEmpty()) {
            const QString& text = oDesign.units[u].reference;
            if (Start::bRefDesByGOST && !Start::oRefDes.IsRefDes(text)) {
                if (!notDesignators.contains(reference))
                    account_.Name(LoadAccount::Reason::NotDesignator, text, oDesign.placements[p].fileName);
                notDesignators.insert(reference);
                continue;
            }
            here << reference;
            names << text;
        }
        unitsHere_[reference].append(u);
    }
    QHash<QString, int> groups;
    QList<int> plain;
    for (const int c : childrenOf_.value(p)) {
        const QString& name = oDesign.placements[c].name;
        const int reference = referenceNamed(name);
        if (Start::bRefDesByGOST && isDeviceDesignator(name) && (reference < 0 || unitsHere_[reference].isEmpty()) &&
            !groups.contains(name)) {
            groups.insert(name, c);
            names << name;
        } else {
            plain << c;
        }
    }
    // The scratch lists are emptied before any group below is built, which uses them again.
    QList<QVarLengthArray<int, 1>> unitsOfHere;
    unitsOfHere.reserve(here.size());
    for (const int reference : std::as_const(here))
        unitsOfHere.append(std::exchange(unitsHere_[reference], {}));
    const QList<int> order = Common::RefDesOrder(names);
    int nGroupCounter = 0;
    QHash<int, QList<int>> groupsOfFile;
    for (const int i : order) {
        Progress::YieldToEvents();
        if (i >= here.size())
            group(groups.value(names[i]), sParentRefDes, sGroupNumber, nParentIndex, nDepth, nGroupCounter,
                  groupsOfFile);
        else
            component(here[i], unitsOfHere[i], sParentRefDes, sGroupNumber, nParentIndex);
    }
    // A sheet without a designator only adds its components.
    for (const int c : std::as_const(plain))
        placement(c, sParentRefDes, sGroupNumber, nParentIndex, nDepth);
}

void Builder::group(int p, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex, int nDepth,
                    int& nGroupCounter, QHash<int, QList<int>>& groupsOfFile) {
    const Placement& here = oDesign.placements[p];
    if (!here.inBom) {
        account_.Exclude(here.name, oDesign.placements[here.parent].fileName,
                         QStringLiteral("лист не входит в списки (in_bom no)"));
        return;
    }
    QString sFirst;
    // The same sheet placed again beside the first is another channel of the same group, when
    // its placement reads the same; else a group of its own.
    QString why;
    for (const int earlier : groupsOfFile.value(here.file)) {
        clsComponentSCH& first = *Common::arrComponents[size_t(earlier)];
        why = placementsDiffer(first.SheetIndex, p);
        if (!why.isEmpty()) continue;
        first.StringRefDes += u',' + WorkWithAD::ExpandRepeat(here.name, sFirst);
        first.SheetsNumbers += u',' + here.page;
        first.SheetsIndexes += u';' + placementNumbers_[p];
        return;
    }
    if (!why.isEmpty())
        findings.channelsApart << here.name + QStringLiteral(" (") + here.fileName + QStringLiteral("): ") + why;
    const int n = newComponent();
    groupsOfFile[here.file].append(n);
    clsComponentSCH& oComp = *Common::arrComponents[size_t(n)];
    ++nGroupCounter;
    const QString sNumber =
        nDepth == 0 ? QString::number(nGroupCounter) : sGroupNumber + u'.' + QString::number(nGroupCounter);
    oComp.FuncGroupNumber(sNumber);
    oComp.ThisFuncGroup = true;
    oComp.StringRefDes = WorkWithAD::ExpandRepeat(here.name, sFirst);
    oComp.SheetIndex = p;
    oComp.SheetsIndexes = placementNumbers_[p];
    oComp.SheetsNumbers = here.page;
    oComp.SheetsFileNames = here.fileName;
    oComp.ParentIndex = nParentIndex;
    oComp.FuncGroupsIndexes = indexText(nParentIndex);
    if (here.parent >= 0) {
        const Placement& parent = oDesign.placements[here.parent];
        const sexpr::Document& doc = oDesign.files[parent.file].doc;
        const int at = doc.child(here.sheetNode, "at");
        oComp.Zones = ZoneName(parent.width, parent.height, doc.textAt(at, 1).toDouble(), doc.textAt(at, 2).toDouble(),
                               parent.page);
    }
    placement(p, here.name, sNumber, n, nDepth + 1);

    Common::AttrPieces arrAttr;
    Common::CardPieces arrInSch = Common::NewCardPieces();
    Common::CardPieces arrPins = Common::NewCardPieces();
    QString sType = QFileInfo(here.fileName).completeBaseName();
    mapFields(here.fields, nullptr, p, here.dnp, here.name, sType, arrAttr, arrInSch, arrPins);
    Common::ComponentAttrsAdd(oComp, sParentRefDes, here.name, sXmlProds_, sType, arrAttr, arrInSch, arrPins,
                              nExcluded_, panelExc_);
}

void Builder::component(int reference, const QVarLengthArray<int, 1>& units, const QString& sParentRefDes,
                        const QString& sGroupNumber, int nParentIndex) {
    // Units of one reference are one component wherever they stand, unless their fields disagree
    // or a unit is there again: two symbols under one reference are two components.
    for (const int u : units) {
        const Unit& unit = oDesign.units[u];
        int into = -1;
        bool disagree = false;
        for (const auto& [group, c] : std::as_const(made_[reference])) {
            if (group != nParentIndex) continue;
            const QList<int>& joined = oDesign.componentUnits[c];
            const auto sameUnit = [&](int j) { return oDesign.units[j].unit == unit.unit; };
            if (std::any_of(joined.cbegin(), joined.cend(), sameUnit)) continue;
            const Unit& first = oDesign.units[joined.first()];
            if (fieldTexts(first, false) != fieldTexts(unit, false)) {
                disagree = true;
                continue;
            }
            if (fieldTexts(first) != fieldTexts(unit)) footprintsJoined(first, unit);
            into = c;
            break;
        }
        if (into >= 0) {
            join(into, u);
            continue;
        }
        if (disagree && !findings.partsApart.contains(unit.reference)) findings.partsApart << unit.reference;
        made_[reference].append({nParentIndex, unitComponent(u, sParentRefDes, sGroupNumber, nParentIndex)});
    }
}

void Builder::footprintsJoined(const Unit& first, const Unit& unit) {
    auto found = std::find_if(findings.footprints.begin(), findings.footprints.end(),
                              [&](const auto& noted) { return noted.first == unit.reference; });
    if (found == findings.footprints.end()) {
        findings.footprints.append({unit.reference, {footprintOf(first)}});
        found = std::prev(findings.footprints.end());
    }
    if (const QString footprint = footprintOf(unit); !found->second.contains(footprint)) found->second << footprint;
}

bool Builder::markedNotFitted(const Unit& unit) {
    for (const Field& field : FieldsOf(unit)) {
        const bool dnpField = field.name.compare(u"DNP", Qt::CaseInsensitive) == 0;
        if (!dnpField && field.name != u"Value") continue;
        const QString text = shown(FieldText(field.value), &unit, unit.placement).trimmed();
        if (dnpField ? !saysFitted(text) : text.compare(u"DNP", Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void Builder::join(int index, int u) {
    const Unit& unit = oDesign.units[u];
    const Placement& here = oDesign.placements[unit.placement];
    clsComponentSCH& comp = *Common::arrComponents[size_t(index)];
    QList<int>& joined = oDesign.componentUnits[index];
    const auto samePlacement = [&](int j) { return oDesign.units[j].placement == unit.placement; };
    if (std::none_of(joined.cbegin(), joined.cend(), samePlacement)) {
        if (!comp.SheetsNumbers.split(u',').contains(here.page)) comp.SheetsNumbers += u',' + here.page;
        comp.SheetsIndexes += u';' + placementNumbers_[unit.placement];
    }
    joined.append(u);
    comp.Zones += u',' + ZoneName(here.width, here.height, unit.x, unit.y, here.page);
}

int Builder::unitComponent(int u, const QString& sParentRefDes, const QString& sGroupNumber, int nParentIndex) {
    const Unit& first = oDesign.units[u];
    const Placement& here = oDesign.placements[first.placement];
    const int n = newComponent();
    if (oDesign.componentUnits.size() <= n) oDesign.componentUnits.resize(n + 1);
    oDesign.componentUnits[n] = {u};
    clsComponentSCH& oComp = *Common::arrComponents[size_t(n)];
    oComp.CompIndexes = first.reference;
    oComp.SheetIndex = first.placement;
    oComp.SheetsIndexes = placementNumbers_[first.placement];
    oComp.SheetsNumbers = here.page;
    oComp.SheetsFileNames.clear();
    oComp.FuncGroupNumber(sGroupNumber);
    oComp.ParentIndex = nParentIndex;
    oComp.FuncGroupsIndexes = indexText(nParentIndex);
    oComp.Zones = ZoneName(here.width, here.height, first.x, first.y, here.page);

    Common::AttrPieces arrAttr;
    Common::CardPieces arrInSch = Common::NewCardPieces();
    Common::CardPieces arrPins = Common::NewCardPieces();
    // The library symbol's name is the type, as an Altium library reference is.
    QString sType = first.libName.mid(first.libName.indexOf(u':') + 1);
    mapFields(FieldsOf(first), &first, first.placement, first.dnp || markedNotFitted(first), first.reference, sType,
              arrAttr, arrInSch, arrPins);
    Common::ComponentAttrsAdd(oComp, sParentRefDes, first.reference, sXmlProds_, sType, arrAttr, arrInSch, arrPins,
                              nExcluded_, panelExc_);
    std::vector<MadeNames::Field> fields;
    for (const Field& field : FieldsOf(first))
        fields.push_back({field.name, shown(FieldText(field.value), &first, first.placement)});
    MadeNames::Give(oComp, fields, {first.libName}, account_, here.fileName);
    return n;
}

QString Builder::placementsDiffer(int p, int q) const {
    const Placement& a = oDesign.placements[p];
    const Placement& b = oDesign.placements[q];
    const auto fieldsOfSheet = [](const Placement& sheet) {
        QList<std::pair<QString, QString>> texts;
        for (const Field& field : sheet.fields)
            texts.append({field.name, field.value});
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    const QString fieldsDiffer = QStringLiteral("поля символов различаются");
    if (a.file != b.file || a.dnp != b.dnp || fieldsOfSheet(a) != fieldsOfSheet(b)) return fieldsDiffer;
    const int count = firstUnit_[p + 1] - firstUnit_[p];
    if (count != firstUnit_[q + 1] - firstUnit_[q]) return fieldsDiffer;
    for (int i = 0; i < count; ++i) {
        const Unit& ua = oDesign.units[firstUnit_[p] + i];
        const Unit& ub = oDesign.units[firstUnit_[q] + i];
        if (ua.reference != ub.reference) return QStringLiteral("позиционные обозначения различаются");
        if (ua.symbol != ub.symbol || ua.unit != ub.unit || fieldTexts(ua) != fieldTexts(ub)) return fieldsDiffer;
    }
    const QList<int> childrenA = childrenOf_.value(p);
    const QList<int> childrenB = childrenOf_.value(q);
    if (childrenA.size() != childrenB.size()) return fieldsDiffer;
    for (qsizetype i = 0; i < childrenA.size(); ++i)
        if (const QString why = placementsDiffer(childrenA[i], childrenB[i]); !why.isEmpty()) return why;
    return {};
}

void Builder::mapFields(std::span<const Field> fields, const Unit* unit, int placement, bool dnp,
                        const QString& sRefDes, QString& sType, Common::AttrPieces& arrAttr,
                        Common::CardPieces& arrInSch, Common::CardPieces& arrPins) {
    const QString& sNoteName = Start::arrAttrNames[4][1];
    // The note and its numbered pieces.
    const auto isNote = [&](const QString& name) {
        if (!name.startsWith(sNoteName, Qt::CaseInsensitive)) return false;
        return std::all_of(name.cbegin() + sNoteName.size(), name.cend(), [](QChar c) { return c.isDigit(); });
    };
    bool bValueEmpty = false;
    QStringList notNoted;
    for (qsizetype place = 0; place < qsizetype(fields.size()); ++place) {
        const Field& field = fields[size_t(place)];
        const QString value = shown(FieldText(field.value), unit, placement);
        if (dnp && isNote(field.name)) {
            if (!value.isEmpty()) notNoted << value;
            continue;
        }
        Common::MapEcadAttribute(routeOf(field.name, place), value, sType, arrAttr, arrInSch, arrPins, bValueEmpty);
    }
    // Not fitted whatever its note says, as a not-fitted component of the other sources is.
    if (!dnp) return;
    Common::MapEcadAttribute(routeOf(sNoteName), FixedNotes::kNotMounted, sType, arrAttr, arrInSch, arrPins,
                             bValueEmpty);
    if (!notNoted.isEmpty())
        findings.notesNotPrinted << sRefDes + QStringLiteral(" (") + notNoted.join(QString()) + u')';
}

} // namespace

std::span<Field> FieldsOf(const Unit& unit) {
    return {oDesign.unitFields.data() + unit.firstField, std::size_t(unit.fieldCount)};
}

SheetsTold UnitsReader(LoadAccount::Account& account) {
    struct Reading {
        QHash<QString, int> legacy;
        QList<FileSymbols> files;
        Texts texts;
        Names names;
    };
    auto reading = std::make_shared<Reading>();
    const auto parsed = [reading](int file) {
        const SheetFile& sheet = oDesign.files[file];
        // The root's table of placements comes with the root, the first file read.
        if (file == 0) reading->legacy = legacyInstances();
        if (reading->files.size() <= file) reading->files.resize(file + 1);
        reading->files[file] = fileSymbols(sheet.doc, sheet.symbols, reading->texts, reading->names);
    };
    const auto placed = [reading, &account](int p) {
        unitsOf(p, reading->files[oDesign.placements[p].file], reading->legacy, reading->names, account);
    };
    return {parsed, placed};
}

Findings ComponentsBuild(QString& sXmlProds, int& nExcluded, const Progress::Caption& panelAll,
                         const Progress::Caption& panelExc, LoadAccount::Account& account) {
    Builder builder(sXmlProds, nExcluded, panelAll, panelExc, account);
    builder.placement(0, QString(), QString(), -1, 0);
    return builder.findings;
}

void DuplicatesNamed(const QString& sXmlProds, Findings& findings) {
    const QStringList& partsApart = findings.partsApart;
    Common::Duplicates duplicates = Common::DuplicateDesignators(
        sXmlProds, [](const clsComponentSCH& c) { return oDesign.placements.value(c.SheetIndex).fileName; });
    // A component whose units disagree is named as such, not again as a duplicate.
    std::erase_if(duplicates, [&](const auto& d) {
        return std::any_of(partsApart.cbegin(), partsApart.cend(),
                           [&](const QString& r) { return d.second.first == r || d.second.first.endsWith(u'-' + r); });
    });
    if (const QString text = Common::DuplicatesText(duplicates); !text.isEmpty()) findings.duplicates << text;
}

void TellDesignatorFaults(const Findings& findings) {
    QStringList lines;
    if (!findings.partsApart.isEmpty())
        lines << QStringLiteral("Части компонентов различаются параметрами, компоненты загружены раздельно: ") +
                     findings.partsApart.join(QStringLiteral(", "));
    lines << findings.duplicates;
    if (!findings.notesNotPrinted.isEmpty())
        lines << QStringLiteral("Компоненты помечены как не устанавливаемые (DNP), их примечания не печатаются: ") +
                     findings.notesNotPrinted.join(QStringLiteral(", "));
    if (!findings.unresolved.isEmpty())
        lines << QStringLiteral("Текстовые переменные не определены ни в полях, ни в листах, ни в проекте и "
                                "печатаются как записаны: ") +
                     QStringLiteral("${") + findings.unresolved.join(QStringLiteral("}, ${")) + u'}';
    if (!lines.isEmpty()) Start::ShowError(lines.join(vb::vbCrLf));
    // Nothing is lost there: each placement is printed as a group of its own, each part once.
    QStringList told;
    if (!findings.channelsApart.isEmpty())
        told << QStringLiteral("Листы, размещённые несколько раз, загружены отдельными группами, а не каналами "
                               "одной: ") +
                    findings.channelsApart.join(QStringLiteral("; "));
    if (!findings.footprints.isEmpty()) {
        QStringList parts;
        for (const auto& [reference, footprints] : findings.footprints)
            parts << reference + QStringLiteral(" (") + footprints.join(QStringLiteral("; ")) + u')';
        told << QStringLiteral("Части компонентов различаются только посадочным местом, каждый компонент загружен "
                               "один раз: ") +
                    parts.join(QStringLiteral(", "));
    }
    if (!told.isEmpty()) Start::ShowInfo(told.join(vb::vbCrLf));
}

} // namespace WorkWithKC
