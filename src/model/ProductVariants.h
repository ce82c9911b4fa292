#pragma once
// The product-variants string: one segment "<NN>cipher,literal</NN>" per variant in use, in the
// order of the variants list. The design keeps it, the main window edits it, the document
// generation takes its table of variants.
#include <QList>
#include <QString>
#include <array>

namespace ProductVariants {

// Rows of variant number, cipher and literal; one row per variant in use, or one empty row when
// none is in use.
using ProductTable = QList<std::array<QString, 3>>;

// One variant of the loaded design, as its list shows it: the number, the cipher and the literal,
// whether it is ticked and whether a component went into it (in use when both), and the cipher
// and literal as the design held them ("cipher,literal"; empty for a row the design did not list),
// against which an edit is told.
struct Variant {
    QString number{};
    QString cipher{};
    QString literal{};
    bool checked = false;
    bool bold = false;
    QString listed{};
    bool inUse() const { return checked && bold; }
};
using VariantList = QList<Variant>;

// A segment as read: the number, the cipher and the literal.
struct Segment {
    QString number;
    QString cipher;
    QString literal;
};

// The segments of a string, in order; none when it holds no closing tag or nothing before its
// first one. A segment whose opening tag is missing reads with an empty cipher and literal.
QList<Segment> Read(const QString& sProducts);
// One segment of the string; cipher and literal trimmed of blanks.
QString SegmentText(const QString& number, const QString& cipher, const QString& literal);
// A cipher that the string cannot carry: it holds a comma, "<" or ">".
bool CipherIsValid(const QString& cipher);

} // namespace ProductVariants
