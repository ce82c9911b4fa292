#include "import/DesignSources.h"

#include "core/API.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/CommonASCII.h"
#include "import/Common_dx.h"
#include "import/DesignState.h"
#include "import/LetterTitles.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "import/WorkWithOC.h"
#include "import/WorkWithPC_pcad.h"
#include "import/WriteBack.h"
#include "model/VariantList.h"
#include "model/VariantSections.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <memory>

namespace DesignSources {

namespace {

void readAltium(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    Start::ffnAD = in.path;
    Start::fnAD = QFileInfo(in.path).fileName();
    WorkWithAD::AttributesFromAD(sXmlProds, Start::arrNotes, in.all, in.excluded, account);
}

void readDx(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    Common::AttributesFromDX(sXmlProds, Start::arrNotes, in.board, in.all, in.excluded, in.state, account);
}

void readOrCad(const ReadInput& in, QString& sXmlProds, LoadAccount::Account&) {
    Start::ffnOC = in.path;
    WorkWithOC::AttributesFromOC(sXmlProds, Start::arrNotes, in.all, in.excluded);
}

void readPcad(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    WorkWithPC::AttributesFromPC(sXmlProds, Start::arrNotes, in.all, in.excluded, account);
}

// A full path is opened when no open book is that file; a book's name names an open book, and
// none reads the active one.
SheetRead readListSheet(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    QString book = QFileInfo(in.path).isAbsolute() ? OpenWorkbook(in.path) : in.path;
    QString sheet = in.sheet;
    if (!sheet.isEmpty() && !Spreadsheet::xlRunning.ActiveWorkbook()->Sheets().find(sheet))
        throw vb::Error(vb::errSubscript,
                        QStringLiteral("В книге %1 нет листа «%2»").arg(QFileInfo(in.path).fileName(), sheet));
    const QStringList names = Start::oPCADMSEDB ? Start::oPCADMSEDB->NamesFromDB() : QStringList();
    const QStringList documents = Start::oPCADMSEDB ? Start::oPCADMSEDB->DocumsFromDB() : QStringList();
    sXmlProds.clear();
    WorkWithEX::AttributesFromEX_2(names, documents, in.state, book, sheet, account, in.list, in.list, &sXmlProds);
    DesignState::ffnEX = book;
    // The main window's panels show the list's count as they show the other sources'.
    if (in.all) {
        const auto count = std::count_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                                         [](const auto& comp) { return comp != nullptr; });
        in.all(QStringLiteral("Всего ") + QString::number(count));
    }
    return {.name = sheet, .specification = WorkWithEX::IsSpecification(sheet)};
}

void readList(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    readListSheet(in, sXmlProds, account);
}

void readKiCad(const ReadInput& in, QString& sXmlProds, LoadAccount::Account& account) {
    WorkWithKC::ffnKC = in.path;
    WorkWithKC::AttributesFromKC(sXmlProds, Start::arrNotes, in.all, in.excluded, account);
}

// ---- The load dialog's choice of a file ----

// A schematic sheet is taken only when it is one, saved as text or binary (the check says why
// not); a project or a file of any other name is taken.
bool altiumChosen(const QString& name) {
    return vb::Like(name, QStringLiteral("*.[Pp][Rr][Jj][Pp][Cc][Bb]")) ||
           !vb::Like(name, QStringLiteral("*.[Ss][Cc][Hh][Dd][Oo][Cc]")) || CommonASCII::IsSchAsciiFile(name);
}

bool kicadChosen(const QString& name) {
    return name.endsWith(QStringLiteral(".kicad_pro"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".kicad_sch"), Qt::CaseInsensitive);
}

// ---- The texts' escapes ----

// The letter я and the double quote as both programs' texts spell them.
QString& lettersIn(QString& s) {
    s.replace(QStringLiteral("[ya]"), QStringLiteral("я"));
    s.replace(QStringLiteral("<ya>"), QStringLiteral("я"));
    s.replace(QStringLiteral("''"), QStringLiteral("\""));
    s.replace(QStringLiteral("<YA>"), QStringLiteral("Я"));
    s.replace(QStringLiteral("[YA]"), QStringLiteral("Я"));
    return s;
}

QString altiumTextIn(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("Ћ"), QStringLiteral("|"));
    return lettersIn(s);
}

