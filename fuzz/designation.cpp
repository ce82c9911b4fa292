// The designation parser over the dictionaries of a database made as the build makes it, and the
// variant-tagged texts: a text whose segments hold no tag characters is written again segment by
// segment, and the written text gives back the same variants with the same texts.
#include "FuzzSupport.h"
#include "db/DbCreate.h"
#include "db/clsDesiDocDB.h"
#include "model/VarTaggedText.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <QDir>
#include <memory>

namespace {

std::unique_ptr<clsDesiDocDB> docs;

bool isTwoDigits(const QString& s) {
    return s.size() == 2 && s[0].isDigit() && s[1].isDigit();
}

void checkVariantTexts(const QString& q) {
    using namespace VarTaggedText;
    const QString base = TextByVarNum(q, QString());
    QStringList nums = VarNumsOfText(q);
    nums.removeDuplicates();
    const auto tagFree = [](const QString& s) {
        return !s.contains(QLatin1Char('<')) && !s.contains(QLatin1Char('>'));
    };
    if (!tagFree(base)) return;
    QString written = base;
    for (const QString& n : nums) {
        if (!isTwoDigits(n) || !tagFree(TextByVarNum(q, n))) return;
        SetVarSegment(written, QString(), n, true);
        SetVarSegment(written, TextByVarNum(q, n), n, true);
    }
    QStringList again = VarNumsOfText(written);
    if (again != nums) fuzz::fail("written text keeps the variants", q + QStringLiteral(" -> ") + written);
    for (const QString& n : nums)
        if (TextByVarNum(written, n) != TextByVarNum(q, n))
            fuzz::fail("written text keeps each variant's text", q + QStringLiteral(" -> ") + written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    QDir(fuzz::scratch().path()).mkpath(QStringLiteral("App"));
    const QString appPath = fuzz::scratchPath(QStringLiteral("App"));
    db::createDatabase(appPath + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
    docs = std::make_unique<clsDesiDocDB>();
    docs->ThisAppPath(appPath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    vb::MsgBoxRecorder boxes;
    try {
        QString prod, code, oneLine, multiLine, naimen, withSpace, izme, izmRnd;
        docs->ObozFromString(text, prod, code, oneLine, multiLine, naimen, withSpace, izme, izmRnd);
    } catch (const vb::Error&) {
    }
    checkVariantTexts(text);
    return 0;
}
