#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

using C = clsAttDoc::Companions;

constexpr std::array<clsAttDoc::FieldInfo, clsAttDoc::FieldCount> kFields{{
    {"TitYes", C::NoRef},
    {"TitDepa", C::Full},
    {"TitCode", C::Full},
    {"TitMark", C::Full},
    {"TitYear", C::Full},
    {"Stamp0", C::Full},
    {"Stamp1", C::Full},
    {"Stamp2", C::Full},
    {"Stamp3", C::Full},
    {"Stamp4", C::Full},
    {"Stamp5", C::Full},
    {"Post0", C::Full},
    {"Post1", C::Full},
    {"Post2", C::Full},
    {"Post3", C::Full},
    {"Post4", C::Full},
    {"Post5", C::Full},
    {"Postf0", C::Full},
    {"Postf1", C::Full},
    {"Postf2", C::Full},
    {"Postf3", C::Full},
    {"Postf4", C::Full},
    {"Postf5", C::Full},
    {"Postd0", C::Full},
    {"Postd1", C::Full},
    {"Postd2", C::Full},
    {"Postd3", C::Full},
    {"Postd4", C::Full},
    {"Postd5", C::Full},
    {"aFile", C::ValueOnly},
    {"aShee", C::ValueOnly},
    {"aPerv", C::Full},
    {"aProj", C::Full},
    {"aSpra", C::Full},
    {"aIzme", C::Full},
    {"aIzmk", C::NoRef},
    {"aIzml", C::Full},
    {"aNdoc", C::Full},
    {"aIzmd", C::Full},
    {"aJob1", C::NoRef},
    {"aJob2", C::NoRef},
    {"aJob3", C::NoRef},
    {"aJob4", C::NoRef},
    {"aJob5", C::NoRef},
    {"aJob6", C::NoRef},
    {"aJob7", C::NoRef},
    {"aJob8", C::NoRef},
    {"aJob9", C::NoRef},
    {"aDesi", C::Full},
    {"aChec", C::Full},
    {"aTcon", C::NoRef},
    {"aAddb", C::Full},
    {"aAddf", C::Full},
    {"aNcon", C::Full},
    {"aAppr", C::Full},
    {"aFam7", C::NoRef},
    {"aFam8", C::NoRef},
    {"aFam9", C::NoRef},
    {"aDesd", C::Full},
    {"aChed", C::Full},
    {"aTcod", C::NoRef},
    {"aAddd", C::Full},
    {"aNcod", C::Full},
    {"aAppd", C::Full},
    {"aDat7", C::NoRef},
    {"aDat8", C::NoRef},
    {"aDat9", C::NoRef},
    {"aAtop", C::Full},
    {"aAlit", C::Full},
    {"aAdoc", C::Full},
    {"aIcus", C::Full},
    {"aOboz", C::Full},
    {"ObozLU", C::Full},
    {"aNaim", C::Full},
    {"aNaim1", C::FirstOnly},
    {"aNaim2", C::FirstOnly},
    {"aNaim3", C::FirstOnly},
    {"aTdoc", C::NoRef},
    {"aTdoc1", C::FirstOnly},
    {"aTdoc2", C::FirstOnly},
    {"aTdoc3", C::FirstOnly},
    {"aMate", C::NoRef},
    {"aMate1", C::FirstOnly},
    {"aMate2", C::FirstOnly},
    {"aMate3", C::FirstOnly},
    {"aMateMCAD", C::FirstOnly},
    {"aHatchStyleKO", C::ValueOnly},
    {"aMateDBSW", C::ValueOnly},
    {"aDensMCAD", C::ValueOnly},
    {"aLite", C::Full},
    {"aLit1", C::Full},
    {"aLit2", C::Full},
    {"aLit3", C::Full},
    {"aMass", C::NoRef},
    {"aScal", C::NoRef},
    {"aPage", C::Full},
    {"aPags", C::NoRef},
    {"aFirm", C::Full},
    {"aFirm1", C::FirstOnly},
    {"aFirm2", C::FirstOnly},
    {"aFirm3", C::FirstOnly},
    {"aFrmt", C::NoRef},
    {"aForm", C::ValueOnly},
    {"aInpo", C::Full},
    {"aInpd", C::Full},
    {"aInvz", C::Full},
    {"aIndu", C::Full},
    {"aIndd", C::Full},
    {"aFileNameCAD", C::ValueOnly},
}};

using F = clsAttDoc::Field;
constexpr F kNoField = clsAttDoc::FieldCount;

