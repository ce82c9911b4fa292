#include "import/CommonASCII.h"

#include "core/Start.h"
#include "import/SchSheetFile.h"
#include "import/WorkWithAD.h"
#include "platform/error/VbError.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace CommonASCII {

namespace {

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// A designator as a script string literal: apostrophes doubled, so that no designator text can end
// the literal and become part of the script.
QString scriptLiteral(const QString& sRefDes) {
    QString s = sRefDes;
    s.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("'") + s + QStringLiteral("'");
}

// The position after the parenthesis that closes the one at `open` (0-based), string literals
// skipped; the line's end when it is not closed on the line.
qsizetype conditionEnd(const QString& sLine, qsizetype open) {
    int depth = 0;
    bool inLiteral = false;
    for (qsizetype i = open; i < sLine.size(); ++i) {
        const QChar c = sLine[i];
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
        } else if (!inLiteral && c == QLatin1Char('(')) {
            ++depth;
        } else if (!inLiteral && c == QLatin1Char(')') && --depth == 0) {
            return i + 1;
        }
    }
    return sLine.size();
}

// A field written in UTF-8 is not read by its key.
bool isUtf8Field(QStringView field) {
    return field.contains(u'%') && field.contains(u"%UTF8%", Qt::CaseInsensitive);
}

// The value of a field that holds the key at `at`: the rest of the field when it begins with the
// key (case ignored), else empty.
QString valueOfField(QStringView field, QStringView sKey, qsizetype at) {
    if (at != 0 && !field.startsWith(sKey, Qt::CaseInsensitive)) return {};
    return field.mid(sKey.size()).toString();
}

// A record kind: a whole number of up to nine digits, else -1.
int kindNumber(QStringView number) {
    if (number.isEmpty() || number.size() > 9) return -1;
    int kind = 0;
    for (const QChar c : number) {
        if (c < u'0' || c > u'9') return -1;
        kind = kind * 10 + (c.unicode() - u'0');
    }
    return kind;
}

const QString kUtf8Text = QStringLiteral("%UTF8%TEXT=");

// A "%UTF8%TEXT=" value as the sheet's code page decoded it, read again as the UTF-8 it is.
QString fromUtf8Twin(QStringView value) {
    QStringEncoder toBytes("windows-1251");
    const QByteArray bytes = toBytes(value);
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const QString text = fromUtf8(bytes);
    return toBytes.hasError() || fromUtf8.hasError() ? QString() : text;
}

} // namespace

