#include "import/Common_import.h"

#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/DbFileAccess.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/VarTaggedText.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

namespace Common {

namespace {

// Names are tried against many base names; most differ in their first letter already, which
// rules them out without the general case-blind comparison.
bool firstLettersDiffer(const QString& sName, const QString& sBaseName) {
    const char16_t a = sName.front().unicode();
    const char16_t b = sBaseName.front().unicode();
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return a < 128 && b < 128 && fold(a) != fold(b);
}

bool isExactName(const QString& sName, const QString& sBaseName) {
    // Names are mostly written as the table writes them: that is tried before the case-blind test.
    return !sBaseName.isEmpty() && sName.size() == sBaseName.size() && !firstLettersDiffer(sName, sBaseName) &&
           (sName == sBaseName || sName.compare(sBaseName, Qt::CaseInsensitive) == 0);
}

// The base name followed by a decimal digit and anything.
bool isNumberedName(const QString& sName, const QString& sBaseName) {
    return !sBaseName.isEmpty() && sName.size() > sBaseName.size() && !firstLettersDiffer(sName, sBaseName) &&
           sName.startsWith(sBaseName, Qt::CaseInsensitive) && sName.at(sBaseName.size()).isDigit() &&
           sName.at(sBaseName.size()).unicode() < 128;
}

bool isExactOrNumbered(const QString& sName, const QString& sBaseName) {
    return isExactName(sName, sBaseName) || isNumberedName(sName, sBaseName);
}

// Rule 9 and 10: the first property number n for which the name begins with n and the suffix; 0
// for none. False when the name does not end with the suffix.
bool cardProperty(const QString& sName, const QString& sSuffix, int& n, QString& sBase) {
    if (!sName.endsWith(sSuffix, Qt::CaseInsensitive)) return false;
    for (n = 1; n <= 31; ++n) {
        sBase = QString::number(n) + sSuffix;
        if (sName.startsWith(sBase, Qt::CaseInsensitive)) return true;
    }
    n = 0;
    sBase.clear();
    return true;
}

bool isTagged(const QString& piece) {
    return piece.contains(QLatin1Char('<')) && !VarTaggedText::VarNumsOfText(piece).first().isEmpty();
}

// The pieces of one attribute as one text. When a piece is written per variant, the pieces are
// joined per variant: each variant takes a tagged piece's text of that variant and an untagged
// piece whole, and the base text is joined from the base texts. A plain join would leave the text
// after the last segment to no variant ("<00>0,1 мкФ</00>" and " 50 В").
QString joined(const QStringList& pieces) {
    // Most lists hold one piece or none; those need no new text.
    if (pieces.size() <= 1) return pieces.value(0);
    if (std::none_of(pieces.cbegin(), pieces.cend(), isTagged)) return pieces.join(QString());
    QStringList numbers;
    for (const QString& piece : pieces)
        if (isTagged(piece))
            for (const QString& number : VarTaggedText::VarNumsOfText(piece))
                if (!numbers.contains(number)) numbers << number;
    std::sort(numbers.begin(), numbers.end());
    const auto textOf = [&](const QString& sVN) {
        QString text;
        for (const QString& piece : pieces)
            text += isTagged(piece) ? VarTaggedText::TextByVarNum(piece, sVN) : piece;
        return text;
    };
    QString text = textOf(QString());
    for (const QString& sVN : numbers)
        text += QLatin1Char('<') + sVN + QLatin1Char('>') + textOf(sVN) + QStringLiteral("</") + sVN + QLatin1Char('>');
    return text;
}

bool hasPieces(const CardPieces& arrTable) {
    return std::any_of(arrTable.rows.cbegin() + 1, arrTable.rows.cend(),
                       [](const QStringList& row) { return !row.isEmpty(); });
}

// The joined texts of properties 1 to 31; most components carry no card property at all.
CardProps cardTexts(const CardPieces& arrTable) {
    CardProps texts;
    for (int nProp = 1; nProp <= 31; ++nProp)
        if (!arrTable.rows[nProp].isEmpty()) texts[nProp] = joined(arrTable.rows[nProp]);
    return texts;
}

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// The note is dropped when it only repeats the subtype, the type or the value.
bool noteRepeatsOthers(const QString& sRefDes, const QString& sNote, const QString& sSType, const QString& sType,
                       const QString& sValue) {
    QString sUnit;
    QString sTest = DbxUtils::ValueWithUnits(sRefDes, sNote, sUnit);
    if (!sUnit.isEmpty()) {
        const int pos = vb::InStr(sTest, sUnit, vb::Compare::Text);
        if (pos > 0) sTest = vb::Left(sTest, pos + sUnit.size() - 1);
    }
    const QString sKey = withoutBlanks(sTest);
    return withoutBlanks(sSType).contains(sKey) || withoutBlanks(sType).contains(sKey) ||
           withoutBlanks(sValue).contains(sKey);
}

// The variants a component names: those it is fitted in, and those whose own title a title with a
// text for every variant gives it.
void addMissingVariantSegments(const clsComponentSCH& oComp, QString& sXmlProds) {
    if (!oComp.MayNameVariants(arrComponents)) return;
    QStringList arrVarNums = oComp.arrVarNums(arrComponents);
    if (arrVarNums.first().isEmpty() && oComp.PlacedByTitle())
        arrVarNums = VarTaggedText::VarNumsOfText(oComp.aTitle());
    if (arrVarNums.isEmpty() || arrVarNums.first().isEmpty()) return;
    for (const QString& sVN : arrVarNums) {
        if (!vb::Like(sXmlProds, Start::VarNumPattern(sVN)))
            sXmlProds += QStringLiteral("<") + sVN + QStringLiteral("></") + sVN + QStringLiteral(">");
    }
}

} // namespace

CardPieces NewCardPieces() {
    CardPieces arrTable;
    arrTable.pieceCount = 1;
    return arrTable;
}

AttrRoute AttrRouteOf(const QString& sNameAsTyped) {
    AttrRoute route;
    // Blanks around a parameter's name are no part of it ("TitAD " is the title).
    route.name = sNameAsTyped.trimmed();
    const QString& sName = route.name;
    if (sName.isEmpty()) return route;
    const auto listed = [&](AttrField field, const QString& sBase) {
        route.kind = AttrRoute::Listed;
        route.field = field;
        route.base = sBase;
        return route;
    };
    if (isExactName(sName, QStringLiteral("Type"))) {
        route.kind = AttrRoute::Type;
        return route;
    }
    if (isExactName(sName, QStringLiteral("Value"))) {
        route.kind = AttrRoute::Value;
        route.base = QStringLiteral("Value");
        return route;
    }
    if (isNumberedName(sName, QStringLiteral("Value"))) return listed(fValue, QStringLiteral("Value"));
    if (isExactOrNumbered(sName, QStringLiteral("Tolerance"))) return listed(fToler, QStringLiteral("Tolerance"));
    // Attribute-name table entries in the order they are tried, with the list each one fills.
    static constexpr std::array<std::pair<int, AttrField>, 8> namedFields{
        {{0, fTitle}, {6, fType1}, {1, fSType}, {2, fAddit}, {3, fDocum}, {4, fNote}, {7, fSupp}, {8, fCode}}};
    for (const auto& [entry, field] : namedFields) {
        const QString& sBase = Start::arrAttrNames[entry][1];
        if (isExactOrNumbered(sName, sBase)) return listed(field, sBase);
    }
    if (isExactOrNumbered(sName, QStringLiteral("ProductVars")))
        return listed(fProdVars, QStringLiteral("ProductVars"));
    route.kind = cardProperty(sName, QStringLiteral("_InSch"), route.property, route.base)  ? AttrRoute::InSch
                 : cardProperty(sName, QStringLiteral("_Pins"), route.property, route.base) ? AttrRoute::Pins
                                                                                            : AttrRoute::Unfiled;
    return route;
}

void MapEcadAttribute(const AttrRoute& route, const QString& sValue, QString& sType, AttrPieces& arrAttr,
                      CardPieces& arrInSch, CardPieces& arrPins, bool& bValueEmpty) {
    if (route.kind == AttrRoute::Unnamed) return;
    bValueEmpty = sValue.isEmpty();
    switch (route.kind) {
    case AttrRoute::Type:
        if (DesignSources::Current().typeAttribute && (sType.isEmpty() || sType == QLatin1String("0"))) sType = sValue;
        bValueEmpty = false;
        return;
    case AttrRoute::Value:
        StoreAttrInList(arrAttr[fValue], route.name, route.base, sValue);
        bValueEmpty = false;
        return;
    case AttrRoute::Listed:
        if (!sValue.isEmpty()) StoreAttrInList(arrAttr[route.field], route.name, route.base, sValue);
        return;
    case AttrRoute::InSch:
    case AttrRoute::Pins:
        if (!sValue.isEmpty() && route.property > 0)
            StoreAttrInTable(route.kind == AttrRoute::InSch ? arrInSch : arrPins, route.property, route.name,
                             route.base, sValue);
        return;
    default:
        return;
    }
}

void MapEcadAttribute(const QString& sNameAsTyped, const QString& sValue, QString& sType, AttrPieces& arrAttr,
                      CardPieces& arrInSch, CardPieces& arrPins, bool& bValueEmpty) {
    MapEcadAttribute(AttrRouteOf(sNameAsTyped), sValue, sType, arrAttr, arrInSch, arrPins, bValueEmpty);
}

int VarIndexFromName(const QString& sName, const QString& sBaseName) {
    if (sName == sBaseName || (sName.size() == sBaseName.size() && sName.compare(sBaseName, Qt::CaseInsensitive) == 0))
        return 0;
    const QString sRest = vb::Trim(vb::Replace(sName, sBaseName, QString(), vb::Compare::Text));
    if (sRest.isEmpty()) return 0;
    bool ok = false;
    const int n = sRest.toInt(&ok);
    if (!ok) throw vb::Error(vb::errTypeMismatch, QStringLiteral("номер части атрибута не число: ") + sName);
    return n;
}

void StoreAttrInList(QStringList& arrList, const QString& sName, const QString& sBaseName, const QString& sValue) {
    try {
        int n = VarIndexFromName(sName, sBaseName);
        if (arrList.isEmpty()) {
            arrList = QStringList{QString()};
            n = 0;
        } else if (arrList.size() - 1 < n) {
            arrList.resize(n + 1);
        }
        if (n < 0) return;
        arrList[n] = TextFromEcad(sValue);
    } catch (const vb::Error&) {
        // An attribute piece whose number is no number is not one of the attribute's pieces.
        return;
    }
}

void StoreAttrInTable(CardPieces& arrTable, int nProp, const QString& sName, const QString& sBaseName,
                      const QString& sValue) {
    try {
        if (nProp < 0 || nProp > 31) return;
        int n = VarIndexFromName(sName, sBaseName);
        if (arrTable.pieceCount == 0) {
            arrTable.pieceCount = 1;
            n = 0;
        } else if (arrTable.pieceCount - 1 < n) {
            arrTable.pieceCount = n + 1;
        }
        if (n < 0) return;
        QStringList& row = arrTable.rows[nProp];
        if (row.size() < arrTable.pieceCount) row.resize(arrTable.pieceCount);
        row[n] = TextFromEcad(sValue);
    } catch (const vb::Error&) {
        // An attribute piece whose number is no number is not one of the attribute's pieces.
        return;
    }
}

void ComponentAttrsAdd(clsComponentSCH& oComp, const QString& sParentRefDes, const QString& sRefDes, QString& sXmlProds,
                       const QString& sType, AttrPieces& arrAttr, const CardPieces& arrInSch, const CardPieces& arrPins,
                       int& nExcluded, const Progress::Caption& panelExc) {
    try {
        // 1 to 3: the joined texts, the lists emptied for the next component.
        std::array<QString, AttrFieldCount> sText;
        for (int f = 0; f < AttrFieldCount; ++f) {
            // A list of one piece, the common case, hands its text on without a copy.
            QStringList pieces = std::exchange(arrAttr[f], {});
            sText[f] = pieces.size() == 1 ? std::move(pieces.first()) : joined(pieces);
            if (f == fProdVars || sText[f].isEmpty()) continue;
            // A tab typed into a text is a blank: it would reach the paper and part a family's heading.
            sText[f] = Start::oFunc.SingleString(sText[f].replace(u'\t', u' '));
        }

        // 4: title from the database for an untitled type while AutoTitle is on; second type.
        const QString sTitleFile = sText[fTitle];
        QString sTitle = sTitleFile;
        if (sTitle.isEmpty() && Start::AutoTitle && Start::oPCADMSEDB) sTitle = Start::oPCADMSEDB->TitleByType(sType);
        // A functional group's type candidate is its child sheets' file names: no type to print.
        const QString sType1 = !sText[fType1].isEmpty() ? sText[fType1] : oComp.ThisFuncGroup ? QString() : sType;

        // 5 to 7: designator, sort keys and parent.
        oComp.Char(Start::oRefDes.Char(sRefDes));
        oComp.RefDes = sRefDes;
        oComp.RefDesForSort = WorkWithEX::FuncGroupKey(oComp.FuncGroupNumber(), oComp.ThisFuncGroup);
        Start::oRefDes.AppendRefDesForSort(oComp.RefDesForSort, sRefDes);
        oComp.ParentRefDes(sParentRefDes);

        // 8 to 11: the attribute texts with their loaded copies, the note unless it repeats the
        // subtype, type or value.
        oComp.aTitleLoaded(sTitleFile, sTitle);
        oComp.aType(sType);
        oComp.aType1Loaded(sType1);
        oComp.aSTypeLoaded(sText[fSType]);
        oComp.aValueLoaded(sText[fValue]);
        oComp.aToler(sText[fToler]);
        oComp.aAdditLoaded(sText[fAddit]);
        oComp.aDocumLoaded(sText[fDocum]);
        QString sNote = sText[fNote];
        if (!sNote.isEmpty() && noteRepeatsOthers(sRefDes, sNote, sText[fSType], sType, sText[fValue])) sNote.clear();
        oComp.aNoteLoaded(sNote);
        oComp.aSupp(sText[fSupp]);
        oComp.aCode(sText[fCode]);
        oComp.aProdVars(sText[fProdVars]);
        oComp.aTolerFile(sText[fToler]);
        oComp.aSuppFile(sText[fSupp]);
        oComp.aCodeFile(sText[fCode]);
        oComp.aProdVarsFile(sText[fProdVars]);

        // 12 to 14: card properties, the design's variants, exclusion. Most components carry no
        // card property: their tables stay as a new record has them.
        if (hasPieces(arrInSch)) oComp.SetArrayAttrInSch(cardTexts(arrInSch));
        if (hasPieces(arrPins)) oComp.SetArrayAttrPins(cardTexts(arrPins));
        addMissingVariantSegments(oComp, sXmlProds);
        if (!IsRealComponent(sTitleFile, QString())) {
            ++nExcluded;
            Progress::Show(panelExc, QStringLiteral("Исключено ") + QString::number(nExcluded));
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ComponentAttrsAdd: ") + e.description());
    }
}

bool IsRealComponent(const QString& sTitle, const QString& sNote) {
    if (sTitle.isEmpty() || sTitle.compare(QStringLiteral("No Title"), Qt::CaseInsensitive) == 0) return false;
    for (const QString& sNotInList : FixedNotes::All())
        if (sNote.compare(sNotInList, Qt::CaseInsensitive) == 0) return false;
    return true;
}

void SetCompoundRefDesTexts() {
    for (int i = 0; i < int(arrComponents.size()); ++i) {
        clsComponentSCH* comp = arrComponents[i].get();
        if (!comp) continue;
        const auto [groupFirst, componentFirst] = WorkWithEX::RefDesInFuncGroupsBothWays(arrComponents, i);
        comp->StringCompoundRefDes = groupFirst;
        comp->StringCompoundRefDes2(componentFirst);
    }
}

bool FittedTogether(const clsComponentSCH& a, const clsComponentSCH& b, const QStringList& executions) {
    const auto fittedIn = [](const clsComponentSCH& c, const QString& number) {
        QString v = number;
        return c.CompToPE(arrComponents, v);
    };
    return std::any_of(executions.cbegin(), executions.cend(),
                       [&](const QString& e) { return fittedIn(a, e) && fittedIn(b, e); });
}

Duplicates DuplicateDesignators(const QString& sXmlProds,
                                const std::function<QString(const clsComponentSCH&)>& sheetOf) {
    // The components whose place (designator and groups) another one holds too, in designator and
    // group order, those of one place next to each other and in the list's order among themselves.
    // Places are counted first: most components hold theirs alone and take no part in the sort.
    const auto place = [](const clsComponentSCH* c) { return std::tie(c->RefDes, c->FuncGroupsIndexes); };
    const auto placeView = [](const clsComponentSCH* c) {
        return std::pair<QStringView, QStringView>(c->RefDes, c->FuncGroupsIndexes);
    };
    QHash<std::pair<QStringView, QStringView>, int> holders;
    holders.reserve(qsizetype(arrComponents.size()));
    for (const auto& comp : arrComponents)
        if (comp && !comp->RefDes.isEmpty()) ++holders[placeView(comp.get())];
    std::vector<const clsComponentSCH*> placed;
    for (const auto& comp : arrComponents)
        if (comp && !comp->RefDes.isEmpty() && holders.value(placeView(comp.get())) > 1) placed.push_back(comp.get());
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const clsComponentSCH* a, const clsComponentSCH* b) { return place(a) < place(b); });
    const QStringList executions = VarTaggedText::VarNumsOfText(sXmlProds);
    Duplicates found;
    for (auto run = placed.cbegin(); run != placed.cend();) {
        const auto end =
            std::find_if(run, placed.cend(), [&](const clsComponentSCH* c) { return place(c) != place(*run); });
        const std::span<const clsComponentSCH* const> comps(run, end);
        run = end;
        for (size_t i = 0; i < comps.size(); ++i)
            for (size_t j = i + 1; j < comps.size(); ++j) {
                if (!FittedTogether(*comps[i], *comps[j], executions)) continue;
                const QString shown = comps[i]->StringCompoundRefDes.section(u',', 0, 0);
                auto& [name, sheets] = found[comps[i]->RefDesForSort];
                name = shown.isEmpty() ? comps[i]->RefDes : shown;
                for (const clsComponentSCH* c : {comps[i], comps[j]})
                    sheets << sheetOf(*c);
            }
    }
    return found;
}

