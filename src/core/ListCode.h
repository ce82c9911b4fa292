#pragma once
// The list-of-elements code at the end of a designation: "ПЭ" and a digit 0 to 7, written after a
// blank ("АБВГ.123456.001 ПЭ3") or straight after the number as the standard spells it
// ("АБВГ.123456.001ПЭ3"). Every reader of a designation splits the code off here, so the stamps,
// the execution headings, the file names and the registry agree on where the base ends.
#include <QString>

struct ListCodeSplit {
    QString base; // the designation without the code and its blank; the whole designation without a code
    QString code; // "ПЭ0" … "ПЭ7"; empty when the designation ends in none
};

// Blanks around the designation do not count. A code alone, with nothing before it, is no code.
ListCodeSplit SplitListCode(const QString& sOboz);

// The designation of the product the list belongs to, as the card set and the first use take it:
// the designation up to its first blank, or up to its list-of-elements code written straight after
// the number; empty when it has neither a blank after its first character nor such a code.
QString ProductOboz(const QString& sOboz);
