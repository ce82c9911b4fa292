#include "platform/settings/SettingsIni.h"

#include <QByteArrayList>
#include <QStringList>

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

// Unescapes `line` from `from` up to the first unescaped `stop` (or the end); `end` receives
// where reading stopped.
QString unescape(QStringView line, qsizetype from, QChar stop, qsizetype& end) {
    QString out;
    qsizetype copied = from;
    qsizetype i = from;
    for (; i < line.size() && line[i] != stop; ++i) {
        if (line[i] != u'\\' || i + 1 == line.size()) continue;
        out += line.sliced(copied, i - copied);
        const QChar next = line[++i];
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        copied = i + 1;
    }
    out += line.sliced(copied, i - copied);
    end = i;
    return out;
}

} // namespace

Ini parse(const QByteArray& bytes) {
    Ini ini;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        qsizetype end = 0;
        if (line.startsWith(u'[')) {
            ini.append({unescape(line, 1, u']', end), {}});
        } else if (!line.isEmpty() && !line.startsWith(u';') && !ini.isEmpty()) {
            const QString key = unescape(line, 0, u'=', end);
            // A line holds no line feed, so the value runs to the end, NUL characters and all.
            if (end < line.size()) ini.last().entries.append({key, unescape(line, end + 1, u'\n', end)});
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
