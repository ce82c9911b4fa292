#include "db/DbSchema.h"

#include "platform/error/VbError.h"

#include <QRegularExpression>

namespace db {

namespace {

const QStringList* columnsOf(const QString& table) {
    for (const auto& [name, columns] : schemaTables())
        if (name.compare(table, Qt::CaseInsensitive) == 0) return &columns;
    return nullptr;
}

[[noreturn]] void unknownName(const QString& kind, const QString& name) {
    throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимое имя %1: %2").arg(kind, name));
}

QString quoted(const QString& name) {
    return u'"' + name + u'"';
}

} // namespace

const QList<std::pair<QString, QStringList>>& schemaTables() {
    static const QList<std::pair<QString, QStringList>> tables = {
        {"USERS", {"LOGIN", "LAST_NAME", "DEPARTMENT", "WORKER", "ZELT_ADMIN", "CMPU", "USR", "NOW"}},
        {"NAIMS", {"NAIM_ID", "NAIM", "NAIMS", "SECT_VP", "SP", "CAD", "CMPU", "USR", "NOW"}},
        {"DOCUMS", {"DOCUM_ID", "DOCUM", "SECT_VP", "CODE_VP", "SUPP_VP"}},
        {"PRCHGRS", {"PRCHGR", "PRCHGR_ORDER"}},
        {"MASKS",
         {"MASK_ID", "MASK", "SP", "SP_PRMA", "SP_PRMB", "PE", "PE_NT", "VP", "VP_CD", "VP_SU", "VS", "VE", "OP", "CR",
          "CMPU", "USR", "NOW"}},
        {"CARDS", {"CARD_ID", "CARD_NUMB", "CARD_NAME", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                   "10",      "11",        "12",        "13", "14", "15", "16", "17", "18", "19", "20", "21",
                   "22",      "23",        "24",        "25", "26", "27", "28", "29", "30", "31"}},
        {"PCBFRS", {"COMPONENT", "CARD_NUMB", "FR", "1",  "2",  "3",  "4",  "5",  "6",    "7",   "8",  "9",  "10",
                    "11",        "12",        "13", "14", "15", "16", "17", "18", "19",   "20",  "21", "22", "23",
                    "24",        "25",        "26", "27", "28", "29", "30", "31", "CMPU", "USR", "NOW"}},
        {"PCBCHARS",
         {"CHR", "TIT", "STY", "VLU", "TLR", "ADI", "DCU", "NTE", "SUP", "COD", "TYP", "TYP1", "CMPU", "USR", "NOW"}},
        {"FOREIGNCHARS", {"CHR", "TIT", "ESKD", "CMPU", "USR", "NOW"}},
        {"PCBTYPES", {"TYP", "TYP1", "TIT", "CMPU", "USR", "NOW"}},
        {"TDOCS",
         {"TDOC_ID", "TDOC", "CDOC", "SP", "MULTIPLY_AS_DIRECTED", "SDOC", "GDOC", "NUMB", "WDOC", "FAVOUR", "SPDS"}},
        {"PRODUCTS", {"PRODUCT", "PROD_CODE", "PROD_SAMPLE", "PROD_SECT", "PROD_SUPP", "PROD_TECH", "PROD_OPER"}},
        {"REGISTRY",
         {"REG_ID", "INDE", "FIRM", "CODE", "NUMB", "ISPO", "DESI", "NAIM", "PRIM", "DATA", "CMPU", "USR", "NOW"}},
        {"DOCUS", {"DOCU_ID",    "FILE",       "FILEAI",     "SHEE",       "PROJ",       "PERV",       "OBOZ",
                   "OBOZ_LU",    "NAIM",       "TDOC",       "MATE",       "DESI",       "CHEC",       "TCON",
                   "ADDB",       "ADDF",       "NCON",       "APPR",       "DESD",       "CHED",       "TCOD",
                   "ADDD",       "NCOD",       "APPD",       "IZME",       "IZMK",       "IZML",       "NDOC",
                   "IZMD",       "LITE",       "MASS",       "SCAL",       "PAGE",       "PAGS",       "FIRM",
                   "FORM",       "SPRA",       "ATOP",       "ALIT",       "ADOC",       "ICUS",       "INPO",
                   "INVZ",       "INDU",       "INPD",       "INDD",       "TIT_YES",    "TIT_DEPA",   "TIT_OKP",
                   "TIT_MARK",   "TIT_YEAR",   "TIT_STAMP0", "TIT_STAMP1", "TIT_STAMP2", "TIT_STAMP3", "TIT_STAMP4",
                   "TIT_STAMP5", "TIT_POST0",  "TIT_POST1",  "TIT_POST2",  "TIT_POST3",  "TIT_POST4",  "TIT_POST5",
                   "TIT_POSTF0", "TIT_POSTF1", "TIT_POSTF2", "TIT_POSTF3", "TIT_POSTF4", "TIT_POSTF5", "TIT_POSTD0",
                   "TIT_POSTD1", "TIT_POSTD2", "TIT_POSTD3", "TIT_POSTD4", "TIT_POSTD5", "JOB7",       "JOB8",
                   "JOB9",       "FAM7",       "FAM8",       "FAM9",       "DAT7",       "DAT8",       "DAT9",
                   "DOCUS_TT",   "CMPU",       "USR",        "NOW"}},
        {"PROJS", {"PROJ", "PRODS", "LITE", "ALIT", "STATUS"}},
        {"PRODS", {"PROD", "ECO_CODE"}},
        {"JOBS", {"JOB4", "JOB7", "JOB8", "JOB9"}},
        {"FAMIS", {"FAM1", "FAM2", "FAM3", "FAM4", "FAM5", "FAM6", "FAM7", "FAM8", "FAM9"}},
        {"FIRMS", {"FIRM", "CAD", "CMPU", "USR", "NOW"}},
        {"MATES",
         {"MATE_ID", "MATE", "SP", "CAD", "MATEAI", "DENSAI", "MATEGR", "FREQUENT", "UNIT", "CMPU", "USR", "NOW"}},
        {"PRCHS", {"PRCH_ID", "PRCH", "SP", "OPER_DOCS", "OPER_DOCS_VE", "FREQUENT", "CMPU", "USR", "NOW"}},
        {"ECO_ATTR",
         {"ECO_ID", "CODE", "NUMB", "YY", "NKIT", "CKIT", "ZHIO", "SUFF", "DSP", "PAGES", "VYPD", "ADMINS", "AUTHORS"}},
        {"ECO_CONT", {"CONT_ID", "ECO_ID", "OBOZ", "IZME", "CMPU", "USR", "NOW"}},
        {"ECO_SETT", {"SETT_ID", "USR", "B_INDEP_NUMB_PI", "B_INDEP_NUMB_PR"}},
        {"TTS",
         {"TT_ID", "TT", "GRP_NUMB", "GRP_NAME", "DESCRIPTION", "FAVOR", "ST01", "ST02", "ST03", "ST04", "ST05", "ST06",
          "ST07", "ST08", "ST09", "ST10", "ST11", "ST12"}},
        {"TTSTORS", {"STOR_NUMB", "STOR_NAME"}},
        {"DRAW_WORDS", {"FULL", "ABBR", "FULL_GOST"}},
        {"SETTS",
         {"CMPU", "PROJ", "PERV", "OBOZ", "ADDB", "JOB7", "JOB8", "JOB9", "DESI", "CHEC", "TCON", "ADDF", "NCON",
          "APPR", "FAM7", "FAM8", "FAM9", "ATOP", "ALIT", "ADOC", "ICUS", "NAIM", "MATE", "FIRM", "LITE"}},
        {"APP_MESS", {"APP", "MESS", "CMPU", "USR", "NOW"}},
    };
    return tables;
}

QString checkedTable(const QString& table) {
    for (const auto& entry : schemaTables())
        if (entry.first.compare(table, Qt::CaseInsensitive) == 0) return quoted(entry.first);
    unknownName(QStringLiteral("таблицы"), table);
}

QString checkedColumn(const QString& table, const QString& column) {
    const QStringList* columns = columnsOf(table);
    if (!columns) unknownName(QStringLiteral("таблицы"), table);
    for (const QString& name : *columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return quoted(name);
    static const QRegularExpression storageColumn(QStringLiteral("^ST\\d\\d$"));
    if (table.compare(QLatin1String("TTS"), Qt::CaseInsensitive) == 0 && storageColumn.match(column).hasMatch())
        return quoted(column);
    unknownName(QStringLiteral("столбца"), column);
}

} // namespace db
