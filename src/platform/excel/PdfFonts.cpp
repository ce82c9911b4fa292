#include "platform/excel/PdfFonts.h"
#include "platform/excel/PdfObjects.h"
#include <QCryptographicHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace xl {
namespace {

quint32 u16(const QByteArray& table, qsizetype at) {
    return at >= 0 && at + 2 <= table.size() ? (quint32(quint8(table[at])) << 8) | quint8(table[at + 1]) : 0;
}

quint32 u32(const QByteArray& table, qsizetype at) {
    return (u16(table, at) << 16) | u16(table, at + 2);
}

qint32 s16(const QByteArray& table, qsizetype at) {
    return qint16(u16(table, at));
}

void put16(QByteArray& table, qsizetype at, quint32 value) {
    table[at] = char(value >> 8);
    table[at + 1] = char(value);
}

void put32(QByteArray& table, qsizetype at, quint32 value) {
    put16(table, at, value >> 16);
    put16(table, at + 2, value & 0xFFFF);
}

void append32(QByteArray& out, quint32 value) {
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

quint32 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < data.size() ? quint8(data[at + k]) : 0);
        sum += word;
    }
    return sum;
}

// The PostScript name the font's naming table gives, or nothing.
QByteArray postScriptName(const QByteArray& table) {
    const quint32 count = u16(table, 2), strings = u16(table, 4);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (u16(table, record + 6) != 6) continue;
        const quint32 platform = u16(table, record), length = u16(table, record + 8), offset = u16(table, record + 10);
        const QByteArray bytes = table.mid(strings + offset, length);
        if (platform == 1) return bytes;
        if (platform == 3) {
            QByteArray latin;
            for (qsizetype k = 1; k < bytes.size(); k += 2)
                latin += bytes.at(k);
            return latin;
        }
    }
    return {};
}

// A name as a PDF name takes it without escapes.
QByteArray plainName(const QByteArray& name) {
    QByteArray plain;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.')
            plain += c;
    return plain.isEmpty() ? QByteArray("Font") : plain;
}

// Six capitals made from the font's name, the same each time the same font is written.
QByteArray subsetTag(const QByteArray& name) {
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha256);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(hash.at(i)) % 26);
    return tag;
}

// The character each glyph the character map reaches stands for, the lowest where several do.
std::vector<char32_t> charactersOf(const QByteArray& cmap, quint32 glyphs) {
    std::vector<char32_t> chars(glyphs, 0);
    const auto take = [&](char32_t c, quint32 glyph) {
        if (glyph > 0 && glyph < glyphs && (chars[glyph] == 0 || c < chars[glyph])) chars[glyph] = c;
    };
    qsizetype format4 = -1, format12 = -1;
    for (quint32 i = 0; i < u16(cmap, 2); ++i) {
        const qsizetype record = 4 + qsizetype(i) * 8;
        const quint32 platform = u16(cmap, record), encoding = u16(cmap, record + 2);
        const qsizetype at = u32(cmap, record + 4);
        if (u16(cmap, at) == 12 && (platform == 0 || (platform == 3 && encoding == 10))) format12 = at;
        if (u16(cmap, at) == 4 && (platform == 0 || (platform == 3 && encoding == 1))) format4 = at;
    }
    if (format12 >= 0) {
        const quint32 groups = u32(cmap, format12 + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype at = format12 + 16 + qsizetype(g) * 12;
            const quint32 first = u32(cmap, at), last = std::min(u32(cmap, at + 4), 0x10FFFFu),
                          glyph = u32(cmap, at + 8);
            for (quint32 c = first; c <= last && glyph + (c - first) < glyphs; ++c)
                take(c, glyph + (c - first));
        }
    } else if (format4 >= 0) {
        const quint32 segments = u16(cmap, format4 + 6) / 2;
        const qsizetype ends = format4 + 14, starts = ends + 2 + segments * 2, deltas = starts + segments * 2,
                        ranges = deltas + segments * 2;
        for (quint32 s = 0; s < segments; ++s) {
            const quint32 first = u16(cmap, starts + s * 2), last = u16(cmap, ends + s * 2);
            const quint32 delta = u16(cmap, deltas + s * 2), range = u16(cmap, ranges + s * 2);
            for (quint32 c = first; c <= last && c != 0xFFFF; ++c) {
                quint32 glyph = 0;
                if (range == 0) {
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    glyph = u16(cmap, ranges + s * 2 + range + (c - first) * 2);
                    if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
                }
                take(c, glyph);
            }
        }
    }
    return chars;
}

