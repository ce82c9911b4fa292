// The record-split frame: how the chosen component's records break into lines in the columns of
// the four documents, the edit rule that lets the user move only line breaks (each moved split is
// remembered in the database under the width mask of its text), the line counts, the boxes'
// widths and the bar that marks where a document column ends.
#include "ui/frmMain.h"

#include "cards/KrrLayout.h"
#include "core/API.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "db/clsPCADMSEDB.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/ValueTolerTexts.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/Twips.h"
#include "writer/RecordLines.h"
#include "writer/WorkWithEX_fill.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

const QString kSettings = QStringLiteral("Settings");
const char* const kKinds[] = {"PE", "SP", "VP", "CR"};
const char* const kSplitterKeys[] = {"SplitterPeLeft", "SplitterSpLeft", "SplitterVpLeft", "SplitterCrLeft"};
const char* const kTabImages[] = {"pe", "sp", "vp", "cr"};

// The key's code as the edit rule numbers keys.
int keyCode(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return key.key() < 0x100 ? key.key() : 0;
    }
}

// Hands key releases of the record boxes and the bar's mouse to the window. The event's type is
// looked at first: the window's members are read only for the events handled, never for those its
// children send while the window is being destroyed.
bool recordEvents(frmMain* main, QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        if (watched != main->picRec) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) main->picRec_MouseDown();
        if (type == QEvent::MouseMove) main->picRec_MouseMove(int(mouse->position().x()));
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) main->picRec_MouseUp();
        return false;
    }
    if (type != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    for (int i = 1; i <= 5; ++i) {
        if (watched != main->txtRec[size_t(i)]) continue;
        const int tab = main->tsRec->currentIndex() + 1;
        if (i == 4 && tab != 1 && tab != 3) return false;
        main->RecordKeyUp(main->txtRec[size_t(i)], main->recordInitialText(i), keyCode(*key));
    }
    return false;
}

} // namespace

void frmMain::connectRecordFrame() {
    auto* events = new GuardedFilter(
        this, "txtRec_KeyUp", [this](QObject* watched, QEvent* event) { return recordEvents(this, watched, event); });
    picRec->installEventFilter(events);
    for (int i = 1; i <= 5; ++i) {
        txtRec[size_t(i)]->installEventFilter(events);
        connectGuarded(txtRec[size_t(i)], &QPlainTextEdit::textChanged, this, "txtRec_Change",
                       [this, i] { recordBox_Change(i); });
    }
    connectGuarded(tsRec, &QTabBar::currentChanged, this, "tsRec_Click", [this] { tsRec_Click(); });
}

QString frmMain::RecordText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(u'\n', vb::vbCrLf);
}

int frmMain::RecordCaret(const QPlainTextEdit* box) {
    const int p = box->textCursor().position();
    return p + int(box->toPlainText().left(p).count(u'\n'));
}

void frmMain::SetRecordText(QPlainTextEdit* box, const QString& text, int caret) {
    box->setPlainText(QString(text).remove(u'\r'));
    if (caret < 0) return;
    QTextCursor cursor = box->textCursor();
    const int position = int(text.left(std::max(caret, 0)).remove(u'\r').size());
    cursor.setPosition(std::min(position, int(box->toPlainText().size())));
    box->setTextCursor(cursor);
}

QString& frmMain::recordInitialText(int box) {
    if (box == 4 && tsRec->currentIndex() == 2) return recInitialSupp_;
    return recInitial_[size_t(box)];
}

QString frmMain::recordKind(int box) const {
    const int tab = tsRec->currentIndex();
    if (box == 4) return tab == 0 ? QStringLiteral("PE_NT") : QStringLiteral("VP_SU");
    if (box == 5) return QStringLiteral("VP_CD");
    return QString::fromLatin1(kKinds[std::clamp(tab, 0, 3)]);
}

