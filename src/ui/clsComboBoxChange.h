#pragma once
// The most-recently-used list behind a combo box: up to 50 texts, newest first, kept in the
// settings store either one key per slot (the key followed by the slot number) or in one key as
// blank-separated items. Items compare without regard to letter case, except paths: two paths
// that differ only in letter case name two files.
#include <QString>
#include <array>

class QComboBox;

class clsComboBoxChange {
public:
    static constexpr int kSlots = 50;

    // Reads the list from the store and fills the combo box, saving nothing. With `bPath` an
    // indexed entry is kept only while a file or folder of that path exists. The store's failures
    // reach the caller.
    void ComboBoxItemsAdd(QComboBox* cb, const QString& sAppEXEName, const QString& sRegSect, const QString& sRegKey,
                          bool bPath, bool bString);
    // Puts `sLastItem` at the head (an empty text adds nothing), refills the combo box and, unless
    // `bFormLoad`, saves the list. With `bPath` items compare exactly. The store's failures reach the caller.
    void ComboBoxTextChange(QComboBox* cb, const QString& sLastItem, bool bFormLoad, const QString& sAppEXEName,
                            const QString& sRegSect, const QString& sRegKey, bool bPath, bool bString, bool bSort);

private:
    void PushMruItem(const QString& item, Qt::CaseSensitivity cs);
    void closeGaps();
    void fillComboBox(QComboBox* cb, bool bFormLoad) const;
    void save(const QString& app, const QString& section, const QString& key, bool bString) const;

    std::array<QString, kSlots> slots_;
};