void appendHex4(QByteArray& out, quint32 value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// The text a glyph stands for, as UTF-16: a ligature's letters one by one, so that a reader finds
// the word ("office", not its "ﬃ").
void appendUnicode(QByteArray& cmap, char32_t c) {
    QString text = QString::fromUcs4(&c, 1);
    if (c >= 0xFB00 && c <= 0xFB4F) text = text.normalized(QString::NormalizationForm_KC);
    for (const QChar unit : text)
        appendHex4(cmap, unit.unicode());
}

QByteArray toUnicode(const std::vector<char32_t>& chars, const std::vector<bool>& used) {
    std::vector<quint32> glyphs;
    for (quint32 g = 0; g < used.size(); ++g)
        if (used[g] && g < chars.size() && chars[g] != 0) glyphs.push_back(g);
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t from = 0; from < glyphs.size(); from += 100) {
        const size_t to = std::min(glyphs.size(), from + 100);
        cmap += QByteArray::number(qsizetype(to - from)) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i) {
            cmap += '<';
            appendHex4(cmap, glyphs[i]);
            cmap += "> <";
            appendUnicode(cmap, chars[glyphs[i]]);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The glyphs a composite glyph is made of.
std::vector<quint32> componentsOf(const QByteArray& glyph) {
    std::vector<quint32> parts;
    if (glyph.size() < 10 || s16(glyph, 0) >= 0) return parts;
    qsizetype at = 10;
    for (quint32 flags = 0x20; (flags & 0x20) && at + 4 <= glyph.size();) {
        flags = u16(glyph, at);
        parts.push_back(u16(glyph, at + 2));
        at += 4 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8)
            at += 2;
        else if (flags & 0x40)
            at += 4;
        else if (flags & 0x80)
            at += 8;
    }
    return parts;
}

} // namespace

struct PdfFonts::Font {
    QRawFont raw;
    QByteArray name; // with its subset tag
    std::map<QByteArray, QByteArray> tables;
    quint32 glyphs = 0;
    double unitsPerEm = 1000;
    std::vector<double> widths; // thousandths of the size, by glyph
    std::vector<bool> used;
    int object = 0;

    QByteArray fontProgram() const;
    std::vector<bool> keptGlyphs() const;
};

namespace {

// The outline of glyph `g`, empty where the offsets do not hold it.
QByteArray glyphAt(const QByteArray& head, const QByteArray& loca, const QByteArray& glyf, quint32 g) {
    const bool longOffsets = s16(head, 50) == 1;
    const auto offset = [&](quint32 i) -> qsizetype {
        return longOffsets ? qsizetype(u32(loca, i * 4)) : qsizetype(u16(loca, i * 2)) * 2;
    };
    const qsizetype from = offset(g), to = offset(g + 1);
    return from < to && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
}

} // namespace

// The glyphs the pages show, the first glyph and every glyph a shown one is made of.
std::vector<bool> PdfFonts::Font::keptGlyphs() const {
    const auto outline = [&](quint32 g) { return glyphAt(tables.at("head"), tables.at("loca"), tables.at("glyf"), g); };
    std::vector<bool> keep = used;
    keep[0] = true;
    std::vector<quint32> pending;
    for (quint32 g = 0; g < glyphs; ++g)
        if (keep[g]) pending.push_back(g);
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        for (const quint32 part : componentsOf(outline(g)))
            if (part < glyphs && !keep[part]) {
                keep[part] = true;
                pending.push_back(part);
            }
    }
    return keep;
}

