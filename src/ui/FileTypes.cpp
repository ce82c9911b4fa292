#include "ui/FileTypes.h"

#include <QList>

#include <utility>

namespace {

using Entry = std::pair<const char16_t*, const char16_t*>;

const QList<Entry>& entriesOf(FileTypes types) {
    static const QList<Entry> workbook{
        {u"Книги Excel, OpenDocument и списки CSV (*.xlsx;*.xlsm;*.ods;*.csv)", u"*.xlsx;*.xlsm;*.ods;*.csv"},
        {u"Книги Excel (*.xlsx;*.xlsm)", u"*.xlsx;*.xlsm"},
        {u"Книги OpenDocument (*.ods)", u"*.ods"},
        {u"Списки CSV (*.csv)", u"*.csv"}};
    static const QList<Entry> savedWorkbook{{u"Документы (*.xlsx)", u"*.xlsx"}};
    static const QList<Entry> picture{
        {u"Все рисунки (*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib,*.rle;*.bmz;*.gif;*.gfa;*.emz;*.wmz;*."
         u"pcz;*.tif;*.tiff;*.cgm;*.epc;*.pct;*.pict;*.wpg)",
         u"*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib,*.rle;*.bmz;*.gif;*.gfa;*.emz;*.wmz;*.pcz;*.tif;*."
         u"tiff;*.cgm;*.epc;*.pct;*.pict;*.wpg"},
        {u"Расширенный метафайл Windows (*.emf)", u"*.emf"},
        {u"Метафайл Windows (*.wmf)", u"*.wmf"},
        {u"Формат JPEG (*.jpg;*.jpeg;*.jfif;*.jpe)", u"*.jpg;*.jpeg;*.jfif;*.jpe"},
        {u"Формат PNG (*.png)", u"*.png"},
        {u"Точечный рисунок Windows (BMP) (*.bmp;*.dib,*.rle;*.bmz)", u"*.bmp;*.dib,*.rle;*.bmz"},
        {u"Формат GIF (*.gif;*.gfa)", u"*.gif;*.gfa"},
        {u"Сжатый расширенный метафайл Windows (*.emz)", u"*.emz"},
        {u"Сжатый метафайл Windows (*.wmz)", u"*.wmz"},
        {u"Сжатый Macintosh PICT (*.pcz)", u"*.pcz"},
        {u"Формат TIFF (*.tif;*.tiff)", u"*.tif;*.tiff"},
        {u"Формат CGM (*.cgm)", u"*.cgm"},
        {u"Формат EPC (*.epc)", u"*.epc"},
        {u"Формат Macintosh PICT  (*.pct;*.pict)", u"*.pct;*.pict"},
        {u"Формат WordPerfect Graphics (*.wpg)", u"*.wpg"},
    };
    switch (types) {
    case FileTypes::Workbook:
        return workbook;
    case FileTypes::SavedWorkbook:
        return savedWorkbook;
    case FileTypes::Picture:
        break;
    }
    return picture;
}

} // namespace

QString fileFilter(FileTypes types) {
    QList<std::pair<QString, QString>> kinds;
    for (const auto& [description, patterns] : entriesOf(types))
        kinds.append({QString::fromUtf16(description), QString::fromUtf16(patterns)});
    return fileFilter(kinds);
}

QString fileFilter(const QList<std::pair<QString, QString>>& kinds) {
    QString filter;
    for (const auto& [description, patterns] : kinds)
        filter += description + QChar(0) + patterns + QChar(0);
    return filter;
}
