// The registry sheet "список" of a project workbook: its column table, finding or making it, and
// the tree sheet "дерево" beside it.
#include "core/Start.h"
#include "platform/error/VbError.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

namespace spis {

namespace {

// clang-format off
constexpr std::array<EntryInfo, Count> kEntries{{
    {0, nullptr, clsAttDoc::aFile},        {1, nullptr, clsAttDoc::aShee},
    {2, nullptr, clsAttDoc::aOboz},        {3, nullptr, clsAttDoc::aNaim},
    {5, nullptr, clsAttDoc::aPerv},        {4, "Индекс", clsAttDoc::aProj},
    {17, "Изм.", clsAttDoc::aIzme},        {18, nullptr, clsAttDoc::aIzml},
    {19, "НомИзв", clsAttDoc::aNdoc},      {20, nullptr, clsAttDoc::aIzmd},
    {6, "Разраб.", clsAttDoc::aDesi},      {7, nullptr, clsAttDoc::aChec},
    {8, nullptr, clsAttDoc::aAddb},        {9, nullptr, clsAttDoc::aAddf},
    {10, "Н. контр.", clsAttDoc::aNcon},   {11, nullptr, clsAttDoc::aAppr},
    {12, nullptr, clsAttDoc::aDesd},       {13, nullptr, clsAttDoc::aChed},
    {14, nullptr, clsAttDoc::aAddd},       {15, nullptr, clsAttDoc::aNcod},
    {16, nullptr, clsAttDoc::aAppd},       {21, "Лит.", clsAttDoc::aLite},
    {63, nullptr, clsAttDoc::aPage},       {64, nullptr, clsAttDoc::aPags},
    {22, nullptr, clsAttDoc::aFirm},       {23, nullptr, clsAttDoc::aSpra},
    {65, nullptr, clsAttDoc::aAtop},       {24, nullptr, clsAttDoc::aAlit},
    {25, nullptr, clsAttDoc::aAdoc},       {26, nullptr, clsAttDoc::aIcus},
    {27, nullptr, clsAttDoc::aInpo},       {28, nullptr, clsAttDoc::aInpd},
    {29, nullptr, clsAttDoc::aInvz},       {30, nullptr, clsAttDoc::aIndu},
    {31, nullptr, clsAttDoc::aIndd},       {32, nullptr, clsAttDoc::ObozLU},
    {33, nullptr, clsAttDoc::FieldCount},  {34, nullptr, clsAttDoc::TitYes},
    {35, nullptr, clsAttDoc::TitDepa},     {36, nullptr, clsAttDoc::TitCode},
    {37, nullptr, clsAttDoc::TitMark},     {38, nullptr, clsAttDoc::TitYear},
    {39, nullptr, clsAttDoc::Stamp0},      {40, nullptr, clsAttDoc::Stamp1},
    {41, nullptr, clsAttDoc::Stamp2},      {42, nullptr, clsAttDoc::Stamp3},
    {43, nullptr, clsAttDoc::Stamp4},      {44, nullptr, clsAttDoc::Stamp5},
    {45, nullptr, clsAttDoc::Post0},       {46, nullptr, clsAttDoc::Post1},
    {47, nullptr, clsAttDoc::Post2},       {48, nullptr, clsAttDoc::Post3},
    {49, nullptr, clsAttDoc::Post4},       {50, nullptr, clsAttDoc::Post5},
    {51, nullptr, clsAttDoc::Postf0},      {52, nullptr, clsAttDoc::Postf1},
    {53, nullptr, clsAttDoc::Postf2},      {54, nullptr, clsAttDoc::Postf3},
    {55, nullptr, clsAttDoc::Postf4},      {56, nullptr, clsAttDoc::Postf5},
    {57, nullptr, clsAttDoc::Postd0},      {58, nullptr, clsAttDoc::Postd1},
    {59, nullptr, clsAttDoc::Postd2},      {60, nullptr, clsAttDoc::Postd3},
    {61, nullptr, clsAttDoc::Postd4},      {62, nullptr, clsAttDoc::Postd5},
}};
// clang-format on

} // namespace

const EntryInfo& info(int entry) {
    return kEntries[entry];
}

} // namespace spis

namespace {

using spis::kSpisName;
using spis::kTreeName;

xl::Worksheet* exactSheet(xl::Workbook& book, const QString& name) {
    return spis::sheetNamed(book, name, spis::Match::Exactly);
}

// A sheet whose name differs from `name` only in letter case is not that sheet, and the workbook
// cannot take one of that name beside it: stop before anything is added.
void refuseNamedAlike(xl::Workbook& book, const QString& name) {
    const xl::Worksheet* alike = spis::sheetNamed(book, name, spis::Match::IgnoringCase);
    if (alike && !spis::isNamed(alike->Name(), name, spis::Match::Exactly))
        throw vb::Error(
            vb::errInvalidCall,
            QStringLiteral("Лист «%1» не может служить листом «%2»: имена различаются только регистром букв")
                .arg(alike->Name(), name));
}

} // namespace

