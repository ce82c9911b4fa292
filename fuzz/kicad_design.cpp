// The KiCad reader as the refresh runs it, and its write-back. The first byte chooses what the
// rest is: the root sheet loaded alone, or a sheet placed twice by a fixed root with a project.
// Whatever loads, a field edited on every component must give files that parse again.
#include "FuzzSupport.h"
#include "common/LoadState.h"
#include "core/Start.h"
#include "import/LoadAccount.h"
#include "import/WorkWithKC.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

namespace {

const char* const Root = "(kicad_sch (version 20231120) (generator \"fuzz\") (uuid \"r\") (paper \"A4\")\n"
                         "  (sheet (at 10 10) (size 10 10) (uuid \"s1\")\n"
                         "    (property \"Sheetname\" \"A1\") (property \"Sheetfile\" \"sub.kicad_sch\")\n"
                         "    (instances (project \"d\" (path \"/r\" (page \"2\")))))\n"
                         "  (sheet (at 30 10) (size 10 10) (uuid \"s2\")\n"
                         "    (property \"Sheetname\" \"Sub\") (property \"Sheetfile\" \"sub.kicad_sch\")\n"
                         "    (instances (project \"d\" (path \"/r\" (page \"3\")))))\n"
                         "  (symbol (lib_id \"d:R\") (at 20 20 0) (unit 1) (uuid \"u\")\n"
                         "    (property \"Reference\" \"R1\") (property \"Title\" \"Резистор\")\n"
                         "    (instances (project \"d\" (path \"/r\" (reference \"R1\") (unit 1)))))\n"
                         "  (symbol_instances (path \"/s1/u\" (reference \"R2\") (unit 1) (value \"1k\")))\n"
                         ")\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    test::resetLoad();
    WorkWithKC::bFromKC = true;
    if (data[0] & 1) {
        fuzz::writeFile(QStringLiteral("d.kicad_sch"), Root);
        fuzz::writeFile(QStringLiteral("sub.kicad_sch"), input);
        WorkWithKC::ffnKC = fuzz::writeFile(QStringLiteral("d.kicad_pro"), "{\"text_variables\": {\"OBOZ\": \"А\"}}");
    } else {
        WorkWithKC::ffnKC = fuzz::writeFile(QStringLiteral("single.kicad_sch"), input);
    }
    vb::MsgBoxRecorder boxes;
    QString prods;
    QStringList notes;
    try {
        LoadAccount::Account account;
        WorkWithKC::AttributesFromKC(prods, notes, {}, {}, account);
        for (const auto& comp : Common::arrComponents)
            if (comp) comp->aSupp(QStringLiteral("Завод \"А\"\n"));
        int nDoc = 0, nComps = 0, nAttrs = 0;
        WorkWithKC::AttributesToKC(prods, notes, nDoc, nComps, nAttrs);
        for (const WorkWithKC::SheetFile& file : WorkWithKC::oDesign.files) {
            try {
                sexpr::Document::parse(WorkWithKC::ChangedBytes(file));
            } catch (const sexpr::ParseError& e) {
                fuzz::fail("the written sheet parses", e.reason);
            }
        }
    } catch (const vb::Error&) {
    }
    Common::arrComponents.clear();
    return 0;
}
