#include "AltiumTestSupport.h"

using namespace altium;

namespace {

// A top sheet with C5, R1 and R3 and a plain sheet symbol (unique ID SYM) placing Child.SchDoc,
// which holds R2; each part carries its unique ID.
class ProjectVariants : public LoadTest {
protected:
    static QString part(const QString& libRef, const QString& uid) {
        return component(libRef, 1, QStringLiteral("|UNIQUEID=") + uid);
    }
    static QStringList resistor(int owner, const QString& refDes, const QString& uid, const QString& value) {
        return {part(QStringLiteral("RES"), uid), designator(owner, refDes, 10 * owner, 10),
                param(owner, QStringLiteral("Title"), QStringLiteral("Резистор")),
                param(owner, QStringLiteral("Value"), value)};
    }

    QString writeDesign(const QStringList& variantLines, const QStringList& projectParameters = {}) {
        QStringList top{sheet(0)};
        top << part(QStringLiteral("CAP"), QStringLiteral("C5UID")) << designator(1, QStringLiteral("C5"), 10, 10)
            << param(1, QStringLiteral("Title"), QStringLiteral("Конденсатор"));
        top << resistor(int(top.size()), QStringLiteral("R1"), QStringLiteral("R1UID"), QStringLiteral("10 кОм"));
        top << resistor(int(top.size()), QStringLiteral("R3"), QStringLiteral("R3UID"), QStringLiteral("1 кОм"));
        const int symbol = int(top.size());
        top << QStringLiteral("|RECORD=15|LOCATION.X=500|LOCATION.Y=500|UNIQUEID=SYM")
            << QStringLiteral("|RECORD=32|OWNERINDEX=%1|TEXT=Power").arg(symbol)
            << QStringLiteral("|RECORD=33|OWNERINDEX=%1|TEXT=Child.SchDoc").arg(symbol);
        folder.writeSheet(QStringLiteral("Top.SchDoc"), top);
        folder.writeSheet(QStringLiteral("Child.SchDoc"),
                          QStringList{sheet(0)} +
                              resistor(1, QStringLiteral("R2"), QStringLiteral("R2UID"), QStringLiteral("2 кОм")));
        QStringList lines{"[Design]",    "Version=1.0",
                          "[Document1]", "DocumentPath=Top.SchDoc",
                          "[Document2]", "DocumentPath=Child.SchDoc"};
        lines << projectParameters << variantLines;
        return folder.writeText(QStringLiteral("p.PrjPcb"), lines);
    }

    const QStringList twoVariants{
        "[ProjectVariant1]",
        "UniqueId=0F4A890B",
        "Description=Lite",
        "VariationCount=2",
        // C5 by its unique ID under a designator the project no longer has; R2 by its path.
        "Variation1=Designator=C?|UniqueId=\\C5UID|Kind=1|AlternatePart=",
        "Variation2=Designator=R2|UniqueId=\\SYM\\R2UID|Kind=1|AlternatePart= ",
        "ParamVariationCount=1",
        "ParamVariation1=ParameterName=Value|VariantValue=22 кОм",
        "ParamDesignator1=R1",
        "",
        "[ProjectVariant2]",
        "Description=Full",
        "VariationCount=2",
        // A unique ID the design lacks: the designator decides.
        "Variation1=Designator=R3|UniqueId=\\GONE|Kind=1|AlternatePart=",
        "Variation2=Designator=R9|UniqueId=\\NONE|Kind=1|AlternatePart=",
        // A note of its own in one execution keeps the part in the others.
        "ParamVariation1=ParameterName=Note|VariantValue=Подбирают",
        "ParamDesignator1=R1",
        "[Parameter1]",
        "Name=OBOZ",
        "Value=",
    };
};

TEST_F(ProjectVariants, BecomeExecutionsBesideTheBaseDesign) {
    load(writeDesign(twoVariants));
    EXPECT_EQ(prods, "<00>,</00><01>,</01><02>,</02>");
    const QString none = "<00></00><01>Не устанавливается</01><02></02>";
    ASSERT_TRUE(comp("C5") && comp("R1") && comp("R2") && comp("R3"));
    EXPECT_EQ(comp("C5")->aNote(), none);
    EXPECT_EQ(comp("R2")->aNote(), none);
    EXPECT_EQ(comp("R3")->aNote(), "<00></00><01></01><02>Не устанавливается</02>");
    EXPECT_EQ(comp("R1")->aNote(), "<00></00><01></01><02>Подбирают</02>");
    EXPECT_EQ(comp("R1")->aValue(), "10 кОм<01>22 кОм</01>");
    // As loaded: nothing for a write-back to take for an edit.
    EXPECT_EQ(comp("C5")->aNoteFile(), none);
    EXPECT_EQ(comp("R1")->aValueFile(), "10 кОм<01>22 кОм</01>");
    const QString told = boxes.prompts().join("\n");
    EXPECT_TRUE(told.contains("01 — Lite\n02 — Full")) << told.toStdString();
    EXPECT_TRUE(told.contains("02 R9")) << told.toStdString();
    EXPECT_FALSE(told.contains("C?")) << told.toStdString();
}

TEST_F(ProjectVariants, AreNotUsedWhereTheProjectDeclaresItsExecutions) {
    load(writeDesign(twoVariants, {"[Parameter9]", "Name=PRODS1", "Value=<01>АБВГ.468179.001</01>"}));
    EXPECT_EQ(prods, "<01>АБВГ.468179.001</01>");
    EXPECT_EQ(comp("C5")->aNote(), "");
    EXPECT_EQ(comp("R1")->aValue(), "10 кОм");
    const QString told = boxes.prompts().join("\n");
    EXPECT_TRUE(told.contains("не использованы:\n01 — Lite\n02 — Full")) << told.toStdString();
}

TEST_F(ProjectVariants, ParameterVariationsOfEitherFormAreRead) {
    const QList<WorkWithAD::ProjectVariant> variants = WorkWithAD::ProjectVariants({
        "[ProjectVariant1]",
        "Description=A",
        "ParamDesignator1=U1",
        "ParamVariation1=ParameterName=Comment|VariantValue==Value",
        "ParamVariation2=ParameterCount=2|Designator=R4|ParameterName1=Value|VariantValue1=4k7|ParameterName2=Note|"
        "VariantValue2=x",
        "Variation1=Designator=U2|UniqueId=\\A\\B|Kind=2|AlternatePart=LM358|AltLibLink_Footprint=SO8",
        "[Configuration1]",
        "Variation9=Designator=X|UniqueId=\\NOT|Kind=1",
    });
    ASSERT_EQ(variants.size(), 1);
    QStringList parameters;
    for (const auto& p : variants[0].parameters)
        parameters << p.designator + " " + p.name + "=" + p.value;
    parameters.sort();
    EXPECT_EQ(parameters, QStringList({"R4 Note=x", "R4 Value=4k7", "U1 Comment==Value"}));
    ASSERT_EQ(variants[0].variations.size(), 1);
    EXPECT_EQ(variants[0].variations[0].uniqueId, "\\A\\B");
    EXPECT_EQ(variants[0].variations[0].kind, 2);
    EXPECT_EQ(variants[0].variations[0].alternatePart, "LM358");
}

} // namespace
