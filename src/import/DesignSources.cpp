#include "import/DesignSources.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_dx.h"
#include "import/DesignState.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "import/WorkWithOC.h"
#include "import/WorkWithPC_pcad.h"
#include "import/WriteBack.h"
#include "model/VariantList.h"
#include "model/VariantSections.h"
#include "platform/error/VbError.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <exception>

namespace DesignSources {

namespace {

void readAltium(const ReadInput& in, QString& sXmlProds) {
    Start::bFromAD = true;
    Start::ffnAD = in.path;
    Start::fnAD = QFileInfo(in.path).fileName();
    WorkWithAD::AttributesFromAD(sXmlProds, Start::arrNotes, in.all, in.excluded);
}

void readDx(const ReadInput& in, QString& sXmlProds) {
    Start::bFromDX = true;
    Common::AttributesFromDX(sXmlProds, Start::arrNotes, in.board, in.all, in.excluded, in.state);
}

void readOrCad(const ReadInput& in, QString& sXmlProds) {
    Start::bFromOC = true;
    Start::ffnOC = in.path;
    WorkWithOC::AttributesFromOC(sXmlProds, Start::arrNotes, in.all, in.excluded);
}

void readPcad(const ReadInput& in, QString& sXmlProds) {
    Start::bFromPC = true;
    WorkWithPC::AttributesFromPC(sXmlProds, Start::arrNotes, in.all, in.excluded);
}

// A full path is opened when no open book is that file; a book's name names an open book, and
// none reads the active one.
void readList(const ReadInput& in, QString& sXmlProds) {
    Start::bFromEX = true;
    QString book = QFileInfo(in.path).isAbsolute() ? OpenWorkbook(in.path) : in.path;
    QString sheet = in.sheet;
    if (!sheet.isEmpty() && !Spreadsheet::xlRunning.ActiveWorkbook()->Sheets().find(sheet))
        throw vb::Error(vb::errSubscript,
                        QStringLiteral("В книге %1 нет листа «%2»").arg(QFileInfo(in.path).fileName(), sheet));
    const QStringList names = Start::oPCADMSEDB ? Start::oPCADMSEDB->NamesFromDB() : QStringList();
    const QStringList documents = Start::oPCADMSEDB ? Start::oPCADMSEDB->DocumsFromDB() : QStringList();
    sXmlProds.clear();
    WorkWithEX::AttributesFromEX_2(names, documents, in.state, book, sheet, {}, {}, &sXmlProds);
    DesignState::ffnEX = book;
    // The list's reader has no status-bar panels of its own: its count shows as the other
    // sources show theirs.
    if (in.all) {
        const auto count = std::count_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                                         [](const auto& comp) { return comp != nullptr; });
        in.all(QStringLiteral("Всего ") + QString::number(count));
    }
}

void readKiCad(const ReadInput& in, QString& sXmlProds) {
    WorkWithKC::bFromKC = true;
    WorkWithKC::ffnKC = in.path;
    WorkWithKC::AttributesFromKC(sXmlProds, Start::arrNotes, in.all, in.excluded);
}

} // namespace

std::vector<Source>& All() {
    static std::vector<Source> sources{
        {.tab = QStringLiteral("&AD"),
         .tip = QStringLiteral("Altium Designer SCH ASCII V5.0"),
         .loaded = &Start::bFromAD,
         .extensions = {QStringLiteral("prjpcb"), QStringLiteral("schdoc")},
         .titleAttribute = QStringLiteral("TitAD"),
         .read = readAltium,
         .file = [] { return Start::ffnAD; },
         .docAttrNames = WorkWithAD::DocAttrNames,
         .help = QStringLiteral("проект Altium Designer (.PrjPcb) или его лист (.SchDoc)")},
        {.tab = QStringLiteral("&DxD"),
         .tip = QStringLiteral("DxDesigner"),
         .loaded = &Start::bFromDX,
         .titleAttribute = QStringLiteral("Title"),
         .read = readDx,
         .file = [] { return QString(); },
         .docAttrNames = Common::DocAttrNames,
         .docAttrDelete = [](const QString& sName) { return Common::DocAttrDelete(Common::TextToEcad(sName)); }},
        {.tab = QStringLiteral("&OrCAD"),
         .tip = QStringLiteral("OrCAD .XXX"),
         .loaded = &Start::bFromOC,
         .titleAttribute = QStringLiteral("Title"),
         .read = readOrCad,
         .file = [] { return Start::ffnOC; },
         .docAttrNames = WorkWithOC::DocAttrNames},
        {.tab = QStringLiteral("&P-CAD"),
         .tip = QStringLiteral("P-CAD SCH/PCB"),
         .loaded = &Start::bFromPC,
         .titleAttribute = QStringLiteral("Title"),
         .read = readPcad,
         .file = [] { return QString(); },
         .docAttrNames = WorkWithPC::DocAttrNames,
         .docAttrDelete = [](const QString& sName) { return WorkWithPC::DocAttrDelete(Common::TextToEcad(sName)); }},
        {.tab = QStringLiteral("&Excel"),
         .tip = QStringLiteral("Excel"),
         .loaded = &Start::bFromEX,
         .extensions = {QStringLiteral("xlsx"), QStringLiteral("xlsm")},
         .titleAttribute = QStringLiteral("Title"),
         .read = readList,
         .file = [] { return DesignState::ffnEX; },
         .docAttrNames = nullptr,
         .help = QStringLiteral("список компонентов в книге Excel (.xlsx, .xlsm)"),
         .sheets = true},
        {.tab = QStringLiteral("&KiCad"),
         .tip = QStringLiteral("KiCad 6–9 (.kicad_pro, .kicad_sch)"),
         .loaded = &WorkWithKC::bFromKC,
         .extensions = {QStringLiteral("kicad_pro"), QStringLiteral("kicad_sch")},
         .titleAttribute = QStringLiteral("Title"),
         .read = readKiCad,
         .file = [] { return WorkWithKC::ffnKC; },
         .docAttrNames = WorkWithKC::DocAttrNames,
         .docAttrDelete = WorkWithKC::DocAttrDelete,
         .help = QStringLiteral("проект KiCad (.kicad_pro) или его корневой лист (.kicad_sch)")},
    };
    return sources;
}

const Source* Loaded() {
    for (const Source& source : All())
        if (*source.loaded) return &source;
    return nullptr;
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
    for (const Source& source : All())
        if (source.read == readList) return source.extensions;
    return {};
}

bool IsList(const QString& path) {
    const Source* source = Of(path);
    return source && source->read == readList;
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

DesignState::Design ReadAside(const Source& source, const ReadInput& input) {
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
    Common::arrComponents = {nullptr};
    QString sXmlProds;
    source.read(input, sXmlProds);
    return DesignState::Take();
}

bool Load(const QString& path, const QString& sheet, LoadAccount::Account* account) {
    const Source* source = Of(path);
    if (!source) return false;
    DesignState::Reset();
    Start::arrAttrNames[0][0] = Start::arrAttrNames[0][1] = source->titleAttribute;
    QString sXmlProds;
    LoadAccount::Begin();
    try {
        source->read({.path = QFileInfo(path).absoluteFilePath(), .sheet = sheet}, sXmlProds);
    } catch (const std::exception& error) {
        Start::ShowError(vb::Description(error));
        return false;
    }
    LoadAccount::Close(Common::arrComponents, Start::arrAttrNames[0][1]);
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