void frmMain::tsRec_Click() {
    const int tab = tsRec->currentIndex() + 1;
    for (int i = 0; i < tsRec->count(); ++i) {
        const QIcon icon = refDesIcon(QString::fromLatin1(kTabImages[i]));
        tsRec->setTabIcon(i, i == tab - 1 ? icon : QIcon(icon.pixmap(16, 16, QIcon::Disabled)));
    }
    const QColor colours[] = {QColor(0, 255, 255), QColor(0, 192, 0), QColor(192, 0, 192), QColor(255, 128, 0)};
    QPalette palette = picRec->palette();
    palette.setColor(QPalette::Window, colours[std::clamp(tab - 1, 0, 3)]);
    picRec->setPalette(palette);
    lblRec4->setVisible(tab == 1 || tab == 3);
    txtRec[4]->setVisible(tab == 1 || tab == 3);
    lblRec4->setText(tab == 3 ? QStringLiteral("Поставщик&:") : QStringLiteral("Примечание&:"));
    lblRec5->setVisible(tab == 3);
    txtRec[5]->setVisible(tab == 3);
    for (QWidget* w :
         {static_cast<QWidget*>(lblGroup), static_cast<QWidget*>(txtRec[2]), static_cast<QWidget*>(txtRec[3])}) {
        w->setEnabled(tab != 4);
        EditorLook::setBack(w, tab != 4);
    }
    const QString key = QString::fromLatin1(kSplitterKeys[std::clamp(tab - 1, 0, 3)]);
    double left = Twips::left(txtRec[1]) + Twips::width(txtRec[1]) / 2;
    bool stored = false;
    const double value = Start::ReadSetting(Start::sAppEXEName, kSettings, key, QString()).toDouble(&stored);
    if (stored) left = value;
    const double top = Twips::top(txtRec[1]);
    const double height = tab == 4 ? Twips::height(txtRec[1]) : Twips::top(txtRec[3]) + Twips::height(txtRec[3]) - top;
    Twips::place(picRec, left, top, Twips::width(picRec), height);
    picRec->raise();
    if (Start::bBusy) return;
    QTreeWidgetItem* row = rowByKey(lblRefDes->property("Tag").toString());
    int index = -1;
    try {
        if (row) index = rowIndex(row);
    } catch (const vb::Error&) {
        // A row that names no component was reported when it was shown; here it counts as none.
    }
    if (index < 0)
        recordsEmpty();
    else
        RecordsByRows(variantNumber(), index);
    Start::StoreSetting(Start::sAppEXEName, kSettings, QStringLiteral("LastTabRecSelected"), QString::number(tab));
}

void frmMain::recordsEmpty() {
    for (int i = 1; i <= 5; ++i) {
        txtRec[size_t(i)]->clear();
        recordInitialText(i).clear();
    }
}

