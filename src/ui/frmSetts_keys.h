#pragma once
// The settings that the check-box arrays of the settings window edit, by box index, with the
// record field each one mirrors.
#include "core/Start.h"

#include <QString>
#include <array>

namespace SettsKeys {

struct FlagKey {
    const char* key; // nullptr: the box edits no setting
    bool* field;
};

inline const std::array<FlagKey, 31>& chkPe() {
    using namespace Start;
    static const std::array<FlagKey, 31> table{{
        {"PEEqualsToOneLine", &PEEqualsToOneLine},
        {"PEWithFieldZona", &PEWithFieldZona},
        {"CustomFields", &CustomFields},
        {"LinedLR", &LinedLR},
        {"AddLR", &AddLR},
        {"AccountFields", &AccountFields},
        {"PedaOnNewPage", &PedaOnNewPage},
        {"PeSortSubHeads", &PeSortSubHeads},
        {"ConvertValue", &ConvertValue},
        {"LeaveValueAtDog", &LeaveValueAtDog},
        {"AutoTitle", &AutoTitle},
        {"FontItalic", &FontItalic},
        {"SpaceAfterComma", &SpaceAfterComma},
        {"SpaceBeforeProc", &SpaceBeforeProc},
        {"SpaceBeforePlusMinus", &SpaceBeforePlusMinus},
        {"SpaceBeforeToler", &SpaceBeforeToler},
        {"LogoAdd", &LogoAdd},
        {"EditValueFCLRZ", &EditValueFCLRZ},
        {"ShowComponentLocation", &ShowComponentLocation},
        {"PeGrouping", &PeGrouping},
        {"HeadGrBold", &HeadGrBold},
        {"HeadGrItalic", &HeadGrItalic},
        {"HeadGrUline", &HeadGrUline},
        {"FuncBold", &FuncBold},
        {"FuncItalic", &FuncItalic},
        {"FuncUline", &FuncUline},
        {"FuncNumbNotUline", &FuncNumbNotUline},
        {"SpaceBeforeUnit", &SpaceBeforeUnit},
        {"SpaceBeforeValue", &SpaceBeforeValue},
        {"SpaceBeforeAddit", &SpaceBeforeAddit},
        {"EmptyAttrDel", &EmptyAttrDel},
    }};
    return table;
}

inline const std::array<FlagKey, 6>& chkSp() {
    using namespace Start;
    static const std::array<FlagKey, 6> table{{
        {"SpGrouping", &SpGrouping},
        {"SpNaimByRows", &SpNaimByRows},
        {"SpRefDesByRows", &SpRefDesByRows},
        {"SpNoteToSp", &SpNoteToSp},
        {"SpDelimSingleRecrds", &SpDelimSingleRecrds},
        {"SpOneCmpdRefDes", &SpOneCmpdRefDes},
    }};
    return table;
}

inline const std::array<FlagKey, 10>& chkVP() {
    using namespace Start;
    static const std::array<FlagKey, 10> table{{
        {"VPWithSections", &VPWithSections},
        {"VPSectOnNewPage", &VPSectOnNewPage},
        {"VPListOfSections", &VPListOfSections},
        {"VPGrouping", &VPGrouping},
        {"VPMultiline", &VPMultiline},
        {"VPFillKudaVhodit", &VPFillKudaVhodit},
        {"VPSpecifyTopSpec", &VPSpecifyTopSpec},
        {"VPImportDocumToNaim", &VPImportDocumToNaim},
        {"VPFillProdCode", &VPFillProdCode},
        {"VPFillSupplier", &VPFillSupplier},
    }};
    return table;
}

inline QString flagText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace SettsKeys
