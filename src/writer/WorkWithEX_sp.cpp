#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/clsPCADMSEDB.h"
#include "model/Common_refdes.h"
#include "model/DbxUtils.h"
#include "model/WorkWithEX_model.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/JoinedRecords.h"
#include "writer/RecordLines.h"
#include "writer/WorkWithEX_fill.h"

#include <vector>

namespace WorkWithEX {

namespace {

// The records of one component in one variant, one per value alternative.
void AddRecords(const DocBuild& build, ValueTextMemo& memo, std::vector<RecordRow>& rows, const clsComponentSCH& comp,
                const QString& sVN, const QString& sVarCell, const QString& sSection, bool bSP) {
    const GenerationSettings& settings = build.settings;
    const ColumnNumbers& cols = build.columns;
    QString type1 = comp.PrintedType1(sVN);
    QString subType = comp.STypeVarNum(sVN);
    const bool atRecord = DbxUtils::SplitAtSign(type1, subType);
    // Alternatives replace the value within the subtype as split, never bring its "a@" part back.
    const QString ownSubType = subType;
    const QString title = comp.TitleVarNum(sVN);
    ValueTexts& own = memo.of(settings.notation, comp, sVN);
    QString value = own.value, toler = own.toler, valueToler = own.valueToler, valueKey = own.sortKey;
    QString addit = comp.AdditVarNum(sVN);
    QString additKey = DbxUtils::NumericSortKey(addit);
    const QString docum = comp.DocumVarNum(sVN);
    const QString note = comp.NoteVarNum(sVN, false);
    const QString supplier = comp.SuppVarNum(sVN);
    const QString code = comp.CodeVarNum(sVN);
    QStringList alternatives = comp.ForAdjustment(sVN);

    QString group;
    if (settings.vpWithSections) {
        QString sect;
        if (Start::oPCADMSEDB) Start::oPCADMSEDB->NameFromNaim(title, sect);
        group = memo.purchaseGroup(sect, settings.vpSections);
    }

    alternatives[0] = value.isEmpty() ? subType : value;
    const QString valueInSubType = Start::oFunc.ValueWithUnitE(subType);
    const QString valueInAddit = valueInSubType.isEmpty() ? Start::oFunc.ValueWithUnitE(addit) : QString();
    const QString refDesList = comp.StringCompoundRefDes.split(u',', Qt::SkipEmptyParts).join(u',');

    QString qty;
    for (qsizetype k = 0; k < alternatives.size(); ++k) {
        const QString& alt = alternatives[k];
        if (!alt.isEmpty()) {
            if (!valueInSubType.isEmpty()) {
                subType = QString(ownSubType).replace(valueInSubType, alt);
            } else if (!valueInAddit.isEmpty()) {
                addit = comp.AdditVarNum(sVN).replace(valueInAddit, alt);
                additKey = DbxUtils::NumericSortKey(addit);
            }
        }
        // The component's own value or subtype holds no quantity: an "=" in it stays part of the text.
        // The first alternative is the own value whenever it is read as a value.
        if (k > 0 || !alt.contains(u'='))
            AlternativeValueApply(settings, memo, comp.RefDes, alt, qty, subType, value, toler, valueToler, valueKey,
                                  k == 0 ? &own : nullptr);

        QString name;
        if (settings.notation.typeNaimen == u"1") {
            name = atRecord ? type1 : valueToler + " " + type1;
            name += subType;
        } else {
            name = type1 + subType;
            if (!atRecord && !valueToler.isEmpty())
                name += (settings.notation.spaceBeforeValue ? " " : "") + valueToler;
        }
        if (DbxUtils::BlankBeforeAddit(!valueToler.isEmpty(), addit, settings.notation)) name += " ";
        name += addit;
        name = CatalogNameNormalize(vb::Trim(DbxUtils::CollapseSpaces(name)));

        RecordRow row{std::vector<QString>(size_t(cols.last) + 1), {}};
        auto put = [&](int col, const QString& text) {
            if (col > 0) row.cells[size_t(col)] = text;
        };
        put(cols.name, name);
        if (!bSP) {
            if (settings.vpProdCode) put(cols.prodCode, code);
            if (settings.vpSupplier) put(cols.supplier, supplier);
            if (settings.vpWhereUsed && settings.vpTopSpec)
                put(cols.whereUsed, build.design.attributes.get(clsAttDoc::aPerv));
        }
        QString refDes = refDesList;
        put(cols.section, sSection);
        put(cols.chars, comp.Char());
        put(cols.sortKey, comp.RefDesForSort);
        put(cols.title, title);
        put(cols.type, type1);
        put(cols.subType, QString(subType).remove(u' '));
        put(cols.value, value);
        QString key = valueKey.isEmpty() ? additKey : valueKey;
        if (value.isEmpty() && !addit.isEmpty() && !valueKey.isEmpty()) key = additKey + valueKey;
        put(cols.valueKey, key);
        put(cols.addit, addit);
        if (sSection == u"2") put(cols.frmt, QStringLiteral("A4"));
        const bool designated = cols.oboz > 0 && (sSection == u"2" || sSection == u"3");
        put(designated ? cols.oboz : cols.docum, docum);
        put(cols.varNum, sVarCell);
        put(cols.group, group);
        if (bSP) {
            put(cols.mark, k == 0 ? QStringLiteral("A") : QStringLiteral("B"));
            put(cols.qty, k == 0 ? QString() : qty);
        } else {
            put(cols.adjQty, k == 0 ? QString() : qty);
            if (k == 0 && refDes.endsWith(u'*')) refDes.remove(u'*');
        }
        put(cols.refDes, refDes);
        put(cols.typeKey, Start::oFunc.StringForNumericSort(type1));
        put(cols.subTypeKey, Start::oFunc.StringForNumericSort(subType));
        put(cols.additKey, Start::oFunc.StringForNumericSort(addit));
        put(cols.compNote, note);
        rows.push_back(std::move(row));
    }
}

// The table written from nFirstRow in one block: texts as texts, the alternatives' quantities as
// numbers.
void WriteTable(const ColumnNumbers& cols, xl::Worksheet& sheet, const std::vector<RecordRow>& rows, int nFirstRow) {
    const int last = nFirstRow + int(rows.size()) - 1;
    if (rows.empty()) return;
    sheet.Range(sheet.Cells(nFirstRow, 1), sheet.Cells(last, cols.last)).setNumberFormat(QStringLiteral("General"));
    const int qtyCol = cols.adjQty > 0 ? cols.adjQty : cols.qty;
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 1; c <= cols.last; ++c) {
            const QString& text = rows[i].cells[size_t(c)];
            const xl::CellPos p{nFirstRow + int(i), c};
            if (c == qtyCol && rows[i].summed)
                sheet.setCellValue(p, *rows[i].summed);
            else if (text.isEmpty())
                continue;
            else if (c == qtyCol)
                sheet.setCellValue(p, vb::CDbl(text));
            else
                sheet.setCellValue(p, recordlines::printableText(text));
        }
    sheet.Application()->contentChanged(sheet, xl::Rect{nFirstRow, 1, last, cols.last});
}

} // namespace