QString DuplicatesText(const Duplicates& duplicates) {
    if (duplicates.empty()) return {};
    QStringList items;
    for (const auto& [key, entry] : duplicates) {
        QStringList sheets = entry.second;
        sheets.removeDuplicates();
        items << entry.first + QStringLiteral(" (") +
                     (sheets.size() == 1 ? QStringLiteral("лист ") : QStringLiteral("листы ")) +
                     sheets.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("Позиционные обозначения повторяются у разных компонентов: ") +
           items.join(QStringLiteral(", "));
}

void UpdateTypesAndChars() {
    if (!Start::oPCADMSEDB) return;
    clsPCADMSEDB& db = *Start::oPCADMSEDB;
    bool bConn = false;
    if (!db.ConnIsExist(bConn, Start::fnDB, Start::ffnDB, true)) return;
    // A database the user may only read is read, and said once, only when the design holds a type
    // or a letter code it lacks, instead of a failed statement per type.
    if (!db::databaseWritable(Start::ffnDB)) {
        const bool missing = std::any_of(arrComponents.cbegin(), arrComponents.cend(), [&](const auto& oComp) {
            return oComp &&
                   ((!oComp->aType().isEmpty() &&
                     db.RecordsCount(QStringLiteral("PCBTYPES"), QStringLiteral("TYP"), oComp->aType()) == 0) ||
                    db.RecordsCount(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), oComp->Char()) == 0);
        });
        db.ConnEnd(bConn, true);
        if (!missing) return;
        Start::ShowInfo(QStringLiteral("Файл базы данных %1 доступен только для чтения: новые типы компонентов и "
                                       "буквы позиционных обозначений проекта в него не записаны.")
                            .arg(QDir::toNativeSeparators(Start::ffnDB)));
        return;
    }
    // Both writes only add what is missing, so each distinct type and letter code is written once,
    // in the order the list first names it, all in one transaction.
    QSet<QString> types;
    QSet<QString> chars;
    db.InOneTransaction([&] {
        for (const auto& oComp : arrComponents) {
            if (!oComp) continue;
            const QString sType = oComp->aType();
            if (!types.contains(sType)) {
                types.insert(sType);
                db.TypeAdd(sType, Start::sCmpu, Start::sUser);
                Progress::YieldToEvents();
            }
            const QString sChar = oComp->Char();
            if (!chars.contains(sChar)) {
                chars.insert(sChar);
                db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), sChar, Start::sCmpu, Start::sUser);
                Progress::YieldToEvents();
            }
        }
    });
    db.ConnEnd(bConn, true);
}

} // namespace Common
