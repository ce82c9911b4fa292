#pragma once
// The workbook's styles part, made from the model's styles the cells use: each distinct font,
// fill, border and number format once.
#include "platform/excel/Style.h"
#include <QByteArray>
#include <QHash>
#include <vector>

namespace xl::xlsx {

class StyleSheet {
public:
    // The file's first font is the Normal style's; its first cell format the Normal style.
    StyleSheet(const StyleTable& styles, const FontFormat& normalFont);
    // The index of the cell format of a model style, made at its first use; 0, the Normal
    // style's, for the default style, which the file then leaves out.
    int cellFormat(StyleId id);
    QByteArray part() const;
    // A font's properties as the file writes them, for a font (`run` false) or a text run's.
    static void appendFont(QByteArray& out, const FontFormat& font, bool run);

private:
    static int intern(QHash<QByteArray, int>& ids, QByteArray& list, const QByteArray& xml);
    int numberFormat(const QString& format);

    const StyleTable& styles_;
    std::vector<int> cellFormats_; // by StyleId; -1 until used
    QHash<QByteArray, int> fontIds_, fillIds_, borderIds_;
    QByteArray fonts_, fills_, borders_;
    QHash<QString, int> numberFormatIds_;
    QByteArray numberFormats_;
    QByteArray xfs_;
    int xfCount_ = 1;
};

} // namespace xl::xlsx
