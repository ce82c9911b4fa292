#pragma once
// Module WorkWithKR: the set of working-modes cards of the loaded design. Page blanks are copied
// from the template workbook beside the program onto one sheet of a new workbook, 44 rows a page,
// and filled: title page, contents, the list of components with card sets of their own, the blank
// forms 4 and 5, the cards and the change-registration sheet. Also the small answers about card
// forms that the component list and the card editor ask.
#include "cards/KrrLayout.h"
#include "core/GenerationSettings.h"
#include "core/Progress.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignState.h"
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/xl.h"
#include "writer/DocumentFiles.h"
#include "writer/GenerationResult.h"
#include "writer/clsPelmar.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace WorkWithKR {

using CompList = std::vector<std::shared_ptr<clsComponentSCH>>;
// Card values: positions 1 to 31 (0 unused), as a card numbers its parameters.
using CardValues = CardProps;

// The tables a card set is made from, as the database gives them: the components' properties,
// each kind's card form in column 32, and the card forms, each number in column 32 and its name in
// column 33. The window passes the tables it shows and edits; the command line reads them.
struct CardTable {
    PropertiesTable properties;
    CardsTable cards;
};

// The name of the card form of that number in a card table as the database gives it; empty when
// the table has no such form.
QString CardNameIn(const CardsTable& cards, const QString& sCardNumb);

// ---- Hooks the windows register ----

// Brings the main window to the front before a message.
inline std::function<void()> mainWindowToFront;

// ---- Card forms ----

// The seven special forms, filled by KrrSpecialFormsInit.
inline QStringList arrKrrSpecialForms;
void KrrSpecialFormsInit();
bool IsSpecialKrrForm(const QString& sForm);
// The card form of a component name: column 32 of the first properties row whose column 0 equals
// the name without blanks in upper case; empty when there is none.
QString KrrFormByType(const PropertiesTable& properties, const QString& sNaim);
// "999" for no form, "0d0", "dd0", "ddd", and empty for a longer form.
QString KrrFormSortKey(const PropertiesTable& properties, const QString& sNaim);
// The same key of a form itself.
QString KrrFormKey(const QString& sForm);
// The number of value rows of a card form; 0 for any other text.
int KrrFormRows(const QString& sForm);
// The 82 card forms in their order.
QStringList KrrCardForms();

// The first properties row of a name's kind, or nullptr.
const QStringList* PropertiesRow(const PropertiesTable& properties, const QString& sNaim);
// The properties row that gives a component its card in the variant: that of its name there when
// it names a card form; else the first of its names without a variant and in the design's other
// variants (`variants`) that does, so that a form chosen under one variant's name serves the
// variants where only a text such as the tolerance differs; else that of its name there, or nullptr.
const QStringList* CardRowOf(const PropertiesTable& properties, const ProductVariants::VariantList& variants,
                             const clsComponentSCH& comp, const QString& sVarNum, const ValueNotation& notation);

// ---- Pages ----

inline constexpr int kPageRows = 44;

struct KrrContentsEntry {
    QString form;
    QString name;
    QString pageText;
    int row = 0; // where the page text goes on the target sheet; 0 until laid out
    int col = 0;
};

// One run of the set: its settings and attribute set, what it orders and lays out, the template,
// the target sheet and the counters. Made anew for every set, so that nothing of one reaches the
// next.
struct KrrRun {
    GenerationSettings settings = GenerationSettings::FromRecord();
    // The run's writer, whose report takes what the run fails at.
    std::shared_ptr<clsPelmar> writer = std::make_shared<clsPelmar>();
    // The set's own attribute set, a copy of the design's: the run writes its designation and
    // signature dates here.
    clsAttDoc oAttDocKrr{};
    // The ordered copy of the component list; empty slots stand last.
    CompList arrKrrComponents{};
    // Each ordered component's name key (its name without blanks in upper case) and card form,
    // taken once by the ordering and moved along with it; the empty slots have none.
    std::vector<QString> arrKrrNames{};
    std::vector<QString> arrKrrForms{};
    QList<KrrContentsEntry> arrKrrContents{};
    // Rows of name, designation of the component's own card set, quantity.
    QList<std::array<QString, 3>> arrForm3List{};
    // The user chose Cancel after a missing form.
    bool bKrrCancel = false;
    xl::Workbook* oKrrTemplate = nullptr;
    xl::Worksheet* oKrrSheet = nullptr;
    int nFirstRow = 1;
    int nLastRow = kPageRows;
    int nSheets = 1;
    // The total number of sheets goes here, on the first contents sheet.
    int nTotalRow = 0;
    int nTotalCol = 0;
};

// ---- Ordering for the cards ----

// Builds the run's arrKrrComponents from the design's components: by card form, each form's run by
// designator, then grouped by name and by card values; a component's card form is looked for in
// the design's variants. Reports its own errors and keeps the order reached.
void SortingComponentsForKRR(KrrRun& run, const CompList& design, const ProductVariants::VariantList& variants,
                             const PropertiesTable& properties, const QString& sVarNum, int iVarIndex,
                             const ValueNotation& notation, GenerationReport& report);
