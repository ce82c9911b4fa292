#include "core/Start.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

bool IsRangeText(const QString& sText) {
    return sText.contains(QStringLiteral("—")) || sText.contains(u'-') || sText.contains(QStringLiteral("..."));
}

namespace {

// The note made of the record's locations, or empty when the zone stays where it is.
QString LocationNote(const GenerationSettings& settings, const ColumnNumbers& cols, xl::Worksheet& sheet, int r,
                     const QString& sep) {
    const QStringList locations = CellText(sheet, r, cols.zona).split(u',');
    const bool sheets = settings.locationKind == u"0";
    const bool zones = settings.locationKind == u"1";
    if (!sheets && !zones) return {};
    if (locations.size() == 1) {
        const QString& l = locations[0];
        if (sheets) {
            PutText(sheet, r, cols.zona, QString());
            return QStringLiteral("Лист ") + l;
        }
        if (l.size() <= 2) return {};
        PutText(sheet, r, cols.zona, QStringLiteral("*)"));
        return QStringLiteral("*) ") + l;
    }
    const int perLine = sheets ? 6 : 4;
    QString list;
    for (int i = 0; i < locations.size(); ++i) {
        if (i > 0) list += "," + ((i + 1) % perLine == 0 ? QStringLiteral("\n") : sep);
        list += locations[i];
    }
    if (sheets) {
        PutText(sheet, r, cols.zona, QString());
        return QStringLiteral("Листы ") + list;
    }
    PutText(sheet, r, cols.zona, QStringLiteral("*)"));
    return QStringLiteral("*) ") + list;
}

} // namespace

void SheetLocationNotes(const DocBuild& build, xl::Worksheet& oWorksheet, int colRefDes, int nFirstRow) {
    const ColumnNumbers& cols = build.columns;
    const QString sep = build.settings.spaceAfterComma ? QStringLiteral(" ") : QString();
    const QString qual = build.settings.qualSymbol;
    for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
        const QString d = CellText(oWorksheet, r, colRefDes);
        if (d.isEmpty()) {
            Progress::YieldToEvents();
            continue;
        }
        const QStringList items = d.split(u',');
        if (cols.zona > 0 && !CellText(oWorksheet, r, cols.zona).isEmpty()) {
            const QString note = LocationNote(build.settings, cols, oWorksheet, r, sep);
            if (!note.isEmpty()) {
                const QString old = CellText(oWorksheet, r, cols.note);
                PutText(oWorksheet, r, cols.note, old.isEmpty() ? note : note + "\n" + old);
            }
        }
        bool pair = false;
        for (int i = 0; i < items.size(); ++i) {
            const QString item = vb::Trim(items[i]);
            const bool last = i == items.size() - 1;
            const QString comma = last ? QString() : QStringLiteral(",");
            const bool range = IsRangeText(item);
            const bool compound = build.settings.spOneCompoundRefDes && !qual.isEmpty() && item.contains(qual);
            if (!pair) {
                PutText(oWorksheet, r, colRefDes, item + comma);
                if (range || compound) {
                    if (!last) {
                        ++r;
                        ContinuationRowPrepare(build, oWorksheet, r);
                    }
                } else {
                    pair = true;
                }
            } else {
                if (range) {
                    ++r;
                    ContinuationRowPrepare(build, oWorksheet, r);
                    PutText(oWorksheet, r, colRefDes, item + comma);
                } else {
                    PutText(oWorksheet, r, colRefDes, CellText(oWorksheet, r, colRefDes) + sep + item + comma);
                }
                if (!last) {
                    ++r;
                    ContinuationRowPrepare(build, oWorksheet, r);
                    pair = false;
                }
            }
        }
        Progress::YieldToEvents();
    }
}

} // namespace WorkWithEX
