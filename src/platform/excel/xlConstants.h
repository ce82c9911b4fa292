#pragma once

// The spreadsheet application's constants, with the numbers its automation interface uses, so
// code that drives the layer reads like the procedures it transcribes.
namespace xl {

// Calculation
constexpr int xlCalculationAutomatic = -4105;
constexpr int xlCalculationManual = -4135;

// Common values
constexpr int xlNone = -4142;
constexpr int xlAutomatic = -4105;

// Border indexes
constexpr int xlDiagonalDown = 5;
constexpr int xlDiagonalUp = 6;
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;

// Line styles
constexpr int xlContinuous = 1;
constexpr int xlDash = -4115;
constexpr int xlDashDot = 4;
constexpr int xlDashDotDot = 5;
constexpr int xlDot = -4118;
constexpr int xlDouble = -4119;
constexpr int xlSlantDashDot = 13;
constexpr int xlLineStyleNone = -4142;

// Border weights
constexpr int xlHairline = 1;
constexpr int xlThin = 2;
constexpr int xlMedium = -4138;
constexpr int xlThick = 4;

// Alignment
constexpr int xlGeneral = 1;
constexpr int xlLeft = -4131;
constexpr int xlCenter = -4108;
constexpr int xlRight = -4152;
constexpr int xlFill = 5;
constexpr int xlJustify = -4130;
constexpr int xlCenterAcrossSelection = 7;
constexpr int xlDistributed = -4117;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;

// Reading order
constexpr int xlContext = -5002;
constexpr int xlLTR = -5003;
constexpr int xlRTL = -5004;

// Text orientation
constexpr int xlHorizontal = -4128;
constexpr int xlVertical = -4166;
constexpr int xlUpward = -4171;
constexpr int xlDownward = -4170;

// Underline
constexpr int xlUnderlineStyleNone = -4142;
constexpr int xlUnderlineStyleSingle = 2;
constexpr int xlUnderlineStyleDouble = -4119;
constexpr int xlUnderlineStyleSingleAccounting = 4;
constexpr int xlUnderlineStyleDoubleAccounting = 5;

// Interior patterns
constexpr int xlPatternNone = -4142;
constexpr int xlSolid = 1;

// Theme colours
constexpr int xlThemeColorDark1 = 1;
constexpr int xlThemeColorLight1 = 2;
constexpr int xlThemeColorDark2 = 3;
constexpr int xlThemeColorLight2 = 4;
constexpr int xlThemeColorAccent1 = 5;
constexpr int xlThemeColorAccent2 = 6;
constexpr int xlThemeColorAccent3 = 7;
constexpr int xlThemeColorAccent4 = 8;
constexpr int xlThemeColorAccent5 = 9;
constexpr int xlThemeColorAccent6 = 10;
constexpr int xlThemeColorHyperlink = 11;
constexpr int xlThemeColorFollowedHyperlink = 12;

// Insert and delete
constexpr int xlShiftDown = -4121;
constexpr int xlShiftToRight = -4161;
constexpr int xlShiftUp = -4162;
constexpr int xlShiftToLeft = -4159;
constexpr int xlFormatFromLeftOrAbove = 0;
constexpr int xlFormatFromRightOrBelow = 1;

// Paste
constexpr int xlPasteAll = -4104;
constexpr int xlPasteFormats = -4122;
constexpr int xlPasteValues = -4163;

// Find and sort
constexpr int xlValues = -4163;
constexpr int xlFormulas = -4123;
constexpr int xlWhole = 1;
constexpr int xlPart = 2;
constexpr int xlByRows = 1;
constexpr int xlByColumns = 2;
constexpr int xlNext = 1;
constexpr int xlPrevious = 2;
constexpr int xlAscending = 1;
constexpr int xlDescending = 2;
constexpr int xlGuess = 0;
constexpr int xlYes = 1;
constexpr int xlNo = 2;
constexpr int xlSortRows = 2;
constexpr int xlSortColumns = 1;

// Address styles
constexpr int xlA1 = 1;
constexpr int xlR1C1 = -4150;

// Page set-up
constexpr int xlPortrait = 1;
constexpr int xlLandscape = 2;
constexpr int xlPaperA3 = 8;
constexpr int xlPaperA4 = 9;

// Windows
constexpr int xlNormalView = 1;
constexpr int xlPageBreakPreview = 2;
constexpr int xlPageLayoutView = 3;
constexpr int xlMaximized = -4137;
constexpr int xlMinimized = -4140;
constexpr int xlNormal = -4143;

// Cursor
constexpr int xlDefault = -4143;
constexpr int xlNorthwestArrow = 1;
constexpr int xlWait = 2;
constexpr int xlIBeam = 3;

} // namespace xl