xl::Worksheet* clsPelmar::FindSPISOK(xl::Workbook& oWorkbook, const QString& sFontName, bool bFontItalic,
                                     bool& bDisableEvents) {
    xl::Worksheet* oSpis = nullptr;
    xl::Worksheet* oAdded = nullptr;
    try {
        // 1
        xl::Sheets sheets = SheetsOf(oWorkbook);
        bool bTree = false;
        for (int i = 1; i <= sheets.Count(); ++i) {
            xl::Worksheet& s = sheets.Item(i);
            if (spis::isNamed(s.Name(), kSpisName, spis::Match::Exactly)) oSpis = &s;
            if (spis::isNamed(s.Name(), kTreeName, spis::Match::Exactly)) bTree = true;
        }
        if (!oSpis) refuseNamedAlike(oWorkbook, kSpisName);
        if (!bTree) refuseNamedAlike(oWorkbook, kTreeName);
        // 2
        if (!oSpis) {
            bDisableEvents = true;
            oAdded = &sheets.Add(&sheets.Item(1));
            bDisableEvents = false;
            oAdded->setName(kSpisName);
            xl::Range all = oAdded->Cells();
            all.Clear();
            all.setNumberFormat(QStringLiteral("@"));
            all.setHorizontalAlignment(xl::xlLeft);
            all.setVerticalAlignment(xl::xlCenter);
            xl::Range head = oAdded->Cells(1, 1).Resize(1, kSpisColumns);
            xl::ValueArray texts(1, kSpisColumns);
            for (int c = 0; c < kSpisColumns; ++c)
                texts(1, c + 1) = sArrSpisHead[c];
            head.setValues(texts);
            head.setHorizontalAlignment(xl::xlCenter);
            head.Borders().setLineStyle(LineStyleContinuous());
            head.Interior().setColorIndex(36);
            head.Font().setBold(true);
            const QString sFont = sFontName.isEmpty() ? QStringLiteral("GOST type A") : sFontName;
            all.Font().setName(sFont);
            all.Font().setSize(FontSizeByFontName(sFont, 14, 12, 15, 14, 0));
            all.Font().setItalic(bFontItalic);
            oAdded->Columns().AutoFit();
            oSpis = oAdded;
            oAdded = nullptr;
        }
        // 3
        if (!bTree) AddTree(oWorkbook, bDisableEvents);
        // 4
        return oSpis;
    } catch (const std::exception& e) {
        // A sheet that could not become the registry goes again; nothing is made or saved.
        ProgramBox(QStringLiteral("FindSPISOK: ") + vb::vbCrLf + vb::vbCrLf, e);
        if (oAdded) {
            bDisableEvents = true;
            SkipFailing([&] { oAdded->Delete(); });
        }
        bDisableEvents = false;
        return nullptr;
    }
}

xl::Sheets clsPelmar::SheetsOf(xl::Workbook& oWorkbook) {
    return oWorkbook.Sheets();
}

QString clsPelmar::LfToCrLf(const QString& str) {
    bool bBare = false;
    for (qsizetype i = 1; i < str.size() && !bBare; ++i)
        bBare = str[i] == u'\n' && str[i - 1] != u'\r';
    if (!bBare) return str;
    QString s = str;
    s.replace(u'\n', vb::vbCrLf);
    s.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    return s;
}

xl::Worksheet* clsPelmar::SheetTree(xl::Workbook& oWorkbook) {
    return exactSheet(oWorkbook, kTreeName);
}

xl::Worksheet* clsPelmar::AddTree(xl::Workbook& oWorkbook, bool& bDisableEvents) {
    xl::Worksheet* oTree = nullptr;
    bool bNamed = false;
    try {
        // 1
        xl::Worksheet* oActive = oWorkbook.ActiveSheet();
        QString sProduct;
        if (oActive && ObozHasDocCode(oActive->Name(), sProduct)) return nullptr;
        // 2: window updates are not locked on this platform
        bDisableEvents = true;
        // 3
        refuseNamedAlike(oWorkbook, kTreeName);
        oTree = &oWorkbook.Sheets().Add(nullptr, exactSheet(oWorkbook, kSpisName));
        oTree->setName(kTreeName);
        bNamed = true;
        // 4
        if (oActive) oActive->Activate();
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("AddTree:") + vb::vbCrLf + vb::vbCrLf, e);
        // A sheet that could not become the tree sheet goes again.
        if (oTree && !bNamed) {
            SkipFailing([&] { oTree->Delete(); });
            oTree = nullptr;
        }
    }
    bDisableEvents = false;
    return oTree;
}
