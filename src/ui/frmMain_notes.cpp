// The notes to the list of elements: the lines of the box, the label in front of it and the
// changed mark.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "platform/vb/VbString.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QString kOneNote = QStringLiteral("&Примечание — ");

// Line 0 opens a numbering of this kind when it matches the first pattern, and a later line goes
// on with it when it matches the second.
const std::pair<const char*, const char*> kNumberings[] = {
    {"1 *", "2 *"}, {"1)*", "2)*"}, {"1.*", "2.*"}, {"[*] *", "[*][*] *"}};

bool numbered(const QStringList& lines) {
    for (const auto& [first, second] : kNumberings) {
        if (!vb::Like(lines.first(), QString::fromLatin1(first))) continue;
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (vb::Like(lines.at(i), QString::fromLatin1(second))) return true;
        return false;
    }
    return false;
}

} // namespace

void frmMain::txtNotes_Change() {
    // The box keeps its lines with LF; the notes are compared and split with CR LF.
    const QString text = txtNotes->toPlainText().replace(u'\n', vb::vbCrLf);
    bNotesChanged = text != sNotesLoaded;
    if (text.isEmpty()) {
        Start::arrNotes = QStringList{QString()};
        lblNotes->setText(kOneNote);
        return;
    }
    Start::arrNotes = text.split(vb::vbCrLf);
    lblNotes->setText(Start::arrNotes.size() > 1 && numbered(Start::arrNotes) ? QStringLiteral("&Примечания")
                                                                              : kOneNote);
}
