#pragma once
// The function library of the schematic and board program P-CAD (its DBX interface) as the
// design bridge calls it: one call per function, the context and the records as byte buffers of
// the library's sizes and layouts (texts in windows-1251, integers 32-bit little-endian). The
// library is a Windows DLL; Linux has none, so the live back end answers every connection with
// status 32105 ("No Connection"). A fake back end built from a JSON description (see Cad.h)
// stands in for it.
#include <QByteArray>
#include <QString>

namespace cad {

// Statuses the callers and the fake rely on.
constexpr int kDbxOk = 0;
constexpr int kDbxItemNotFound = 32141;
constexpr int kDbxNoConnection = 32105;
constexpr int kDbxNoMoreItems = 32163;
constexpr int kDbxNoMoreComponents = 32168;
constexpr int kDbxDuplicateAttribute = 32205;
constexpr int kDbxComponentNotFound = 32215;

// Record sizes.
constexpr int kDesignInfoSize = 856;
constexpr int kComponentSize = 932;
constexpr int kAttributeSize = 1212;
constexpr int kSymbolSize = 456;
constexpr int kSelectedItemSize16 = 10060;
constexpr int kSelectedItemSize18 = 10460;

class Dbx {
public:
    virtual ~Dbx() = default;
    virtual int TOpenDesign(int zero, int version, const QString& kind, QByteArray& context) = 0;
    virtual int TCloseDesign(QByteArray& context, int zero) = 0;
    virtual int TGetDesignInfo(QByteArray& context, QByteArray& info) = 0;
    virtual int TGetFirstComponent(QByteArray& context, QByteArray& component) = 0;
    virtual int TGetNextComponent(QByteArray& context, QByteArray& component) = 0;
    virtual int TGetFirstCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) = 0;
    virtual int TGetNextCompAttribute(QByteArray& context, QByteArray& attribute) = 0;
    virtual int TGetFirstCompSymbol(QByteArray& context, const QByteArray& refDes, QByteArray& symbol) = 0;
    virtual int TGetNextCompSymbol(QByteArray& context, QByteArray& symbol) = 0;
    virtual int TModifySymbol(QByteArray& context, QByteArray& symbol) = 0;
    virtual int TGetFirstDesignAttribute(QByteArray& context, QByteArray& attribute) = 0;
    virtual int TGetNextDesignAttribute(QByteArray& context, QByteArray& attribute) = 0;
    virtual int TDeleteDesignAttribute(QByteArray& context, QByteArray& attribute) = 0;
    virtual int TDeleteCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) = 0;
    virtual int TGetFirstSelectedItem(QByteArray& context, QByteArray& item) = 0;
    // The attribute record names the attribute and carries its new value.
    virtual int TModifyCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) = 0;
    virtual int TAddCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) = 0;
    virtual int TModifyDesignAttribute(QByteArray& context, QByteArray& attribute) = 0;
    virtual int TAddDesignAttribute(QByteArray& context, QByteArray& attribute) = 0;
    // Saves the open design into its file.
    virtual int TSaveDesign(QByteArray& context) = 0;
};

// Fixed-width fields of the records.
namespace dbxfield {
// The text of a field: the characters before the first NUL, trailing blanks removed.
QString text(const QByteArray& record, int offset, int width);
// The text, one NUL, then blanks to the field's width; cut at the width.
void setText(QByteArray& record, int offset, int width, const QString& value);
qint32 integer(const QByteArray& record, int offset);
void setInteger(QByteArray& record, int offset, qint32 value);
// The text in the library's character set, for the designator arguments.
QByteArray ansi(const QString& text);
} // namespace dbxfield

} // namespace cad