// Regroup positions first..last in place: equal keys together, groups in the order of their first
// member, members in their order, empty slots at the end. A failure leaves the range as it was.
void GroupingByNaim(CompList& list, int first, int last, const QString& sVarNum, const ValueNotation& notation,
                    GenerationReport& report);
void GroupingByStrProps(CompList& list, int first, int last, int iVarIndex);

// ---- Pages ----

// Appends the form's blank below the pages made and numbers it in the page cell (an address on
// the page); returns the page, or a range that isNothing() when the blank is missing (then the
// user has been told). The page text of a contents entry grows with every page; the page-cell
// row and column are set for the first contents sheets only.
xl::Range KrrFormCopy(KrrRun& run, const QString& sForm, const QString& sPageCell, QString& sPageText,
                      int* nPageCellRow = nullptr, int* nPageCellCol = nullptr);
// The card values of a component type from its properties row; all empty without one.
CardValues TypeRowValues(const QStringList* row);
// Positions beyond `rows` emptied, empty ones up to it made "-" when the settings ask.
void CardValuesPad(const GenerationSettings& settings, int rows, CardValues& values);

// ---- Title page and inscriptions ----

// Writes the text as a text, whatever it looks like; the empty text empties the cell.
void PutText(const xl::Range& cell, const QString& text);
// Writes the value only where the cell shows nothing, "И. О. Фамилия" or "ГОД".
void PlaceholderReplace(const xl::Range& cell, const QString& value);
// The fields come from the run's attribute set.
void KrrTitlePageFill(const KrrRun& run, const xl::Range& title, const QString& sOrientation);
// On a contents sheet, the fields whose cells lie inside its table of entries are left out.
void KrrStampFill(const KrrRun& run, const xl::Range& page, const KrrLayout::Contents* table = nullptr);
// Layout "1" landscape, "0" portrait; any other code writes nothing.
void KrrStampFill21(const KrrRun& run, const xl::Range& page, const QString& sLayout,
                    const KrrLayout::Contents* table = nullptr);

// ---- Contents and form-3 list ----

// Is the entry a component that takes part in the set?
bool IsCardComponent(const std::shared_ptr<clsComponentSCH>& comp);
// The card form of the ordered component at position k.
QString CardFormAt(const KrrRun& run, int k);
void Form3ListBuild(KrrRun& run, const QString& sVarNum);
// Error 9 beyond 101 entries.
void KrrContentsBuild(KrrRun& run, const CardsTable& cards);
// Lays the entries out; false when a contents blank is missing.
bool KrrContentsLayout(KrrRun& run, const Progress::Caption& lblState);
void KrrContentsNumbers(KrrRun& run);

// ---- Sheets of the body ----

// The form-3 sheets; false when the run is cancelled.
bool Form3Sheets(KrrRun& run, const Progress::Caption& lblState);
// Copies of form "4" or "5"; false when the run is cancelled.
bool BlankFormSheets(KrrRun& run, const QString& sForm, const QString& sCount, const Progress::Caption& lblState);
// The card sheets; false when the run is cancelled.
bool CardSheets(KrrRun& run, const PropertiesTable& properties, const ProductVariants::VariantList& variants,
                const QString& sVarNum, int iVarIndex, const Progress::Caption& lblState);

// ---- The builder ----

// The running application (always found here); `bAlreadyRunning` tells whether it was.
xl::Application* ExcelGetOrStart(bool& bAlreadyRunning);
// The execution a card set is made for: its number (empty: none chosen) and its position in the
// variants list (0: none).
struct CardExecution {
    QString number;
    int position = 0;
};
// What a set's run gives back besides its files and reports: the set's attribute set with the
// designation and signature dates the run gave it, for the window to keep.
struct CardSetResult : GenerationResult {
    clsAttDoc oAttDocKrr;
};
// The set of the design's execution, its forms and names from the card table, its title page and
// stamps from the design's card attribute set, formed as the settings ask (`outCrFor` "0": for
// print), saved in `sFolder`, or beside the design when it is empty, as `files` asks, and opened.
// The files written, what failed and what the user should know come back in the result, each told
// to `told` as it is reported.
CardSetResult CardsToExcel(const DesignState::Snapshot& design, const GenerationSettings& settings,
                           const CardTable& table, const CardExecution& execution, const QString& sFolder = {},
                           const WorkWithEX::OutputFiles& files = {}, const Progress::Caption& lblState = {},
                           const GenerationReport::Listener& told = {});
// A set built in a workbook: nullptr when the run ended before one was kept; and the set's
// attribute set as the run left it.
struct CardSetBuilt {
    xl::Workbook* book = nullptr;
    clsAttDoc oAttDocKrr;
};
// The set in a new workbook of `app` without saving or opening it; what CardsToExcel runs.
CardSetBuilt CardSetBuild(xl::Application* app, const DesignState::Snapshot& design, const GenerationSettings& settings,
                          const CardTable& table, const CardExecution& execution, GenerationReport& report,
                          const Progress::Caption& lblState = {});

} // namespace WorkWithKR