constexpr std::array<clsAttDoc::CodeRead, 64> kCodes{{
    {"PROJ", F::aProj},   {"INDE", kNoField},   {"PERV", F::aPerv},   {"SPRA", F::aSpra},   {"IZME", F::aIzme},
    {"IZMK", F::aIzmk},   {"IZML", F::aIzml},   {"NDOC", F::aNdoc},   {"IZMD", F::aIzmd},   {"IZME2", kNoField},
    {"IZMK2", kNoField},  {"IZML2", kNoField},  {"NDOC2", kNoField},  {"IZMD2", kNoField},  {"DESI", F::aDesi},
    {"CHEC", F::aChec},   {"TCON", F::aTcon},   {"ADDB", F::aAddb},   {"ADDF", F::aAddf},   {"NCON", F::aNcon},
    {"APPR", F::aAppr},   {"DESD", F::aDesd},   {"CHED", F::aChed},   {"TCOD", F::aTcod},   {"ADDD", F::aAddd},
    {"NCOD", F::aNcod},   {"APPD", F::aAppd},   {"APLU", kNoField},   {"OBLU", F::ObozLU},  {"OBOZ", F::aOboz},
    {"NAIM", F::aNaim},   {"NAIM1", F::aNaim1}, {"NAIM2", F::aNaim2}, {"NAIM3", F::aNaim3}, {"TDOC", F::aTdoc},
    {"TDOC1", F::aTdoc1}, {"TDOC2", F::aTdoc2}, {"TDOC3", F::aTdoc3}, {"MATE", F::aMate},   {"MATE1", F::aMate1},
    {"MATE2", F::aMate2}, {"MATE3", F::aMate3}, {"LITE", F::aLite},   {"L1", F::aLit1},     {"L2", F::aLit2},
    {"L3", F::aLit3},     {"MASS", F::aMass},   {"SCAL", F::aScal},   {"PAGE", F::aPage},   {"PAGS", F::aPags},
    {"FIRM", F::aFirm},   {"FIRM1", F::aFirm1}, {"FIRM2", F::aFirm2}, {"FIRM3", F::aFirm3}, {"FRMT", F::aFrmt},
    {"INPO", F::aInpo},   {"INPD", F::aInpd},   {"INVZ", F::aInvz},   {"INDU", F::aIndu},   {"INDD", F::aIndd},
    {"ATOP", F::aAtop},   {"ALIT", F::aAlit},   {"ADOC", F::aAdoc},   {"ICUS", F::aIcus},
}};

// Fields whose loaded-copy write keeps the text as given, not the value as its write left it
// (the three-line fields rewrite line feeds in the value).
bool firstKeepsGiven(F field) {
    switch (field) {
    case F::aNaim:
    case F::aNaim1:
    case F::aNaim2:
    case F::aNaim3:
    case F::aTdoc:
    case F::aTdoc1:
    case F::aTdoc2:
    case F::aTdoc3:
    case F::aMate:
    case F::aMate1:
    case F::aMate2:
    case F::aMate3:
    case F::aMateMCAD:
    case F::aFirm:
    case F::aFirm1:
    case F::aFirm2:
    case F::aFirm3:
        return true;
    default:
        return false;
    }
}

QString withoutBlanks(const QString& text) {
    return vb::Replace(text, QStringLiteral(" "), QString());
}

} // namespace

clsAttDoc::clsAttDoc() {
    Clear();
}

const clsAttDoc::FieldInfo& clsAttDoc::info(Field field) {
    return kFields.at(field);
}

bool clsAttDoc::hasFirst(Field field) {
    return info(field).companions != Companions::ValueOnly;
}
bool clsAttDoc::hasFlag(Field field) {
    const Companions c = info(field).companions;
    return c == Companions::Full || c == Companions::NoRef;
}
bool clsAttDoc::hasRef(Field field) {
    return info(field).companions == Companions::Full;
}

const std::array<clsAttDoc::CodeRead, 64>& clsAttDoc::codeReads() {
    return kCodes;
}

clsAttDoc::TextsOf<QString> clsAttDoc::texts(Field field) {
    switch (field) {
    case Postd0:
        return {&mPostd0, &mPostd0First, &mPostd0Ref};
    case Postd1:
        return {&mPostd1, &mPostd1First, &mPostd1Ref};
    case Postd2:
        return {&mPostd2, &mPostd2First, &mPostd2Ref};
    case Postd3:
        return {&mPostd3, &mPostd3First, &mPostd3Ref};
    case Postd4:
        return {&mPostd4, &mPostd4First, &mPostd4Ref};
    case Postd5:
        return {&mPostd5, &mPostd5First, &mPostd5Ref};
    default: {
        Stored& s = store_.at(field);
        return {&s.value, &s.first, &s.ref};
    }
    }
}

clsAttDoc::TextsOf<const QString> clsAttDoc::texts(Field field) const {
    const TextsOf<QString> t = const_cast<clsAttDoc*>(this)->texts(field);
    return {t.value, t.first, t.ref};
}

