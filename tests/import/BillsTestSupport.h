#pragma once
// Bills of materials as CAD programs export them and colleagues save them, each with the records
// its reading gives; saved by the tests as a workbook or as CSV text.
#include "ExcelListTestSupport.h"

#include "model/FixedNotes.h"
#include "platform/vb/VbTextFile.h"

#include <QFile>

namespace excellist {

enum class Saved { Workbook, Utf8Csv, Windows1251Csv };

struct Bill {
    const char* what;
    Saved saved;
    QChar separator;
    Rows rows;
    QStringList records;
};

// A field as a CSV writer quotes it: when it holds the separator, a quote or a line break.
inline QString csvField(const QString& text, QChar separator) {
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n')) return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

inline const QStringList AltiumHead = {"Comment", "Description", "Designator", "Footprint", "LibRef", "Quantity"};
inline const Rows AltiumTitle = {{"Bill of Materials For Project [Amplifier.PrjPcb] (No PCB Document Selected)"},
                                 {"Source Data From:", "Amplifier.PrjPcb"},
                                 {"Date:", "17.12.2026", "Time:", "03:12:45"},
                                 {}};
inline const Rows AltiumRows = {{"10k", "Resistor", "R1, R2, R5", "0603", "RES", "3"},
                                {"LM358", "Dual op amp", "DA1", "SO8", "LM358", "1"},
                                {"100n", "Capacitor", "C1-C3", "0603", "CAP", "3"},
                                {"BAT54", "Schottky diode", "VD1 VD2", "SOT23", "BAT54", "2"}};
// A name without a kind word takes its letter code's kind from the component library; a description
// that only says the kind ("Resistor") adds nothing to it.
inline const QStringList AltiumRecords = {"R1|Резистор||10k|||",
                                          "R2|Резистор||10k|||",
                                          "R5|Резистор||10k|||",
                                          "DA1|Микросхема||LM358 Dual op amp|||",
                                          "C1|Конденсатор||100n|||",
                                          "C2|Конденсатор||100n|||",
                                          "C3|Конденсатор||100n|||",
                                          "VD1|Диод||BAT54 Schottky diode|||",
                                          "VD2|Диод||BAT54 Schottky diode|||"};

inline const Bill bills[] = {
    {"an exported bill with title rows", Saved::Workbook, u',', AltiumTitle + Rows{AltiumHead} + AltiumRows,
     AltiumRecords},
    {"the same bill as CSV", Saved::Utf8Csv, u',', AltiumTitle + Rows{AltiumHead} + AltiumRows, AltiumRecords},
    {"a KiCad CSV with a column of parts not placed",
     Saved::Utf8Csv,
     u',',
     {{"Reference", "Value", "Datasheet", "Footprint", "Qty", "DNP"},
      {"R1,R2", "10k", "~", "R_0603", "2", ""},
      {"R3", "1M", "~", "R_0603", "1", "DNP"},
      {"U1", "NE555", "http://www.ti.com/lit/ds/symlink/ne555.pdf", "SOIC-8", "1", ""}},
     // U is a chip by the library's table of other standards' codes.
     {"R1|Резистор||10k|||", "R2|Резистор||10k|||", "R3|Резистор||1M||" + FixedNotes::kNotMounted + "|",
      "U1|Микросхема||NE555|||"}},
    {"a colleague's semicolon CSV in windows-1251 with Russian headings",
     Saved::Windows1251Csv,
     u';',
     {{"Перечень элементов платы усилителя"},
      {"Поз. обозначение", "Наименование", "Кол-во", "Не устанавливать"},
      {"C1...C3", "Конденсатор К10-17б-Н90-0,1 мкФ", "3", ""},
      {"R1", "Резистор С2-33Н-0,125-1 кОм±5% ОЖО.467.093 ТУ", "1", "да"},
      {"VD1, VD2", "Диод КД522Б", "2", ""}},
     {"C1|Конденсатор||К10-17б-Н90-0,1 мкФ|||", "C2|Конденсатор||К10-17б-Н90-0,1 мкФ|||",
      "C3|Конденсатор||К10-17б-Н90-0,1 мкФ|||",
      "R1|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ|" + FixedNotes::kNotMounted + "|", "VD1|Диод||КД522Б|||",
      "VD2|Диод||КД522Б|||"}},
    {"an ESKD list with a company line and a title above its headings",
     Saved::Workbook,
     u',',
     {{"", "АО «Завод»"},
      {"", "Перечень элементов"},
      PeHead,
      {"R1 - R3", "Резистор С2-33Н-0,125-1 кОм±5% ОЖО.467.093 ТУ", "3", ""},
      {"VT1", "Транзистор КТ315Б", "1", ""}},
     {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||", "R2|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
      "R3|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||", "VT1|Транзистор||КТ315Б|||"}},
};

// The bill saved at `base` with the extension of its kind; the file's path.
inline QString saveBill(const Bill& bill, const QString& base) {
    if (bill.saved == Saved::Workbook) {
        xl::Workbook& wb = Spreadsheet::xlRunning.Workbooks().Add();
        xl::Worksheet& sheet = *wb.ActiveSheet();
        for (int r = 0; r < bill.rows.size(); ++r)
            for (int c = 0; c < bill.rows[r].size(); ++c)
                if (!bill.rows[r][c].isEmpty()) sheet.Cells(r + 1, c + 1).setValue(bill.rows[r][c]);
        const QString path = base + QStringLiteral(".xlsx");
        wb.SaveAs(path);
        wb.Close();
        return path;
    }
    QStringList lines;
    for (const QStringList& row : bill.rows) {
        QStringList fields;
        for (const QString& field : row)
            fields << csvField(field, bill.separator);
        lines << fields.join(bill.separator);
    }
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString path = base + QStringLiteral(".csv");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bill.saved == Saved::Utf8Csv ? text.toUtf8() : vb::encode(text, vb::Encoding::Windows1251));
    return path;
}

} // namespace excellist