void frmMain::RecordsByRows(const QString& sVN, int i) {
    const clsComponentSCH& C = *Common::arrComponents.at(size_t(i));
    const QString K = QString::fromLatin1(kKinds[std::clamp(tsRec->currentIndex(), 0, 3)]);
    const GenerationSettings settings = GenerationSettings::FromRecord();
    xl::TextWidths widths(xl::programFonts());
    const auto split = [&settings, &widths](const QString& text, const QString& kind) {
        if (kind != u"CR") {
            const xl::FontFormat font = recordlines::contentFont(settings);
            return recordlines::withBreaks(text, kind, recordlines::fieldMm(settings, kind), font, widths, 0,
                                           recordlines::leastScale(settings, kind, font, xl::programFonts()));
        }
        // The card's name field of a regular form, the narrower one.
        xl::FontFormat card;
        card.name = QLatin1String(KrrLayout::kFontName);
        card.size = KrrLayout::kFieldSize;
        return recordlines::withBreaks(text, kind, KrrLayout::NameFieldMm(KrrLayout::kRegularSlots[0][0], false), card,
                                       widths);
    };
    const auto put = [this](int box, const QString& text) {
        SetRecordText(txtRec[size_t(box)], text);
        recordInitialText(box) = text;
    };

    const QString Title = C.TitleForTextBox(sVN);
    const QString SType = C.STypeForTextBox(sVN);
    const QString Addit = C.AdditForTextBox(sVN);
    const QString Docum = C.DocumForTextBox(sVN);
    const QString Note = C.NoteForTextBox(sVN, false);
    QString NameNoDoc;
    const ValueNotation notation = ValueNotation::FromRecord();
    const QString Name = C.NaimForListView(sVN, NameNoDoc, notation);
    QString Value, Toler, ValTol, sortKey;
    Start::ValueTolerTexts(notation, C, sVN, C.RefDes, Value, Toler, ValTol, sortKey);

    type1Look(C, sVN);
    for (const QString& placeholder :
         {clsComponentSCH::CONST_NAZVANIE, clsComponentSCH::CONST_PODTIP, clsComponentSCH::CONST_NOMINAL,
          clsComponentSCH::CONST_DOB_INF, clsComponentSCH::CONST_DOKUMENT, clsComponentSCH::CONST_PRIMECHANIE}) {
        if (!Name.contains(placeholder)) continue;
        recordsEmpty();
        return;
    }
    if (!C.IncludeByTitle()) {
        recordsEmpty();
        return;
    }
    const int section = C.SectSP(sVN, Start::arrFirmCodes);
    const bool S23 = section == 2 || section == 3;
    QString TypeT;
    QString SubT = SType;
    const bool HasAt = DbxUtils::SplitAtSign(TypeT, SubT);
    if (!HasAt) TypeT = C.aType1();

    QString R1;
    bool DocInHeading = false;
    if (K == u"PE") R1 = Name;
    if (K == u"SP") R1 = S23 ? Title : Name;
    if (K == u"VP" && !S23) {
        if (Docum.isEmpty()) {
            R1 = Name;
        } else if (WorkWithEX::IsImportDocum(settings, Docum)) {
            R1 = Name;
            DocInHeading = true;
        } else {
            R1 = NameNoDoc;
        }
    }
    if (K == u"CR" && !S23) R1 = Start::KrrNaimWithDocum ? Name : NameNoDoc;
    put(1, split(R1, K));
    if (K == u"CR") {
        for (int box = 2; box <= 5; ++box)
            put(box, QString());
        return;
    }
    const bool FullHeading = TypeT.isEmpty() == SubT.isEmpty() || !Value.isEmpty();
    QString RowText = TypeT + SubT;
    if (!HasAt && !ValTol.isEmpty()) RowText += u' ' + ValTol + u' ';
    RowText += Addit;
    const auto heading = [&](QString H) { return split(WorkWithEX::ToPlural(DbxUtils::CollapseSpaces(H)), K); };

    if (K == u"PE") {
        put(2, heading(FullHeading ? Title + u' ' + TypeT + u' ' + Docum : Title));
        put(3, split(DbxUtils::CollapseSpaces(FullHeading ? RowText : RowText + u' ' + Docum), K));
        put(4, split(DbxUtils::CollapseSpaces(Note), QStringLiteral("PE_NT")));
        SetRecordText(txtRec[5], QString());
        return;
    }
    bool supplier = false;
    if (!FixedNotes::Of(Note).isEmpty()) {
        for (int box = 1; box <= 3; ++box)
            put(box, QString());
        supplier = K == u"VP" && !S23;
    } else if (S23) {
        put(2, QString());
        put(3, QString());
    } else {
        QString H = FullHeading ? vb::Trim(Title + u' ' + TypeT) : Title;
        if (K == u"SP" || DocInHeading) H += u' ' + Docum;
        put(2, heading(H));
        put(3, split(DbxUtils::CollapseSpaces(RowText), K));
        supplier = K == u"VP";
    }
    if (supplier) {
        put(4, split(DbxUtils::CollapseSpaces(C.SuppForTextBox(sVN)), QStringLiteral("VP_SU")));
        put(5, split(DbxUtils::CollapseSpaces(C.CodeForTextBox(sVN)), QStringLiteral("VP_CD")));
    } else {
        SetRecordText(txtRec[4], QString());
        SetRecordText(txtRec[5], QString());
    }
}

