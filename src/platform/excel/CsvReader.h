#pragma once
// A list saved as comma-, semicolon- or tab-separated text, read as a workbook of one sheet.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace xl {

class Application;
class Workbook;

// The text of a CSV file: UTF-16 (with or without its byte-order mark), UTF-8 with or without its
// mark, else windows-1251. Lines that are no UTF-8 among UTF-8 ones are read as windows-1251, each
// named in `faults` ("строка 12: …").
QString decodeCsv(const QByteArray& bytes, QStringList* faults = nullptr);
// The separator of the text: of comma, semicolon and tab, the one that parts the most of its first
// records into the same number of fields.
QChar csvSeparator(const QString& text);
// The records of the text and their fields: quoted fields hold separators, line breaks and doubled
// quotes; CR LF, CR and LF end a record; blank lines are records of no field. At most `limit`
// records (-1 for all).
std::vector<QStringList> splitCsv(const QString& text, QChar separator, qsizetype limit = -1);
// Reads a CSV file, through the checked reading of the program's files, into a new workbook of
// `app` (not yet listed in its workbooks) with one sheet named after the file. Every field is a
// text as written: nothing in the file becomes a formula. vb::Error 53 for a missing file, 70 for
// one that cannot be read. What the reading could not take as written (a line in another encoding,
// a quote never closed) is the book's ReadingFaults(), a line each naming its line ("строка 12: …").
std::unique_ptr<Workbook> readCsv(Application& app, const QString& fileName);

} // namespace xl
