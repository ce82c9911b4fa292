#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

const QString kNotesHead = QStringLiteral("Примечания");
const QString kIndent = QStringLiteral("   ");

struct NoteStyle {
    const char* first;
    const char* second;
    // Indented only once the heading is "Примечания" / whatever the heading.
    std::array<const char*, 2> withHead;
    const char* always;
};

const NoteStyle kStyles[] = {
    {"1 *", "2 *", {"## *", "# *"}, nullptr},
    {"1)*", "2)*", {"##)*", "#)*"}, nullptr},
    {"1.*", "2.*", {"#.*", nullptr}, "##.*"},
    {"[*] *", "[*][*] *", {"[*][*][*] *", nullptr}, "[*][*][*][*] *"},
};

bool Matches(const QString& line, const char* pattern) {
    return pattern && vb::Like(line, QString::fromUtf8(pattern));
}

} // namespace

QStringList PrintedNotes(const QStringList& arrNotes) {
    QStringList lines;
    for (const QString& line : arrNotes)
        if (!vb::Trim(line).isEmpty()) lines << line;
    return lines;
}

void DocumNotesFormat(QString& sFirstLine, QStringList& arrNotes, int nLast, int& nStart) {
    if (nLast == 0) {
        sFirstLine = QStringLiteral("Примечание — ") + arrNotes.value(0);
        return;
    }
    const NoteStyle* style = nullptr;
    for (const NoteStyle& s : kStyles)
        if (Matches(arrNotes[0], s.first)) {
            style = &s;
            break;
        }
    if (style) {
        for (int i = 1; i <= nLast; ++i) {
            QString& line = arrNotes[i];
            if (Matches(line, style->second)) {
                line = kIndent + line;
                sFirstLine = kNotesHead;
            } else if ((sFirstLine == kNotesHead &&
                        (Matches(line, style->withHead[0]) || Matches(line, style->withHead[1]))) ||
                       Matches(line, style->always)) {
                line = kIndent + line;
            }
        }
    }
    if (sFirstLine == kNotesHead) {
        arrNotes[0] = kIndent + arrNotes[0];
        nStart = 0;
    } else {
        sFirstLine = QStringLiteral("Примечание — ") + arrNotes[0];
        nStart = 1;
    }
}

} // namespace WorkWithEX
