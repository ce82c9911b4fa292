#include "writer/clsPelmar.h"
#include "core/Start.h"
#include "import/WorkWithEX.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "writer/SheetRows.h"

clsPelmar::clsPelmar() : clsPelmar(std::make_unique<GenerationReport>()) {}

clsPelmar::clsPelmar(std::unique_ptr<GenerationReport> own) : clsPelmar(*own) {
    mOwnReport = std::move(own);
}

clsPelmar::clsPelmar(GenerationReport& report)
    : mReport(&report), sArrSpisHead{"Файл",
                                     "Лист",
                                     "Обозначение",
                                     "Наименование",
                                     "Проект",
                                     "ПервПримен",
                                     "Разраб",
                                     "Пров",
                                     "ДобПоле",
                                     "ДобФам",
                                     "Нконтр",
                                     "Утв",
                                     "ДатаР",
                                     "ДатаП",
                                     "ДатаД",
                                     "ДатаН",
                                     "ДатаУ",
                                     "Изм",
                                     "ЛистИ",
                                     "№ докум.",
                                     "ДатаИ",
                                     "Лит",
                                     "Фирма",
                                     "СправНом",
                                     "УтвЛит",
                                     "УтвДок",
                                     "ИндЗак",
                                     "ИнвНомПодл",
                                     "ДатаИнвНомПодл",
                                     "ВзамИнвНом",
                                     "ИнвНомДубл",
                                     "ДатаИнвНомДубл",
                                     "ОбозначениеЛУ",
                                     "ДатаВремя",
                                     "ТитЛистДа",
                                     "ТитВедомство",
                                     "ТитКодОКП",
                                     "ТитСпецОтмет",
                                     "ТитГод",
                                     "ТитГриф0",
                                     "ТитГриф1",
                                     "ТитГриф2",
                                     "ТитГриф3",
                                     "ТитГриф4",
                                     "ТитГриф5",
                                     "ТитДолжн0",
                                     "ТитДолжн1",
                                     "ТитДолжн2",
                                     "ТитДолжн3",
                                     "ТитДолжн4",
                                     "ТитДолжн5",
                                     "ТитДолжнФам0",
                                     "ТитДолжнФам1",
                                     "ТитДолжнФам2",
                                     "ТитДолжнФам3",
                                     "ТитДолжнФам4",
                                     "ТитДолжнФам5",
                                     "ТитДолжнДата0",
                                     "ТитДолжнДата1",
                                     "ТитДолжнДата2",
                                     "ТитДолжнДата3",
                                     "ТитДолжнДата4",
                                     "ТитДолжнДата5",
                                     "НомЗаглЛиста",
                                     "КолЛистовДокумента",
                                     "НадГрафамиЗаказчика"} {
    mCRC.setAlgorithm(1);
}

QString clsPelmar::OB_DOC() {
    return QStringLiteral("Обозначение документа");
}

QString clsPelmar::NA_DOC() {
    return QStringLiteral("Наименование документа");
}

QString clsPelmar::KO_DOC() {
    return QStringLiteral("Кол.\nэкз.,\nшт.");
}

void clsPelmar::VerticAlign(const QString& newVerticAlign) {
    mVerticAlign = vb::CLng(newVerticAlign);
}

void clsPelmar::IcusAlign(const QString& newIcusAlign) {
    mIcusAlign = vb::CLng(newIcusAlign) + 1;
}

void clsPelmar::ParamOfSpec(xl::SheetRef oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadrowsCount, int& nContentRows1,
                            int& nContentRows2, int& nRows1, int& nRows2, int& rowHead, int& colFrmt, int& colPrim) {
    bIsSp = false;
    const int sod = StateOfDocument(oSheetSpec, rowHead, colFrmt, colPrim, nContentRows1);
    if (sod != SPA_EDIT && sod != SPA_FORM && sod != SPB_EDIT && sod != SPB_FORM) return;
    const bool group = sod == SPB_EDIT || sod == SPB_FORM;
    const sheetrows::SheetRows& rows = group ? sheetrows::kGroupSpec : sheetrows::kA4;
    bIsSp = true;
    bEdit = sheetrows::isEditCode(sod);
    nHeadrowsCount = rows.formedHeadRows;
    if (bEdit || group) nContentRows1 = rows.firstContentRows;
    nContentRows2 = rows.nextContentRows;
    nRows1 = nRows2 = group ? rows.formedFirstSheetRows() : sheetrows::kWindowRows;
    // A formed specification whose first sheet holds one content row more spans one row more.
    if (sod == SPA_FORM && nContentRows1 == rows.firstContentRows + 1) ++nRows1;
    if (sod == SPB_EDIT) rowHead = 1;
}

xl::Application* clsPelmar::GetVisibleObjectExcel() {
    return &Spreadsheet::xlRunning;
}

xl::Worksheet& clsPelmar::sheetOf(const xl::SheetRef& ref) const {
    if (ref.isNothing()) throw vb::Error(vb::errObjectRequired, QStringLiteral("Не задан лист"));
    xl::Worksheet* sheet = ref.get();
    if (!sheet) throw vb::Error(vb::errObjectRequired, QStringLiteral("Лист закрыт"));
    return *sheet;
}

namespace {

QString descriptionOf(const std::exception& e) {
    if (auto err = dynamic_cast<const vb::Error*>(&e)) return err->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

void clsPelmar::PelmarBox(const QString& sText, const std::exception& e) const {
    mReport->failure(sText + descriptionOf(e), QStringLiteral(" Pelmar"));
}

void clsPelmar::DefaultTitleBox(const QString& sText, const std::exception& e) const {
    mReport->failure(sText + descriptionOf(e));
}

void clsPelmar::ProgramBox(const QString& sText, const std::exception& e, const QString& sAfter) const {
    mReport->failure(sText + descriptionOf(e) + sAfter);
}

void clsPelmar::LogoMissing() const {
    mReport->failure(QStringLiteral("Файл логотипа не найден"), QStringLiteral(" Pelmar"));
}
