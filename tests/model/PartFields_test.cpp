#include "model/PartFields.h"

#include <gtest/gtest.h>

using PartFields::Role;

TEST(PartFields, NamesAsDesignsAndBillsSpellThem) {
    const struct {
        const char* name;
        std::optional<Role> role;
    } cases[] = {
        {"MPN", Role::PartNumber},
        {"Manufacturer Part Number", Role::PartNumber},
        {"Manufacturer_Part_Number", Role::PartNumber},
        {"Part Number", Role::PartNumber},
        {"PartNumber", Role::PartNumber},
        {"Mfr. No.", Role::PartNumber},
        {"MFR_PN", Role::PartNumber},
        {"Mfg", Role::PartNumber},
        {"Manufacturer", Role::Maker},
        {"MANUFACTURER", Role::Maker},
        {"Mfr", Role::Maker},
        {"VENDOR", Role::Maker},
        {"LCSC", Role::SupplierCode},
        {"LCSC Part#", Role::SupplierCode},
        {"LCSC Part #", Role::SupplierCode},
        {"Digi-Key_PN", Role::SupplierCode},
        {"Value", std::nullopt},
        {"Comment", std::nullopt},
        {"Footprint", Role::Library},
        {"Library Reference", Role::Library},
        {"Resistance", Role::Value},
        {"Voltage", Role::Rating},
        {"Dielectric", Role::Rating},
        {"Supplier", std::nullopt},
        {"", std::nullopt},
        {"._ ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartFields::RoleOf(QString::fromUtf8(c.name)), c.role) << c.name;
}

TEST(PartFields, SettingsAddPartNumberNames) {
    EXPECT_FALSE(PartFields::RoleOf("Order No"));
    EXPECT_EQ(PartFields::RoleOf("order_no", {"Order No."}), Role::PartNumber);
}
