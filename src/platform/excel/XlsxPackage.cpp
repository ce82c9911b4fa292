#include "platform/excel/XlsxPackage.h"
#include "platform/excel/Application.h"
#include "platform/excel/XlsxSheetPart.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/XmlText.h"
#include <algorithm>

namespace xl::xlsx {

namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kSpreadsheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
const char kRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

void listPart(QByteArray& out, const QByteArray& part, const QByteArray& type) {
    out += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
}

void relationship(QByteArray& out, int id, const QByteArray& type, const QByteArray& target) {
    out += "<Relationship Id=\"rId" + QByteArray::number(id) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

QByteArray relationshipsPart(const QByteArray& items) {
    return kXmlHead +
           QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
           items + "</Relationships>";
}

struct NameEntry {
    QString name;
    int localSheet; // -1 for the workbook's
    bool hidden;
    QString text;
};

// A sheet's name as a print area's text names it: in quotes unless it is plain Latin letters,
// digits and underscores, which every spreadsheet program reads alike.
QString quotedForArea(const QString& name) {
    const bool plain = !name.isEmpty() && !name.front().isDigit() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
    return plain ? name : u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Names sorted as spreadsheet programs list them: by the name without its built-in prefix.
bool nameBefore(const NameEntry& a, const NameEntry& b) {
    const auto key = [](const QString& n) { return n.startsWith(QLatin1String("_xlnm.")) ? n.mid(6) : n; };
    const int order = key(a.name).compare(key(b.name), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.localSheet < b.localSheet;
}

} // namespace

QByteArray contentTypes(const PackageContents& contents) {
    QByteArray out =
        kXmlHead + QByteArray("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" ContentType=\"application/"
                              "vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    for (const QByteArray& type : contents.imageTypes)
        out += "<Default Extension=\"" + type + "\" ContentType=\"image/" + type + "\"/>";
    listPart(out, "docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    listPart(out, "docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    if (contents.customProperties)
        listPart(out, "docProps/custom.xml", "application/vnd.openxmlformats-officedocument.custom-properties+xml");
    listPart(out, "xl/styles.xml", kSpreadsheet + QByteArray("styles+xml"));
    listPart(out, "xl/workbook.xml", kSpreadsheet + QByteArray("sheet.main+xml"));
    for (int i = 1; i <= contents.sheets; ++i)
        listPart(out, "xl/worksheets/sheet" + QByteArray::number(i) + ".xml",
                 kSpreadsheet + QByteArray("worksheet+xml"));
    for (int i : contents.drawings)
        listPart(out, "xl/drawings/drawing" + QByteArray::number(i) + ".xml",
                 "application/vnd.openxmlformats-officedocument.drawing+xml");
    listPart(out, "xl/sharedStrings.xml", kSpreadsheet + QByteArray("sharedStrings+xml"));
    out += "</Types>";
    return out;
}

QByteArray packageRelationships(bool customProperties) {
    QByteArray items;
    relationship(items, 1, kRelationships + QByteArray("officeDocument"), "xl/workbook.xml");
    relationship(items, 2, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                 "docProps/core.xml");
    relationship(items, 3, kRelationships + QByteArray("extended-properties"), "docProps/app.xml");
    if (customProperties)
        relationship(items, 4, kRelationships + QByteArray("custom-properties"), "docProps/custom.xml");
    return relationshipsPart(items);
}

QByteArray workbookRelationships(int sheets) {
    QByteArray items;
    for (int i = 1; i <= sheets; ++i)
        relationship(items, i, kRelationships + QByteArray("worksheet"),
                     "worksheets/sheet" + QByteArray::number(i) + ".xml");
    relationship(items, sheets + 1, kRelationships + QByteArray("styles"), "styles.xml");
    relationship(items, sheets + 2, kRelationships + QByteArray("sharedStrings"), "sharedStrings.xml");
    return relationshipsPart(items);
}

QByteArray workbookPart(const Workbook& book) {
    QByteArray out =
        kXmlHead + QByteArray("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                              "relationships\"><workbookPr/><bookViews><workbookView");
    std::vector<NameEntry> names;
    int active = 0;
    int position = 0;
    QByteArray sheets;
    for (const auto& sheet : book.sheets()) {
        if (book.ActiveSheet() == sheet.get()) active = position;
        ++position;
        sheets += "<sheet";
        appendAttribute(sheets, "name", sheet->Name());
        appendAttribute(sheets, "sheetId", position);
        sheets += " r:id=\"rId" + QByteArray::number(position) + "\"/>";
        const QString& area = sheet->PageSetup().PrintArea;
        if (!area.isEmpty())
            names.push_back({QStringLiteral("_xlnm.Print_Area"), position - 1, false,
                             quotedForArea(sheet->Name()) + u'!' + rectAddress(parseAddress(area).front())});
    }
    if (active > 0) appendAttribute(out, "activeTab", active);
    out += "/></bookViews><sheets>" + sheets + "</sheets>";
    for (const DefinedName& n : book.names()) {
        const Worksheet* scope = book.sheetById(n.scope);
        QString text = definedNameText(book, n);
        if (text.startsWith(u'=')) text.remove(0, 1);
        names.push_back({n.name, scope ? scope->Index() - 1 : -1, !n.visible, text});
    }
    std::stable_sort(names.begin(), names.end(), nameBefore);
    if (!names.empty()) {
        out += "<definedNames>";
        for (const NameEntry& n : names) {
            out += "<definedName";
            appendAttribute(out, "name", n.name);
            if (n.localSheet >= 0) appendAttribute(out, "localSheetId", n.localSheet);
            if (n.hidden) out += " hidden=\"1\"";
            out += '>';
            appendXml(out, n.text);
            out += "</definedName>";
        }
        out += "</definedNames>";
    }
    out += "<calcPr fullCalcOnLoad=\"1\"/></workbook>";
    return out;
}

QByteArray coreProperties(const QDateTime& created, const QString& subject) {
    const QByteArray time = created.toUTC().toString(Qt::ISODate).toUtf8();
    QByteArray subjectElement;
    if (!subject.isEmpty()) {
        subjectElement = "<dc:subject>";
        appendXml(subjectElement, subject);
        subjectElement += "</dc:subject>";
    }
    return kXmlHead +
           QByteArray("<cp:coreProperties "
                      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator></dc:creator>"
                      "<cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">") +
           time + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + time + "</dcterms:modified>" +
           subjectElement + "</cp:coreProperties>";
}

QByteArray appProperties(const Workbook& book) {
    QByteArray titles;
    for (const auto& sheet : book.sheets()) {
        titles += "<vt:lpstr>";
        appendXml(titles, sheet->Name());
        titles += "</vt:lpstr>";
    }
    const QByteArray count = QByteArray::number(qsizetype(book.sheets().size()));
    return kXmlHead +
           QByteArray("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                      "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
                      "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
                      "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>") +
           count + "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" + count +
           "\" baseType=\"lpstr\">" + titles +
           "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
           "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
}

QByteArray customProperties(const ExactValues& exact) {
    QByteArray items;
    int id = 1;
    const auto list = [&](const char* name, const QStringList& entries) {
        QStringList parts;
        for (const QString& entry : entries) {
            if (parts.isEmpty() || parts.back().size() + 1 + entry.size() > kPropertyLimit)
                parts.append(entry);
            else
                parts.back() += u';' + entry;
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            items += "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\"";
            appendAttribute(items, "pid", ++id);
            appendAttribute(items, "name", listPropertyName(name, int(i)));
            items += "><vt:lpwstr>";
            appendXml(items, parts[i]);
            items += "</vt:lpwstr></property>";
        }
    };
    list(kExactWidthsProperty, exact.widths);
    list(kExactPageProperty, exact.page);
    list(kColumnMmProperty, exact.columnMm);
    if (items.isEmpty()) return {};
    return kXmlHead +
           QByteArray("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">") +
           items + "</Properties>";
}

} // namespace xl::xlsx
