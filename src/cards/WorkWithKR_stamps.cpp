/*
 * Writes the attribute texts of the card set, taken from run.oAttDocKrr, into the title page and
 * the sheet stamps. Layout tables give each field an address for landscape and for portrait, and
 * Write resolves it relative to the page. Some fields replace only a placeholder, while others are
 * written regardless of what the cell holds. The full stamp, with signs and logo, is filled by
 * KrrStampFill, and the smaller set of fields for the other sheets by KrrStampFill21.
 */
#include "cards/KrrLayout.h"
#include "cards/WorkWithKR.h"

#include "core/Start.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

namespace WorkWithKR {

namespace {

// The text of a field of the card set's attribute set; the name and the organisation in one line.
QString FieldText(const clsAttDoc& doc, int field) {
    switch (field) {
    case KrrLayout::TitAppr:
        return doc.TitAppr;
    case KrrLayout::TitAgre:
        return doc.TitAgre;
    case KrrLayout::TitHead:
        return doc.TitHead;
    case KrrLayout::TitReli:
        return doc.TitReli;
    case clsAttDoc::aNaim:
        return doc.aNaimForDB();
    case clsAttDoc::aFirm:
        return doc.aFirmForDB();
    default:
        return doc.get(clsAttDoc::Field(field));
    }
}

QString AddressOf(const KrrLayout::Field& field, bool landscape) {
    return QString::fromUtf16(landscape ? field.landscape : field.portrait);
}

// An empty address means the field has no place in this orientation and is skipped.
void Write(const clsAttDoc& doc, const xl::Range& page, const KrrLayout::Field& field, bool landscape,
           const KrrLayout::Contents* table = nullptr) {
    const QString address = AddressOf(field, landscape);
    if (address.isEmpty()) return;
    const xl::Range cell = page.SubRange(address);
    // InTable takes positions counted from 1 within the page, so sheet row 75 on a page starting
    // at row 71 is passed as 5. Fields that fall inside the contents table are left out, which
    // keeps the stamp from overwriting its entries.
    if (table && KrrLayout::InTable(*table, cell.Row() - page.Row() + 1, cell.Column() - page.Column() + 1)) return;
    if (field.placeholder)
        PlaceholderReplace(cell, FieldText(doc, field.field));
    else
        PutText(cell, FieldText(doc, field.field));
}

} // namespace

void PutText(const xl::Range& cell, const QString& text) {
    WorkWithEX::PutText(*cell.Worksheet(), cell.Row(), cell.Column(), text);
}

// Text that the form already holds is kept, unless it is one of the two placeholder texts; these
// must match exactly.
void PlaceholderReplace(const xl::Range& cell, const QString& value) {
    const QString shown = cell.Text();
    if (shown.isEmpty() || shown == u"И. О. Фамилия" || shown == u"ГОД") PutText(cell, value);
}

// Any orientation other than "1" uses the portrait addresses. Exceptions are not caught here and
// reach the caller.
void KrrTitlePageFill(const KrrRun& run, const xl::Range& title, const QString& sOrientation) {
    for (const KrrLayout::Field& field : KrrLayout::kTitlePage)
        Write(run.oAttDocKrr, title, field, sOrientation == u"1");
}

void KrrStampFill(const KrrRun& run, const xl::Range& page, const KrrLayout::Contents* table) {
    const GenerationSettings& settings = run.settings;
    const bool landscape = settings.krrContOrientation == u"1";
    // One try covers the whole stamp, so a failing field also stops the fields, signs and logo
    // after it.
    try {
        for (const KrrLayout::Field& field : KrrLayout::kStamp)
            Write(run.oAttDocKrr, page, field, landscape, table);
        const auto& lites = landscape ? KrrLayout::kLitesLandscape : KrrLayout::kLitesPortrait;
        const QString lite = run.oAttDocKrr.get(clsAttDoc::aLite);
        const xl::Range lite1 = page.SubRange(QString::fromUtf16(lites[0]));
        PlaceholderReplace(lite1, lite);
        run.writer->LitesInsert(lite, lite1, page.SubRange(QString::fromUtf16(lites[1])),
                                page.SubRange(QString::fromUtf16(lites[2])));
        Write(run.oAttDocKrr, page, KrrLayout::kFirm, landscape);
        if (!settings.logoPath.isEmpty()) {
            xl::Range area = page.SubRange(AddressOf(KrrLayout::kLogo, landscape));
            // Merged before the logo is placed, as the position and size passed to LogoAdd are
            // read from this area.
            area.Merge();
            area.setWrapText(true);
            if (!clsPelmar::LogoAdd(*page.Worksheet(), settings.logoPath, area.Left(), area.Top(), area.Width(),
                                    area.Height()))
                run.writer->LogoMissing();
        }
    } catch (const std::exception&) {
        // The fields written so far stay.
    }
}

void KrrStampFill21(const KrrRun& run, const xl::Range& page, const QString& sLayout,
                    const KrrLayout::Contents* table) {
    // Layouts other than "0" and "1" write nothing; "1" is landscape.
    if (sLayout != u"0" && sLayout != u"1") return;
    for (const KrrLayout::Field& field : KrrLayout::kStamp21) {
        // The try stands inside the loop so that one failing field does not cost the rest, unlike
        // in KrrStampFill.
        try {
            Write(run.oAttDocKrr, page, field, sLayout == u"1", table);
        } catch (const std::exception&) {
            // A stamp field that cannot be written stays empty; the others are still written.
        }
    }
}

} // namespace WorkWithKR
