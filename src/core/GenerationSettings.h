#pragma once
// The settings the document generation's own steps read, as a value: taken from the settings record
// when a generation is asked for, so that the command line sets a layout here instead of in the
// record.
#include <QString>

struct GenerationSettings {
    // How each kind is formed, in the settings' codes: "0" for print, "1" for view, else the table
    // for editing.
    QString outPeFor, outSpFor, outVpFor;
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

    // The record's values now.
    static GenerationSettings FromRecord();
    // Every kind formed the one way, in the settings' code.
    void SetLayout(const QString& outFor);
};
