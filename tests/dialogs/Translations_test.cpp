// The standard dialogs the program shows speak Russian once Qt's translations are loaded, and a
// file type names its patterns once.
#include "platform/dialogs/Dialogs.h"
#include "platform/system/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Seen {
    QStringList latin; // visible captions with a Latin word
    QStringList types; // the file-type list
};

// Runs `show` (a modal dialog) and reads the dialog while it is up, then cancels it.
Seen readModal(const std::function<void()>& show) {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
        for (const QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
            if (text.contains(latin)) seen.latin << text;
            if (const auto* box = qobject_cast<const QComboBox*>(w); box && box->objectName() == "fileTypeCombo")
                for (int i = 0; i < box->count(); ++i)
                    seen.types << box->itemText(i);
        }
        dialog->reject();
    });
    show();
    return seen;
}

TEST(Translations, StandardDialogsSpeakRussianAndNameFileTypesOnce) {
    ASSERT_TRUE(sys::installQtTranslations()) << "Qt's Russian translations (qt6-translations-l10n) are missing";
    const Seen files = readModal([] {
        sys::fileDialog().choose(nullptr, {{"Книги Excel (*.xlsx;*.xls)", "*.xlsx;*.xls"}, {"OrCAD files", "*.exp"}},
                                 QString(), "Открыть книгу");
    });
    EXPECT_TRUE(files.latin.isEmpty()) << files.latin.join(" | ").toStdString();
    EXPECT_EQ(files.types, QStringList({"Книги Excel (*.xlsx *.xls)", "OrCAD files (*.exp)"}));
    const Seen choice = readModal([] {
        sys::inputDialog().choose("Лист, который считывать:", "Книга", {"ПЭ3", "СП"}, 0);
    });
    EXPECT_TRUE(choice.latin.isEmpty()) << choice.latin.join(" | ").toStdString();
}

} // namespace
