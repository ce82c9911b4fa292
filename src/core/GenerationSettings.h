#pragma once
// The settings the document generation's steps read, as a value: taken from the settings record
// when a generation is asked for, so that the command line sets a layout here instead of in the
// record, and no step reads the record itself. Codes stay the settings' own ("0", "1" …).
#include <QString>
#include <QStringList>
#include <array>

// How a component's value, tolerance and name are written: the documents, the card set and the
// window's lists share it.
struct ValueNotation {
    // The name's make-up ("0": value after type, "1": before), a blank before the value, and a
    // value turned into its unit's standard form.
    QString typeNaimen;
    bool spaceBeforeValue = false;
    bool convertValue = false;
    // A subtype with "@" keeps the value in the name.
    bool leaveValueAtDog = false;
    // Blanks before a per cent sign, before the tolerance's sign, after it, and before the
    // additional text after a value.
    bool spaceBeforeProc = false;
    bool spaceBeforePlusMinus = false;
    bool spaceBeforeToler = false;
    bool spaceBeforeAddit = false;

    // The record's values now.
    static ValueNotation FromRecord();
};

struct GenerationSettings {
    // How each kind is formed, in the settings' codes: "0" for print, "1" for view, else the table
    // for editing.
    QString outPeFor, outSpFor, outVpFor;
    // The code of the layout formed for print.
    static inline const QString printLayout = QStringLiteral("0");
    QString fontName;
    bool fontItalic = false;
    bool peWithZona = false;
    // The section "Документация" of the specification: its own tick, or a document type for it.
    bool spDocumentation = false;
    // The print forming: customer and account fields, the change sheet, line weights, the
    // executions' table on a new page, the logo (empty: none).
    bool customFields = false;
    bool accountFields = false;
    bool addLR = false;
    bool linedLR = false;
    int addLRIfSheetsOver = 0;
    QString linesIntWeight, linesExtWeight;
    bool pedaOnNewPage = false;
    QString logoPath;

    // Headings of functional groups and of component groups: alignment code and font.
    QString funcAlign;
    bool funcBold = false, funcItalic = false, funcUline = false;
    // A functional group's number before its name keeps no underline.
    bool funcNumberNotUlined = false;
    QString groupAlign;
    bool groupBold = false, groupItalic = false, groupUline = false;

    ValueNotation notation;
    // Designators: their delimiter in a range, the component's qualifying symbol, a blank after
    // the comma of a list.
    QString refDesDelim;
    QString qualSymbol;
    bool spaceAfterComma = false;
    // Where a component lies ("0": sheets, "1": zones) and whether the list shows it.
    QString locationKind;
    bool showLocation = false;

    // The list of elements: grouped by title, equal elements on one line, blank rows after a
    // group and after an element (counts as the settings' texts).
    bool peGrouping = false;
    bool peEqualsOneLine = false;
    QString peRowsAfterGroup, peRowsAfterElem;

    // The specification: the document types of its section "Документация" (those given, in
    // order), its sections of assemblies, parts and other items, and its passes.
    QStringList spDocumentTypes;
    bool spAssemblies = false, spParts = false, spOtherItems = false;
    bool spGrouping = false;
    bool spNameByRows = false;
    bool spRefDesByRows = false;
    bool spOneCompoundRefDes = false;
    bool spNoteToSp = false;

    // The list of purchased items: products count, sections, grouping, multiline names, the
    // optional columns and a foreign supply document put into the name.
    QString vpProductsCount;
    bool vpWithSections = false;
    bool vpGrouping = false;
    bool vpMultiline = false;
    bool vpProdCode = false;
    bool vpSupplier = false;
    bool vpWhereUsed = false;
    bool vpTopSpec = false;
    bool vpImportDocumToName = false;
    // The sections of the list of purchased items in their order, as the database keeps them.
    QStringList vpSections;
    // The organisation's codes, which make a designation an assembly's or a part's; one empty code
    // when none is set.
    QStringList firmCodes;

    // The card set: its layout, in the settings' code; the title page's and the contents'
    // orientation ("1": landscape); the contents on form 2 ("2"); how a contents entry shows its
    // sheets ("0": first and last); the counts of blank forms 4 and 5 ("0": none); a card's name
    // with its document; "-" in a card's empty value rows; and the signature dates renewed to
    // today, in the order designed, checked, added, norm control, approved, changed.
    QString outCrFor;
    QString krrTitOrientation, krrContOrientation, krrContForm2, krrTocKoliView;
    QString krrForm4Count, krrForm5Count;
    bool krrNameWithDocument = false;
    bool krrDashForEmpty = false;
    std::array<bool, 6> renewDates{};

    // The record's values now.
    static GenerationSettings FromRecord();
    // Every kind formed the one way, in the settings' code.
    void SetLayout(const QString& outFor);
};
