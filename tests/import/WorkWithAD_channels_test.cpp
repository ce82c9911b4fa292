// A sheet the design places more than once, by a channel array or by several sheet symbols, is
// read once for each of its places: with the designators the project gives the channels when every
// designator is loaded, its parts named, one line for the sheet, in ESKD mode. Never once, never in
// silence.
#include "AltiumTestSupport.h"
#include "import/LoadAccount.h"
#include "model/FixedNotes.h"

using namespace altium;

namespace {

// The channel sheet's parts, each with its unique ID.
const QStringList channelParts{"C20", "DA3", "R20", "R21"};

class Channels : public LoadTest {
protected:
    // A top sheet with R1 and the symbols (name, unique ID) placing Channel.SchDoc, and a project
    // with the channel keys given (none: the project's defaults) and its lines after them.
    QString writeDesign(const QStringList& symbols, const QStringList& designKeys, const QStringList& more = {},
                        const QString& symbolTitle = {}) {
        QStringList top{sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Резистор")};
        for (int i = 0; i < symbols.size(); ++i) {
            const int owner = int(top.size());
            top << QStringLiteral("|RECORD=15|LOCATION.X=%1|LOCATION.Y=500|UNIQUEID=SYM%2").arg(100 * i).arg(i)
                << QStringLiteral("|RECORD=32|OWNERINDEX=%1|TEXT=%2").arg(owner).arg(symbols[i])
                << QStringLiteral("|RECORD=33|OWNERINDEX=%1|TEXT=Channel.SchDoc").arg(owner);
            if (!symbolTitle.isEmpty()) top << param(owner, "Title", symbolTitle);
        }
        folder.writeSheet("Top.SchDoc", top);
        QStringList channel{sheet(0)};
        for (const QString& refDes : channelParts) {
            const int owner = int(channel.size());
            channel << component(refDes.left(1) == "D"   ? "OPA2134UA"
                                 : refDes.left(1) == "C" ? "CAP"
                                                         : "RES",
                                 1, "|UNIQUEID=" + refDes + "UID")
                    << designator(owner, refDes, 10 * owner, 10)
                    << param(owner, "Title", refDes.startsWith("DA") ? "Микросхема" : "Элемент");
        }
        folder.writeSheet("Channel.SchDoc", channel);
        QStringList lines{"[Design]", "Version=1.0"};
        lines << designKeys << "[Document1]"
              << "DocumentPath=Top.SchDoc"
              << "[Document2]"
              << "DocumentPath=Channel.SchDoc" << more;
        return folder.writeText("p.PrjPcb", lines);
    }

    LoadAccount::Account loadIn(const QString& project, bool eskd) {
        Start::bRefDesByGOST = eskd;
        Common::arrComponents = {nullptr};
        boxes.shown.clear();
        noted = {};
        load(project);
        return LoadAccount::Close(noted, Common::arrComponents, "Title");
    }

    // Each component's designators, a group's channels expanded, sorted.
    QStringList read() const {
        QStringList designators;
        for (const auto& c : comps())
            designators << (c->StringRefDes.isEmpty() ? c->RefDes : c->StringRefDes);
        designators.sort();
        return designators;
    }
};

// The channel sheet's parts with the designators of each channel.
QStringList inChannels(const QStringList& channels) {
    QStringList designators{"R1"};
    for (const QString& channel : channels)
        for (const QString& part : channelParts)
            designators << QString(channel).replace("$", part);
    designators.sort();
    return designators;
}

TEST_F(Channels, EveryPlaceOfASheetIsReadOrNamedInBothModes) {
    using enum LoadAccount::Reason;
    struct Case {
        const char* name;
        QStringList symbols;
        QStringList designKeys;
        QStringList all;     // designators with every designator loaded
        QStringList eskd;    // designators in ESKD mode
        QString eskdLine;    // the line naming the channel sheet in ESKD mode; none when read
        QString symbolTitle; // the sheet symbols' title
    };
    const QString channelLine = "лист Channel.SchDoc ×2 (%1): C20, DA3, R20, R21";
    const Case cases[] = {
        {"a channel array of any name",
         {"Repeat(CH_A,1,2)"},
         {},
         inChannels({"$_CH_A1", "$_CH_A2"}) + QStringList{"CH_A1", "CH_A2"},
         {"R1"},
         channelLine.arg("CH_A1, CH_A2"),
         "Канал"},
        {"two plain symbols of one name",
         {"U_Ch", "U_Ch"},
         {},
         inChannels({"$_U_Ch1", "$_U_Ch2"}) + QStringList{"U_Ch"},
         {"R1"},
         channelLine.arg("U_Ch1, U_Ch2"),
         {}},
        {"two plain symbols of their own names, letters",
         {"In_Left", "In_Right"},
         {"ChannelDesignatorFormatString=$Component$ChannelAlpha"},
         inChannels({"$A", "$B"}) + QStringList{"In_Left", "In_Right"},
         {"R1"},
         channelLine.arg("In_Left, In_Right"),
         {}},
        {"a channel array, channel index",
         {"Repeat(In,1,2)"},
         {"ChannelRoomNamingStyle=0", "ChannelDesignatorFormatString=$Component_$ChannelIndex",
          "ChannelRoomLevelSeperator=_"},
         inChannels({"$_1", "$_2"}) + QStringList{"In1", "In2"},
         {"R1"},
         channelLine.arg("In1, In2"),
         "Канал"},
        // A channel array of designators is a functional group in ESKD mode.
        {"a titled channel array of designators",
         {"Repeat(A,1,2)"},
         {},
         inChannels({"$_A1", "$_A2"}) + QStringList{"A1", "A2"},
         {"A1,A2", "C20", "DA3", "R1", "R20", "R21"},
         {},
         "Модуль"},
        {"an untitled channel array of designators",
         {"Repeat(A,1,2)"},
         {},
         inChannels({"$_A1", "$_A2"}) + QStringList{"A1", "A2"},
         {"A1,A2", "C20", "DA3", "R1", "R20", "R21"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = writeDesign(c.symbols, c.designKeys, {}, c.symbolTitle);

        LoadAccount::Account account = loadIn(project, false);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
        QStringList all = c.all;
        all.sort();
        EXPECT_EQ(read(), all);
        // Outside ESKD mode a sheet symbol is a component of its own, named while it has no title.
        EXPECT_EQ(account.NamesItems(), c.symbolTitle.isEmpty()) << account.Text().toStdString();

        account = loadIn(project, true);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
        EXPECT_EQ(read(), c.eskd);
        const QString told = account.Text();
        if (!c.eskdLine.isEmpty()) {
            QStringList channel;
            for (const LoadAccount::Item& item : account.items)
                if (item.reason == Channel) channel << item.what;
            EXPECT_EQ(channel, channelParts);
            EXPECT_TRUE(told.contains("задайте символам листа обозначения A1…AN или включите «Загружать "
                                      "компоненты: Все»:\n" +
                                      c.eskdLine))
                << told.toStdString();
        } else if (c.symbolTitle.isEmpty()) {
            // The untitled group is named by its designators and its sheet, its members left with it.
            EXPECT_TRUE(told.contains("A1,A2 (файл Channel.SchDoc)")) << told.toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        }
    }
}

// A variant names a channel's copy of a part: that copy alone is not fitted in its execution; in
// ESKD mode the copy is among the parts the load named, not absent from the schematic.
TEST_F(Channels, VariantsNameTheChannelsCopies) {
    const QString project = writeDesign({"Repeat(CH_A,1,2)"}, {},
                                        {"[ProjectVariant1]", "Description=Lite", "VariationCount=1",
                                         "Variation1=Designator=C20_CH_A1|UniqueId=\\SYM0\\C20UID|Kind=1|"
                                         "AlternatePart="});
    loadIn(project, false);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(boxes.prompts()[0].contains("В схеме нет компонентов")) << boxes.prompts()[0].toStdString();
    ASSERT_TRUE(comp("C20_CH_A1") && comp("C20_CH_A2"));
    EXPECT_TRUE(comp("C20_CH_A1")->aNote().contains(FixedNotes::kNotMounted));
    EXPECT_FALSE(comp("C20_CH_A2")->aNote().contains(FixedNotes::kNotMounted));

    loadIn(project, true);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(boxes.prompts()[0].contains("В схеме нет компонентов")) << boxes.prompts()[0].toStdString();
}

// Channels inside channels: a sheet placed twice within a sheet placed twice is read four times,
// its designators naming both levels by the project's path style.
TEST_F(Channels, NestedChannelsAreReadInEveryPlace) {
    writeDesign({"Repeat(Bank,1,2)"}, {});
    folder.writeSheet("Channel.SchDoc",
                      QStringList{sheet(0), component("CAP"), designator(2, "C1", 10, 10), param(2, "Title", "К")} +
                          sheetSymbol(5, "Repeat(Ch,1,2)", "Sub.SchDoc"));
    folder.writeSheet("Sub.SchDoc", {sheet(0), component("RES"), designator(2, "R5", 10, 10), param(2, "Title", "Р")});
    const QString project =
        folder.writeText("p.PrjPcb", {"[Design]", "ChannelRoomNamingStyle=2", "ChannelRoomLevelSeperator=_",
                                      "[Document1]", "DocumentPath=Top.SchDoc", "[Document2]",
                                      "DocumentPath=Channel.SchDoc", "[Document3]", "DocumentPath=Sub.SchDoc"});
    loadIn(project, false);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(read(), QStringList({"Bank1", "Bank2", "C1_Bank1", "C1_Bank2", "R1", "R5_Bank1_Ch1", "R5_Bank1_Ch2",
                                   "R5_Bank2_Ch1", "R5_Bank2_Ch2"}));
    const LoadAccount::Account account = loadIn(project, true);
    EXPECT_EQ(read(), QStringList({"R1"}));
    EXPECT_TRUE(account.Text().contains("лист Channel.SchDoc ×2 (Bank1, Bank2): C1")) << account.Text().toStdString();
    EXPECT_TRUE(account.Text().contains("лист Sub.SchDoc ×2 (Ch1, Ch2): R5")) << account.Text().toStdString();
}

// Altium's own mark of a part not fitted, its comment "DNP" in any case: the not-mounted note in
// place of its own, never the part's type.
TEST_F(LoadTest, CommentDnpMarksThePartNotFitted) {
    folder.writeSheet("Top.SchDoc", {sheet(0), component("CAP"), designator(2, "C1", 10, 10), param(2, "Title", "К"),
                                     param(2, "Comment", "dnp"), param(2, "Note", "Подбирают"), component("CAP"),
                                     designator(7, "C2", 20, 10), param(7, "Title", "К"), param(7, "Comment", "DNP ")});
    load(folder.path("Top.SchDoc"));
    for (const char* refDes : {"C1", "C2"}) {
        SCOPED_TRACE(refDes);
        ASSERT_TRUE(comp(refDes));
        EXPECT_EQ(comp(refDes)->aNote(), FixedNotes::kNotMounted);
        EXPECT_NE(comp(refDes)->aType1().trimmed().toUpper(), "DNP");
    }
}

} // namespace
