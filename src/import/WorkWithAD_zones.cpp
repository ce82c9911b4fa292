#include "import/WorkWithAD.h"

#include "core/QuickSort.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "import/CommonASCII.h"
#include "import/ZoneStartNumbers.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <cmath>

namespace WorkWithAD {

using CommonASCII::FieldGet;
using CommonASCII::LineHas;

namespace {

struct SheetFormat {
    int width, height, zonesX, zonesY;
};
// Landscape sizes and zone counts of the sheet styles 0 to 17.
constexpr std::array<SheetFormat, 18> sheetFormats{{
    {1150, 760, 4, 4},
    {1550, 1110, 8, 4},
    {2230, 1570, 8, 4},
    {3150, 2230, 12, 4},
    {4460, 3150, 16, 4},
    {950, 750, 4, 4},
    {1500, 950, 6, 4},
    {2000, 1500, 6, 4},
    {3200, 2000, 8, 4},
    {4200, 3200, 16, 4},
    {1100, 850, 4, 4},
    {1400, 850, 4, 4},
    {1700, 1100, 6, 4},
    {990, 790, 4, 4},
    {1540, 990, 6, 4},
    {2060, 1560, 6, 4},
    {3260, 2060, 8, 4},
    {4280, 3280, 16, 4},
}};

// A whole number of the file's coordinates; error 13 for anything else.
long long Coordinate(const QString& sText) {
    bool ok = false;
    const long long n = sText.toLongLong(&ok);
    if (!ok) throw vb::Error(vb::errTypeMismatch, QStringLiteral("не число: \"") + sText + QStringLiteral("\""));
    return n;
}

QString FieldOrZero(const QString& sLine, const QString& sKey) {
    const QString sValue = FieldGet(sLine, sKey);
    return sValue.isEmpty() ? QStringLiteral("0") : sValue;
}

bool IsWholeNumber(const QString& sText) {
    bool ok = false;
    sText.toLongLong(&ok);
    return ok;
}

// A coordinate text as a number; false when it is not one. The file writes whole numbers, which
// are read here directly: the general conversion costs more than the rest of a zone look-up.
bool CoordinateValue(QStringView sText, double& value) {
    const qsizetype first = sText.startsWith(u'-') ? 1 : 0;
    if (sText.size() > first && sText.size() - first <= 15) {
        long long n = 0;
        qsizetype i = first;
        for (; i < sText.size() && sText[i] >= u'0' && sText[i] <= u'9'; ++i)
            n = n * 10 + (sText[i].unicode() - u'0');
        if (i == sText.size()) {
            value = double(first ? -n : n);
            return true;
        }
    }
    bool ok = false;
    value = sText.toDouble(&ok);
    return ok;
}

} // namespace

ZoneTable::ZoneTable(std::initializer_list<Row> rows) {
    for (const Row& row : rows)
        append(row);
}

void ZoneTable::append(const Row& row) {
    rows_.append(row);
    // A row whose bounds are not numbers holds no point.
    Bounds b{0, 0, 0, 0, int(rows_.size()) - 1};
    if (CoordinateValue(row[1], b.x1) && CoordinateValue(row[2], b.x2) && CoordinateValue(row[3], b.y1) &&
        CoordinateValue(row[4], b.y2))
        bySheet_[row[0]].append(b);
}

void ZoneTable::renumber(int row, const QString& sColumn, const QString& sName) {
    rows_[row][5] = sColumn;
    rows_[row][7] = sName;
}

int ZoneTable::zoneAt(const QString& sSheetNumber, double x, double y) const {
    const auto found = bySheet_.constFind(sSheetNumber);
    if (found == bySheet_.constEnd()) return -1;
    for (const Bounds& b : *found)
        if (b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2) return b.row;
    return -1;
}

QString CeilDiv(long long a, long long b) {
    if (b == 0) throw vb::Error(vb::errDivisionByZero, QStringLiteral("Деление на ноль"));
    long long q = a / b;
    if (double(a) / double(b) > double(q)) ++q;
    return QString::number(q);
}

QString NextZoneLetter(const QString& sLetter) {
    if (sLetter.isEmpty() || sLetter == QLatin1String("Z")) return QStringLiteral("A");
    return QString(QChar(sLetter.at(0).unicode() + 1));
}

QStringList ZoneLetters(const QString& sStyle, int n) {
    QStringList arrLetters;
    QString sLetter = QStringLiteral("A");
    for (int k = 0; k < n; ++k) {
        arrLetters << sLetter;
        sLetter = NextZoneLetter(sLetter);
    }
    if (sStyle != QLatin1String("1")) std::reverse(arrLetters.begin(), arrLetters.end());
    return arrLetters;
}

void SheetSizes(SheetTable& arrTable, int nSlot, int nLine) {
    try {
        SheetSlot& slot = arrTable.at(nSlot);
        if (!slot.width.isEmpty() && !slot.height.isEmpty()) return;
        const QString& sLine = slot.lines.at(nLine);
        if (!LineHas(sLine, QStringLiteral("RECORD=31|"))) return;

        const QString sCustom = FieldGet(sLine, QStringLiteral("USECUSTOMSHEET="));
        if (LineHas(sLine, QStringLiteral("USECUSTOMSHEET=")) &&
            (sCustom == QLatin1String("T") || sCustom == QLatin1String("TRUE"))) {
            slot.width = FieldOrZero(sLine, QStringLiteral("CUSTOMX="));
            slot.height = FieldOrZero(sLine, QStringLiteral("CUSTOMY="));
            const QString sZonesX = FieldGet(sLine, QStringLiteral("CUSTOMXZONES="));
            const QString sZonesY = FieldGet(sLine, QStringLiteral("CUSTOMYZONES="));
            slot.zonesX = IsWholeNumber(sZonesX) ? sZonesX : QStringLiteral("1");
            slot.zonesY = IsWholeNumber(sZonesY) ? sZonesY : QStringLiteral("1");
            return;
        }
        const QString sStyle = LineHas(sLine, QStringLiteral("SHEETSTYLE="))
                                   ? FieldGet(sLine, QStringLiteral("SHEETSTYLE="))
                                   : QStringLiteral("0");
        const bool bPortrait = LineHas(sLine, QStringLiteral("WORKSPACEORIENTATION=1"));
        bool ok = false;
        const int nStyle = sStyle.toInt(&ok);
        if (!ok || nStyle < 0 || nStyle > 17 || sStyle != QString::number(nStyle)) {
            slot.width = QStringLiteral("0");
            slot.height = QStringLiteral("0");
            return;
        }
        const SheetFormat& format = sheetFormats[nStyle];
        slot.width = QString::number(bPortrait ? format.height : format.width);
        slot.height = QString::number(bPortrait ? format.width : format.height);
        slot.zonesX = QString::number(bPortrait ? format.zonesY : format.zonesX);
        slot.zonesY = QString::number(bPortrait ? format.zonesX : format.zonesY);
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("SheetSizes: ") + e.description());
    }
}

