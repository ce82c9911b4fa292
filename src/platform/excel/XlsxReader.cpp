#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/RangeOps.h"
#include "platform/excel/XlsxFile.h"
#include "platform/excel/XlsxParts.h"
#include "platform/excel/XlsxSheetData.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/ZipOwner.h"
#include "platform/excel/ZipPackage.h"
#include "platform/safe/FileAccess.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <zip.h>

namespace xl {

namespace {

// A link's target as the workbook's hyperlink address: a file path relative to the workbook comes
// percent-encoded and, from some writers, with backslashes; web addresses stay as they are.
QString linkAddress(const QString& target) {
    if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))) return target;
    return QUrl::fromPercentEncoding(target.toUtf8()).replace(u'\\', u'/');
}

using xlsx::damaged;

bool isStart(const QXmlStreamReader& xml, const char16_t* name) {
    return xml.isStartElement() && xml.name() == QStringView(name);
}
QString attr(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString();
}
// A relationship id attribute ("r:id", "r:embed"), whatever the prefix.
QString relId(const QXmlStreamReader& xml, const char* localName) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String(localName) && a.qualifiedName() != a.name()) return a.value().toString();
    return {};
}

// Places for cells a sheet may take per byte of its part: far above a real sheet's, far below a
// part of cells each at the last column.
constexpr qint64 kPlacesPerByte = 16;

struct Relationship {
    QString target; // a part name inside the package, or the outside address
    bool external = false;
};

// The relationships of a part, by id, with targets resolved against the part's folder.
QHash<QString, Relationship> readRelationships(const ZipPackage& package, const QString& part) {
    const QString folder = QFileInfo(part).path();
    const QString relsName = folder + "/_rels/" + QFileInfo(part).fileName() + ".rels";
    QHash<QString, Relationship> out;
    const auto data = package.read(relsName);
    if (!data) return out;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!isStart(xml, u"Relationship")) continue;
        Relationship r;
        r.external = attr(xml, "TargetMode") == QLatin1String("External");
        const QString target = attr(xml, "Target");
        r.target = r.external               ? target
                   : target.startsWith('/') ? target.mid(1)
                                            : QDir::cleanPath(folder + "/" + target);
        out.insert(attr(xml, "Id"), r);
    }
    if (xml.hasError()) damaged(relsName);
    return out;
}

CellPos cellFromRef(const QString& ref) {
    // Cell references of a sheet part are plain "B12": read them directly.
    int i = 0;
    int col = 0;
    for (; i < ref.size() && i < 3 && ref[i] >= u'A' && ref[i] <= u'Z'; ++i)
        col = col * 26 + (ref[i].unicode() - u'A' + 1);
    int row = 0;
    const int letters = i;
    for (; i < ref.size() && i - letters < 7 && ref[i] >= u'0' && ref[i] <= u'9'; ++i)
        row = row * 10 + (ref[i].unicode() - u'0');
    if (letters > 0 && i > letters && i == ref.size() && ref[letters] != u'0' && row <= kMaxRows && col <= kMaxColumns)
        return {row, col};
    const std::vector<Rect> areas = parseAddress(ref);
    return {areas.front().top, areas.front().left};
}

// Formulas read before the workbook joins the application see its sheets through this.
class LoadingContext : public FormulaContext {
public:
    LoadingContext(const Application& app, const Workbook& book) : app_(app), book_(book) {}
    SheetId sheetByName(const QString& name, SheetId from) const override {
        if (name.startsWith(u'[')) return app_.sheetByName(name, from);
        const Worksheet* s = xl::Sheets(const_cast<Workbook*>(&book_)).find(name);
        return s ? s->id() : 0;
    }
    QString sheetName(SheetId sheet, SheetId from) const override {
        if (Worksheet* s = book_.sheetById(sheet)) return s->Name();
        return app_.sheetName(sheet, from);
    }
    Value cellValue(SheetId, CellPos) const override { return Value{}; }

private:
    const Application& app_;
    const Workbook& book_;
};