// The font with the glyphs no page needs emptied, each glyph keeping its number; the tables a
// reader draws with, without hinting, as the glyphs print unhinted.
QByteArray PdfFonts::Font::fontProgram() const {
    const std::vector<bool> keep = keptGlyphs();
    std::map<QByteArray, QByteArray> kept;
    for (const char* tag : {"OS/2", "head", "hhea", "hmtx", "maxp", "name"})
        if (const auto it = tables.find(tag); it != tables.end() && !it->second.isEmpty()) kept[tag] = it->second;
    QByteArray outlines, offsets;
    offsets.reserve(qsizetype(glyphs + 1) * 4);
    QByteArray& metrics = kept["hmtx"];
    const quint32 longMetrics = u16(tables.at("hhea"), 34);
    for (quint32 g = 0; g < glyphs; ++g) {
        append32(offsets, quint32(outlines.size()));
        if (!keep[g]) {
            // An emptied glyph's metrics are of no use either: zeros cost next to nothing deflated.
            if (g < longMetrics)
                put32(metrics, qsizetype(g) * 4, 0);
            else if (longMetrics * 4 + (g - longMetrics) * 2 + 2 <= quint32(metrics.size()))
                put16(metrics, longMetrics * 4 + (g - longMetrics) * 2, 0);
            continue;
        }
        outlines += glyphAt(tables.at("head"), tables.at("loca"), tables.at("glyf"), g);
        while (outlines.size() % 4)
            outlines += '\0';
    }
    append32(offsets, quint32(outlines.size()));
    kept["glyf"] = outlines;
    kept["loca"] = offsets;
    QByteArray& head = kept["head"];
    put16(head, 50, 1);
    put32(head, 8, 0);

    const quint32 count = quint32(kept.size());
    quint32 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    append32(file, 0x00010000);
    file += char(count >> 8);
    file += char(count);
    for (const quint32 v : {power * 16, log, count * 16 - power * 16}) {
        file += char(v >> 8);
        file += char(v);
    }
    qsizetype at = 12 + qsizetype(count) * 16;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : kept) {
        file += tag;
        append32(file, checksum(data));
        append32(file, quint32(at));
        append32(file, quint32(data.size()));
        if (tag == "head") headAt = at;
        at += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : kept) {
        file += data;
        while (file.size() % 4)
            file += '\0';
    }
    put32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
    return file;
}

PdfFonts::PdfFonts() = default;
PdfFonts::~PdfFonts() = default;

int PdfFonts::fontOf(const QRawFont& raw) {
    for (const auto& [engine, font] : engines_)
        if (engine == raw) return font;
    // Without TrueType outlines there is nothing to embed; where no font is installed at all, the
    // stand-in Qt draws with names no family either.
    if (!raw.isValid() || raw.fontTable("glyf").isEmpty()) {
        engines_.emplace_back(raw, -1);
        return -1;
    }
    // Another size of a font met before is the same font.
    const QByteArray names = raw.fontTable("name");
    QByteArray name = postScriptName(names);
    if (name.isEmpty()) name = (raw.familyName() + raw.styleName()).toLatin1();
    name = plainName(name);
    const QByteArray tagged = subsetTag(name) + '+' + name;
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i]->name == tagged && fonts_[i]->raw.familyName() == raw.familyName() &&
            fonts_[i]->raw.styleName() == raw.styleName()) {
            engines_.emplace_back(raw, int(i));
            return int(i);
        }
    auto font = std::make_unique<Font>();
    for (const char* tag : {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "post"})
        font->tables[tag] = raw.fontTable(tag);
    font->tables["name"] = names;
    const QByteArray& head = font->tables["head"];
    const QByteArray& hhea = font->tables["hhea"];
    const QByteArray& hmtx = font->tables["hmtx"];
    font->glyphs = u16(font->tables["maxp"], 4);
    const quint32 metrics = u16(hhea, 34);
    if (font->tables["glyf"].isEmpty() || font->tables["loca"].isEmpty() || head.size() < 54 || metrics == 0 ||
        font->glyphs == 0 || hmtx.size() < qsizetype(metrics) * 4) {
        engines_.emplace_back(raw, -1);
        return -1;
    }
    font->unitsPerEm = std::max<quint32>(u16(head, 18), 16);
    font->widths.resize(font->glyphs);
    for (quint32 g = 0; g < font->glyphs; ++g) {
        const double width = u16(hmtx, qsizetype(std::min(g, metrics - 1)) * 4) * 1000 / font->unitsPerEm;
        // As the file writes it, so that what a reader adds up is where the glyphs lie.
        font->widths[g] = std::round(width * 100) / 100;
    }
    font->used.assign(font->glyphs, false);
    font->raw = raw;
    font->name = tagged;
    fonts_.push_back(std::move(font));
    engines_.emplace_back(raw, int(fonts_.size() - 1));
    return int(fonts_.size() - 1);
}

