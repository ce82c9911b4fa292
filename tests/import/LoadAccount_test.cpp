// The loaded design's account as the executions in use change what the documents take: a component
// none of them takes is left out, by the design's own rules or by the user's change in the window,
// and what the load itself said stays as it said it.
#include "import/LoadAccount.h"
#include "model/VariantList.h"
#include "model/VariantSections.h"
#include "model/clsComponentSCH.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsComponentSCH> component(const QString& refDes, const QString& title, const QString& note = {}) {
    auto comp = std::make_shared<clsComponentSCH>();
    comp->RefDes = refDes;
    comp->SheetsNumbers = QStringLiteral("1");
    comp->aTitle(title);
    comp->aTitleFile(title);
    comp->aNote(note);
    comp->aNoteFile(note);
    return comp;
}

// The account's items for the components, each as its designator, outcome and detail.
QStringList itemsOf(const LoadAccount::Account& account) {
    QStringList items;
    for (const LoadAccount::Item& item : account.items)
        items << item.what +
                     (item.outcome == LoadAccount::Outcome::Named ? QStringLiteral(" named: ")
                                                                  : QStringLiteral(" left out: ")) +
                     item.detail;
    return items;
}

TEST(LoadAccount, ComponentsNoExecutionTakes) {
    struct Case {
        const char* name;
        const char* title;
        const char* note;
        const char* changedTitle; // the title the user left, or none
        const char* said;         // the account's item, or none
    };
    const Case cases[] = {
        {"in every execution", "Резистор", "", nullptr, nullptr},
        {"in one execution by its title", "<02>Диод</02>", "", nullptr, nullptr},
        {"in one execution by its note", "Резистор", "<01></01>", nullptr, nullptr},
        {"only in an execution not in use", "<03>Диод</03>", "", nullptr,
         "R9 left out: не входит ни в одно исполнение"},
        {"taken out of its last execution in the window", "<02>Диод</02>", "", "",
         "R9 left out: исключён из исполнений в окне"},
        {"without a title from the load", "", "", nullptr, "R9 named: Title"},
    };
    const ProductVariants::VariantList variants =
        ProductVariants::FromDesign(QStringLiteral("<01>АБВГ.1</01><02>АБВГ.1-01</02>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto comp = component(QStringLiteral("R9"), QString::fromUtf8(c.title), QString::fromUtf8(c.note));
        const std::vector<std::shared_ptr<clsComponentSCH>> list{nullptr, comp};
        LoadAccount::Close({}, list, QStringLiteral("Title"));
        if (c.changedTitle) comp->aTitle(QString::fromUtf8(c.changedTitle));
        ProductVariants::ConstOrVariSections(list, variants);
        // Called again after each change: each component once.
        for (int times = 0; times < 2; ++times)
            LoadAccount::LeftOutOfExecutions(list, variants);
        EXPECT_EQ(itemsOf(LoadAccount::loaded), c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList());
    }
    LoadAccount::loaded = {};
}

} // namespace

// A reader that meets one item again in the same place names it once; in another place, for another
// reason or without a designator, it is named again. A long run of refused rows is named whole.
TEST(LoadAccount, AnItemMetAgainIsNamedOnce) {
    using LoadAccount::Reason;
    LoadAccount::Account noted;
    noted.Name(Reason::NotDesignator, QStringLiteral("X1"), QStringLiteral("Top.SchDoc"));
    noted.Name(Reason::NotDesignator, QStringLiteral("X1"), QStringLiteral("Top.SchDoc"), QStringLiteral("a"));
    noted.Name(Reason::NotDesignator, QStringLiteral("X1"), QStringLiteral("Power.SchDoc"));
    noted.Name(Reason::SheetLoop, QStringLiteral("X1"), QStringLiteral("Top.SchDoc"));
    noted.Name(Reason::NotDesignator, QString(), QStringLiteral("Top.SchDoc"));
    noted.Name(Reason::NotDesignator, QString(), QStringLiteral("Top.SchDoc"));
    for (int i = 0; i < 200; ++i)
        noted.Name(Reason::ListRow, QStringLiteral("R%1").arg(10000 + i), QStringLiteral("Лист1"));
    const LoadAccount::Account account = LoadAccount::Close(noted, {nullptr}, QStringLiteral("Title"));
    ASSERT_EQ(account.items.size(), 5 + 200);
    EXPECT_EQ(account.items[0].detail, QString());
    EXPECT_EQ(account.items[1].where, QStringLiteral("Power.SchDoc"));
    EXPECT_EQ(account.items[2].reason, Reason::SheetLoop);
}
