// Writing the edited fields of a KiCad design back into its sheet files, and the document
// attributes into the project's text variables. Only the edited texts change: every other byte of a
// file stays as it was read, its line ends included.
#include "import/WorkWithKC.h"

#include "core/Start.h"
#include "import/WriteBack.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace WorkWithKC {

namespace {

// The first version whose fields carry no number and hide with "(hide yes)".
constexpr int FieldsWithoutIdVersion = 20231120;

// Where a component's fields are written: a placed symbol, or the sheet symbol of a group.
struct Target {
    int file = -1;
    int node = -1;
    int instanceValue = -1; // KiCad 6: the placement's own value in the root file
};

QList<Target> targetsOf(int index) {
    QList<Target> targets;
    if (const QList<int> units = oDesign.componentUnits.value(index); !units.isEmpty()) {
        for (const int u : units) {
            const Unit& unit = oDesign.units[u];
            targets.append({oDesign.placements[unit.placement].file, unit.symbol, unit.instanceValue});
        }
        return targets;
    }
    const clsComponentSCH& comp = *Common::arrComponents[size_t(index)];
    if (!comp.ThisFuncGroup) return targets;
    const Placement& group = oDesign.placements.value(comp.SheetIndex);
    if (group.parent >= 0) targets.append({oDesign.placements[group.parent].file, group.sheetNode, -1});
    return targets;
}

// The current text of a field of a symbol, and its string node (-1 for an added field); false
// when the symbol has no such field.
bool fieldOf(const SheetFile& file, int node, const QString& sName, QString& text, int& valueNode) {
    const sexpr::Document& doc = file.doc;
    const bool sheet = doc.headIs(node, "sheet");
    for (int e = doc.element(node, 1); e >= 0; e = doc.node(e).next) {
        if (!doc.headIs(e, "property") || FieldName(doc, e, sheet) != sName) continue;
        valueNode = doc.element(e, 2);
        if (valueNode < 0 || doc.isList(valueNode)) continue;
        text = file.texts.value(valueNode, doc.text(valueNode));
        return true;
    }
    for (const Field& field : file.added.value(node)) {
        if (field.name != sName) continue;
        text = field.value;
        valueNode = -1;
        return true;
    }
    return false;
}

// Sets one field of a symbol; true when its text changed.
bool setField(SheetFile& file, int node, const QString& sName, const QString& text) {
    QString current;
    int valueNode = -1;
    if (!fieldOf(file, node, sName, current, valueNode)) {
        if (text.isEmpty()) return false;
        file.added[node].append({sName, text, -1});
        return true;
    }
    if (current == text) return false;
    if (valueNode >= 0)
        file.texts.insert(valueNode, text);
    else
        for (Field& field : file.added[node])
            if (field.name == sName) field.value = text;
    return true;
}

// The pieces of a text into the fields of one symbol: the base name and the base followed by the
// piece number; surplus numbered fields go empty.
bool writeField(const Target& target, const QString& sBase, const QStringList& pieces, bool numbered) {
    bool changed = false;
    // KiCad 6 keeps the value of each placement apart: the edit goes there, for that placement only.
    if (sBase == u"Value" && target.instanceValue >= 0) {
        SheetFile& root = oDesign.files.first();
        const QString text = pieces.value(0);
        if (root.texts.value(target.instanceValue, root.doc.text(target.instanceValue)) != text) {
            root.texts.insert(target.instanceValue, text);
            changed = true;
        }
    } else {
        changed = setField(oDesign.files[target.file], target.node, sBase, pieces.value(0));
    }
    if (!numbered) return changed;
    SheetFile& file = oDesign.files[target.file];
    for (int n = 1;; ++n) {
        const QString sName = sBase + QString::number(n);
        QString current;
        int valueNode = -1;
        const bool exists = fieldOf(file, target.node, sName, current, valueNode);
        if (n >= pieces.size() && !exists) break;
        changed = setField(file, target.node, sName, pieces.value(n)) || changed;
    }
    return changed;
}

// The line end and the indentation of the line a node begins.
void lineOf(const QByteArray& bytes, int at, QByteArray& lineEnd, QByteArray& indent) {
    int start = at;
    while (start > 0 && bytes[start - 1] != '\n')
        --start;
    indent = bytes.mid(start, at - start);
    for (char& c : indent)
        if (c != '\t') c = ' ';
    lineEnd = start >= 2 && bytes[start - 2] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

// Added fields in KiCad's own form for the file's version, hidden, at the symbol's position.
QByteArray addedFields(const SheetFile& file, int node, const QList<Field>& fields, int after) {
    const sexpr::Document& doc = file.doc;
    QByteArray lineEnd;
    QByteArray indent;
    lineOf(doc.bytes(), doc.node(after).begin, lineEnd, indent);
    if (after == node) indent += "  ";
    const QByteArray step = indent.contains('\t') ? QByteArray("\t") : QByteArray("  ");
    const int at = doc.child(node, "at");
    const QByteArray position =
        "(at " + doc.raw(doc.element(at, 1)).toByteArray() + ' ' + doc.raw(doc.element(at, 2)).toByteArray() + " 0)";
    int id = 0;
    for (int e = doc.element(node, 1); e >= 0; e = doc.node(e).next)
        if (doc.headIs(e, "property")) id = std::max(id, doc.textAt(doc.child(e, "id"), 1).toInt() + 1);
    QByteArray out;
    for (const Field& field : fields) {
        if (field.value.isEmpty()) continue;
        out += lineEnd + indent + "(property " + sexpr::quoted(field.name) + ' ' + sexpr::quoted(field.value);
        if (file.version >= FieldsWithoutIdVersion) {
            out += lineEnd + indent + step + position + lineEnd + indent + step + "(effects" + lineEnd + indent + step +
                   step + "(font" + lineEnd + indent + step + step + step + "(size 1.27 1.27)" + lineEnd + indent +
                   step + step + ')' + lineEnd + indent + step + step + "(hide yes)" + lineEnd + indent + step + ')' +
                   lineEnd + indent + ')';
        } else {
            out += " (id " + QByteArray::number(id++) + ") " + position + lineEnd + indent + step +
                   "(effects (font (size 1.27 1.27)) hide)" + lineEnd + indent + ')';
        }
    }
    return out;
}

// The components that share the write-back's targets of a component, by index.
QList<int> sharers(int index, bool valueOnly) {
    QSet<std::pair<int, int>> mine;
    for (const Target& target : targetsOf(index))
        if (!(valueOnly && target.instanceValue >= 0)) mine.insert({target.file, target.node});
    QList<int> others;
    if (mine.isEmpty()) return others;
    const qsizetype count = std::min(oDesign.componentUnits.size(), qsizetype(Common::arrComponents.size()));
    for (int other = 0; other < count; ++other) {
        if (other == index || !Common::arrComponents[size_t(other)]) continue;
        for (const int u : oDesign.componentUnits[other]) {
            const Unit& unit = oDesign.units[u];
            if (!mine.contains({oDesign.placements[unit.placement].file, unit.symbol})) continue;
            others << other;
            break;
        }
    }
    return others;
}

// The name of the variable a field's text is alone ("${NAME}"); empty for any other text.
QString variableAlone(const QString& text) {
    if (!text.startsWith(u"${") || !text.endsWith(u'}') || text.indexOf(u'}') != text.size() - 1) return {};
    return text.mid(2, text.size() - 3);
}

// The placement whose sheet symbol defines the variable a unit's field reads, as the reader
// resolves it; -1 where the symbol itself, a name of the sheet or the project gives it.
int definerOf(const Unit& unit, const QString& name) {
    const auto named = [&](QStringView other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
    if (named(u"REFERENCE")) return -1;
    for (const Field& field : FieldsOf(unit))
        if (named(field.name)) return -1;
    for (int p = unit.placement; p > 0; p = oDesign.placements[p].parent) {
        for (const Field& field : oDesign.placements[p].fields)
            if (named(field.name)) return p;
        if (named(u"SHEETNAME") || name == u"#") return -1;
    }
    return -1;
}

// Two placements placed by one sheet symbol (its sheet placed several times).
bool sameSheetSymbol(int p, int q) {
    const Placement& a = oDesign.placements[p];
    const Placement& b = oDesign.placements[q];
    return a.sheetNode == b.sheetNode && oDesign.placements[a.parent].file == oDesign.placements[b.parent].file;
}

// The component's designator, with its value before and after where the value is the variable.
QString changeNamed(const clsComponentSCH& comp, const QString& before, const QString& after, bool valueChanges) {
    if (!valueChanges || before == after) return comp.RefDes;
    return comp.RefDes + QStringLiteral(" (%1 → %2)").arg(before, after);
}

// The project with a text variables object holding one pair, as the first member of its top object:
// a project file KiCad accepts may have none ("{}").
QByteArray withTextVariables(const QByteArray& project, const QByteArray& pair) {
    const qsizetype top = project.indexOf('{');
    if (top < 0 || !project.left(top).trimmed().isEmpty()) return project;
    qsizetype next = top + 1;
    while (next < project.size() && QChar::isSpace(uchar(project[next])))
        ++next;
    if (next >= project.size()) return project;
    const QByteArray lineEnd = project.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray object = "  \"text_variables\": {" + lineEnd + "    " + pair + lineEnd + "  }";
    if (project[next] == '}') return project.left(top + 1) + lineEnd + object + lineEnd + project.mid(next);
    return project.left(top + 1) + lineEnd + object + ',' + project.mid(top + 1);
}

} // namespace

QStringList ChangedWith(int index) {
    const auto& comp = Common::arrComponents[size_t(index)];
    if (!comp || !comp->AttribsIsChanged()) return {};
    bool valueOnly = true;
    WriteBack::ComponentAttributes(*comp, [&](const QString& sBase, const QStringList&, bool) {
        valueOnly = valueOnly && sBase == u"Value";
        return true;
    });
    const bool valueApart = oDesign.valuesInSheetFields.contains(index);
    if (valueApart && valueOnly) return {};
    // A value the other placement shows differently (its own sheet's text variable, say) is said
    // with what it becomes, where the value goes into the shared symbol.
    const QList<Target> targets = targetsOf(index);
    const bool valueShared =
        !valueApart && comp->ValueIsChanged() &&
        std::any_of(targets.cbegin(), targets.cend(), [](const Target& target) { return target.instanceValue < 0; });
    QStringList names;
    for (const int other : sharers(index, valueOnly)) {
        const auto& shared = Common::arrComponents[size_t(other)];
        names << changeNamed(*shared, shared->aValue(), comp->aValue(), valueShared);
    }
    return names;
}

std::optional<SheetFieldValue> ValueFromSheetField(int index) {
    const auto& comp = Common::arrComponents[size_t(index)];
    const QList<int> units = oDesign.componentUnits.value(index);
    if (!comp || !comp->ValueIsChanged() || units.isEmpty() || comp->aValue().size() > WriteBack::kPieceLength)
        return std::nullopt;
    // Every unit's value is the one variable, defined by one sheet symbol.
    SheetFieldValue way;
    QString name;
    for (const int u : units) {
        const Unit& unit = oDesign.units[u];
        if (unit.instanceValue >= 0) return std::nullopt;
        QString token;
        for (const Field& field : FieldsOf(unit))
            if (field.name == u"Value") token = variableAlone(field.value);
        if (token.isEmpty() || (!name.isEmpty() && token.compare(name, Qt::CaseInsensitive) != 0)) return std::nullopt;
        name = token;
        const int p = definerOf(unit, name);
        if (p <= 0 || (way.placement >= 0 && !sameSheetSymbol(p, way.placement))) return std::nullopt;
        way.placement = p;
    }
    // Only where another placement's value would change with the shared symbol.
    for (const int other : sharers(index, true)) {
        const auto& shared = Common::arrComponents[size_t(other)];
        if (shared->aValue() != comp->aValue())
            way.throughSymbol << changeNamed(*shared, shared->aValue(), comp->aValue(), true);
    }
    if (way.throughSymbol.isEmpty()) return std::nullopt;
    const Placement& definer = oDesign.placements[way.placement];
    int valueNode = -1;
    for (const Field& field : definer.fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) way.field = field.name;
    if (!fieldOf(oDesign.files[oDesign.placements[definer.parent].file], definer.sheetNode, way.field, way.before,
                 valueNode))
        return std::nullopt;
    way.variable = QStringLiteral("${") + name + u'}';
    // Every component with a field that reads the variable through that sheet symbol changes.
    const qsizetype count = std::min(oDesign.componentUnits.size(), qsizetype(Common::arrComponents.size()));
    for (int other = 0; other < count; ++other) {
        const auto& reader = Common::arrComponents[size_t(other)];
        if (!reader) continue;
        bool reads = false;
        bool valueIsIt = false;
        for (const int u : oDesign.componentUnits[other]) {
            const Unit& unit = oDesign.units[u];
            bool mentioned = false;
            for (const Field& field : FieldsOf(unit)) {
                if (!field.value.contains(way.variable, Qt::CaseInsensitive)) continue;
                mentioned = true;
                valueIsIt = valueIsIt || (field.name == u"Value" && !variableAlone(field.value).isEmpty());
            }
            const int p = mentioned ? definerOf(unit, name) : -1;
            reads = reads || (p > 0 && sameSheetSymbol(p, way.placement));
        }
        if (!reads) continue;
        const QString before = other == index ? comp->LoadValue() : reader->aValue();
        way.throughField << changeNamed(*reader, before, comp->aValue(), valueIsIt);
    }
    return way;
}

bool AttributesToKC(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs) {
    nDocAttrs = nComps = nCompAttrs = 0;
    for (int index = 0; index < int(Common::arrComponents.size()); ++index) {
        const auto& comp = Common::arrComponents[size_t(index)];
        if (!comp || !comp->AttribsIsChanged()) continue;
        const QList<Target> targets = targetsOf(index);
        const std::optional<SheetFieldValue> apart =
            oDesign.valuesInSheetFields.contains(index) ? ValueFromSheetField(index) : std::nullopt;
        const int written =
            WriteBack::ComponentAttributes(*comp, [&](const QString& sBase, const QStringList& pieces, bool numbered) {
                if (apart && sBase == u"Value") {
                    const Placement& definer = oDesign.placements[apart->placement];
                    return setField(oDesign.files[oDesign.placements[definer.parent].file], definer.sheetNode,
                                    apart->field, pieces.value(0));
                }
                bool changed = false;
                for (const Target& target : targets)
                    changed = writeField(target, sBase, pieces, numbered) || changed;
                return changed;
            });
        if (targets.isEmpty()) continue;
        if (written > 0) ++nComps;
        nCompAttrs += written;
    }
    // The document attributes are the project's text variables: without a project there is nowhere
    // to keep them, which the user who edited them is told.
    if (oDesign.projectBytes.isEmpty()) {
        if (WriteBack::DocumentChanged(Start::oAttDoc))
            Start::ShowError(QStringLiteral("Атрибуты документа не записаны: атрибуты документа хранятся в файле "
                                            "проекта .kicad_pro, которого нет."));
    } else {
        nDocAttrs = WriteBack::DocumentAttributes(
            DocAttrNames(), sXmlProds, arrNotes, [](const QString& sName, const QString& sValue) {
                const QByteArray bytes = WithTextVariable(oDesign.projectBytes, sName, sValue);
                if (bytes == oDesign.projectBytes) {
                    Start::ShowError(QStringLiteral("Реквизит %1 не записан: в файле проекта %2 нет места для "
                                                    "текстовых переменных")
                                         .arg(sName, QDir::toNativeSeparators(oDesign.projectPath)));
                    return false;
                }
                oDesign.projectBytes = bytes;
                bool found = false;
                for (auto& variable : oDesign.variables)
                    if (variable[0] == sName) {
                        variable[1] = sValue;
                        found = true;
                    }
                if (!found) oDesign.variables.append({sName, sValue});
                oDesign.projectChanged = true;
                return true;
            });
    }
    return nDocAttrs + nCompAttrs > 0;
}

LoadedCopy KeepLoadedCopy() {
    return {oDesign.files, oDesign.projectBytes, oDesign.variables, oDesign.projectChanged};
}

void RestoreLoadedCopy(LoadedCopy&& copy) {
    oDesign.files = std::move(copy.files);
    oDesign.projectBytes = std::move(copy.projectBytes);
    oDesign.variables = std::move(copy.variables);
    oDesign.projectChanged = copy.projectChanged;
}

QByteArray ChangedBytes(const SheetFile& file) {
    const sexpr::Document& doc = file.doc;
    // Each change as the bytes it replaces, in file order.
    struct Splice {
        int begin, end;
        QByteArray bytes;
        bool operator<(const Splice& other) const { return begin < other.begin; }
    };
    QList<Splice> splices;
    for (auto it = file.texts.cbegin(); it != file.texts.cend(); ++it)
        splices.append({doc.node(it.key()).begin, doc.node(it.key()).end, sexpr::quoted(it.value())});
    for (auto it = file.added.cbegin(); it != file.added.cend(); ++it) {
        // After the symbol's last field, or before its closing parenthesis when it has none.
        int after = it.key();
        for (int e = doc.element(it.key(), 1); e >= 0; e = doc.node(e).next)
            if (doc.headIs(e, "property")) after = e;
        const int at = after == it.key() ? doc.node(after).end - 1 : doc.node(after).end;
        const QByteArray bytes = addedFields(file, it.key(), it.value(), after);
        if (!bytes.isEmpty()) splices.append({at, at, bytes});
    }
    std::sort(splices.begin(), splices.end());
    QByteArray out;
    out.reserve(doc.bytes().size() + 256);
    int from = 0;
    for (const Splice& splice : std::as_const(splices)) {
        out += QByteArrayView(doc.bytes()).sliced(from, splice.begin - from);
        out += splice.bytes;
        from = splice.end;
    }
    out += QByteArrayView(doc.bytes()).sliced(from);
    return out;
}

void SaveChangedFiles() {
    vb::FileSet set;
    for (const SheetFile& file : std::as_const(oDesign.files)) {
        QByteArray bytes = ChangedBytes(file);
        if (bytes != file.saved) set.files.append({file.path, std::move(bytes)});
    }
    if (oDesign.projectChanged) set.files.append({oDesign.projectPath, oDesign.projectBytes});
    if (set.files.isEmpty()) return;
    set.home = QFileInfo(oDesign.rootPath).absolutePath();
    // Under the folders' lock: a file saved by anyone else since the load is seen here.
    set.check = [&] {
        for (const vb::FileBytes& file : std::as_const(set.files))
            if (WorkWithAD::StampOf(file.path) != oDesign.stamps.value(file.path))
                throw vb::Error(vb::errPermissionDenied, QStringLiteral("Файл ") + file.path +
                                                             QStringLiteral(" изменён после загрузки. Загрузите "
                                                                            "проект заново."));
    };
    vb::writeFiles(set);
    for (const vb::FileBytes& written : std::as_const(set.files)) {
        oDesign.stamps.insert(written.path, WorkWithAD::StampOf(written.path));
        for (SheetFile& file : oDesign.files)
            if (file.path == written.path) file.saved = written.bytes;
    }
    oDesign.projectChanged = false;
}

QByteArray WithTextVariable(const QByteArray& project, const QString& sName, const QString& sValue) {
    // The object of the text variables: from its opening brace to its closing one, strings skipped.
    const auto skipString = [&](qsizetype i) {
        for (++i; i < project.size() && project[i] != '"'; ++i)
            if (project[i] == '\\') ++i;
        return i + 1;
    };
    // Escaped as a whole text, so that a character beyond the first 65,536 keeps both its halves.
    const auto jsonString = [](const QString& text) {
        QString out(u'"');
        for (const QChar c : text) {
            if (c == u'"' || c == u'\\') out += u'\\';
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return (out + u'"').toUtf8();
    };
    int depth = 0;
    qsizetype open = -1;
    for (qsizetype i = 0; i < project.size();) {
        const char c = project[i];
        if (c == '"') {
            const qsizetype end = skipString(i);
            if (depth == 1 && project.mid(i, end - i) == "\"text_variables\"") {
                open = project.indexOf('{', end);
                break;
            }
            i = end;
            continue;
        }
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        ++i;
    }
    if (open < 0) return withTextVariables(project, jsonString(sName) + ": " + jsonString(sValue));
    // The pairs of the object: a key that is the name has its value replaced.
    const QByteArray key = jsonString(sName);
    qsizetype i = open + 1;
    qsizetype last = -1; // the end of the last value
    while (i < project.size()) {
        while (i < project.size() && project[i] != '"' && project[i] != '}')
            ++i;
        if (i >= project.size() || project[i] == '}') break;
        const qsizetype keyEnd = skipString(i);
        const bool wanted = project.mid(i, keyEnd - i) == key;
        const qsizetype valueStart = project.indexOf('"', project.indexOf(':', keyEnd));
        if (valueStart < 0) return project;
        const qsizetype valueEnd = skipString(valueStart);
        if (wanted) return project.left(valueStart) + jsonString(sValue) + project.mid(valueEnd);
        last = valueEnd;
        i = valueEnd;
    }
    if (i >= project.size()) return project;
    // A new pair after the last one, indented as the object's first line or one step in.
    QByteArray lineEnd;
    QByteArray indent;
    qsizetype lineStart = open;
    while (lineStart > 0 && project[lineStart - 1] != '\n')
        --lineStart;
    lineEnd = lineStart >= 2 && project[lineStart - 2] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    qsizetype firstNonBlank = lineStart;
    while (project[firstNonBlank] == ' ' || project[firstNonBlank] == '\t')
        ++firstNonBlank;
    indent = project.mid(lineStart, firstNonBlank - lineStart);
    const QByteArray pair = key + ": " + jsonString(sValue);
    if (last < 0) return project.left(open + 1) + lineEnd + indent + "  " + pair + lineEnd + indent + project.mid(i);
    return project.left(last) + ',' + lineEnd + indent + "  " + pair + project.mid(last);
}

} // namespace WorkWithKC