void SP_VP_Create(DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
                  int nFirstPos, int nStartRow, const QString& sTitle, const Progress::Caption& lblState) {
    try {
        // Start
        const bool bSP = sTitle == kSP;
        build.columns = doccolumns::Numbered(bSP ? doccolumns::Sp() : doccolumns::Vp());
        const ColumnNumbers& cols = build.columns;
        Progress::YieldToEvents();
        const auto& comps = build.design.components;
        const int nVars = int(arrProds.size());
        const bool several = nVars > 1;
        const int nFirstRow = nStartRow + 2;
        oWorksheet.Cells().setNumberFormat(QStringLiteral("General"));
        std::vector<RecordRow> rows;
        for (const auto& prod : arrProds) {
            RecordRow marker{std::vector<QString>(size_t(cols.last) + 1), {}};
            marker.cells[size_t(cols.varNum)] = prod[0];
            rows.push_back(std::move(marker));
        }

        // Record building; the value texts are kept while the records are made, not through the passes.
        {
            ValueTextMemo memo;
            for (size_t i = 0; i < comps.size(); ++i) {
                if (i % 10 == 0) Progress::YieldToEvents();
                const clsComponentSCH* comp = comps[i].get();
                if (!comp || comp->ThisFuncGroup || (!comp->ConstantData && !comp->VariableData)) continue;
                for (const auto& prod : arrProds) {
                    QString v = prod[0];
                    if (!(bSP ? comp->CompToSP(comps, v) : comp->CompToVP(comps, v))) continue;
                    const QString section = QString::number(comp->SectSP(v, build.settings.firmCodes));
                    if (bSP && ((section == u"2" && !build.settings.spAssemblies) ||
                                (section == u"3" && !build.settings.spParts) ||
                                (section == u"5" && !build.settings.spOtherItems)))
                        break;
                    const QString varCell = comp->ConstantData && several ? QStringLiteral("_") : prod[0];
                    AddRecords(build, memo, rows, *comp, v, varCell, section, bSP);
                    if (comp->ConstantData) break;
                }
            }
        }
        // The records of one line go into the sheet as that line; the table's rows go once written.
        JoinEqualRecords(cols, SP_VP_PassColumns(build, several, bSP), rows);
        WriteTable(cols, oWorksheet, rows, nFirstRow);
        const int nWritten = int(rows.size());
        std::vector<RecordRow>().swap(rows);

        const int nLastRecord = nFirstRow + nWritten - 1;
        if (nWritten <= nVars) return;
        build.entries = true;
        SP_VP_RowPasses(build, oWorksheet, arrProds, arrNotes, nFirstPos, nFirstRow, nLastRecord, bSP, lblState);
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("SP_VP_Create: ") + ErrorDescription(e));
    }
}

} // namespace WorkWithEX
