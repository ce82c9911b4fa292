#include "core/GenerationSettings.h"
#include "core/Start.h"

GenerationSettings GenerationSettings::FromRecord() {
    bool documentation = Start::SectSp[0];
    for (const QString& entry : Start::SpTDocForSectDocumentation)
        documentation = documentation || !entry.isEmpty();
    return {.outPeFor = Start::OutPeFor,
            .outSpFor = Start::OutSpFor,
            .outVpFor = Start::OutVpFor,
            .fontName = Start::ExcelFontName,
            .fontItalic = Start::FontItalic,
            .peWithZona = Start::PEWithFieldZona,
            .spDocumentation = documentation,
            .customFields = Start::CustomFields,
            .accountFields = Start::AccountFields,
            .addLR = Start::AddLR,
            .linedLR = Start::LinedLR,
            .addLRIfSheetsOver = Start::AddLRIfSheetsCountGreateThan,
            .linesIntWeight = Start::LinesIntWeight,
            .linesExtWeight = Start::LinesExtWeight,
            .pedaOnNewPage = Start::PedaOnNewPage,
            .logoPath = Start::LogoAdd ? Start::LogoPath : QString()};
}

void GenerationSettings::SetLayout(const QString& outFor) {
    outPeFor = outSpFor = outVpFor = outFor;
}