double PdfFonts::use(int font, quint32 glyph) {
    Font& f = *fonts_[size_t(font)];
    if (glyph >= f.glyphs) return 0;
    f.used[glyph] = true;
    return f.widths[glyph];
}

int PdfFonts::objectOf(int font) {
    return fonts_[size_t(font)]->object;
}

void PdfFonts::write(PdfObjects& objects) {
    for (const auto& font : fonts_) {
        Font& f = *font;
        const QByteArray fontFile = f.fontProgram();
        const int program = objects.stream(fontFile, " /Length1 " + QByteArray::number(fontFile.size()));
        QRawFont large = f.raw;
        large.setPixelSize(1000);
        const QByteArray& head = f.tables["head"];
        const QByteArray& post = f.tables["post"];
        const auto units = [&](qint32 v) { return QByteArray::number(qRound(v * 1000 / f.unitsPerEm)); };
        const auto number = [](double v) {
            QByteArray text;
            appendNumber(text, v, 2);
            return text;
        };
        const double italicAngle = post.size() >= 8 ? s16(post, 4) + u16(post, 6) / 65536.0 : 0;
        const int descriptor = objects.begin();
        objects.bytes() += "<< /Type /FontDescriptor /FontName /" + f.name + " /Flags 4 /FontBBox [" +
                           units(s16(head, 36)) + ' ' + units(s16(head, 38)) + ' ' + units(s16(head, 40)) + ' ' +
                           units(s16(head, 42)) + "] /ItalicAngle " + number(italicAngle) + " /Ascent " +
                           number(large.ascent()) + " /Descent " + number(-large.descent()) + " /CapHeight " +
                           number(large.capHeight()) + " /StemV 80 /FontFile2 " + QByteArray::number(program) +
                           " 0 R >>";
        objects.end();

        QByteArray widths = " /W [";
        for (quint32 g = 0; g < f.glyphs;) {
            if (!f.used[g]) {
                ++g;
                continue;
            }
            widths += QByteArray::number(g) + " [";
            for (bool first = true; g < f.glyphs && f.used[g]; ++g, first = false) {
                if (!first) widths += ' ';
                appendNumber(widths, f.widths[g], 2);
            }
            widths += "] ";
        }
        widths += ']';
        const int descendant = objects.begin();
        objects.bytes() += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f.name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " +
                           QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity" + widths + " >>";
        objects.end();
        const int unicode = objects.stream(toUnicode(charactersOf(f.tables["cmap"], f.glyphs), f.used));
        f.object = objects.begin();
        objects.bytes() += "<< /Type /Font /Subtype /Type0 /BaseFont /" + f.name +
                           " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(descendant) +
                           " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>";
        objects.end();
    }
}

} // namespace xl