void ZonesCountESKD(SheetTable& arrTable, int nSlot, int nLine) {
    try {
        SheetSlot& slot = arrTable.at(nSlot);
        const QString& sLine = slot.lines.at(nLine);
        if (!LineHas(sLine, QStringLiteral("RECORD=13|"))) return;
        const QString x1 = FieldOrZero(sLine, QStringLiteral("LOCATION.X="));
        const QString y1 = FieldOrZero(sLine, QStringLiteral("LOCATION.Y="));
        const QString x2 = FieldOrZero(sLine, QStringLiteral("CORNER.X="));
        const QString y2 = FieldOrZero(sLine, QStringLiteral("CORNER.Y="));
        const bool bVertical = x1 == x2;
        if (bVertical == (y1 == y2)) return;

        if (slot.width.isEmpty() || slot.height.isEmpty())
            throw vb::Error(vb::errTypeMismatch, QStringLiteral("линия рамки стоит до записи листа"));
        const long long W = Coordinate(slot.width);
        const long long H = Coordinate(slot.height);
        auto near = [](long long v) { return v >= 0 && v <= 1; };

        // A tick on the edge itself (distance 0) or outside the sheet gives no zone size.
        if (bVertical) {
            if (!near(Coordinate(y1)) && !near(Coordinate(y2))) return;
            const long long d = W - Coordinate(x1);
            if (d <= 0) return;
            if (!slot.zoneWidth.isEmpty() && d >= Coordinate(slot.zoneWidth)) return;
            slot.zoneWidth = QString::number(d);
            slot.zonesX = CeilDiv(W, d);
        } else {
            if (!near(W - Coordinate(x2)) && !near(W - Coordinate(x1))) return;
            const long long h = Coordinate(y1);
            if (h <= 0) return;
            if (!slot.zoneHeight.isEmpty() && h >= Coordinate(slot.zoneHeight)) return;
            slot.zoneHeight = QString::number(h);
            slot.zonesY = CeilDiv(H, h);
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ZonesCountESKD: ") + e.description());
    }
}

void ZonesToArray(SheetTable& arrTable, int nSlot) {
    try {
        SheetSlot& slot = arrTable.at(nSlot);
        int nSheetLine = -1;
        for (int i = 1; i < slot.lines.size(); ++i) {
            if (LineHas(slot.lines.at(i), QStringLiteral("RECORD=31|"))) {
                nSheetLine = i;
                break;
            }
        }
        if (nSheetLine < 0) return;
        const QString& sSheetLine = slot.lines.at(nSheetLine);
        const long long W = Coordinate(slot.width);
        const long long H = Coordinate(slot.height);
        const bool bShown = LineHas(sSheetLine, QStringLiteral("REFERENCEZONESON=T"));
        bool bTicks = !slot.zoneHeight.isEmpty() || !slot.zoneWidth.isEmpty();
        auto count = [](const QString& sCount) { return sCount.isEmpty() ? 0LL : Coordinate(sCount); };

        long long nx = 1, ny = 1, width = W, height = H;
        QString sStyle = QStringLiteral("1");
        if (!bShown) {
            nx = std::max(1LL, count(slot.zonesX));
            ny = std::max(1LL, count(slot.zonesY));
            width = (long long)vb::Round(double(W) / double(nx));
            height = (long long)vb::Round(double(H) / double(ny));
            sStyle =
                LineHas(sSheetLine, QStringLiteral("REFERENCEZONESTYLE=1")) ? QStringLiteral("1") : QStringLiteral("0");
        } else if (bTicks) {
            nx = count(slot.zonesX);
            ny = count(slot.zonesY);
            if (slot.zoneWidth.isEmpty()) {
                slot.zoneWidth = QString::number(W);
                nx = 1;
            }
            if (slot.zoneHeight.isEmpty()) {
                slot.zoneHeight = QString::number(H);
                ny = 1;
            }
            width = Coordinate(slot.zoneWidth);
            height = Coordinate(slot.zoneHeight);
        } else {
            slot.zoneWidth = QString::number(W);
            slot.zoneHeight = QString::number(H);
            slot.zonesX = QStringLiteral("1");
            slot.zonesY = QStringLiteral("1");
            bTicks = true;
        }
        nx = std::max(1LL, nx);
        ny = std::max(1LL, ny);

        const bool bFromRight = bTicks || sStyle == QLatin1String("1");
        const QStringList arrLetters = ny == 1 ? QStringList{QStringLiteral("A")} : ZoneLetters(sStyle, int(ny));
        const QString sSuffix =
            bTicks ? QString() : (slot.sheetNumber.isEmpty() ? QStringLiteral("?") : slot.sheetNumber);
        for (long long j = 1; j <= nx; ++j) {
            const QString sColumn = QString::number(bFromRight ? j : nx - j + 1);
            for (long long k = 1; k <= ny; ++k) {
                arrZones.append({slot.sheetNumber, QString::number(W - width * j), QString::number(W - width * (j - 1)),
                                 QString::number(height * (k - 1)), QString::number(height * k), sColumn,
                                 arrLetters[k - 1], sColumn + arrLetters[k - 1] + sSuffix});
            }
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ZonesToArray: ") + e.description());
    }
}

QString ZonesNames(const QString& sSheetNumbers, const QString& sXs, const QString& sYs) {
    QStringList arrNames;
    try {
        // One sheet and one part, as most designators stand: nothing to split.
        if (!sSheetNumbers.contains(QLatin1Char(';')) && !sSheetNumbers.contains(QLatin1Char(',')) &&
            !sXs.contains(QLatin1Char(',')) && !sYs.contains(QLatin1Char(','))) {
            double x = 0, y = 0;
            if (!CoordinateValue(sXs, x) || !CoordinateValue(sYs, y)) return {};
            const int row = arrZones.zoneAt(sSheetNumbers, x, y);
            return row < 0 ? QString() : arrZones[row][7];
        }
        const QStringList arrSheets = sSheetNumbers.split(QLatin1Char(';'));
        const QStringList arrXs = sXs.split(QLatin1Char(';'));
        const QStringList arrYs = sYs.split(QLatin1Char(';'));
        for (int occ = 0; occ < arrSheets.size(); ++occ) {
            const QStringList xs = arrXs.value(occ).split(QLatin1Char(','));
            const QStringList ys = arrYs.value(occ).split(QLatin1Char(','));
            for (const QString& sSheet : arrSheets[occ].split(QLatin1Char(','))) {
                for (int p = 0; p < xs.size(); ++p) {
                    double x = 0, y = 0;
                    if (!CoordinateValue(xs[p], x) || !CoordinateValue(ys.value(p), y)) continue;
                    const int row = arrZones.zoneAt(sSheet, x, y);
                    if (row >= 0) arrNames << arrZones[row][7];
                }
            }
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ZonesNames: ") + e.description());
    }
    return arrNames.join(QLatin1Char(','));
}

void ZoneStartNumberCorrect() {
    try {
        int nSlots = 0;
        int nGenerated = 100;
        while (nSlots < SheetSlots && !arrSheetLines[nSlots].lines.value(0).isEmpty()) {
            SheetSlot& slot = arrSheetLines[nSlots++];
            if (slot.sheetNumber.isEmpty()) slot.sheetNumber = QString::number(nGenerated++) + QStringLiteral("шв");
        }
        QList<int> order;
        for (int s = 0; s < nSlots; ++s)
            order << s;
        QuickSort::sort(
            0, nSlots - 1,
            [&](int k) { return Start::oFunc.StringForNumericSort(arrSheetLines[order[k]].sheetNumber); },
            [&](int a, int b) { order.swapItemsAt(a, b); });

        long long b = 1;
        for (const int s : order) {
            SheetSlot& slot = arrSheetLines[s];
            for (int row = 0; row < arrZones.size(); ++row) {
                const auto& z = arrZones[row];
                if (z[0] != slot.sheetNumber) continue;
                const QString sColumn = QString::number(Coordinate(z[5]) + b - 1);
                arrZones.renumber(row, sColumn, sColumn + z[6]);
            }
            if (!slot.zoneStartLine.isEmpty()) {
                QString& sLine = slot.lines[int(Coordinate(slot.zoneStartLine))];
                const QString sOld = LineHas(sLine, QStringLiteral("NAME=ZoneStartNumber"))
                                         ? FieldGet(sLine, QStringLiteral("TEXT="))
                                         : QString();
                const QString sNew = QString::number(b);
                if (sOld != sNew && zoneStartKept) {
                    sLine.replace(QStringLiteral("TEXT=") + sOld, QStringLiteral("TEXT=") + sNew);
                    IndexSheetLines(slot);
                    zoneStartKept({slot.path, slot.sheetNumber, sNew});
                } else if (sOld != sNew) {
                    // A sheet that cannot be written keeps its file and its lines; the others are numbered.
                    try {
                        RefuseTextWrite(slot);
                        // The file as it lies, so that every other line keeps its bytes.
                        vb::TextFile file = SchSheetFile::TextSheet(slot.path);
                        file.lines = slot.lines.mid(0, slot.lastLine + 1);
                        file.lines[int(Coordinate(slot.zoneStartLine))].replace(QStringLiteral("TEXT=") + sOld,
                                                                                QStringLiteral("TEXT=") + sNew);
                        file.write(slot.path);
                        sLine = file.lines[int(Coordinate(slot.zoneStartLine))];
                        IndexSheetLines(slot);
                    } catch (const vb::Error& e) {
                        Start::ShowError(QStringLiteral("ZoneStartNumberCorrect: параметр 'ZoneStartNumber' листа "
                                                        "не изменён:") +
                                         vb::vbCrLf + e.description());
                    }
                }
            } else if (zoneStartKept) {
                zoneStartKept({slot.path, slot.sheetNumber, QString::number(b), true});
            } else {
                Start::ShowError(QStringLiteral("В листе за номером ") + slot.sheetNumber +
                                 QStringLiteral(" не найден параметр 'ZoneStartNumber'.") + vb::vbCrLf +
                                 QStringLiteral("Добавьте в лист параметр 'ZoneStartNumber' или измените настройки") +
                                 vb::vbCrLf +
                                 QStringLiteral("\"Выводить информацию о местонахождении компонента на схеме\""));
            }
            b += slot.zonesX.isEmpty() ? 0 : Coordinate(slot.zonesX);
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ZoneStartNumberCorrect: ") + e.description());
    }
}

} // namespace WorkWithAD