std::optional<ErrorValue> errorFromText(const QString& text) {
    static const QHash<QString, ErrorValue> errors = {{"#NULL!", ErrorValue::Null},   {"#DIV/0!", ErrorValue::Div0},
                                                      {"#VALUE!", ErrorValue::Value}, {"#REF!", ErrorValue::Ref},
                                                      {"#NAME?", ErrorValue::Name},   {"#NUM!", ErrorValue::Num},
                                                      {"#N/A", ErrorValue::NA}};
    if (auto it = errors.find(text); it != errors.end()) return *it;
    return std::nullopt;
}

// The result a formula's cell showed as text: "ИСТИНА", "ЛОЖЬ" and the error texts stand for
// their values.
Value shownResult(const QString& text) {
    if (text == QStringLiteral("ИСТИНА")) return true;
    if (text == QStringLiteral("ЛОЖЬ")) return false;
    for (ErrorValue e : {ErrorValue::Null, ErrorValue::Div0, ErrorValue::Value, ErrorValue::Ref, ErrorValue::Name,
                         ErrorValue::Num, ErrorValue::NA})
        if (text == errorText(e)) return e;
    return text;
}

// Whether a sheet part may hold a formula: an element named f, with or without a prefix. Text
// cannot hold a bare "<", so only a prefix-like ":f" in a text may answer yes wrongly.
bool mayHoldFormulas(const QByteArray& xml) {
    for (qsizetype at = xml.indexOf('f'); at > 0; at = xml.indexOf('f', at + 1)) {
        const char before = xml[at - 1];
        const char after = at + 1 < xml.size() ? xml[at + 1] : '>';
        if ((before == '<' || before == ':') &&
            (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\r'))
            return true;
    }
    return false;
}

// A load error names the file; running out of memory is one too.
template <class Read>
auto withFileName(const QString& fileName, Read read) {
    try {
        return read();
    } catch (const vb::Error& e) {
        throw vb::Error(e.number(), QDir::toNativeSeparators(fileName) + ": " + e.description());
    } catch (const std::bad_alloc&) {
        throw vb::Error(
            vb::errApplicationDefined,
            QStringLiteral("Книга %1 слишком велика: не хватает памяти").arg(QDir::toNativeSeparators(fileName)));
    }
}

class Reader : public std::enable_shared_from_this<Reader> {
public:
    Reader(Application& app, QByteArray bytes, const QString& fileName)
        : app_(app), package_(std::move(bytes)), fileName_(fileName) {}
    bool isOpen() const { return package_.isOpen(); }
    QString bounds() const { return package_.bounds(); }

    // With `deferSheets`, a sheet without formulas is read when first used.
    std::unique_ptr<Workbook> read(bool deferSheets) {
        deferSheets_ = deferSheets;
        book_ = std::make_unique<Workbook>(&app_, QFileInfo(fileName_).fileName());
        context_ = std::make_unique<LoadingContext>(app_, *book_);
        const QString workbookPart = QStringLiteral("xl/workbook.xml");
        const QByteArray workbookXml = package_.required(workbookPart);
        const auto rels = readRelationships(package_, workbookPart);
        for (const Relationship& r : rels) {
            if (r.target.endsWith(QLatin1String("styles.xml"))) {
                FontFormat normal;
                styles_ = xlsx::readStyles(package_.required(r.target), book_->styles(), normal);
                book_->setNormalFont(normal.name, normal.size);
            } else if (r.target.endsWith(QLatin1String("sharedStrings.xml")))
                strings_ = xlsx::readSharedStrings(package_.required(r.target));
        }
        readExactWidths();
        readSubject();
        readWorkbook(workbookXml, rels);
        book_->setDroppedContent(unread_ || package_.holdsAnyOf({"xl/vbaProject.bin", "xl/charts/", "xl/pivotTables/",
                                                                 "xl/comments", "xl/tables/", "xl/externalLinks/"}));
        return std::move(book_);
    }

private:
    void readSubject() {
        const auto data = package_.read(QStringLiteral("docProps/core.xml"));
        if (!data) return;
        QXmlStreamReader xml(*data);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"subject")
                book_->setSubject(xml.readElementText());
    }

    // The values the writer kept beside the file's own (see kExactWidthsProperty).
    void readExactWidths() {
        const auto data = package_.read(QStringLiteral("docProps/custom.xml"));
        if (!data) return;
        QXmlStreamReader xml(*data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!isStart(xml, u"property")) continue;
            const QString name = attr(xml, "name");
            const bool widths = xlsx::isListProperty(name, xlsx::kExactWidthsProperty);
            const bool millimetres = xlsx::isListProperty(name, xlsx::kColumnMmProperty);
            if (!widths && !millimetres && !xlsx::isListProperty(name, xlsx::kExactPageProperty)) continue;
            while (!xml.atEnd() && !xml.isCharacters())
                xml.readNext();
            for (const QString& entry : xml.text().toString().split(';', Qt::SkipEmptyParts)) {
                const int colon = entry.indexOf(':'), eq = entry.indexOf('=');
                if (colon < 0 || eq < colon) continue;
                const int sheet = entry.left(colon).toInt();
                const QString key = entry.mid(colon + 1, eq - colon - 1);
                if (widths)
                    exactWidths_.insert({sheet, key.toInt()}, entry.mid(eq + 1).toDouble());
                else if (millimetres)
                    columnMm_.insert({sheet, key.toInt()}, entry.mid(eq + 1).toDouble());
                else
                    exactPage_.insert({sheet, key}, entry.mid(eq + 1));
            }
        }
    }

    // Page values and picture places the file could not hold, where the file still has what the
    // writer put in their stead.
    void applyExactPage(Worksheet& sheet, int index, bool fileQuality) {
        PageSetup& page = sheet.PageSetup();
        const PageSetup standard;
        auto exact = [&](const QString& key) { return exactPage_.value({index, key}); };
        if (!exact("header").isNull() && page.HeaderMargin == standard.HeaderMargin) page.HeaderMargin = 0;
        if (!exact("footer").isNull() && page.FooterMargin == standard.FooterMargin) page.FooterMargin = 0;
        if (!exact("quality").isNull() && !fileQuality) page.PrintQuality = exact("quality").toInt();
        for (size_t i = 0; i < sheet.pictures().size(); ++i) {
            const QStringList place = exact(QStringLiteral("picture%1").arg(i)).split(u',');
            if (place.size() != 2) continue;
            PictureData& pic = sheet.pictures()[i];
            const double dx = place[0].toDouble(), dy = place[1].toDouble();
            if (std::abs(pic.dx - dx) < 0.75 && std::abs(pic.dy - dy) < 0.75) pic.dx = dx, pic.dy = dy;
        }
    }

    void readWorkbook(const QByteArray& data, const QHash<QString, Relationship>& rels) {
        struct SheetEntry {
            QString name;
            QString part;
        };
        std::vector<SheetEntry> entries;
        struct NameEntry {
            QString name;
            int localSheet;
            bool hidden;
            QString text;
        };
        std::vector<NameEntry> names;
        int activeTab = 0;
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (isStart(xml, u"sheet")) {
                const auto rel = rels.value(relId(xml, "id"));
                entries.push_back({attr(xml, "name"), rel.target});
            } else if (isStart(xml, u"workbookView")) {
                activeTab = attr(xml, "activeTab").toInt();
            } else if (isStart(xml, u"definedName")) {
                const QString local = attr(xml, "localSheetId");
                NameEntry n{
                    attr(xml, "name"), local.isEmpty() ? -1 : local.toInt(), xlsx::boolAttribute(xml, "hidden"), {}};
                n.text = xml.readElementText();
                names.push_back(n);
            }
        }
        if (xml.hasError() || entries.empty()) damaged(QStringLiteral("workbook.xml"));
        for (const SheetEntry& e : entries) {
            if (e.part.isEmpty()) damaged(e.name);
            book_->insertSheet(static_cast<int>(book_->sheets().size()), e.name);
        }
        for (const NameEntry& n : names) {
            Worksheet* local = n.localSheet >= 0 && n.localSheet < static_cast<int>(entries.size())
                                   ? book_->sheets()[n.localSheet].get()
                                   : nullptr;
            if (n.name == QLatin1String("_xlnm.Print_Area") && local) {
                const int bang = n.text.lastIndexOf('!');
                local->PageSetup().PrintArea = n.text.mid(bang + 1);
            } else if (!n.name.startsWith(QLatin1String("_xlnm."))) {
                DefinedName d = parseDefinedName(*book_, n.name, local ? local->id() : 0, "=" + n.text);
                d.visible = !n.hidden;
                book_->names().push_back(d);
            }
        }
        std::vector<QByteArray> parts;
        for (const SheetEntry& e : entries)
            parts.push_back(package_.required(e.part));
        // Formulas read other sheets and follow their changes: a workbook with any waits for none.
        const bool defer = deferSheets_ && std::none_of(parts.begin(), parts.end(),
                                                        [](const QByteArray& p) { return mayHoldFormulas(p); });
        for (size_t i = 0; i < entries.size(); ++i) {
            Worksheet& sheet = *book_->sheets()[i];
            const int index = static_cast<int>(i) + 1;
            if (defer)
                sheet.setSource(std::make_unique<PendingSheet>(shared_from_this(), index, entries[i].part,
                                                               std::exchange(parts[i], {})));
            else
                readSheet(sheet, index, entries[i].part, parts[i]);
        }
        book_->setActiveSheet(book_->sheets()[std::clamp(activeTab, 0, int(entries.size()) - 1)].get());
    }

    StyleId style(const QString& s) const {
        const size_t i = s.toUInt();
        return i < styles_.size() ? styles_[i] : 0;
    }

    // A cell takes a place for every column of its row before it: the places a sheet's cells take
    // are bounded by its part's size, so that a small part naming far columns cannot fill the memory.
    void claimPlaces(const Grid& g, CellPos p, const QString& part) {
        const RowData* r = g.row(p.row);
        const qint64 held = r ? qint64(r->cells.size()) : 0;
        if (p.col > held && (placesLeft_ -= p.col - held) < 0) damaged(part);
    }

    // The sheet's content from its part `data`.
    void readSheet(Worksheet& sheet, int index, const QString& part, const QByteArray& data) {
        placesLeft_ = kPlacesPerByte * data.size() + kMaxColumns;
        const auto rels = readRelationships(package_, part);
        const std::optional<xlsx::PlainSheetData> plain = xlsx::readPlainSheetData(data);
        QXmlStreamReader xml(plain ? plain->rest : data);
        Grid& g = sheet.grid();
        PageSetup& page = sheet.PageSetup();
        SheetView& view = sheet.view();
        bool fitToPage = false;
        bool fileQuality = false;
        int row = 0;
        QHash<QString, std::shared_ptr<const Formula>> shared;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            const QStringView n = xml.name();
            if (n == u"c") {
                readCell(xml, sheet, row, shared, part);
            } else if (n == u"row") {
                row = attr(xml, "r").isEmpty() ? row + 1 : attr(xml, "r").toInt();
                if (row < 1 || row > kMaxRows) damaged(part);
                setRow(g, row, xlsx::boolAttribute(xml, "customHeight"), xlsx::boolAttribute(xml, "hidden"),
                       xlsx::boolAttribute(xml, "customFormat"), attr(xml, "ht"), attr(xml, "s"));
            } else if (n == u"sheetFormatPr") {
                // Under another Normal font the height is the one the spreadsheet program worked out
                // from it, also when the file does not mark it as set.
                const bool custom = xlsx::boolAttribute(xml, "customHeight");
                const QString height = attr(xml, "defaultRowHeight");
                if (!height.isEmpty() && (custom || !defaultNormalFont(sheet)))
                    sheet.setStandardHeight(height.toDouble());
            } else if (n == u"col") {
                readColumn(xml, sheet, index);
            } else if (n == u"mergeCell") {
                mergeArea(sheet, attr(xml, "ref"));
            } else if (n == u"hyperlink") {
                HyperlinkData h;
                h.anchor = parseAddress(attr(xml, "ref")).front();
                h.subAddress = attr(xml, "location");
                h.screenTip = attr(xml, "tooltip");
                const QString id = relId(xml, "id");
                if (!id.isEmpty()) h.address = linkAddress(rels.value(id).target);
                sheet.hyperlinks().append(h);
            } else if (n == u"sheetView") {
                view.displayGridlines = xlsx::boolAttribute(xml, "showGridLines", true);
                view.displayHeadings = xlsx::boolAttribute(xml, "showRowColHeaders", true);
                view.displayZeros = xlsx::boolAttribute(xml, "showZeros", true);
                if (!attr(xml, "zoomScale").isEmpty()) view.zoom = attr(xml, "zoomScale").toInt();
                const QString mode = attr(xml, "view");
                view.view = mode == QLatin1String("pageBreakPreview") ? xlPageBreakPreview
                            : mode == QLatin1String("pageLayout")     ? xlPageLayoutView
                                                                      : xlNormalView;
                if (!attr(xml, "topLeftCell").isEmpty()) {
                    const CellPos p = cellFromRef(attr(xml, "topLeftCell"));
                    view.scrollRow = p.row;
                    view.scrollColumn = p.col;
                }
            } else if (n == u"pane") {
                view.freezePanes = attr(xml, "state").startsWith(QLatin1String("frozen"));
                view.splitRow = std::clamp(static_cast<int>(attr(xml, "ySplit").toDouble()), 0, kMaxRows - 1);
                view.splitColumn = std::clamp(static_cast<int>(attr(xml, "xSplit").toDouble()), 0, kMaxColumns - 1);
            } else if (n == u"selection") {
                if (!attr(xml, "activeCell").isEmpty()) view.activeCell = cellFromRef(attr(xml, "activeCell"));
                if (!attr(xml, "sqref").isEmpty())
                    view.selection = parseAddress(attr(xml, "sqref").section(u' ', 0, 0)).front();
                if (!view.selection.contains(view.activeCell))
                    view.selection =
                        Rect{view.activeCell.row, view.activeCell.col, view.activeCell.row, view.activeCell.col};
            } else if (n == u"pageSetUpPr") {
                fitToPage = xlsx::boolAttribute(xml, "fitToPage");
            } else if (n == u"printOptions") {
                page.CenterHorizontally = xlsx::boolAttribute(xml, "horizontalCentered");
                page.CenterVertically = xlsx::boolAttribute(xml, "verticalCentered");
            } else if (n == u"pageMargins") {
                page.LeftMargin = attr(xml, "left").toDouble() * 72;
                page.RightMargin = attr(xml, "right").toDouble() * 72;
                page.TopMargin = attr(xml, "top").toDouble() * 72;
                page.BottomMargin = attr(xml, "bottom").toDouble() * 72;
                page.HeaderMargin = attr(xml, "header").toDouble() * 72;
                page.FooterMargin = attr(xml, "footer").toDouble() * 72;
            } else if (n == u"pageSetup") {
                if (!attr(xml, "paperSize").isEmpty()) page.PaperSize = attr(xml, "paperSize").toInt();
                page.Orientation = attr(xml, "orientation") == QLatin1String("landscape") ? xlLandscape : xlPortrait;
                if (!attr(xml, "scale").isEmpty()) page.Zoom = attr(xml, "scale").toInt();
                if (!attr(xml, "fitToWidth").isEmpty()) page.FitToPagesWide = attr(xml, "fitToWidth").toInt();
                if (!attr(xml, "fitToHeight").isEmpty()) page.FitToPagesTall = attr(xml, "fitToHeight").toInt();
                if (!attr(xml, "horizontalDpi").isEmpty()) {
                    page.PrintQuality = attr(xml, "horizontalDpi").toInt();
                    fileQuality = true;
                }
            } else if (n == u"rowBreaks" || n == u"colBreaks") {
                const bool rowBreaks = n == u"rowBreaks";
                std::set<int>& breaks = rowBreaks ? sheet.rowBreaks() : sheet.columnBreaks();
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && (xml.name() == u"rowBreaks" || xml.name() == u"colBreaks")) break;
                    if (!isStart(xml, u"brk")) continue;
                    const int before = attr(xml, "id").toInt() + 1;
                    if (before > 1 && before <= (rowBreaks ? kMaxRows : kMaxColumns)) breaks.insert(before);
                }
            } else if (n == u"drawing") {
                const auto rel = rels.value(relId(xml, "id"));
                if (!rel.target.isEmpty()) readDrawing(sheet, rel.target);
            }
        }
        if (xml.hasError()) damaged(part);
        if (plain) {
            for (const Rect& area : plain->merges)
                mergeArea(sheet, area);
            for (const xlsx::PlainRow& r : plain->rows) {
                setRow(g, r.row, r.customHeight, r.hidden, r.customFormat, r.height, r.style);
                for (const xlsx::PlainCell& c : r.cells) {
                    claimPlaces(g, {c.row, c.col}, part);
                    Cell& cell = g.cellRecord({c.row, c.col});
                    cell.style = c.style < styles_.size() ? styles_[c.style] : 0;
                    cell.setValue(storedValue(QString::fromLatin1(c.type), QString::fromLatin1(c.value), cell, sheet));
                }
            }
        }
        if (fitToPage) page.Zoom = 0;
        applyExactPage(sheet, index, fileQuality);
        // Columns and rows saved with the sheet's format have none of their own.
        for (int c = 1; c < g.columnEnd(); ++c)
            if (g.column(c)->style == g.sheetStyle()) g.columnRecord(c).style = kNoStyle;
        for (int r = 1; r < g.rowEnd(); ++r)
            if (g.row(r) && g.row(r)->style == g.sheetStyle()) g.rowRecord(r).style = kNoStyle;
    }

    void mergeArea(Worksheet& sheet, const QString& ref) { mergeArea(sheet, parseAddress(ref).front()); }
    void mergeArea(Worksheet& sheet, const Rect& area) {
        // Overlapping areas in a damaged file: the later one wins.
        sheet.merges().removeIntersecting(area);
        sheet.merges().add(area);
    }

    void setRow(Grid& g, int row, bool custom, bool hidden, bool formatted, const QString& height,
                const QString& styleText) {
        if (!custom && !hidden && !formatted) return;
        RowData& r = g.rowRecord(row);
        if (custom) r.height = std::round(height.toDouble() * 100) / 100;
        r.hidden = hidden;
        if (formatted) r.style = style(styleText);
    }

    // The value of a cell without formula or inline text from its type and the text of its value;
    // a shared string brings its character formats.
    Value storedValue(const QString& type, const QString& valueText, Cell& cell, const Worksheet& sheet) const {
        if (type == QLatin1String("s")) {
            const size_t i = valueText.toUInt();
            if (i >= strings_.size()) return {};
            cell.setRuns(strings_[i].runs);
            return strings_[i].text;
        }
        if (type == QLatin1String("str")) return valueText;
        if (type == QLatin1String("b")) return xlsx::isTrue(valueText);
        if (type == QLatin1String("e")) return errorFromText(valueText).value_or(ErrorValue::NA);
        if (valueText.isEmpty()) return {};
        const double d = valueText.toDouble();
        return isDateFormat(sheet.styles()[cell.style].numberFormat) ? Value(DateValue{d}) : Value(d);
    }

    static bool defaultNormalFont(const Worksheet& sheet) {
        return !sheet.Parent() || sheet.Parent()->normalFont() == FontFormat();
    }

    void readColumn(const QXmlStreamReader& xml, Worksheet& sheet, int index) {
        const int first = attr(xml, "min").toInt();
        const int last = std::min(attr(xml, "max").toInt(), kMaxColumns);
        const QString widthText = attr(xml, "width");
        const bool hidden = xlsx::boolAttribute(xml, "hidden");
        const QString styleText = attr(xml, "style");
        const StyleId s = styleText.isEmpty() ? kNoStyle : style(styleText);
        const double fileWidth = widthText.toDouble();
        // The standard width stands for no width of its own unless the writer kept it as the column's.
        const bool customWidth = !widthText.isEmpty() && (std::abs(xlsx::widthFromFile(fileWidth) - 8.43) > 0.005 ||
                                                          exactWidths_.contains({index, first}));
        if (!customWidth && !hidden && (s == kNoStyle || s == 0)) return;
        // A format reaching the last column is the sheet's own.
        if (last == kMaxColumns && !customWidth && !hidden) {
            sheet.grid().setSheetStyle(s);
            return;
        }
        for (int c = std::max(first, 1); c <= last; ++c) {
            ColumnData& col = sheet.grid().columnRecord(c);
            // A hidden column is saved with no width.
            if (customWidth && !(hidden && fileWidth == 0)) {
                col.width = xlsx::widthFromFile(fileWidth);
                const auto exact = exactWidths_.find({index, c});
                if (exact != exactWidths_.end() && std::abs(xlsx::fileWidth(*exact) - fileWidth) < 1e-6)
                    col.width = *exact;
                col.printMm = columnMm_.value({index, c}, -1);
            }
            col.hidden = hidden;
            col.style = s == 0 ? kNoStyle : s;
        }
    }

    void readCell(QXmlStreamReader& xml, Worksheet& sheet, int row,
                  QHash<QString, std::shared_ptr<const Formula>>& shared, const QString& part) {
        const QString ref = attr(xml, "r");
        const CellPos p = ref.isEmpty()
                              ? CellPos{row, sheet.grid().row(row) ? int(sheet.grid().row(row)->cells.size()) + 1 : 1}
                              : cellFromRef(ref);
        // A cell outside a row, or past the sheet's last column.
        if (p.row < 1 || p.row > kMaxRows || p.col < 1 || p.col > kMaxColumns) damaged(part);
        const QString type = attr(xml, "t");
        claimPlaces(sheet.grid(), p, part);
        Cell& cell = sheet.grid().cellRecord(p);
        cell.style = style(attr(xml, "s"));
        QString valueText;
        QString formulaText;
        QString sharedIndex;
        bool hasFormula = false;
        xlsx::SharedString inlineString;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c") break;
            if (isStart(xml, u"v")) {
                valueText = xml.readElementText();
            } else if (isStart(xml, u"f")) {
                hasFormula = true;
                if (attr(xml, "t") == QLatin1String("shared")) sharedIndex = attr(xml, "si");
                formulaText = xml.readElementText();
            } else if (isStart(xml, u"is")) {
                inlineString = xlsx::readStringItem(xml);
            }
        }
        Value v;
        if (type == QLatin1String("inlineStr")) {
            v = inlineString.text;
            cell.setRuns(inlineString.runs);
        } else if (type == QLatin1String("str") && hasFormula) {
            // A formula's Boolean or error result is saved as the text the cell shows.
            v = shownResult(valueText);
        } else {
            v = storedValue(type, valueText, cell, sheet);
        }
        cell.setValue(v);
        if (!hasFormula) return;
        // An error constant is saved as a formula of the error.
        if (auto error = errorFromText(formulaText.trimmed())) {
            sheet.grid().cellRecord(p).setValue(*error);
            return;
        }
        std::shared_ptr<const Formula> formula;
        if (!formulaText.isEmpty()) {
            try {
                formula = Formula::parse("=" + formulaText, false, sheet.id(), p, *context_);
            } catch (const FormulaTooComplex& e) {
                throw vb::Error(
                    e.number(),
                    QStringLiteral("%1!%2%3: %4").arg(sheet.Name(), columnName(p.col)).arg(p.row).arg(e.description()));
            } catch (const vb::Error&) {
                // Kept as written with its last value; a follower of a shared formula, whose text
                // is the first cell's, keeps only its value.
                unread_ = true;
                if (sharedIndex.isEmpty()) formula = Formula::unread("=" + formulaText);
            }
            if (!sharedIndex.isEmpty()) shared.insert(sharedIndex, formula);
        } else if (!sharedIndex.isEmpty()) {
            formula = shared.value(sharedIndex);
        }
        if (formula) {
            sheet.grid().cellRecord(p).setFormula(formula);
            sheet.noteFormula(p);
        }
    }

    void readDrawing(Worksheet& sheet, const QString& part) {
        const auto data = package_.read(part);
        if (!data) return;
        const auto rels = readRelationships(package_, part);
        QXmlStreamReader xml(*data);
        PictureData pic;
        bool inFrom = false;
        constexpr double kEmuPerPoint = 12700;
        while (!xml.atEnd()) {
            xml.readNext();
            const QStringView n = xml.name();
            if (xml.isEndElement()) {
                if (n == u"from")
                    inFrom = false;
                else if ((n == u"twoCellAnchor" || n == u"oneCellAnchor") && !pic.image.isEmpty())
                    sheet.pictures().push_back(pic);
                continue;
            }
            if (!xml.isStartElement()) continue;
            if (n == u"twoCellAnchor" || n == u"oneCellAnchor") {
                pic = PictureData{};
                pic.anchor = {1, 1}; // when the anchor names no cell
            } else if (n == u"from")
                inFrom = true;
            else if (inFrom && n == u"col")
                pic.anchor.col = std::clamp(xml.readElementText().toInt() + 1, 1, kMaxColumns);
            else if (inFrom && n == u"row")
                pic.anchor.row = std::clamp(xml.readElementText().toInt() + 1, 1, kMaxRows);
            else if (inFrom && n == u"colOff")
                pic.dx = xml.readElementText().toDouble() / kEmuPerPoint;
            else if (inFrom && n == u"rowOff")
                pic.dy = xml.readElementText().toDouble() / kEmuPerPoint;
            else if (n == u"cNvPr")
                pic.name = attr(xml, "descr").isEmpty() ? attr(xml, "name") : attr(xml, "descr");
            else if (n == u"ext" && !attr(xml, "cx").isEmpty()) {
                pic.width = attr(xml, "cx").toDouble() / kEmuPerPoint;
                pic.height = attr(xml, "cy").toDouble() / kEmuPerPoint;
            } else if (n == u"blip") {
                const Relationship r = rels.value(relId(xml, "embed"));
                // One picture shown in several places is one part, read once.
                auto image = images_.constFind(r.target);
                if (image == images_.cend())
                    if (auto read = package_.read(r.target)) image = images_.insert(r.target, *read);
                if (image != images_.cend()) {
                    pic.image = *image;
                    pic.extension = QFileInfo(r.target).suffix().toLower();
                }
            }
        }
        if (xml.hasError()) damaged(part);
    }

    // A sheet's part kept until the sheet is first used.
    class PendingSheet : public SheetSource {
    public:
        PendingSheet(std::shared_ptr<Reader> reader, int index, const QString& part, QByteArray data)
            : reader_(std::move(reader)), index_(index), part_(part), data_(std::move(data)) {}
        void read(Worksheet& sheet) override {
            withFileName(reader_->fileName_, [&] { reader_->readSheet(sheet, index_, part_, data_); });
        }

    private:
        std::shared_ptr<Reader> reader_;
        int index_;
        QString part_;
        QByteArray data_;
    };

    Application& app_;
    ZipPackage package_;
    QString fileName_;
    bool deferSheets_ = false;
    std::unique_ptr<Workbook> book_;
    std::unique_ptr<LoadingContext> context_;
    std::vector<StyleId> styles_;
    std::vector<xlsx::SharedString> strings_;
    QHash<std::pair<int, int>, double> exactWidths_;
    QHash<std::pair<int, int>, double> columnMm_;
    QHash<std::pair<int, QString>, QString> exactPage_;
    bool unread_ = false; // a formula is kept as text the layer cannot read
    qint64 placesLeft_ = 0;
    QHash<QString, QByteArray> images_;
};

} // namespace

