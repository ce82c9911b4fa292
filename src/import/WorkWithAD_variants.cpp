#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "core/clsFunc.h"
#include "import/Common_import.h"
#include "model/FixedNotes.h"
#include "model/ProductVariants.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace WorkWithAD {

namespace {

// The fields of a "Key=Value|Key=Value" text by key; a value keeps any "=" after its key's.
QHash<QString, QString> fieldsOf(const QString& text) {
    QHash<QString, QString> fields;
    for (const QString& field : text.split(u'|')) {
        const qsizetype eq = field.indexOf(u'=');
        if (eq > 0) fields.insert(field.left(eq).trimmed().toLower(), field.mid(eq + 1).trimmed());
    }
    return fields;
}

// The number that follows `key` at the start of a project line's key, or -1.
int numberAfter(const QString& lineKey, QLatin1StringView key) {
    if (!lineKey.startsWith(key, Qt::CaseInsensitive)) return -1;
    bool ok = false;
    const int n = lineKey.mid(key.size()).toInt(&ok);
    return ok ? n : -1;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString segment(const QString& number, const QString& text) {
    return u'<' + number + u'>' + text + QStringLiteral("</") + number + u'>';
}

// The unique-ID path of every sheet through the sheet symbols that place it: empty for a sheet
// no symbol places, else "\" and each symbol's unique ID from the top. A sheet placed by several
// symbols keeps the first; its parts are then matched by designator.
QList<QString> sheetPaths() {
    QList<QString> paths(SheetSlots);
    QList<bool> placed(SheetSlots, false);
    for (int s = 0; s < SheetSlots; ++s) {
        const SheetSlot& slot = arrSheetLines[s];
        if (!slot.inUse()) continue;
        for (int i = 1; i < slot.lines.size(); ++i) {
            if (slot.index.kinds.value(i) != 15) continue;
            const QString uid = slot.index.fields.get(slot.lines[i], i, u"UNIQUEID=");
            const QString owner = QString::number(i - 1);
            // The symbol's own records follow it, up to the next component or symbol.
            for (int j = i + 1; j < slot.lines.size(); ++j) {
                const int kind = slot.index.kinds.value(j);
                if (kind == 1 || kind == 15) break;
                if (kind != 33 || slot.index.fields.get(slot.lines[j], j, u"OWNERINDEX=") != owner) continue;
                for (const QString& name : slot.index.fields.get(slot.lines[j], j, u"TEXT=").split(u';')) {
                    const int child = SlotOfFile(name.trimmed());
                    if (child <= s || placed[child]) continue;
                    placed[child] = true;
                    paths[child] = paths[s] + u'\\' + uid;
                }
            }
        }
    }
    return paths;
}

// The unique-ID path of a component: its sheet's path and the unique ID of its first part's
// record; empty when the record has none.
QString componentPath(const clsComponentSCH& comp, const QList<QString>& paths) {
    if (comp.SheetIndex < 0 || comp.SheetIndex >= SheetSlots) return {};
    const SheetSlot& slot = arrSheetLines[comp.SheetIndex];
    bool ok = false;
    const int owner = comp.CompIndexes.section(u';', 0, 0).section(u',', 0, 0).toInt(&ok);
    const int line = owner + 1;
    if (!ok || line <= 0 || line >= slot.lines.size() || slot.index.kinds.value(line) != 1) return {};
    const QString uid = slot.index.fields.get(slot.lines[line], line, u"UNIQUEID=");
    return uid.isEmpty() ? QString() : paths[comp.SheetIndex] + u'\\' + uid;
}

// What one execution changes in a component: not fitted, or parameters with other values.
struct Change {
    bool notFitted = false;
    QList<std::pair<QString, QString>> parameters;
};

// The texts of the component's fields that the execution's parameters give, by field; a
// parameter the attribute names do not place is passed over.
QHash<int, QString> fieldTexts(const QList<std::pair<QString, QString>>& parameters) {
    Common::AttrPieces pieces;
    Common::CardPieces inSch = Common::NewCardPieces();
    Common::CardPieces pins = Common::NewCardPieces();
    QString type;
    bool valueEmpty = false;
    for (const auto& [name, value] : parameters)
        Common::MapEcadAttribute(name, value, type, pieces, inSch, pins, valueEmpty);
    QHash<int, QString> texts;
    for (int f = 0; f < Common::fProdVars; ++f)
        if (!pieces[f].isEmpty()) texts.insert(f, Start::oFunc.SingleString(pieces[f].join(QString())));
    return texts;
}

// The field's text as loaded, and the setter of both it and its loaded copy: a text given per
// execution at the load is no edit of the user's to write back.
QString fieldText(const clsComponentSCH& comp, int field) {
    switch (field) {
    case Common::fTitle:
        return comp.aTitle();
    case Common::fType1:
        return comp.aType1();
    case Common::fSType:
        return comp.aSType();
    case Common::fValue:
        return comp.aValue();
    case Common::fToler:
        return comp.aToler();
    case Common::fAddit:
        return comp.aAddit();
    case Common::fDocum:
        return comp.aDocum();
    case Common::fNote:
        return comp.aNote();
    case Common::fSupp:
        return comp.aSupp();
    case Common::fCode:
        return comp.aCode();
    default:
        return {};
    }
}

void setFieldText(clsComponentSCH& comp, int field, const QString& text) {
    switch (field) {
    case Common::fTitle:
        comp.aTitleLoaded(text);
        break;
    case Common::fType1:
        comp.aType1Loaded(text);
        break;
    case Common::fSType:
        comp.aSTypeLoaded(text);
        break;
    case Common::fValue:
        comp.aValueLoaded(text);
        break;
    case Common::fToler:
        comp.aToler(text);
        comp.aTolerFile(text);
        break;
    case Common::fAddit:
        comp.aAdditLoaded(text);
        break;
    case Common::fDocum:
        comp.aDocumLoaded(text);
        break;
    case Common::fNote:
        comp.aNoteLoaded(text);
        break;
    case Common::fSupp:
        comp.aSupp(text);
        comp.aSuppFile(text);
        break;
    case Common::fCode:
        comp.aCode(text);
        comp.aCodeFile(text);
        break;
    default:
        break;
    }
}

// The component's texts per execution: a changed field gets a segment for each execution that
// changes it. The note names the executions a part is in: once a part is not fitted somewhere or
// its note changes, it gets a note for every execution, "Не устанавливается" where it is not
// fitted, so that it stays in the others.
void applyChanges(clsComponentSCH& comp, const QList<Change>& changes) {
    QList<QHash<int, QString>> texts;
    bool noteChanges = false;
    for (const Change& change : changes) {
        texts << fieldTexts(change.parameters);
        noteChanges = noteChanges || change.notFitted || texts.last().contains(Common::fNote);
    }
    for (int field = 0; field < Common::fProdVars; ++field) {
        if (field == Common::fNote) continue;
        QString text = fieldText(comp, field);
        bool changed = false;
        for (int v = 0; v < changes.size(); ++v)
            if (texts[v].contains(field)) {
                text += segment(twoDigits(v + 1), texts[v].value(field));
                changed = true;
            }
        if (changed) setFieldText(comp, field, text);
    }
    if (!noteChanges) return;
    const QString base = fieldText(comp, Common::fNote);
    QString note = base + segment(QStringLiteral("00"), base);
    for (int v = 0; v < changes.size(); ++v)
        note += segment(twoDigits(v + 1),
                        changes[v].notFitted ? FixedNotes::kNotMounted : texts[v].value(Common::fNote, base));
    setFieldText(comp, Common::fNote, note);
}

} // namespace

QList<ProjectVariant> ProjectVariants(const QStringList& lines) {
    static const QRegularExpression header(QStringLiteral("^\\[ProjectVariant\\d+\\]$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<ProjectVariant> variants;
    bool inVariant = false;
    // A parameter variation names its part on a line of its own, before or after it.
    QHash<int, QString> paramDesignators;
    QHash<int, QList<ProjectVariant::ParamVariation>> paramVariations;
    const auto closeVariant = [&] {
        if (!inVariant) return;
        for (auto it = paramVariations.cbegin(); it != paramVariations.cend(); ++it)
            for (ProjectVariant::ParamVariation p : it.value()) {
                if (p.designator.isEmpty()) p.designator = paramDesignators.value(it.key());
                variants.last().parameters << p;
            }
        paramDesignators.clear();
        paramVariations.clear();
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            closeVariant();
            inVariant = header.match(line).hasMatch();
            if (inVariant) variants.append(ProjectVariant());
            continue;
        }
        if (!inVariant) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        ProjectVariant& variant = variants.last();
        if (key.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0) {
            variant.description = value.trimmed();
        } else if (numberAfter(key, QLatin1StringView("Variation")) >= 0) {
            const QHash<QString, QString> f = fieldsOf(value);
            variant.variations.append({f.value(QStringLiteral("designator")), f.value(QStringLiteral("uniqueid")),
                                       f.value(QStringLiteral("kind")).toInt(),
                                       f.value(QStringLiteral("alternatepart"))});
        } else if (const int n = numberAfter(key, QLatin1StringView("ParamDesignator")); n >= 0) {
            paramDesignators.insert(n, value.trimmed());
        } else if (const int m = numberAfter(key, QLatin1StringView("ParamVariation")); m >= 0) {
            const QHash<QString, QString> f = fieldsOf(value);
            QList<ProjectVariant::ParamVariation>& list = paramVariations[m];
            // One parameter, or several numbered ones.
            if (f.contains(QStringLiteral("parametername")))
                list.append({f.value(QStringLiteral("designator")), f.value(QStringLiteral("parametername")),
                             f.value(QStringLiteral("variantvalue"))});
            for (int p = 1; f.contains(QStringLiteral("parametername%1").arg(p)); ++p)
                list.append({f.value(QStringLiteral("designator")), f.value(QStringLiteral("parametername%1").arg(p)),
                             f.value(QStringLiteral("variantvalue%1").arg(p))});
        }
    }
    closeVariant();
    return variants;
}

void ApplyProjectVariants(QString& sXmlProds) {
    if (!bProjectAD) return;
    const QList<ProjectVariant> variants = ProjectVariants(arrProjectLines);
    if (variants.isEmpty()) return;
    QStringList named;
    for (int v = 0; v < variants.size(); ++v)
        named << twoDigits(v + 1) + QStringLiteral(" — ") + variants[v].description;

    auto& components = Common::arrComponents;
    const bool ownExecutions =
        !sXmlProds.isEmpty() || std::any_of(components.cbegin(), components.cend(),
                                            [](const auto& comp) { return comp && !comp->aProdVars().isEmpty(); });
    if (ownExecutions) {
        Start::ShowInfo(QStringLiteral("Проект задаёт свои исполнения; варианты проекта Altium не использованы:\n") +
                        named.join(u'\n'));
        return;
    }

    // Components by unique-ID path and by designator.
    const QList<QString> paths = sheetPaths();
    QHash<QString, QList<int>> byPath, byRefDes;
    for (int c = 0; c < int(components.size()); ++c) {
        if (!components[c]) continue;
        if (const QString path = componentPath(*components[c], paths); !path.isEmpty()) byPath[path] << c;
        byRefDes[components[c]->RefDes] << c;
    }
    // The copies of a part in the channels of its sheet share its path: its designator tells them.
    const auto matching = [&](const QString& uniqueId, const QString& refDes) {
        const QList<int> found = byPath.value(uniqueId);
        if (uniqueId.isEmpty() || found.isEmpty()) return byRefDes.value(refDes);
        if (found.size() > 1)
            for (const int c : found)
                if (components[c]->RefDes == refDes) return QList<int>{c};
        return found;
    };

    QHash<int, QList<Change>> changes;
    QStringList unmatched, notSwapped;
    const auto changeOf = [&](int c, int v) -> Change& {
        QList<Change>& list = changes[c];
        if (list.isEmpty()) list.resize(variants.size());
        return list[v];
    };
    for (int v = 0; v < variants.size(); ++v) {
        const QString number = twoDigits(v + 1);
        for (const ProjectVariant::Variation& variation : variants[v].variations) {
            const QList<int> found = matching(variation.uniqueId, variation.designator);
            if (found.isEmpty() && !arrChannelDesignators.contains(variation.designator))
                unmatched << number + u' ' + variation.designator;
            for (const int c : found) {
                if (variation.kind == 1) changeOf(c, v).notFitted = true;
            }
            // Another part from the library takes its place: only its changed parameters are read.
            const QString alternate = variation.alternatePart.trimmed();
            if (variation.kind == 2 && !found.isEmpty() && !alternate.isEmpty() && !alternate.startsWith(u'='))
                notSwapped << number + u' ' + variation.designator + QStringLiteral(" (") + alternate + u')';
        }
        for (const ProjectVariant::ParamVariation& parameter : variants[v].parameters) {
            const QList<int> found = byRefDes.value(parameter.designator);
            if (found.isEmpty() && !arrChannelDesignators.contains(parameter.designator))
                unmatched << number + u' ' + parameter.designator;
            for (const int c : found)
                changeOf(c, v).parameters.append({parameter.name, Common::TextFromEcad(parameter.value)});
        }
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        applyChanges(*components[it.key()], it.value());

    sXmlProds = ProductVariants::SegmentText(QStringLiteral("00"), {}, {});
    for (int v = 0; v < variants.size(); ++v)
        sXmlProds += ProductVariants::SegmentText(twoDigits(v + 1), {}, {});

    QString text =
        QStringLiteral("Варианты проекта Altium стали исполнениями (исполнение 00 — схема без вариантов):\n") +
        named.join(u'\n');
    unmatched.removeDuplicates();
    if (!unmatched.isEmpty())
        text += QStringLiteral("\n\nВ схеме нет компонентов, названных в вариантах (исполнение и обозначение): ") +
                unmatched.join(QStringLiteral(", "));
    if (!notSwapped.isEmpty())
        text += QStringLiteral("\n\nЗаменяющие компоненты из библиотеки не подставлены, взяты только изменённые "
                               "параметры: ") +
                notSwapped.join(QStringLiteral(", "));
    Start::ShowInfo(text);
}

} // namespace WorkWithAD