QString altiumTextOut(const QString& text) {
    return QString(text).replace(QStringLiteral("|"), QStringLiteral("Ћ"));
}

QString pcadTextIn(const QString& text) {
    QString s = text;
    lettersIn(s);
    const int open = s.indexOf(QLatin1Char('{'));
    if (open >= 0 && s.indexOf(QLatin1Char('}'), open + 1) > open) s.clear();
    return s;
}

QString pcadTextOut(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("я"), QStringLiteral("[ya]"));
    s.replace(QStringLiteral("\""), QStringLiteral("''"));
    return s;
}

// ---- The window's title ----

QString listCaption(const WindowNames& names) {
    if (!names.listBook.isEmpty()) return names.listBook;
    QString b1, s1, b2, s2;
    return WorkWithPC::AttachExcelActiveBook(b1, s1, b2, s2);
}

// ---- The write-back ----

// P-CAD's window the design was read from is still open.
bool pcadReachable() {
    Start::arrPcadWindows = QList<std::array<QString, 4>>(1);
    API::FindEcadWindows();
    if (Start::arrPcadWindows.value(0)[0].isEmpty()) {
        Start::ShowError(QStringLiteral("Программа ECAD недоступна"));
        return false;
    }
    for (const auto& window : std::as_const(Start::arrPcadWindows))
        if (window[0].compare(Start::sEcadWindowTitle, Qt::CaseInsensitive) == 0 &&
            window[3] == QString::number(Start::hPcadWnd))
            return true;
    Start::ShowError(QStringLiteral("Окно \"") + Start::sEcadWindowTitle +
                     QStringLiteral("\" для выгрузки данных не найдено."));
    return false;
}

template <typename Copy, Copy (*keep)(), void (*restore)(Copy&&)>
std::function<void()> keepCopy() {
    auto copy = std::make_shared<Copy>(keep());
    return [copy] { restore(std::move(*copy)); };
}

// A value read from a sheet's text variable, edited in one placement of a sheet placed several
// times: the sheet symbol's field that defines the variable, or the shared symbol, or nothing.
// Each choice names what it changes. False for Cancel.
bool kicadValuesPlaced(QSet<int>& asked) {
    for (int i = 0; i < int(Common::arrComponents.size()); ++i) {
        const std::optional<WorkWithKC::SheetFieldValue> way = WorkWithKC::ValueFromSheetField(i);
        if (!way) continue;
        const clsComponentSCH& comp = *Common::arrComponents[size_t(i)];
        const WorkWithKC::Placement& sheet = WorkWithKC::oDesign.placements[way->placement];
        const QString prompt =
            QStringLiteral("Значение %1 задано переменной %2, которую определяет поле «%3» листа «%4»; символ "
                           "%1 — один на все размещения своего листа.")
                .arg(comp.RefDes, way->variable, way->field, sheet.name) +
            vb::vbCrLf + vb::vbCrLf +
            QStringLiteral("Поле листа «%1»: %2 станет «%3» вместо «%4»; изменятся %5.")
                .arg(sheet.name, way->field, comp.aValue(), way->before, way->throughField.join(QStringLiteral(", "))) +
            vb::vbCrLf +
            QStringLiteral("Во всех размещениях: значение символа станет «%1» вместо %2; изменятся %3.")
                .arg(comp.aValue(), way->variable, way->throughSymbol.join(QStringLiteral(", ")));
        const int choice = Start::AskChoice(
            prompt, {QStringLiteral("Поле листа «%1»").arg(sheet.name), QStringLiteral("Во всех размещениях")});
        if (choice < 0) return false;
        if (choice == 0)
            WorkWithKC::oDesign.valuesInSheetFields.insert(i);
        else
            asked.insert(i);
    }
    return true;
}

