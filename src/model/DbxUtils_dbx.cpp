// Status texts and fixed text fields of the P-CAD function library.
#include "model/DbxUtils.h"

#include "platform/cad/Dbx.h"

#include <array>

namespace DbxUtils {

namespace {

// Consecutive codes from `first` with their texts.
struct StatusRun {
    int first;
    std::initializer_list<const char*> texts;
};

const std::array<StatusRun, 10> statusRuns{{
    {32001,
     {"Connection Error", "Disconnect Error", "Bad Server Data", "Server Error", "Fatal DBX Error",
      "Version Incompatible", "Client Error", "Security Error", "Flip Error", "Rotate Error", "Move Error",
      "Highlight Error", "Delete Error", "Modify Error", "Create Error", "Database Error"}},
    {32101,
     {"Invalid Conv Handle", "Server Terminated", "Low Memory", "Already Connected", "No Connection", "Server Busy"}},
    {32121, {"Illegal Operation", "Bad Input", "Array Too Small", "Invalid Item ID"}},
    {32141,
     {"Item Not Found", "Item Not Supported", "Illegal Item", "Shape Not Defined", "GetFirst Not Called",
      "GetComp Not Called", "GetNet Not Called"}},
    {32161,
     {"No More Layers", "No More Nets", "No More Items", "No More Net Classes", "No More Class To Class Rules",
      "No More Rooms", "No More Room Points", "No More Components"}},
    {32170,
     {"Invalid Angle",
      "Invalid Highlight Color",
      "Invalid Item Type",
      "Invalid Justification",
      "Invalid Layer",
      "Invalid Location",
      "Invalid Net Id",
      "Invalid Netname",
      "Invalid Padstyle",
      "Invalid Pin Number",
      "Invalid Radius",
      "Invalid Refdes",
      "Invalid Rotation Angle",
      "Invalid TextStyle",
      "Invalid Width",
      "Invalid Layer Name",
      "Invalid Component Name",
      "Mismatched Part Numbers",
      "Mismatched Pin Numbers",
      "Mismatched Component Type",
      "Mismatched Hetero",
      "Invalid Line Style",
      "Invalid Pin Length",
      "Invalid Pin Style",
      "Invalid Alt Type",
      "Invalid Net Class Name",
      "Invalid Class To Class Id",
      "Invalid Net Class Id",
      "Invalid Layer Id",
      "Invalid Room Name",
      "Invalid Attribute Value",
      "Invalid Attribute Name"}},
    {32205,
     {"Duplicate Attribute", "Duplicate Netname", "Duplicate Net Class Name", "Duplicate Class To Class Name",
      "Duplicate Refdes"}},
    {32215,
     {"Component Not Found", "Layer Not Found", "Net Not Found", "Net Not Empty", "Net Exists", "Net Conflict",
      "Net Class Not Found", "Net Class Not Empty", "Net Class Exists", "Class To Class Not Found", "Room Not Found",
      "Point Not Found"}},
    {32230,
     {"Component Cache Conflict", "Library Not Open", "Item Outside WorkSpace$", "No Attached Pattern", "Too Few Pins",
      "Pindes Not Found", "Name Too Long", "Print Job Not Found", "No Print Jobs Selected", "Unable to open file"}},
    {32250,
     {"Invalid Library Name", "Unable to open Library", "Component Already Open", "Open Component Not Called",
      "Save Component Failed", "Library is READ Only", "Save Symbol Failed", "Save Pattern Failed",
      "Internal Parameter Error"}},
}};

} // namespace

QString DbxStatusText(int status) {
    if (status == 0) return QStringLiteral("Status: OK");
    for (const StatusRun& run : statusRuns)
        if (status >= run.first && status < run.first + int(run.texts.size()))
            return QString::fromLatin1(run.texts.begin()[status - run.first]);
    return QStringLiteral("Status: ") + QString::number(status);
}

QString DbxTrimFixed(const QByteArray& field) {
    return cad::dbxfield::text(field, 0, int(field.size()));
}

} // namespace DbxUtils
