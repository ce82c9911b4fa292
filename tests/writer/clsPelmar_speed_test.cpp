#include "platform/system/System.h"
#include "writer/WriterTestSupport.h"

namespace {

class SpeedSwitches : public WriterTest {
protected:
    // The wait pointer as the windows would show it: shown once more per true, once less per false.
    SpeedSwitches() {
        sys::waitPointerHandler = [this](bool on) { waitPointers += on ? 1 : -1; };
    }
    ~SpeedSwitches() override { sys::waitPointerHandler = nullptr; }
    int waitPointers = 0;
    struct Switches {
        int calculation;
        bool alerts, statusBar, screen;
        int cursor;
        bool events, animations, checking;
        bool operator==(const Switches&) const = default;
    };
    Switches read() const {
        return {app.Calculation(), app.DisplayAlerts, app.DisplayStatusBar, app.ScreenUpdating,
                app.Cursor,        app.EnableEvents,  app.EnableAnimations, app.BackgroundChecking};
    }
    static constexpr Switches kOn{xl::xlCalculationAutomatic, true, true, true, xl::xlDefault, true, true, true};
    static constexpr Switches kOff{xl::xlCalculationManual, false, false, false, xl::xlWait, false, false, false};
};

TEST_F(SpeedSwitches, OnTurnsOffWhatIsOnAndOffRestoresExactlyThat) {
    app.setCalculation(xl::xlCalculationManual);
    app.EnableEvents = false;
    OptimizeFlags flags{};
    writer.ExcelOptimize_ON(&app, flags);
    EXPECT_EQ(flags, (OptimizeFlags{false, true, true, true, true, false, true, true}));
    EXPECT_EQ(read(), kOff);
    EXPECT_EQ(waitPointers, 1) << "the program shows the hourglass";

    writer.ExcelOptimize_OFF(&app, flags);
    Switches expected = kOn;
    expected.calculation = xl::xlCalculationManual;
    expected.events = false;
    EXPECT_EQ(read(), expected) << "manual calculation on entry stays manual";
    EXPECT_EQ(waitPointers, 0);
}

TEST_F(SpeedSwitches, AnInnerPairRestoresNothing) {
    OptimizeFlags outer{}, inner{};
    writer.ExcelOptimize_ON(&app, outer);
    writer.ExcelOptimize_ON(&app, inner);
    EXPECT_EQ(inner, OptimizeFlags{});
    writer.ExcelOptimize_OFF(&app, inner);
    EXPECT_EQ(read(), kOff);
    writer.ExcelOptimize_OFF(&app, outer);
    EXPECT_EQ(read(), kOn);
}

TEST_F(SpeedSwitches, AnErrorObjectRestoresAllOrWhatWasRecorded) {
    struct Case {
        long number;
        bool calculationBack; // from manual on entry
    };
    const Case cases[] = {{0, true}, {-1, true}, {1004, false}};
    for (const Case& c : cases) {
        app.setCalculation(xl::xlCalculationManual);
        OptimizeFlags flags{};
        writer.ExcelOptimize_ON(&app, flags);
        const vb::Error err(c.number, "сбой");
        writer.ExcelOptimize_OFF(&app, flags, &err);
        EXPECT_EQ(app.Calculation() == xl::xlCalculationAutomatic, c.calculationBack) << c.number;
        EXPECT_TRUE(app.ScreenUpdating && app.EnableEvents && app.DisplayAlerts) << c.number;
    }
}

TEST_F(SpeedSwitches, TheBracketRestoresTheSwitchesWhenItsWorkThrows) {
    try {
        ExcelSpeedBracket bracket(writer, &app);
        EXPECT_EQ(read(), kOff);
        throw vb::Error(1004, "сбой посреди работы");
    } catch (const vb::Error&) {
    }
    EXPECT_EQ(read(), kOn);
    EXPECT_EQ(waitPointers, 0);
}

TEST_F(SpeedSwitches, WithoutAnApplicationNothingIsRecordedAndRestoringFlaggedSwitchesFails) {
    OptimizeFlags flags{};
    flags.fill(true);
    writer.ExcelOptimize_ON(nullptr, flags);
    EXPECT_EQ(flags, OptimizeFlags{});
    writer.ExcelOptimize_OFF(nullptr, flags);
    flags[3] = true;
    EXPECT_THROW(writer.ExcelOptimize_OFF(nullptr, flags), vb::Error);
}

} // namespace