// A sheet placed several times keeps one field text per symbol: its other placements change too.
bool kicadSharedFieldsAgreed() {
    WorkWithKC::oDesign.valuesInSheetFields.clear();
    // Those the choice above named the other placements of are not asked again.
    QSet<int> asked;
    if (!kicadValuesPlaced(asked)) return false;
    QStringList lines;
    for (int i = 0; i < int(Common::arrComponents.size()); ++i) {
        const QStringList others = asked.contains(i) ? QStringList() : WorkWithKC::ChangedWith(i);
        if (!others.isEmpty())
            lines << Common::arrComponents[size_t(i)]->RefDes + QStringLiteral(" — вместе с ") +
                         others.join(QStringLiteral(", "));
    }
    if (lines.isEmpty()) return true;
    return Start::AskQuestion(QStringLiteral("Листы, размещённые в схеме несколько раз, хранят поля символов одни на "
                                             "все размещения. Вместе с изменёнными компонентами изменятся:") +
                                  vb::vbCrLf + lines.join(vb::vbCrLf) + vb::vbCrLf + QStringLiteral("Продолжить?"),
                              vb::vbYesNo) == vb::vbYes;
}

const WriteBackWay altiumWriteBack{
    .keep = keepCopy<WorkWithAD::LoadedCopy, WorkWithAD::KeepLoadedCopy, WorkWithAD::RestoreLoadedCopy>,
    // The sheets' lines and their index go; their names and paths, which the documents read, stay.
    .release =
        [] {
            for (WorkWithAD::SheetSlot& slot : WorkWithAD::arrSheetLines) {
                slot.lines = {};
                slot.index = {};
            }
        },
    .write = WorkWithAD::AttributesToAD,
    .saveQuestion = QStringLiteral("Сохранить файл(ы)?"),
    .save = WorkWithAD::SaveChangedFiles};

const WriteBackWay pcadWriteBack{.reachable = pcadReachable,
                                 .write = WorkWithPC::AttributesToPC,
                                 .saveQuestion = QStringLiteral("Сохранить файл?"),
                                 .save = WorkWithPC::SaveDesignPC,
                                 .failureHint =
                                     QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его.")};

const WriteBackWay kicadWriteBack{
    .keep = keepCopy<WorkWithKC::LoadedCopy, WorkWithKC::KeepLoadedCopy, WorkWithKC::RestoreLoadedCopy>,
    // The files' parsed trees and bytes go; their paths stay.
    .release =
        [] {
            for (WorkWithKC::SheetFile& file : WorkWithKC::oDesign.files) {
                file.doc = {};
                file.saved = {};
            }
            WorkWithKC::oDesign.projectBytes = {};
        },
    .agreed = kicadSharedFieldsAgreed,
    .write = WorkWithKC::AttributesToKC,
    .saveQuestion = QStringLiteral("Сохранить файл(ы)?"),
    .save = WorkWithKC::SaveChangedFiles};

// ---- Cross-probing ----

void altiumShow(const QList<const clsComponentSCH*>& selected) {
    QStringList refDes;
    for (const clsComponentSCH* comp : selected)
        refDes << comp->RefDes;
    if (refDes.isEmpty()) {
        Start::ShowError(QStringLiteral("Нет выделенных компонентов"));
        return;
    }
    CommonASCII::UpdateRefDesScript(refDes.join(u','));
}

// DxDesigner shows one component: the first selected.
void dxShow(const QList<const clsComponentSCH*>& selected) {
    if (!selected.isEmpty()) Common::SelectCompInDX(selected.front()->CompIndexes);
}

QString dxSelected() {
    const QString index = Common::SelectedCompIndexFromDX();
    if (index.isEmpty()) return {};
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->CompIndexes == index) return comp->ItemKey();
    return {};
}

QString pcadSelected() {
    QString key;
    WorkWithPC::SelectedRefDesFromPC(Start::sPcadApp, key);
    return key;
}