void clsAttDoc::require(Field field, bool present, const char* companion) const {
    if (!present)
        throw vb::Error(errNoSuchMember, QStringLiteral("Нет члена %1%2").arg(info(field).name, companion),
                        QStringLiteral("clsAttDoc"));
}

QString clsAttDoc::get(Field field) const {
    switch (field) {
    case aMate:
        return mateRead();
    case aFirm:
        return firmRead();
    case aMateMCAD:
        return mateMcadRead();
    case aDensMCAD:
        return densMcadRead();
    case aLite:
        return literal(*texts(aLit1).value, *texts(aLit2).value, *texts(aLit3).value);
    default:
        return *texts(field).value;
    }
}

void clsAttDoc::let(Field field, const QString& text) {
    require(field, field != aLite, "");
    switch (field) {
    case aProj:
        *texts(field).value = projectCut(text);
        break;
    case aTdoc:
    case aMate:
    case aFirm:
        letLines3(field, text);
        break;
    default:
        *texts(field).value = text;
    }
}

QString clsAttDoc::getFirst(Field field) const {
    require(field, hasFirst(field), "First");
    switch (field) {
    case aMate:
        return mateFirstRead();
    case aLite:
        return literal(*texts(aLit1).first, *texts(aLit2).first, *texts(aLit3).first);
    default:
        return *texts(field).first;
    }
}

void clsAttDoc::letFirst(Field field, const QString& text) {
    require(field, hasFirst(field) && field != aLite, "First");
    const QString given = field == aPage && text.isEmpty() ? QStringLiteral("1") : text;
    let(field, given);
    const TextsOf<QString> t = texts(field);
    *t.first = firstKeepsGiven(field) ? given : *t.value;
    if (hasRef(field) && field != aPage) t.ref->clear();
}

bool clsAttDoc::modified(Field field) const {
    require(field, hasFlag(field), "Modified");
    const auto t = texts(field);
    switch (field) {
    case aMass:
    case aScal:
        return withoutBlanks(*t.value) != withoutBlanks(*t.first);
    case aNaim:
        return SingleLine(*t.value) != SingleLine(*t.first);
    case aTdoc:
        return aTdocDB() != SingleLine(*t.first);
    case aMate:
        return aMateForDB() != SingleLine(*t.first);
    case aFirm:
        return aFirmForDB() != SingleLine(*t.first);
    case aLite:
        return get(aLite) != getFirst(aLite);
    default:
        return *t.value != *t.first;
    }
}

QString clsAttDoc::getRef(Field field) const {
    require(field, hasRef(field), "Ref");
    const auto t = texts(field);
    if (!t.ref->isEmpty()) return *t.ref;
    return field == aLite ? get(aLite) : *t.value;
}

void clsAttDoc::letRef(Field field, const QString& text) {
    require(field, hasRef(field), "Ref");
    *texts(field).ref = text;
}

void clsAttDoc::Clear() {
    // 1
    let(aFile, {});
    let(aShee, {});
    // 2
    for (Field f : {aInpo, aInpd, aInvz, aIndu, aIndd, aPerv, aProj, aSpra, aIzme, aIzmk, aIzml, aNdoc, aIzmd})
        letFirst(f, {});
    for (int f = aJob1; f <= aJob9; ++f)
        letFirst(Field(f), {});
    for (Field f : {aDesi, aChec, aTcon, aAddb, aAddf, aNcon, aAppr, aFam7, aFam8, aFam9, aDesd, aChed,
                    aTcod, aAddd, aNcod, aAppd, aDat7, aDat8, aDat9, aOboz, aNaim, aTdoc, aMate})
        letFirst(f, {});
    // 3
    for (Field f : {aMateMCAD, aDensMCAD, aMateDBSW, aHatchStyleKO})
        texts(f).value->clear();
    texts(aMateMCAD).first->clear();
    // 4
    for (Field f : {aLit1, aLit2, aLit3})
        letFirst(f, {});
    // 5
    letFirst(aPage, QStringLiteral("1"));
    // 6
    for (Field f : {aPags, aMass, aScal, aFirm})
        letFirst(f, {});
    // 7
    texts(aForm).value->clear();
    // 8
    for (Field f : {aAtop, aAlit, aAdoc, aIcus})
        letFirst(f, {});
    // 9
    texts(aFileNameCAD).value->clear();
    TitAppr.clear();
    TitAgre.clear();
    TitHead.clear();
    TitReli.clear();
    // 10
    letFirst(ObozLU, {});
    // 11
    WhereUsed.clear();
    // 12
    for (Field f : {TitYes, TitDepa, TitCode, TitMark, TitYear})
        let(f, {});
    for (int block = 0; block < 6; ++block)
        for (Field first : {Stamp0, Post0, Postf0, Postd0})
            let(Field(first + block), {});
}
