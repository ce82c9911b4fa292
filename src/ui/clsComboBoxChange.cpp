#include "ui/clsComboBoxChange.h"

#include "core/Start.h"
#include "platform/vb/VbString.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <utility>

void clsComboBoxChange::ComboBoxItemsAdd(QComboBox* cb, const QString& sAppEXEName, const QString& sRegSect,
                                         const QString& sRegKey, bool bPath, bool bString) {
    if (bString) {
        const QStringList parts = vb::Split(vb::Trim(Start::ReadSetting(sAppEXEName, sRegSect, sRegKey)));
        for (int i = 0; i < kSlots; ++i)
            slots_[i] = i < parts.size() ? parts[i] : QString();
    } else {
        for (int i = 0; i < kSlots; ++i) {
            slots_[i].clear();
            const QString value = Start::ReadSetting(sAppEXEName, sRegSect, sRegKey + QString::number(i));
            if (value.isEmpty()) continue;
            if (!bPath || QFileInfo::exists(value)) slots_[i] = value;
        }
    }
    ComboBoxTextChange(cb, QString(), true, sAppEXEName, sRegSect, sRegKey, bPath, bString, false);
}

void clsComboBoxChange::ComboBoxTextChange(QComboBox* cb, const QString& sLastItem, bool bFormLoad,
                                           const QString& sAppEXEName, const QString& sRegSect, const QString& sRegKey,
                                           bool bPath, bool bString, bool /*bSort*/) {
    PushMruItem(sLastItem, bPath ? Qt::CaseSensitive : Qt::CaseInsensitive);
    closeGaps();
    fillComboBox(cb, bFormLoad);
    if (!bFormLoad) save(sAppEXEName, sRegSect, sRegKey, bString);
}

// An empty item only asks for the list to be refilled: pushing it would drop the 50th item. The
// old copy of a re-picked item leaves first, so a full list loses nothing to it.
void clsComboBoxChange::PushMruItem(const QString& item, Qt::CaseSensitivity cs) {
    if (!item.isEmpty()) {
        for (QString& slot : slots_)
            if (slot.compare(item, cs) == 0) slot.clear();
        closeGaps();
        std::move_backward(slots_.begin(), slots_.end() - 1, slots_.end());
        slots_[0] = item;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[i].isEmpty()) continue;
        for (int j = i + 1; j < kSlots; ++j)
            if (slots_[j].compare(slots_[i], cs) == 0) slots_[j].clear();
    }
}

void clsComboBoxChange::closeGaps() {
    int next = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[i].isEmpty()) continue;
        if (i != next) std::swap(slots_[next], slots_[i]);
        ++next;
    }
}

// The edit text and its caret survive a refill, so typing goes on where it was; form load clears
// the box outright.
void clsComboBoxChange::fillComboBox(QComboBox* cb, bool bFormLoad) const {
    const QSignalBlocker blocker(cb);
    const QString editText = bFormLoad ? QString() : cb->currentText();
    const int caret = cb->lineEdit() ? cb->lineEdit()->cursorPosition() : 0;
    cb->clear();
    for (const QString& item : slots_)
        if (!item.isEmpty()) cb->addItem(item);
    cb->setCurrentIndex(-1);
    if (!cb->lineEdit()) return;
    cb->setEditText(editText);
    if (!bFormLoad) cb->lineEdit()->setCursorPosition(caret);
}

void clsComboBoxChange::save(const QString& app, const QString& section, const QString& key, bool bString) const {
    if (bString) {
        Start::StoreSetting(app, section, key, vb::Trim(QStringList(slots_.begin(), slots_.end()).join(u' ')));
        return;
    }
    const Start::SettingsBatch batch;
    for (int i = 0; i < kSlots; ++i)
        Start::StoreSetting(app, section, key + QString::number(i), slots_[i]);
}