// Runs `read` with `source` as the loaded design's and no component yet, the loaded design put back
// whatever `read` did or raised; the design it read comes back.
template <typename Read>
DesignState::Design aside(const Source& source, Read read) {
    DesignState::Design loaded = DesignState::Take();
    // A source that joined the table keeps its flag outside the loaded design's fields.
    std::vector<bool> flags;
    for (const Source& row : All())
        flags.push_back(*row.loaded);
    const auto back = qScopeGuard([&] {
        DesignState::Put(std::move(loaded));
        for (size_t i = 0; i < flags.size(); ++i)
            *All()[i].loaded = flags[i];
    });
    for (const Source& row : All())
        *row.loaded = &row == &source;
    Common::arrComponents = {nullptr};
    read();
    return DesignState::Take();
}

// The row of the component lists.
const Source& listRow() {
    const std::vector<Source>& all = All();
    return *std::find_if(all.cbegin(), all.cend(), [](const Source& source) { return source.list; });
}

} // namespace

std::vector<Source>& All() {
    static std::vector<Source> sources{
        {.tab = QStringLiteral("&AD"),
         .tip = QStringLiteral("Altium Designer SCH ASCII V5.0"),
         .page =
             {.historyKeys = {QStringLiteral("LastPathFileAD"), QStringLiteral("LastPathFileDX")},
              .chooseTitle = QStringLiteral("Выбор Altium Designer файла"),
              .fileKinds = {{QStringLiteral("Altium Designer files (*.PrjPcb;*.SchDoc)"),
                             QStringLiteral("*.PrjPcb;*.SchDoc")},
                            {QStringLiteral("Altium Designer Project files (*.PrjPcb)"), QStringLiteral("*.PrjPcb")},
                            {QStringLiteral("Altium Designer SCH ASCII files (*.SchDoc)"), QStringLiteral("*.SchDoc")}},
              .chosen = altiumChosen,
              .path = &Start::ffnAD,
              .readable = WorkWithAD::IsDesignFileName},
         .loaded = &Start::bFromAD,
         .extensions = {QStringLiteral("prjpcb"), QStringLiteral("schdoc")},
         .titleAttribute = QStringLiteral("TitAD"),
         .read = readAltium,
         .file = [] { return Start::ffnAD; },
         .docAttrNames = WorkWithAD::DocAttrNames,
         .help = QStringLiteral("проект Altium Designer (.PrjPcb) или его лист (.SchDoc)"),
         .sheetFiles = true,
         .typeAttribute = true,
         .textIn = altiumTextIn,
         .textOut = altiumTextOut,
         .sheetFile =
             [](const clsComponentSCH& comp) {
                 const int slot = comp.SheetIndex;
                 return slot >= 0 && slot < WorkWithAD::SheetSlots && WorkWithAD::arrSheetLines[slot].inUse()
                            ? WorkWithAD::arrSheetLines[slot].fileName
                            : QString();
             },
         .caption = [](const WindowNames&) { return QFileInfo(Start::ffnAD).fileName(); },
         .writeBack = &altiumWriteBack,
         .probe = {.show = altiumShow, .selectedRefused = QStringLiteral("Для AD опция в разработке")}},
        {.tab = QStringLiteral("&DxD"),
         .tip = QStringLiteral("DxDesigner"),
         .page = {.kind = LoadPage::ProjectBoards,
                  .shown = false,
                  .readable = [](const QString&) { return Common::ConnectDxDesigner(true); }},
         .loaded = &Start::bFromDX,
         .titleAttribute = QStringLiteral("Title"),
         .read = readDx,
         .file = [] { return QString(); },
         .docAttrNames = Common::DocAttrNames,
         .docAttrDelete = [](const QString& sName) { return Common::DocAttrDelete(Common::TextToEcad(sName)); },
         .caption = [](const WindowNames& names) { return names.dxPath; },
         .probe = {.show = dxShow, .selected = dxSelected}},
        {.tab = QStringLiteral("&OrCAD"),
         .tip = QStringLiteral("OrCAD .XXX"),
         .page = {.shown = false,
                  .label = QStringLiteral(".EXP File Name"),
                  .historyKeys = {QStringLiteral("LastPathFileOC")},
                  .chooseTitle = QStringLiteral("Выбор OrCAD файла"),
                  .fileKinds = {{QStringLiteral("OrCAD files (*.exp)"), QStringLiteral("*.exp")}},
                  .path = &Start::ffnOC},
         .loaded = &Start::bFromOC,
         .titleAttribute = QStringLiteral("Title"),
         .read = readOrCad,
         .file = [] { return Start::ffnOC; },
         .docAttrNames = WorkWithOC::DocAttrNames},
        {.tab = QStringLiteral("&P-CAD"),
         .tip = QStringLiteral("P-CAD SCH/PCB"),
         .page = {.kind = LoadPage::Windows},
         .loaded = &Start::bFromPC,
         .titleAttribute = QStringLiteral("Title"),
         .read = readPcad,
         .file = [] { return QString(); },
         .docAttrNames = WorkWithPC::DocAttrNames,
         .docAttrDelete = [](const QString& sName) { return WorkWithPC::DocAttrDelete(Common::TextToEcad(sName)); },
         .typeAttribute = true,
         .textIn = pcadTextIn,
         .textOut = pcadTextOut,
         .caption = [](const WindowNames&) { return Start::sPcadTitle; },
         .writeBack = &pcadWriteBack,
         .probe = {.showRefused = QStringLiteral("Для P-CAD опция не доступна"), .selected = pcadSelected}},
        {.tab = QStringLiteral("&Excel"),
         .tip = QStringLiteral("Excel"),
         .page = {.kind = LoadPage::ListSheets},
         .loaded = &Start::bFromEX,
         .extensions = {QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("ods"), QStringLiteral("csv")},
         .titleAttribute = QStringLiteral("Title"),
         .read = readList,
         .file = [] { return DesignState::ffnEX; },
         .docAttrNames = nullptr,
         .help = QStringLiteral(
             "список компонентов в книге Excel (.xlsx, .xlsm), в книге OpenDocument (.ods) или в файле CSV (.csv)"),
         .sheets = true,
         .list = true,
         .caption = listCaption},
        {.tab = QStringLiteral("&KiCad"),
         .tip = QStringLiteral("KiCad 6–9 (.kicad_pro, .kicad_sch)"),
         .page = {.historyKeys = {QStringLiteral("LastPathFileKC"), QStringLiteral("LastPathFileKC")},
                  .chooseTitle = QStringLiteral("Выбор файла KiCad"),
                  .fileKinds = {{QStringLiteral("Файлы KiCad (*.kicad_pro *.kicad_sch)"),
                                 QStringLiteral("*.kicad_pro;*.kicad_sch")}},
                  .chosen = kicadChosen,
                  .path = &WorkWithKC::ffnKC},
         .loaded = &WorkWithKC::bFromKC,
         .extensions = {QStringLiteral("kicad_pro"), QStringLiteral("kicad_sch")},
         .titleAttribute = QStringLiteral("Title"),
         .read = readKiCad,
         .file = [] { return WorkWithKC::ffnKC; },
         .docAttrNames = WorkWithKC::DocAttrNames,
         .docAttrDelete = WorkWithKC::DocAttrDelete,
         .help = QStringLiteral("проект KiCad (.kicad_pro) или его корневой лист (.kicad_sch)"),
         .sheetFiles = true,
         .typeAttribute = true,
         .sheetFile =
             [](const clsComponentSCH& comp) {
                 const auto& placements = WorkWithKC::oDesign.placements;
                 return comp.SheetIndex >= 0 && comp.SheetIndex < placements.size()
                            ? placements[comp.SheetIndex].fileName
                            : QString();
             },
         .caption = [](const WindowNames&) { return QFileInfo(WorkWithKC::ffnKC).fileName(); },
         .writeBack = &kicadWriteBack,
         .probe = {.showRefused = QStringLiteral("Для KiCad опция не доступна"),
                   .selectedRefused = QStringLiteral("Для KiCad опция не доступна")}},
    };
    return sources;
}

