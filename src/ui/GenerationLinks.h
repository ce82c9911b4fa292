#pragma once
// The document generation as the main window's quick output reaches it. The start-up wiring sets
// each link once its subsystem is part of the program; an unset link makes the command say that
// the generation is not available.
#include "core/Progress.h"
#include "core/Start.h"
#include "model/ProductVariants.h"
#include "platform/system/MsgBox.h"
#include "writer/DocumentFiles.h"
#include "writer/GenerationResult.h"
#include "writer/WorkWithEX_fill.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace Generation {

using VariantTable = ProductVariants::ProductTable;

// WorkWithEX::DocumentFill: what to generate.
inline std::function<GenerationResult(const WorkWithEX::GenerationInput&)> documentFill;
// WorkWithKR::CardsToExcel: variant number, its position in the variants list, state label, the
// files to write, the layout's code. The card attribute set the run gives back is kept for the
// card mode.
inline std::function<GenerationResult(const QString&, int, const Progress::Caption&, const WorkWithEX::OutputFiles&,
                                      const QString&)>
    cardsToExcel;
// WorkWithEX::WindchillImportSheet: variant number.
inline std::function<GenerationResult(const QString&)> windchillSheet;

// A generation's failure or notice in a box of its own, as it is reported.
inline void ShowTold(const GenerationReport::Told& told) {
    if (!told.title.isEmpty())
        vb::MsgBox(told.text, told.failure ? vb::vbExclamation : vb::vbInformation, told.title);
    else if (told.failure)
        Start::ShowError(told.text);
    else
        Start::ShowInfo(told.text);
}

} // namespace Generation
