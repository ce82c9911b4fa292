#include "core/GenerationSettings.h"
#include "core/Start.h"

ValueNotation ValueNotation::FromRecord() {
    return {.typeNaimen = Start::TypeNaimen,
            .spaceBeforeValue = Start::SpaceBeforeValue,
            .convertValue = Start::ConvertValue,
            .leaveValueAtDog = Start::LeaveValueAtDog,
            .spaceBeforeProc = Start::SpaceBeforeProc,
            .spaceBeforePlusMinus = Start::SpaceBeforePlusMinus,
            .spaceBeforeToler = Start::SpaceBeforeToler,
            .spaceBeforeAddit = Start::SpaceBeforeAddit};
}

GenerationSettings GenerationSettings::FromRecord() {
    QStringList documentTypes;
    for (const QString& entry : Start::SpTDocForSectDocumentation)
        if (!entry.isEmpty()) documentTypes.append(entry);
    return {.outPeFor = Start::OutPeFor,
            .outSpFor = Start::OutSpFor,
            .outVpFor = Start::OutVpFor,
            .fontName = Start::ExcelFontName,
            .fontItalic = Start::FontItalic,
            .peWithZona = Start::PEWithFieldZona,
            .spDocumentation = Start::SectSp[0] || !documentTypes.isEmpty(),
            .customFields = Start::CustomFields,
            .accountFields = Start::AccountFields,
            .addLR = Start::AddLR,
            .linedLR = Start::LinedLR,
            .addLRIfSheetsOver = Start::AddLRIfSheetsCountGreateThan,
            .linesIntWeight = Start::LinesIntWeight,
            .linesExtWeight = Start::LinesExtWeight,
            .pedaOnNewPage = Start::PedaOnNewPage,
            .logoPath = Start::LogoAdd ? Start::LogoPath : QString(),
            .funcAlign = Start::FuncAlign,
            .funcBold = Start::FuncBold,
            .funcItalic = Start::FuncItalic,
            .funcUline = Start::FuncUline,
            .funcNumberNotUlined = Start::FuncNumbNotUline,
            .groupAlign = Start::HeadGrAlign,
            .groupBold = Start::HeadGrBold,
            .groupItalic = Start::HeadGrItalic,
            .groupUline = Start::HeadGrUline,
            .notation = ValueNotation::FromRecord(),
            .refDesDelim = Start::RefDesDelim,
            .qualSymbol = Start::QualSymbOfComponent,
            .spaceAfterComma = Start::SpaceAfterComma,
            .locationKind = Start::TypeComponentLocation,
            .showLocation = Start::ShowComponentLocation,
            .peGrouping = Start::PeGrouping,
            .peEqualsOneLine = Start::PEEqualsToOneLine,
            .peRowsAfterGroup = Start::PERowsAfterGroup,
            .peRowsAfterElem = Start::PERowsAfterElem,
            .spDocumentTypes = documentTypes,
            .spAssemblies = Start::SectSp[1],
            .spParts = Start::SectSp[2],
            .spOtherItems = Start::SectSp[4],
            .spGrouping = Start::SpGrouping,
            .spNameByRows = Start::SpNaimByRows,
            .spRefDesByRows = Start::SpRefDesByRows,
            .spOneCompoundRefDes = Start::SpOneCmpdRefDes,
            .spNoteToSp = Start::SpNoteToSp,
            .vpProductsCount = Start::VpProductsCount,
            .vpWithSections = Start::VPWithSections,
            .vpGrouping = Start::VPGrouping,
            .vpMultiline = Start::VPMultiline,
            .vpProdCode = Start::VPFillProdCode,
            .vpSupplier = Start::VPFillSupplier,
            .vpWhereUsed = Start::VPFillKudaVhodit,
            .vpTopSpec = Start::VPSpecifyTopSpec,
            .vpImportDocumToName = Start::VPImportDocumToNaim,
            .vpSections = Start::arrSectVP,
            .firmCodes = Start::arrFirmCodes,
            .outCrFor = Start::OutCrFor,
            .krrTitOrientation = Start::KrrTitOrientation,
            .krrContOrientation = Start::KrrContOrientation,
            .krrContForm2 = Start::KrrContForm2,
            .krrTocKoliView = Start::KrrTocKoliView,
            .krrForm4Count = Start::KrrForm4Count,
            .krrForm5Count = Start::KrrForm5Count,
            .krrNameWithDocument = Start::KrrNaimWithDocum,
            .krrDashForEmpty = Start::KrrReplaceEmptyWithDash,
            .renewDates = {Start::RenewDateDesi, Start::RenewDateChec, Start::RenewDateAddi, Start::RenewDateNcon,
                           Start::RenewDateAppr, Start::RenewDateIzme}};
}

void GenerationSettings::SetLayout(const QString& outFor) {
    outPeFor = outSpFor = outVpFor = outCrFor = outFor;
}
