#pragma once
// Module CommonASCII: the record lines of ASCII schematic sheets (fields "KEY=value" separated by
// "|"), the header test of a sheet file and the rewriting of the project's designator script.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace CommonASCII {

// The value of the first field that contains the key (exact case) and is not a "%UTF8%" field:
// the rest of that field when it begins with the key (case ignored), else empty; empty when no
// field qualifies.
QString FieldGet(const QString& sLine, const QString& sKey);
// The "TEXT=" of a parameter or designator record: its "%UTF8%TEXT=" twin, read as UTF-8, where
// the line has one (the plain field then holds "?" for what the code page cannot write), else
// FieldGet(sLine, "TEXT=").
QString TextGet(const QString& sLine);
// The position of the key (exact case) in the line from `from` on, or -1. Record keys are short
// and record lines shorter than the general search needs to pay off: the key's first character
// is looked for, then the rest compared.
qsizetype FindKey(QStringView sLine, QStringView sKey, qsizetype from = 0);
// The text after the key when the text begins with it (case ignored), else empty.
QString ValueAfterKey(const QString& sText, const QString& sKey);

// The fields of a list of record lines, split once: for every field where its first "=" stands and
// where it ends. A reader that reads several keys of every line looks each one up among the
// line's fields instead of searching the line's text again.
class RecordFields {
public:
    RecordFields() = default;
    explicit RecordFields(const QStringList& lines);

    // RecordKind(sLine) for line nLine of the lines the fields were made of, sLine its text.
    int kind(const QString& sLine, int nLine) const;
    // FieldGet(sLine, sKey) for line nLine of the lines the fields were made of, sLine its text.
    QString get(const QString& sLine, int nLine, QStringView sKey) const;
    // TextGet(sLine) for line nLine of the lines the fields were made of.
    QString text(const QString& sLine, int nLine) const;
    // Every field between the "|" separators is empty or holds "=" (the text before the first
    // separator is no field).
    bool wellFormed(int nLine) const;
    // The fields of the line, the text before its first separator being field 0; a field's name
    // is its text before its first "=" (all of it without "="), its value the text after.
    int count(int nLine) const { return d_->firstField[nLine + 1] - d_->firstField[nLine]; }
    QStringView name(QStringView sLine, int nLine, int f) const;
    QStringView value(QStringView sLine, int nLine, int f) const;

private:
    struct Field {
        int eq;     // position of the first "=", -1 for none
        int end;    // position of the separator after it, or the line's length
        bool plain; // no second "=" and no "%": the field holds a key only as the end of its name
    };
    struct Fields {
        std::vector<Field> fields;
        std::vector<int> firstField; // of every line, and one past the last line
    };
    // Shared by copies (a sheet's index is copied from the loading table into the design's) and
    // never changed once made.
    std::shared_ptr<const Fields> d_ = std::make_shared<const Fields>(Fields{{}, {0}});
};

// The key occurs anywhere in the line, case ignored.
bool LineHas(const QString& sLine, const QString& sKey);
// The record kind of a line: the number after "RECORD=" (case ignored) up to the next "|" or the
// line's end; -1 when the line has no such field or the kind is not a whole number.
int RecordKind(const QString& sLine);
// The line belongs to owner record `sOwner`: it holds "|OWNERINDEX=" the owner and "|".
QString OwnerKey(const QString& sOwner);

// True when the first line is the header of a schematic sheet saved as text or binary; otherwise
// shows the warning with the path and returns false.
bool IsSchAsciiText(const QString& sFirstLine, const QString& ffn);
// Reads the sheet file and tests its first line; a file that cannot be read gets the same warning.
bool IsSchAsciiFile(const QString& ffn);

// Rewrites the selection condition of the designator script so that it selects the designators
// (joined by ","). Shows one message when there is nothing to do or the script cannot be changed.
void UpdateRefDesScript(const QString& sRefDesList);

} // namespace CommonASCII