std::unique_ptr<Workbook> readXlsx(Application& app, const QString& fileName, bool deferSheets) {
    const QFileInfo info(fileName);
    QByteArray bytes = vb::readFile(fileName, vb::FileKind::Workbook);
    // A compound file: the older binary format, or a workbook locked by a password to open, whose
    // container holds the encrypted package under that name (a directory entry's UTF-16 name).
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        QByteArray encrypted;
        for (const char c : QByteArrayView("EncryptedPackage"))
            encrypted.append(c).append('\0');
        encrypted.append(2, '\0');
        throw vb::Error(vb::errApplicationDefined,
                        bytes.contains(encrypted)
                            ? QStringLiteral("Файл %1: книга защищена паролем: снимите пароль в программе, где она "
                                             "создана")
                                  .arg(QDir::toNativeSeparators(fileName))
                            : QStringLiteral("Файл %1 не является книгой .xlsx (это файл составного формата, например "
                                             ".xls)")
                                  .arg(QDir::toNativeSeparators(fileName)));
    }
    if (info.suffix().compare("xls", Qt::CaseInsensitive) == 0)
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("Файл %1 в формате .xls не читается: сохраните его как книгу .xlsx")
                            .arg(QDir::toNativeSeparators(fileName)));
    const auto reader = std::make_shared<Reader>(app, std::move(bytes), fileName);
    if (!reader->isOpen())
        throw vb::Error(
            vb::errApplicationDefined,
            QStringLiteral("Файл %1 повреждён или не является книгой .xlsx").arg(QDir::toNativeSeparators(fileName)));
    if (const QString why = reader->bounds(); !why.isEmpty())
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("Книга %1 не открыта: %2").arg(QDir::toNativeSeparators(fileName), why));
    return withFileName(fileName, [&] { return reader->read(deferSheets); });
}

} // namespace xl