void frmMain::RecordKeyUp(QPlainTextEdit* oTextBox, QString& sInitialText, int KeyCode) {
    if (KeyCode >= 33 && KeyCode <= 40) return;
    QString text = RecordText(oTextBox);
    if (sInitialText.isEmpty() || text == sInitialText) return;
    const int P = RecordCaret(oTextBox);
    if (KeyCode != 8 && KeyCode != 13 && KeyCode != 46) {
        SetRecordText(oTextBox, sInitialText, P);
        return;
    }
    if (KeyCode == 13) {
        const QString head = vb::Left(text, P - 2);
        const QString tail = vb::Mid(text, P + 1);
        const bool allowed = head.endsWith(u'-') || head.endsWith(u' ') || tail.startsWith(u' ') ||
                             (vb::Like(head, QStringLiteral("*#,")) && !vb::Like(tail, QStringLiteral("#*"))) ||
                             vb::Like(head, QStringLiteral("*[!0-9],"));
        if (!allowed) {
            SetRecordText(oTextBox, sInitialText, P - 2);
            return;
        }
    }
    const auto bare = [](QString s) { return s.remove(vb::vbCrLf).remove(u' '); };
    if (bare(sInitialText) != bare(text)) {
        SetRecordText(oTextBox, sInitialText, KeyCode == 8 ? P + 1 : P);
        return;
    }
    int caret = P;
    if (KeyCode == 8 || KeyCode == 46) {
        if (!vb::Left(text, P).endsWith(u'-')) {
            text.insert(P, u' ');
            if (KeyCode == 8) caret = P + 1;
        }
    } else {
        text.replace(vb::vbCrLf + u' ', vb::vbCrLf);
        if (text.contains(u' ' + vb::vbCrLf)) {
            text.replace(u' ' + vb::vbCrLf, vb::vbCrLf);
            caret = P - 1;
        }
    }
    text = DbxUtils::TidyLineBreaks(text, vb::vbCrLf);
    int box = 1;
    while (box < 5 && txtRec[size_t(box)] != oTextBox)
        ++box;
    const int stored =
        Start::oPCADMSEDB ? Start::oPCADMSEDB->MaskToDB(text, recordKind(box), Start::sCmpu, Start::sUser) : -1;
    if (stored <= 0) Start::ShowError(QStringLiteral("База данных не доступна"));
    SetRecordText(oTextBox, text, caret);
    sInitialText = text;
}

QString frmMain::RowsCount(const QString& str) {
    static const char16_t* const counts[] = {u"Одна строка",  u"Две строки",  u"Три строки", u"Четыре строки",
                                             u"Пять строк",   u"Шесть строк", u"Семь строк", u"Восемь строк",
                                             u"Девять строк", u"Десять строк"};
    const int lines = int(str.count(vb::vbCrLf)) + 1;
    return lines > 10 ? QStringLiteral("Много строк :)") : QString::fromUtf16(counts[lines - 1]);
}

void frmMain::recordBox_Change(int box) {
    QPlainTextEdit* edit = txtRec[size_t(box)];
    const QString count = RowsCount(RecordText(edit));
    if (box <= 2) {
        QLabel* caption = box == 1 ? lblSingle : lblGroup;
        QLabel* counter = box == 1 ? lblRec1RowsCount : lblRec2RowsCount;
        caption->setToolTip(count);
        edit->setToolTip(count);
        counter->setText(count);
        counter->setToolTip(count);
        if (!Start::bBusy) RecordBoxWidth(edit, recBoxWidth(box));
        return;
    }
    if (Start::bBusy) return;
    edit->setToolTip(count);
    RecordBoxWidth(edit, recBoxWidth(box));
}

void frmMain::RecordBoxWidth(QPlainTextEdit* box, double minWidth) {
    // The box keeps the room its frame gives it: grown to its longest line it ran past the frame,
    // its end cut and out of reach. A longer line scrolls within the box instead.
    Twips::setWidth(box, minWidth);
}

void frmMain::picRec_MouseDown() {
    recDragging_ = true;
}

void frmMain::picRec_MouseMove(int x) {
    if (!recDragging_) return;
    const double left = Twips::left(picRec) + API::PixelsToTwipsX(x);
    const double lowest = Twips::left(txtRec[1]);
    const double highest = lowest + Twips::width(txtRec[1]) - Twips::width(picRec);
    Twips::setLeft(picRec, std::clamp(left, lowest, std::max(lowest, highest)));
}

void frmMain::picRec_MouseUp() {
    recDragging_ = false;
    const int tab = std::clamp(tsRec->currentIndex(), 0, 3);
    Start::StoreSetting(Start::sAppEXEName, kSettings, QString::fromLatin1(kSplitterKeys[tab]),
                        QString::number(qRound(Twips::left(picRec))));
}
