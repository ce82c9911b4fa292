#include "import/WorkWithAD.h"

#include "import/CommonASCII.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

namespace WorkWithAD {

namespace {

// The channel naming of the project's [Design] section; a sheet without a project names its
// channels as a project does by default.
struct ChannelNaming {
    QString format = QStringLiteral("$Component_$RoomName");
    int style = 0;
    QString separator = QStringLiteral("_");
};

ChannelNaming naming;

ChannelNaming NamingOfProject() {
    ChannelNaming read;
    if (!bProjectAD) return read;
    bool inDesign = false;
    for (const QString& sLine : std::as_const(arrProjectLines)) {
        const QString s = sLine.trimmed();
        if (s.startsWith(u'[')) {
            inDesign = s.compare(QStringLiteral("[Design]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inDesign) continue;
        const qsizetype eq = s.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = s.left(eq).trimmed();
        const QString value = s.mid(eq + 1);
        if (key.compare(QStringLiteral("ChannelDesignatorFormatString"), Qt::CaseInsensitive) == 0 &&
            !value.trimmed().isEmpty())
            read.format = value.trimmed();
        else if (key.compare(QStringLiteral("ChannelRoomNamingStyle"), Qt::CaseInsensitive) == 0)
            read.style = value.trimmed().toInt();
        else if (key.compare(QStringLiteral("ChannelRoomLevelSeperator"), Qt::CaseInsensitive) == 0)
            read.separator = value;
    }
    return read;
}

// 1 A, 26 Z, 27 AA: the letters of a channel's index.
QString Alpha(int n) {
    QString letters;
    for (; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// A level's name with its index as a number or as letters: a channel array's name and index; a
// plain symbol's own name, with the index only where the name places the sheet more than once.
QString LevelName(const ChannelLevel& level, bool alpha) {
    if (!level.indexed) return level.prefix;
    return level.prefix + (alpha ? Alpha(level.index) : QString::number(level.index));
}

QString RoomName(const QList<ChannelLevel>& levels) {
    const int style = naming.style;
    if (style <= 1) return LevelName(levels.last(), style == 1);
    QStringList names;
    for (qsizetype i = 0; i < levels.size(); ++i)
        names << LevelName(levels[i], style == 3 || (style == 4 && i == levels.size() - 1));
    return names.join(naming.separator);
}

// The shown list of a sheet's channel names: the first and last of a long one.
QString ShownNames(const QStringList& names) {
    if (names.size() <= 4) return names.join(QStringLiteral(", "));
    return names.first() + QStringLiteral(" … ") + names.last();
}

} // namespace

void IndexPlacements() {
    naming = NamingOfProject();
    arrPlacements.clear();
    arrChannelDesignators.clear();
    static const QRegularExpression repeat(QStringLiteral(R"(^\s*Repeat\s*\(\s*([^,]*?)\s*,\s*(\d+)\s*,\s*(\d+)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (int s = 0; s < SheetSlots; ++s) {
        const SheetSlot& slot = arrSheetLines[s];
        if (!slot.inUse()) continue;
        // The file names of each symbol by its owner record.
        QHash<QString, QString> files;
        for (int i = 1; i < slot.lines.size(); ++i)
            if (slot.index.kinds.value(i) == 33)
                files.insert(slot.index.fields.get(slot.lines[i], i, u"OWNERINDEX="),
                             slot.index.fields.get(slot.lines[i], i, u"TEXT="));
        for (int i = 1; i < slot.lines.size(); ++i) {
            if (slot.index.kinds.value(i) != 32) continue;
            const QString owner = slot.index.fields.get(slot.lines[i], i, u"OWNERINDEX=");
            int child = -1;
            for (const QString& file : files.value(owner).split(u';'))
                if (child < 0 && !file.trimmed().isEmpty()) child = SlotOfFile(file.trimmed());
            if (child < 0) continue;
            const QString text = vb::Trim(slot.index.fields.text(slot.lines[i], i));
            QString sFirst;
            const QStringList names = ExpandRepeat(text, sFirst).split(u',', Qt::SkipEmptyParts);
            const QRegularExpressionMatch m = repeat.match(text);
            for (qsizetype n = 0; n < names.size(); ++n) {
                Placement p{s, owner, names[n], child, {}};
                p.level.prefix = m.hasMatch() ? m.captured(1) : names[n];
                p.level.index = m.hasMatch() ? m.captured(2).toInt() + int(n) : 0;
                p.level.indexed = m.hasMatch();
                arrPlacements.append(p);
            }
        }
    }
    // A plain symbol's index is its place among the plain symbols placing the same sheet; its name
    // takes the index only where the name places that sheet more than once.
    QHash<int, int> plainSeen;
    QHash<std::pair<int, QString>, int> nameCount;
    for (const Placement& p : std::as_const(arrPlacements))
        if (!p.level.indexed) ++nameCount[{p.childSlot, p.name}];
    for (Placement& p : arrPlacements) {
        if (p.level.indexed) continue;
        p.level.index = ++plainSeen[p.childSlot];
        p.level.indexed = nameCount.value({p.childSlot, p.name}) > 1;
    }
}

int PlacementsOf(int nSlot) {
    return int(std::count_if(arrPlacements.cbegin(), arrPlacements.cend(),
                             [&](const Placement& p) { return p.childSlot == nSlot; }));
}

const Placement* PlacementAt(int nParentSlot, QStringView sOwner, const QString& sName) {
    for (const Placement& p : std::as_const(arrPlacements))
        if (p.parentSlot == nParentSlot && p.owner == sOwner && p.name == sName) return &p;
    return nullptr;
}

QString ChannelsTold(int nSlot) {
    QStringList names;
    for (const Placement& p : std::as_const(arrPlacements))
        if (p.childSlot == nSlot) names << LevelName(p.level, false);
    return QStringLiteral("×") + QString::number(names.size()) + QStringLiteral(" (") + ShownNames(names) + u')';
}

QString ChannelDesignator(const QString& sRefDes, const QList<ChannelLevel>& levels) {
    if (levels.isEmpty()) return sRefDes;
    const ChannelLevel& last = levels.last();
    QString s = naming.format;
    // Each key once, longest first where one begins another.
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("$Component"), sRefDes},
        {QStringLiteral("$RoomName"), RoomName(levels)},
        {QStringLiteral("$ChannelAlpha"), Alpha(last.index)},
        {QStringLiteral("$ChannelIndex"), QString::number(last.index)},
        {QStringLiteral("$ChannelPrefix"), last.prefix},
    };
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        bool replaced = false;
        for (const auto& [key, value] : keys)
            if (QStringView(s).mid(i).startsWith(key, Qt::CaseInsensitive)) {
                out += value;
                i += key.size();
                replaced = true;
                break;
            }
        if (!replaced) out += s[i++];
    }
    return out;
}

} // namespace WorkWithAD
