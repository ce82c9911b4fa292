#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/XlsxFile.h"
#include "platform/excel/XlsxMedia.h"
#include "platform/excel/XlsxPackage.h"
#include "platform/excel/XlsxSharedStrings.h"
#include "platform/excel/XlsxSheetPart.h"
#include "platform/excel/XlsxStyleSheet.h"
#include "platform/excel/ZipWriter.h"
#include "platform/safe/SafeFile.h"
#include "platform/safe/WriteError.h"
#include "platform/vb/VbClock.h"
#include <stdexcept>

namespace xl {

namespace {

// zlib's fastest level: the sheets' text, mostly the same few cells over and over, packs nearly as
// tightly at it as at the default level in a fraction of the time.
constexpr int kDeflateLevel = 1;

[[noreturn]] void fail(const QString& fileName, const QString& why) {
    throw vb::Error(vb::errApplicationDefined, QStringLiteral("Не удалось сохранить книгу %1: %2").arg(fileName, why));
}

void writePackage(const Workbook& book, vb::SafeFile& target) {
    xlsx::ZipWriter zip(target, kDeflateLevel);
    xlsx::StyleSheet styles(book.styles(), book.normalFont());
    xlsx::SharedStrings strings;
    xlsx::Media media;
    xlsx::ExactValues exact;
    xlsx::PackageContents contents;
    for (const auto& sheet : book.sheets()) {
        ++contents.sheets;
        if (xlsx::writeSheetPart(book, *sheet, contents.sheets, {styles, strings, media, exact}, zip))
            contents.drawings.push_back(contents.sheets);
    }
    contents.imageTypes = media.types();
    const QByteArray custom = xlsx::customProperties(exact);
    contents.customProperties = !custom.isEmpty();
    zip.add("xl/sharedStrings.xml", strings.part());
    zip.add("xl/styles.xml", styles.part());
    zip.add("xl/workbook.xml", xlsx::workbookPart(book));
    zip.add("xl/_rels/workbook.xml.rels", xlsx::workbookRelationships(contents.sheets));
    // The workbook's times are the program's clock, which a reproducible build fixes.
    zip.add("docProps/core.xml", xlsx::coreProperties(vb::Now(), book.Subject()));
    zip.add("docProps/app.xml", xlsx::appProperties(book));
    if (contents.customProperties) zip.add("docProps/custom.xml", custom);
    zip.add("_rels/.rels", xlsx::packageRelationships(contents.customProperties));
    zip.add("[Content_Types].xml", xlsx::contentTypes(contents));
    zip.finish();
}

bool saveThrough(const Workbook& book, const QString& fileName, bool replace) {
    vb::SafeFile target(fileName);
    try {
        writePackage(book, target);
    } catch (const vb::WriteError& e) {
        // The save names the file itself: the safe writer's reason is the save's.
        fail(fileName, e.reason());
    } catch (const vb::Error& e) {
        fail(fileName, e.description());
    } catch (const std::bad_alloc&) {
        fail(fileName, QStringLiteral("не хватило памяти"));
    } catch (const std::runtime_error& e) {
        fail(fileName, QString::fromUtf8(e.what()));
    }
    if (!replace) return target.commitNew();
    target.commit();
    return true;
}

// Every failed save is the spreadsheet's error 1004, the file's own reason in its text.
bool save(const Workbook& book, const QString& fileName, bool replace) {
    try {
        return saveThrough(book, fileName, replace);
    } catch (const vb::Error& e) {
        if (e.number() == vb::errApplicationDefined) throw;
        throw vb::Error(vb::errApplicationDefined, e.description());
    }
}

} // namespace

void writeXlsx(const Workbook& book, const QString& fileName) {
    save(book, fileName, true);
}

bool writeNewXlsx(const Workbook& book, const QString& fileName) {
    return save(book, fileName, false);
}

} // namespace xl
