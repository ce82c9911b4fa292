#include "import/DesignSources.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignState.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "import/WriteBack.h"
#include "model/VariantList.h"
#include "model/VariantSections.h"
#include "platform/error/VbError.h"

#include <QFileInfo>
#include <exception>

namespace DesignSources {

namespace {

// Reads the chosen file into the loaded design's globals; the design's product-variants string
// comes back in `sXmlProds`.
using Reader = void (*)(const QString& path, const QString& sheet, QString& sXmlProds);

void readAltium(const QString& path, const QString&, QString& sXmlProds) {
    Start::bFromAD = true;
    Start::ffnAD = path;
    Start::fnAD = QFileInfo(path).fileName();
    WorkWithAD::AttributesFromAD(sXmlProds, Start::arrNotes, {}, {});
}

void readKiCad(const QString& path, const QString&, QString& sXmlProds) {
    WorkWithKC::bFromKC = true;
    WorkWithKC::ffnKC = path;
    WorkWithKC::AttributesFromKC(sXmlProds, Start::arrNotes, {}, {});
}

void readList(const QString& path, const QString& sheet, QString& sXmlProds) {
    Start::bFromEX = true;
    QString bookName = OpenWorkbook(path);
    QString sheetName = sheet;
    if (!sheet.isEmpty() && !WorkWithPC::xlRunning.ActiveWorkbook()->Sheets().find(sheet))
        throw vb::Error(vb::errSubscript,
                        QStringLiteral("В книге %1 нет листа «%2»").arg(QFileInfo(path).fileName(), sheet));
    const QStringList names = Start::oPCADMSEDB ? Start::oPCADMSEDB->NamesFromDB() : QStringList();
    const QStringList documents = Start::oPCADMSEDB ? Start::oPCADMSEDB->DocumsFromDB() : QStringList();
    sXmlProds.clear();
    WorkWithEX::AttributesFromEX_2(names, documents, {}, bookName, sheetName, {}, {}, &sXmlProds);
    DesignState::ffnEX = bookName;
}

struct Source {
    QStringList extensions;
    // The title attribute's built-in name, as the load dialog's tab of the kind sets it.
    const char* titleAttribute;
    Reader read;
    // A book of several sheets: the sheet to read may be named.
    bool sheets = false;
};

const Source kSources[] = {
    {{QStringLiteral("prjpcb"), QStringLiteral("schdoc")}, "TitAD", readAltium},
    {{QStringLiteral("xlsx"), QStringLiteral("xlsm")}, "Title", readList, true},
    {{QStringLiteral("kicad_pro"), QStringLiteral("kicad_sch")}, "Title", readKiCad},
};

const Source* sourceOf(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const Source& source : kSources)
        if (source.extensions.contains(extension)) return &source;
    return nullptr;
}

} // namespace

QStringList Extensions() {
    QStringList all;
    for (const Source& source : kSources)
        all << source.extensions;
    return all;
}

bool Known(const QString& path) {
    return sourceOf(path) != nullptr;
}

QStringList ListExtensions() {
    for (const Source& source : kSources)
        if (source.read == readList) return source.extensions;
    return {};
}

bool IsList(const QString& path) {
    const Source* source = sourceOf(path);
    return source && source->read == readList;
}

bool IsOldWorkbook(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0;
}

QString OldWorkbookRefusal(const QString& path) {
    return QStringLiteral("Книга в формате .xls не читается: сохраните список как книгу .xlsx: ") + path;
}

bool TakesSheet(const QString& path) {
    const Source* source = sourceOf(path);
    return source && source->sheets;
}

QString TitleAttribute(const QString& path) {
    const Source* source = sourceOf(path);
    return source ? QString::fromLatin1(source->titleAttribute) : QString();
}

QString OpenWorkbook(const QString& path) {
    xl::Application& excel = WorkWithPC::xlRunning;
    xl::Workbook* book = nullptr;
    for (const auto& open : excel.books())
        if (QFileInfo(open->FullName()) == QFileInfo(path)) book = open.get();
    // Only read: nothing of the design is ever written back from here.
    if (!book) book = &excel.Workbooks().Open(QFileInfo(path).absoluteFilePath(), true);
    book->Activate();
    return book->FullName();
}

bool Load(const QString& path, const QString& sheet, LoadAccount::Account* account) {
    const Source* source = sourceOf(path);
    if (!source) return false;
    DesignState::Reset();
    Start::arrAttrNames[0][0] = Start::arrAttrNames[0][1] = TitleAttribute(path);
    QString sXmlProds;
    LoadAccount::Begin();
    try {
        source->read(QFileInfo(path).absoluteFilePath(), sheet, sXmlProds);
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