const Source* Loaded() {
    for (const Source& source : All())
        if (*source.loaded) return &source;
    return nullptr;
}

const Source& Current() {
    static const Source none{};
    const Source* source = Loaded();
    return source ? *source : none;
}

const Source* Of(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const Source& source : All())
        if (source.extensions.contains(extension)) return &source;
    return nullptr;
}

const Source* Tab(int number) {
    return number >= 1 && number <= int(All().size()) ? &All()[size_t(number - 1)] : nullptr;
}

QStringList Extensions() {
    QStringList all;
    for (const Source& source : All())
        all << source.extensions;
    return all;
}

bool Known(const QString& path) {
    return Of(path) != nullptr;
}

QStringList ListExtensions() {
    return listRow().extensions;
}

bool IsList(const QString& path) {
    const Source* source = Of(path);
    return source && source->list;
}

bool IsOldWorkbook(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0;
}

QString OldWorkbookRefusal(const QString& path) {
    return QStringLiteral("Книга в формате .xls не читается: сохраните список как книгу .xlsx: ") + path;
}

bool TakesSheet(const QString& path) {
    const Source* source = Of(path);
    return source && source->sheets;
}

QString TitleAttribute(const QString& path) {
    const Source* source = Of(path);
    return source ? source->titleAttribute : QString();
}