QString TextGet(const QString& sLine) {
    const QStringView line(sLine);
    for (qsizetype at = line.indexOf(kUtf8Text, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(kUtf8Text, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && line[at - 1] != u'|') continue;
        const qsizetype start = at + kUtf8Text.size();
        const qsizetype end = line.indexOf(u'|', start);
        const QString text = fromUtf8Twin(line.mid(start, (end < 0 ? line.size() : end) - start));
        if (!text.isEmpty()) return text;
        break;
    }
    return FieldGet(sLine, QStringLiteral("TEXT="));
}

qsizetype FindKey(QStringView sLine, QStringView sKey, qsizetype from) {
    if (sKey.isEmpty()) return from <= sLine.size() ? from : -1;
    // The first character is found by the library's vectorised search; the few places it stands
    // are compared in place.
    const qsizetype m = sKey.size();
    for (qsizetype at = sLine.indexOf(sKey.front(), from); at >= 0 && at + m <= sLine.size();
         at = sLine.indexOf(sKey.front(), at + 1)) {
        qsizetype j = 1;
        while (j < m && sLine[at + j] == sKey[j])
            ++j;
        if (j == m) return at;
    }
    return -1;
}

QString FieldGet(const QString& sLine, const QString& sKey) {
    // Looks at the fields around the key's occurrences rather than splitting the line: a line is
    // read for several keys, and most of its fields hold none of them.
    const QStringView line(sLine);
    for (qsizetype at = FindKey(line, sKey); at >= 0;) {
        const qsizetype start = at == 0 ? 0 : line.lastIndexOf(u'|', at - 1) + 1;
        qsizetype end = line.indexOf(u'|', at);
        if (end < 0) end = line.size();
        const QStringView field = line.mid(start, end - start);
        if (!isUtf8Field(field)) return valueOfField(field, sKey, at - start);
        at = end < line.size() ? FindKey(line, sKey, end + 1) : -1;
    }
    return {};
}

RecordFields::RecordFields(const QStringList& lines) {
    Fields d;
    d.firstField.reserve(std::size_t(lines.size()) + 1);
    d.fields.reserve(std::size_t(lines.size()) * 8); // a record line holds a few fields or a few dozen
    for (const QString& sLine : lines) {
        d.firstField.push_back(int(d.fields.size()));
        // One pass over the characters; the separators, the first "=" of each field and the marks
        // that make a field need the general reading are all it looks for.
        const QChar* text = sLine.constData();
        const int n = int(sLine.size());
        Field field{-1, n, true};
        for (int p = 0; p < n; ++p) {
            const char16_t c = text[p].unicode();
            if (c == u'|') {
                field.end = p;
                d.fields.push_back(field);
                field = {-1, n, true};
            } else if (c == u'=') {
                if (field.eq < 0)
                    field.eq = p;
                else
                    field.plain = false;
            } else if (c == u'%') {
                field.plain = false;
            }
        }
        d.fields.push_back(field);
    }
    d.firstField.push_back(int(d.fields.size()));
    d_ = std::make_shared<const Fields>(std::move(d));
}

int RecordFields::kind(const QString& sLine, int nLine) const {
    const std::vector<Field>& fields = d_->fields;
    const std::vector<int>& firstField = d_->firstField;
    // A line that begins with "|RECORD=" has the kind as the value of its first field.
    const int first = firstField[nLine];
    if (firstField[nLine + 1] - first >= 2 && fields[first].end == 0 && fields[first + 1].eq == 7 &&
        QStringView(sLine).mid(1, 6) == u"RECORD")
        return kindNumber(value(sLine, nLine, 1));
    return RecordKind(sLine);
}

QString RecordFields::get(const QString& sLine, int nLine, QStringView sKey) const {
    if (!sKey.endsWith(u'=')) return FieldGet(sLine, sKey.toString());
    const std::vector<Field>& fields = d_->fields;
    const std::vector<int>& firstField = d_->firstField;
    // A plain field holds the key only where its first "=" stands, so only when its name ends with
    // the key's name; other fields are read as FieldGet reads them.
    const QStringView line(sLine);
    const QStringView sName = sKey.chopped(1);
    const int first = firstField[nLine];
    const int last = firstField[nLine + 1];
    for (int f = first; f < last; ++f) {
        const Field& field = fields[f];
        const int start = f == first ? 0 : fields[f - 1].end + 1;
        if (!field.plain) {
            const QStringView text = line.mid(start, field.end - start);
            const qsizetype at = FindKey(text, sKey);
            if (at < 0 || isUtf8Field(text)) continue;
            return valueOfField(text, sKey, at);
        }
        const int nameSize = field.eq - start;
        if (field.eq < 0 || nameSize < sName.size()) continue;
        if (!sName.isEmpty() && line[field.eq - 1] != sName.back()) continue;
        if (!line.mid(start, nameSize).endsWith(sName)) continue;
        // A longer name holds the key only within itself: the field does not begin with it.
        if (nameSize != sName.size()) return {};
        return line.mid(field.eq + 1, field.end - field.eq - 1).toString();
    }
    return {};
}

QString RecordFields::text(const QString& sLine, int nLine) const {
    // A twin holds "%", which no plain field does: most lines are read without a search.
    for (int f = 1; f < count(nLine); ++f)
        if (!d_->fields[std::size_t(d_->firstField[nLine] + f)].plain) return TextGet(sLine);
    return get(sLine, nLine, u"TEXT=");
}

bool RecordFields::wellFormed(int nLine) const {
    const std::vector<Field>& fields = d_->fields;
    const std::vector<int>& firstField = d_->firstField;
    for (int f = firstField[nLine] + 1; f < firstField[nLine + 1]; ++f) {
        const Field& field = fields[f];
        if (field.eq < 0 && field.end > fields[f - 1].end + 1) return false;
    }
    return true;
}

QStringView RecordFields::name(QStringView sLine, int nLine, int f) const {
    const std::vector<Field>& fields = d_->fields;
    const int k = d_->firstField[nLine] + f;
    const Field& field = fields[k];
    const int start = f == 0 ? 0 : fields[k - 1].end + 1;
    return sLine.mid(start, (field.eq < 0 ? field.end : field.eq) - start);
}

QStringView RecordFields::value(QStringView sLine, int nLine, int f) const {
    const Field& field = d_->fields[std::size_t(d_->firstField[nLine] + f)];
    return field.eq < 0 ? QStringView() : sLine.mid(field.eq + 1, field.end - field.eq - 1);
}

QString ValueAfterKey(const QString& sText, const QString& sKey) {
    if (!sText.startsWith(sKey, Qt::CaseInsensitive)) return {};
    return sText.mid(sKey.size());
}

bool LineHas(const QString& sLine, const QString& sKey) {
    // The record format's keys are ASCII, and for them folding the ASCII letters is all that
    // ignoring case means; the general case-blind search folds every character of the line
    // through the Unicode tables, which a load paid for on every line it tested.
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const qsizetype m = sKey.size();
    for (const QChar c : sKey)
        if (c.unicode() >= 128) return sLine.contains(sKey, Qt::CaseInsensitive);
    if (m == 0) return true;
    // Setting the bit that tells an ASCII capital from its small letter passes both spellings of
    // the key's first letter (and a few other characters, which the comparison turns away).
    const char16_t first = fold(sKey[0].unicode());
    const char16_t firstBoth = first | 0x20;
    const QChar* text = sLine.constData();
    for (qsizetype i = 0, last = sLine.size() - m; i <= last; ++i) {
        if ((text[i].unicode() | 0x20) != firstBoth || fold(text[i].unicode()) != first) continue;
        qsizetype j = 1;
        while (j < m && fold(text[i + j].unicode()) == fold(sKey[j].unicode()))
            ++j;
        if (j == m) return true;
    }
    return false;
}

int RecordKind(const QString& sLine) {
    const QStringView line(sLine);
    const qsizetype at = line.startsWith(u"|RECORD=") ? 1 : line.indexOf(u"RECORD=", 0, Qt::CaseInsensitive);
    if (at < 0) return -1;
    qsizetype end = line.indexOf(u'|', at);
    if (end < 0) end = line.size();
    return kindNumber(line.mid(at + 7, end - at - 7));
}

QString OwnerKey(const QString& sOwner) {
    return QStringLiteral("|OWNERINDEX=") + sOwner + QStringLiteral("|");
}

bool IsSchAsciiText(const QString& sFirstLine, const QString& ffn) {
    static const QString sHeader = QStringLiteral("Protel for Windows - Schematic Capture ASCII File Version 5.0");
    // A sheet saved binary holds the same records after a header of its own.
    static const QString sBinaryHeader =
        QStringLiteral("Protel for Windows - Schematic Capture Binary File Version 5.0");
    for (const QString& sKnown : {sHeader, sBinaryHeader})
        if (withoutBlanks(sFirstLine).contains(withoutBlanks(sKnown), Qt::CaseInsensitive)) return true;
    Start::ShowError(ffn + vb::vbCrLf + vb::vbCrLf + QStringLiteral("Внимание! Это не текстовый файл") + vb::vbCrLf +
                     QStringLiteral("'") + sHeader + QStringLiteral("'") + vb::vbCrLf +
                     QStringLiteral("Файл не может быть прочитан"));
    return false;
}

bool IsSchAsciiFile(const QString& ffn) {
    QString sFirstLine;
    try {
        sFirstLine = SchSheetFile::Read(ffn).lines.value(0);
    } catch (const vb::Error&) {
        // A file that cannot be read is no schematic file: the caller is told so and names it.
        sFirstLine.clear();
    }
    return IsSchAsciiText(sFirstLine, ffn);
}

void UpdateRefDesScript(const QString& sRefDesList) {
    if (sRefDesList.isEmpty()) {
        Start::ShowError(QStringLiteral("Поз. обозначения не заданы"));
        return;
    }
    const QString& ffnScript = WorkWithAD::ffnRefDesScript;
    if (ffnScript.isEmpty()) {
        Start::ShowError(QStringLiteral("Скрипта для вставки поз. обозначений нет в проекте"));
        return;
    }
    if (!sys::fileExists(ffnScript)) {
        Start::ShowError(QStringLiteral("Скрипт для вставки поз. обозначений не найден"));
        return;
    }

    static const QString sKey = QStringLiteral("(Component.Designator.Text = ");
    QString sCondition = QStringLiteral("if (");
    const QStringList arrRefDes = sRefDesList.split(QLatin1Char(','));
    for (int i = 0; i < arrRefDes.size(); ++i) {
        if (i > 0) sCondition += QStringLiteral(" or ");
        sCondition += sKey + scriptLiteral(arrRefDes[i]) + QStringLiteral(")");
    }
    sCondition += QStringLiteral(")");

    try {
        vb::TextFile script = vb::TextFile::read(ffnScript);
        for (QString& sLine : script.lines) {
            if (!sLine.contains(sKey, Qt::CaseInsensitive)) continue;
            const int p = vb::InStr(sLine, QStringLiteral("if ("), vb::Compare::Text);
            // Only the condition is replaced: what follows it on the line ("then") stays.
            const QString sRest = p > 0 ? sLine.mid(conditionEnd(sLine, p + 2)) : QString();
            sLine = (p > 1 ? vb::Space(p - 1) : QString()) + sCondition + sRest;
            script.write(ffnScript);
            return;
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("Скрипт для вставки поз. обозначений не записан: ") + e.description());
        return;
    }
    Start::ShowError(QStringLiteral("Поз. обозначения в скрипте не изменены"));
}

} // namespace CommonASCII
