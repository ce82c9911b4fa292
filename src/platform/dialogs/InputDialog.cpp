#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QInputDialog>

namespace sys {

namespace {

// The buttons read as the message boxes' do.
void russianButtons(QInputDialog& dialog) {
    dialog.setOkButtonText(QStringLiteral("ОК"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
}

class DialogHandler : public InputBoxHandler {
public:
    std::optional<QString> ask(const QString& prompt, const QString& title, const QString& offered) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(offered);
        russianButtons(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }
    std::optional<int> choose(const QString& prompt, const QString& title, const QStringList& items,
                              int current) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || items.isEmpty()) return std::nullopt;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        dialog.setTextValue(items.value(current));
        russianButtons(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return int(items.indexOf(dialog.textValue()));
    }
};

DialogHandler handler;

} // namespace

InputBoxHandler& inputDialog() {
    return handler;
}

} // namespace sys
