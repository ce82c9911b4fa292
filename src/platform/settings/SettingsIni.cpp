#include "platform/settings/SettingsIni.h"

#include <QByteArrayList>
#include <QByteArrayView>
#include <QStringList>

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

} // namespace

Ini parse(const QByteArray& bytes) {
    Ini ini;
    for (qsizetype start = 0; start <= bytes.size();) {
        const qsizetype feed = bytes.indexOf('\n', start);
        const qsizetype stop = feed < 0 ? bytes.size() : feed;
        QByteArrayView line = QByteArrayView(bytes).sliced(start, stop - start);
        start = stop + 1;
        if (line.endsWith('\r')) line.chop(1);
        qsizetype end = 0;
        if (line.startsWith('[')) {
            ini.append({unescape(line, 1, ']', end), {}});
        } else if (!line.isEmpty() && !line.startsWith(';') && !ini.isEmpty()) {
            const QString key = unescape(line, 0, '=', end);
            // A line holds no line feed, so the value runs to the end, NUL characters and all.
            if (end < line.size()) ini.last().entries.append({key, unescape(line, end + 1, std::nullopt, end)});
        }
    }
    return ini;
}

QByteArray format(const Ini& ini) {
    // Each name and value converted once and copied once: a 10 MB value costs no more.
    QByteArrayList pieces;
    for (const Section& section : ini) {
        if (section.entries.isEmpty()) continue;
        pieces << "[" << escape(section.name, true).toUtf8() << "]\n";
        for (const auto& [key, value] : section.entries)
            pieces << escape(key, true).toUtf8() << "=" << escape(value, false).toUtf8() << "\n";
        pieces << "\n";
    }
    qsizetype size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray& piece : pieces)
        out += piece;
    return out;
}

Section* findSection(Ini& ini, const QString& name) {
    for (Section& section : ini)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0) return &section;
    return nullptr;
}

const Section* findSection(const Ini& ini, const QString& name) {
    return findSection(const_cast<Ini&>(ini), name);
}

qsizetype findKey(const Section& section, const QString& key) {
    for (qsizetype i = 0; i < section.entries.size(); ++i)
        if (section.entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace vb::ini
