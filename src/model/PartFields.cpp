#include "model/PartFields.h"

#include <array>

namespace PartFields {

namespace {

struct Entry {
    const char16_t* folded;
    Role role;
};

// Names as real designs and bills spell them, folded; the first of a part's fields that is filled wins
// in the order the reader meets them, so no precedence is kept here.
constexpr std::array kNames{
    Entry{u"mpn", Role::PartNumber},
    Entry{u"manufacturerpartnumber", Role::PartNumber},
    Entry{u"manufacturerpn", Role::PartNumber},
    Entry{u"mfrpartnumber", Role::PartNumber},
    Entry{u"mfrpn", Role::PartNumber},
    Entry{u"mfrno", Role::PartNumber},
    Entry{u"mfgpartnumber", Role::PartNumber},
    Entry{u"mfgpn", Role::PartNumber},
    Entry{u"partnumber", Role::PartNumber},
    Entry{u"manufacturerpart", Role::PartNumber},
    Entry{u"manufacturer", Role::Maker},
    Entry{u"manufacturername", Role::Maker},
    Entry{u"mfr", Role::Maker},
    Entry{u"mfg", Role::PartNumber},
    Entry{u"mfrname", Role::Maker},
    Entry{u"vendor", Role::Maker},
    Entry{u"lcsc", Role::SupplierCode},
    Entry{u"lcscpart", Role::SupplierCode},
    Entry{u"lcscpartnumber", Role::SupplierCode},
    Entry{u"jlcpcbpart", Role::SupplierCode},
    Entry{u"digikey", Role::SupplierCode},
    Entry{u"digikeypn", Role::SupplierCode},
    Entry{u"digikeypartnumber", Role::SupplierCode},
    Entry{u"mouser", Role::SupplierCode},
    Entry{u"mouserpn", Role::SupplierCode},
    Entry{u"mouserpartnumber", Role::SupplierCode},
    Entry{u"farnell", Role::SupplierCode},
    Entry{u"supplierpartnumber", Role::SupplierCode},
    Entry{u"supplierpn", Role::SupplierCode},
    Entry{u"resistance", Role::Value},
    Entry{u"capacitance", Role::Value},
    Entry{u"inductance", Role::Value},
    Entry{u"voltage", Role::Rating},
    Entry{u"ratedvoltage", Role::Rating},
    Entry{u"voltagerating", Role::Rating},
    Entry{u"power", Role::Rating},
    Entry{u"powerrating", Role::Rating},
    Entry{u"dielectric", Role::Rating},
    Entry{u"tempco", Role::Rating},
    Entry{u"tcr", Role::Rating},
    Entry{u"footprint", Role::Library},
    Entry{u"libref", Role::Library},
    Entry{u"libraryreference", Role::Library},
    Entry{u"designitemid", Role::Library},
    Entry{u"libid", Role::Library},
    Entry{u"supplierpart", Role::SupplierCode},
};

} // namespace

QString Folded(const QString& fieldName) {
    QString folded;
    folded.reserve(fieldName.size());
    for (const QChar c : fieldName)
        if (c.isLetterOrNumber()) folded += c.toLower();
    return folded;
}

std::optional<Role> RoleOf(const QString& fieldName, const QStringList& extraPartNumbers) {
    const QString folded = Folded(fieldName);
    if (folded.isEmpty()) return std::nullopt;
    for (const Entry& entry : kNames)
        if (folded == QStringView(entry.folded)) return entry.role;
    for (const QString& extra : extraPartNumbers)
        if (folded == Folded(extra)) return Role::PartNumber;
    return std::nullopt;
}

} // namespace PartFields
