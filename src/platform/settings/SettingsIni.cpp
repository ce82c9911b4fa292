#include "platform/settings/SettingsIni.h"

#include <QByteArrayView>

#include <cstring>
#include <optional>

namespace vb::ini {

namespace {

// Backslash escapes keep every name and value on one line and "=" / "]" out of names. The runs
// between escapes are copied whole, so that a long value costs one copy.
QString escape(const QString& text, bool name) {
    const auto needs = [&](qsizetype i) {
        const QChar c = text[i];
        return c == u'\\' || c == u'\n' || c == u'\r' ||
               (name && (c == u'=' || c == u']' || (i == 0 && (c == u'[' || c == u';'))));
    };
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!needs(i)) continue;
        if (out.isEmpty()) out.reserve(text.size() + 16);
        out += QStringView(text).sliced(copied, i - copied);
        const QChar c = text[i];
        out += u'\\';
        out += c == u'\n' ? QChar(u'n') : c == u'\r' ? QChar(u'r') : c;
        copied = i + 1;
    }
    if (copied == 0) return text;
    out += QStringView(text).sliced(copied);
    return out;
}

// Unescapes `line` from `from` up to the first unescaped `stop` (or the end, when there is
// no `stop`); `end` receives where reading stopped. Escapes are ASCII, so the bytes are unescaped
// before they are converted, and a run without escapes is converted straight from the file's
// bytes: a 10 MB value is converted once and copied by nobody.
QString unescape(QByteArrayView line, qsizetype from, std::optional<char> stop, qsizetype& end) {
    const auto find = [&](qsizetype at, qsizetype to, char c) {
        const void* hit = std::memchr(line.data() + at, c, size_t(to - at));
        return hit ? qsizetype(static_cast<const char*>(hit) - line.data()) : to;
    };
    QByteArray out;
    qsizetype copied = from;
    qsizetype i = from;
    for (;;) {
        const qsizetype stopAt = stop ? find(i, line.size(), *stop) : line.size();
        i = find(i, stopAt, '\\');
        // A backslash that ends the line stands for itself.
        if (i == stopAt || i + 1 == line.size()) {
            i = stopAt;
            break;
        }
        out += line.sliced(copied, i - copied);
        const char next = line[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        copied = ++i;
    }
    end = i;
    if (copied == from) return QString::fromUtf8(line.sliced(from, i - from));
    out += line.sliced(copied, i - copied);
    return QString::fromUtf8(out);
}

const QByteArray kMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isBlank(const QByteArray& text) {
    for (const char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

Section* sectionNamed(Ini& ini, const QString& name) {
    for (Section& section : ini.sections)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0) return &section;
    return nullptr;
}

// The line end a line inserted before line `at` takes: that of the nearest ended line before it,
// else after it; "\n" in a file without one.
QByteArray lineEnd(const Ini& ini, qsizetype at) {
    for (qsizetype i = at - 1; i >= 0; --i)
        if (ini.lines[i].end.endsWith('\n')) return ini.lines[i].end;
    for (qsizetype i = at; i < ini.lines.size(); ++i)
        if (ini.lines[i].end.endsWith('\n')) return ini.lines[i].end;
    return QByteArrayLiteral("\n");
}

void shiftLines(Ini& ini, qsizetype from, qsizetype by) {
    for (Section& section : ini.sections) {
        if (section.line >= from) section.line += by;
        for (Entry& entry : section.entries)
            if (entry.line >= from) entry.line += by;
    }
}

// Inserts a line before line `at`; a last line without a line end before it gets one.
void insertLine(Ini& ini, qsizetype at, const QByteArray& text) {
    const QByteArray end = lineEnd(ini, at);
    if (at > 0 && !ini.lines[at - 1].end.endsWith('\n')) ini.lines[at - 1].end = end;
    shiftLines(ini, at, 1);
    ini.lines.insert(at, Line{text, end});
}

void removeLine(Ini& ini, qsizetype at) {
    ini.lines.removeAt(at);
    shiftLines(ini, at + 1, -1);
}

} // namespace

Ini parse(const QByteArray& bytes, QString& failure) {
    failure.clear();
    Ini ini;
    qsizetype start = 0;
    if (bytes.startsWith(kMark)) {
        ini.mark = kMark;
        start = kMark.size();
    }
    // A UTF-16 or UTF-32 file fails here at its own mark; without one, at its NUL bytes below.
    if (!QByteArrayView(bytes).sliced(start).isValidUtf8()) {
        failure = QStringLiteral("это не текст в кодировке UTF-8");
        return {};
    }
    bool anyText = false;
    while (start < bytes.size()) {
        const qsizetype feed = bytes.indexOf('\n', start);
        const qsizetype stop = feed < 0 ? bytes.size() : feed + 1;
        qsizetype endLength = feed < 0 ? 0 : 1;
        if (stop - start > endLength && bytes[stop - endLength - 1] == '\r') ++endLength;
        const qsizetype index = ini.lines.size();
        ini.lines.append(
            Line{bytes.sliced(start, stop - start - endLength), bytes.sliced(stop - endLength, endLength)});
        start = stop;

        const QByteArrayView line(ini.lines.last().text);
        anyText = anyText || !isBlank(ini.lines.last().text);
        // NUL characters are text only in a value, where this writer stores them as they are.
        qsizetype textEnd = line.size();
        qsizetype end = 0;
        if (line.startsWith('[')) {
            ini.sections.append({unescape(line, 1, ']', end), {}, index});
        } else if (!line.isEmpty() && !line.startsWith(';') && !ini.sections.isEmpty()) {
            const QString key = unescape(line, 0, '=', end);
            // A line holds no line feed, so the value runs to the end, NUL characters and all.
            if (end < line.size()) {
                textEnd = end;
                ini.sections.last().entries.append({key, unescape(line, end + 1, std::nullopt, end), index, textEnd});
            }
        }
        if (std::memchr(line.data(), '\0', size_t(textEnd))) {
            failure = QStringLiteral("это не текст в кодировке UTF-8");
            return {};
        }
    }
    if (anyText && ini.sections.isEmpty()) {
        failure = QStringLiteral("в файле нет ни одного раздела");
        return {};
    }
    return ini;
}

QByteArray format(const Ini& ini) {
    qsizetype size = ini.mark.size();
    for (const Line& line : ini.lines)
        size += line.text.size() + line.end.size();
    QByteArray out;
    out.reserve(size);
    out += ini.mark;
    for (const Line& line : ini.lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

const Section* findSection(const Ini& ini, const QString& name) {
    return sectionNamed(const_cast<Ini&>(ini), name);
}

qsizetype findKey(const Section& section, const QString& key) {
    for (qsizetype i = 0; i < section.entries.size(); ++i)
        if (section.entries[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool setValue(Ini& ini, const QString& name, const QString& key, const QString& value) {
    Section* section = sectionNamed(ini, name);
    if (!section) {
        // A blank line between sections, as a new file gets them.
        if (!ini.lines.isEmpty() && !isBlank(ini.lines.last().text)) insertLine(ini, ini.lines.size(), {});
        insertLine(ini, ini.lines.size(), '[' + escape(name, true).toUtf8() + ']');
        ini.sections.append({name, {}, ini.lines.size() - 1});
        section = &ini.sections.last();
    }
    const QByteArray text = '=' + escape(value, false).toUtf8();
    if (const qsizetype i = findKey(*section, key); i >= 0) {
        Entry& entry = section->entries[i];
        // A new letter case of the stored text is a change.
        if (entry.value == value) return false;
        // The key keeps its own spelling, and the line its own end.
        QByteArray& line = ini.lines[entry.line].text;
        line = line.first(entry.keyLength) + text;
        entry.value = value;
        return true;
    }
    const QByteArray escapedKey = escape(key, true).toUtf8();
    const qsizetype at = (section->entries.isEmpty() ? section->line : section->entries.last().line) + 1;
    insertLine(ini, at, escapedKey + text);
    section->entries.append({key, value, at, escapedKey.size()});
    return true;
}

bool removeKey(Ini& ini, const QString& name, const QString& key) {
    Section* section = sectionNamed(ini, name);
    if (!section) return false;
    bool removed = false;
    // From the last, so that the lines still to go keep their indices.
    for (qsizetype i = section->entries.size() - 1; i >= 0; --i) {
        if (!key.isEmpty() && section->entries[i].key.compare(key, Qt::CaseInsensitive) != 0) continue;
        const qsizetype line = section->entries[i].line;
        section->entries.removeAt(i);
        removeLine(ini, line);
        removed = true;
    }
    return removed;
}

} // namespace vb::ini
