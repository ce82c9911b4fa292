#pragma once
// What a part's field or a bill's column holds beyond the ESKD attributes, told by its name: the
// maker's part number, the maker, a supplier's order code. Designs and bills of materials name
// these fields in many ways ("MPN", "Manufacturer Part Number", "Mfr. No.", "LCSC Part#"); one
// table here serves every reader, so a design and its bill read the same field alike.
#include <QString>
#include <QStringList>

#include <optional>

namespace PartFields {

enum class Role {
    PartNumber,   // the maker's part number: the printed type of a made name
    Maker,        // the manufacturer: the component's supplier where the design names none
    SupplierCode, // a distributor's order code: the note of the purchased items' row
    Value,        // a resistance, capacitance or inductance held apart from the value
    Rating,       // what an engineer writes after the value: a voltage, power, dielectric
    Library,      // the library's name of the part or its footprint: never printed
};

// A field name as the table compares it: letters and digits only, lower case ("Mfr. No." → "mfrno").
QString Folded(const QString& fieldName);
// The role of a field or column by its name; nothing for every other name. `extraPartNumbers`
// are further part-number field names the user gave in the settings.
std::optional<Role> RoleOf(const QString& fieldName, const QStringList& extraPartNumbers = {});

} // namespace PartFields