QStringList HelpLines() {
    QStringList lines;
    for (const Source& source : All())
        if (!source.help.isEmpty()) lines << source.help;
    return lines;
}

QString OpenWorkbook(const QString& path) {
    xl::Application& excel = Spreadsheet::xlRunning;
    xl::Workbook* book = nullptr;
    for (const auto& open : excel.books())
        if (QFileInfo(open->FullName()) == QFileInfo(path)) book = open.get();
    // Only read: nothing of the design is ever written back from here.
    if (!book) book = &excel.Workbooks().Open(QFileInfo(path).absoluteFilePath(), true);
    book->Activate();
    return book->FullName();
}

void ReleaseLoadedCopy() {
    const WriteBackWay* way = Current().writeBack;
    if (way && way->release) way->release();
}

DesignState::Design ReadAside(const Source& source, const ReadInput& input) {
    // What a reading aside leaves out is no part of the loaded design's account.
    return aside(source, [&] {
        QString sXmlProds;
        LoadAccount::Account account;
        source.read(input, sXmlProds, account);
    });
}

ListRead ReadListAside(const ReadInput& input) {
    ListRead read;
    read.design = aside(listRow(), [&] {
        QString sXmlProds;
        LoadAccount::Account account;
        read.sheet = readListSheet(input, sXmlProds, account);
    });
    return read;
}

bool Load(const QString& path, const QString& sheet, LoadAccount::Account* account) {
    const Source* source = Of(path);
    if (!source) return false;
    DesignState::Reset();
    Start::arrAttrNames[0][0] = Start::arrAttrNames[0][1] = source->titleAttribute;
    QString sXmlProds;
    LoadAccount::Account noted;
    *source->loaded = true;
    try {
        source->read({.path = QFileInfo(path).absoluteFilePath(), .sheet = sheet}, sXmlProds, noted);
    } catch (const std::exception& error) {
        Start::ShowError(vb::Description(error));
        return false;
    }
    LetterTitles::Give(Common::arrComponents, noted);
    LoadAccount::Close(std::move(noted), Common::arrComponents, Start::arrAttrNames[0][1]);
    WriteBack::loadedDocument = {Start::oAttDoc, sXmlProds, Start::arrNotes};
    // The notes as the main window's notes box gives them back to the generation: a line for each
    // line of the text, one empty line for none.
    const QString notes = Start::arrNotes.join(u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Start::arrNotes = notes.isEmpty() ? QStringList{QString()} : notes.split(u'\n');
    DesignState::variants = ProductVariants::FromDesign(sXmlProds);
    // Constant and variable data as the main window's list marks them once it is filled.
    ProductVariants::ConstOrVariSections(Common::arrComponents, DesignState::variants);
    LoadAccount::LeftOutOfExecutions(Common::arrComponents, DesignState::variants);
    if (account) *account = LoadAccount::loaded;
    return true;
}

} // namespace DesignSources
