#include "db/DocusColumns.h"

namespace docus {

namespace {

using F = clsAttDoc;

std::vector<Column> make() {
    struct Row {
        const char* name;
        F::Field field;
        Use use;
    };
    static constexpr Use B = Use::Both, S = Use::StoreOnly;
    // clang-format off
    static const Row kRows[] = {
        {"File", F::aFile, B}, {"Shee", F::aShee, B}, {"PERV", F::aPerv, B}, {"PROJ", F::aProj, B},
        {"SPRA", F::aSpra, B},
        {"IZME", F::aIzme, B}, {"IZML", F::aIzml, B}, {"IZMK", F::aIzmk, B}, {"NDOC", F::aNdoc, B},
        {"IZMD", F::aIzmd, B},
        {"DESI", F::aDesi, B}, {"CHEC", F::aChec, B}, {"TCON", F::aTcon, B}, {"ADDB", F::aAddb, B},
        {"ADDF", F::aAddf, B}, {"NCON", F::aNcon, B}, {"APPR", F::aAppr, B},
        {"DESD", F::aDesd, B}, {"CHED", F::aChed, B}, {"TCOD", F::aTcod, B}, {"ADDD", F::aAddd, B},
        {"NCOD", F::aNcod, B}, {"APPD", F::aAppd, B},
        {"Oboz", F::aOboz, Use::Designation}, {"Naim", F::aNaim, B}, {"TDOC", F::aTdoc, B}, {"MATE", F::aMate, B},
        {"LITE", F::aLite, Use::Letters},
        {"Mass", F::aMass, B}, {"SCAL", F::aScal, B}, {"PAGE", F::aPage, B}, {"PAGS", F::aPags, B},
        {"FIRM", F::aFirm, B}, {"Form", F::aForm, B},
        {"INPO", F::aInpo, B}, {"INPD", F::aInpd, B}, {"INVZ", F::aInvz, B}, {"INDU", F::aIndu, B},
        {"INDD", F::aIndd, B},
        {"ATOP", F::aAtop, B}, {"ALIT", F::aAlit, B}, {"ADOC", F::aAdoc, B}, {"ICUS", F::aIcus, B},
        {"OBOZ_LU", F::ObozLU, B},
        {"TIT_YES", F::TitYes, B}, {"TIT_DEPA", F::TitDepa, B}, {"TIT_MARK", F::TitMark, B},
        {"TIT_OKP", F::TitCode, B}, {"TIT_YEAR", F::TitYear, B},
        {"JOB7", F::aJob7, S}, {"JOB8", F::aJob8, S}, {"JOB9", F::aJob9, S},
        {"FAM7", F::aFam7, S}, {"FAM8", F::aFam8, S}, {"FAM9", F::aFam9, S},
        {"DAT7", F::aDat7, S}, {"DAT8", F::aDat8, S}, {"DAT9", F::aDat9, S},
    };
    // clang-format on
    std::vector<Column> out;
    for (const Row& r : kRows)
        out.push_back({QString::fromUtf8(r.name), r.field, r.use});
    // The six approval blocks of the title page: heading, position, surname and date each.
    const char* const kinds[] = {"TIT_STAMP", "TIT_POST", "TIT_POSTF", "TIT_POSTD"};
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0; i < 6; ++i)
            out.push_back({QLatin1String(kinds[kind]) + QString::number(i), F::Field(F::Stamp0 + 6 * kind + i), B});
    out.push_back({QStringLiteral("FileAI"), F::aFileNameCAD, B});
    return out;
}

} // namespace

const std::vector<Column>& columns() {
    static const std::vector<Column> all = make();
    return all;
}

} // namespace docus
