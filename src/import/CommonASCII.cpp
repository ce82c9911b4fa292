#include "import/CommonASCII.h"

#include "core/Start.h"
#include "import/WorkWithAD.h"
#include "platform/system/System.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace CommonASCII {

namespace {

const QString CRLF = QStringLiteral("\r\n");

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

using Block = std::uint16_t __attribute__((vector_size(16)));

// The first position from `i` to `last` where `matchesAt` holds. A load looks for keys in every
// line, so with a key of two or more characters eight positions at a time are ruled out by one
// comparison with the key's first two characters (as `fold` gives them), which rarely stand
// together elsewhere.
template <class Fold, class Match>
qsizetype scanFor(const char16_t* line, qsizetype i, qsizetype last, const char16_t* key, qsizetype m, Fold fold,
                  Match matchesAt) {
    if (m >= 2) {
        const Block first = Block{} + std::uint16_t(key[0]);
        const Block second = Block{} + std::uint16_t(key[1]);
        for (; i + 7 <= last; i += 8) {
            Block a, b;
            std::memcpy(&a, line + i, sizeof a);
            std::memcpy(&b, line + i + 1, sizeof b);
            const auto candidates = (fold(a) == first) & (fold(b) == second);
            std::uint64_t halves[2];
            std::memcpy(halves, &candidates, sizeof halves);
            if ((halves[0] | halves[1]) == 0) continue;
            for (qsizetype j = i; j < i + 8; ++j)
                if (matchesAt(j)) return j;
        }
    }
    for (; i <= last; ++i)
        if (matchesAt(i)) return i;
    return -1;
}

} // namespace

qsizetype FindKey(QStringView sLine, QStringView sKey, qsizetype from) {
    const qsizetype m = sKey.size();
    if (m == 0) return from <= sLine.size() ? from : -1;
    const char16_t* line = sLine.utf16();
    const char16_t* key = sKey.utf16();
    const auto matchesAt = [&](qsizetype i) { return line[i] == key[0] && std::equal(key + 1, key + m, line + i + 1); };
    const qsizetype last = sLine.size() - m;
    const auto asIs = [](Block c) { return c; };
    return scanFor(line, std::max<qsizetype>(from, 0), last, key, m, asIs, matchesAt);
}

QString FieldGet(const QString& sLine, const QString& sKey) {
    // Finds the key's occurrences and looks at the fields around them, rather than splitting the
    // line: a line is read for several keys, and most of its fields hold none of them. Fields are
    // short, so their bounds are found by plain scans rather than the general searches.
    const QStringView line(sLine);
    const char16_t* const d = line.utf16();
    const qsizetype n = line.size();
    for (qsizetype at = FindKey(line, sKey); at >= 0;) {
        qsizetype bar = at;
        while (bar >= 0 && d[bar] != u'|')
            --bar;
        const qsizetype start = bar + 1;
        qsizetype end = at;
        while (end < n && d[end] != u'|')
            ++end;
        const QStringView field = line.mid(start, end - start);
        if (std::find(field.begin(), field.end(), u'%') == field.end() ||
            !field.contains(u"%UTF8%", Qt::CaseInsensitive)) {
            // The key found at the field's start begins it; the case-blind test only for the rest.
            if (at != start && !field.startsWith(sKey, Qt::CaseInsensitive)) return {};
            return field.mid(sKey.size()).toString();
        }
        at = end < n ? FindKey(line, sKey, end + 1) : -1;
    }
    return {};
}

QString ValueAfterKey(const QString& sText, const QString& sKey) {
    if (!sText.startsWith(sKey, Qt::CaseInsensitive)) return {};
    return sText.mid(sKey.size());
}

bool LineHas(const QString& sLine, const QString& sKey) {
    // The keys of the record format are ASCII; comparing them by ASCII folding is several times
    // faster than the general case-insensitive search, and a load tests every line for many keys.
    const auto fold = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const qsizetype m = sKey.size();
    std::array<char16_t, 32> key{};
    if (m == 0) return true;
    if (m > qsizetype(key.size())) return sLine.contains(sKey, Qt::CaseInsensitive);
    for (qsizetype j = 0; j < m; ++j) {
        const char16_t c = sKey[j].unicode();
        if (c >= 128) return sLine.contains(sKey, Qt::CaseInsensitive);
        key[j] = fold(c);
    }
    const char16_t* line = reinterpret_cast<const char16_t*>(sLine.constData());
    const auto matchesAt = [&](qsizetype i) {
        qsizetype j = 0;
        while (j < m && fold(line[i + j]) == key[j])
            ++j;
        return j == m;
    };
    const qsizetype last = sLine.size() - m;
    const auto foldBlock = [](Block c) { return c - (((c >= u'a') & (c <= u'z')) & 32); };
    return scanFor(line, 0, last, key.data(), m, foldBlock, matchesAt) >= 0;
}

int RecordKind(const QString& sLine) {
    // Every line of a sheet passes here: the usual spelling and the number are read by plain scans.
    static constexpr char16_t sPrefix[] = u"|RECORD=";
    const char16_t* const d = reinterpret_cast<const char16_t*>(sLine.constData());
    const qsizetype n = sLine.size();
    const qsizetype at = n >= 8 && std::equal(sPrefix, sPrefix + 8, d)
                             ? 1
                             : sLine.indexOf(QStringLiteral("RECORD="), 0, Qt::CaseInsensitive);
    if (at < 0) return -1;
    qsizetype end = at;
    while (end < n && d[end] != u'|')
        ++end;
    if (end - at - 7 < 1 || end - at - 7 > 9) return -1;
    int kind = 0;
    for (qsizetype i = at + 7; i < end; ++i) {
        const char16_t c = d[i];
        if (c < u'0' || c > u'9') return -1;
        kind = kind * 10 + (c - u'0');
    }
    return kind;
}

QString OwnerKey(const QString& sOwner) {
    return QStringLiteral("|OWNERINDEX=") + sOwner + QStringLiteral("|");
}

bool IsSchAsciiText(const QString& sFirstLine, const QString& ffn) {
    static const QString sHeader = QStringLiteral("Protel for Windows - Schematic Capture ASCII File Version 5.0");
    if (withoutBlanks(sFirstLine).contains(withoutBlanks(sHeader), Qt::CaseInsensitive)) return true;
    Start::ShowError(ffn + CRLF + CRLF + QStringLiteral("Внимание! Это не текстовый файл") + CRLF +
                     QStringLiteral("'") + sHeader + QStringLiteral("'") + CRLF +
                     QStringLiteral("Файл не может быть прочитан"));
    return false;
}

bool IsSchAsciiFile(const QString& ffn) {
    QString sFirstLine;
    try {
        const vb::TextFile file = vb::TextFile::read(ffn);
        if (!file.lines.isEmpty()) sFirstLine = file.lines.first();
    } catch (const vb::Error&) {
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
