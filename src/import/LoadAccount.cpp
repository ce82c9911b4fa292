#include "import/LoadAccount.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "model/VariantList.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace LoadAccount {

namespace {

// Each reason an item is named for, in the order the box groups them: the reason in a few words,
// for a message that only refers to the box, and the heading of its group in the box (%1 the
// number of its items, %2 the parameter titles are read from) with what the user can do about it.
// A list's rows have no group: their reader's own box names each with its reason as it is read.
struct NamedReason {
    Reason reason;
    const char* words;
    const char* heading;
};
constexpr NamedReason kNamedReasons[] = {
    {Reason::NotDesignator, "позиционные обозначения не по ЕСКД",
     "Позиционные обозначения не по ЕСКД — %1: исправьте обозначение в схеме (с настройкой «Загружать компоненты: "
     "Все» они читаются, но функциональные группы тогда не образуются):"},
    {Reason::Channel, "компоненты листов, размещённых несколько раз",
     "Компоненты листов, размещённых несколько раз символами с обозначениями не по ЕСКД (каналы), — %1: задайте "
     "символам листа обозначения A1…AN или включите «Загружать компоненты: Все»:"},
    {Reason::NoTitle, "компоненты без наименования",
     "Компоненты без наименования — %1: заполните в схеме параметр «%2»:"},
    {Reason::MissingSheet, "символы листов без прочитанных листов",
     "Символы листов, чьи листы не прочитаны (файла нет, он не читается или листов больше, чем читается) — проверьте "
     "имя файла в символе; символ не покупается:"},
    {Reason::SheetLoop, "символы листов, вложенных в самих себя",
     "Символы листов, вложенных в самих себя — исправьте имя файла в символе; символ не покупается:"},
    {Reason::ListRow, "строки списка, не ставшие записями", nullptr},
};

// The heading of a reason's group with its number of items and the parameter of titles.
QString heading(const NamedReason& named, qsizetype count, const QString& titleName) {
    return QString::fromUtf8(named.heading)
        .replace(QStringLiteral("%1"), QString::number(count))
        .replace(QStringLiteral("%2"), titleName);
}

// An item as the box names it: a sheet symbol with the files it names, an item without a
// designator with what it is.
QString shownItem(const Item& item) {
    if (item.what.isEmpty())
        return item.detail.isEmpty() ? QStringLiteral("(без обозначения)")
                                     : QStringLiteral("(без обозначения: ") + item.detail + u')';
    if (item.reason == Reason::NotDesignator && !item.detail.isEmpty())
        return item.what + QStringLiteral(" → ") + item.detail;
    if (item.detail.isEmpty() || (item.reason != Reason::MissingSheet && item.reason != Reason::SheetLoop))
        return item.what;
    return item.what + QStringLiteral(" (файл ") + item.detail + u')';
}

// The items of one reason, a line for each place they stand on, places in the order first met.
QStringList groupLines(const QList<const Item*>& items) {
    QStringList places;
    QList<QStringList> shown;
    for (const Item* item : items) {
        // The parts of a channel sheet stand on it in each of its places, which the line names.
        const QString place = item->reason == Reason::Channel ? item->where + u' ' + item->detail : item->where;
        qsizetype at = places.indexOf(place);
        if (at < 0) {
            at = places.size();
            places << place;
            shown.append(QStringList());
        }
        shown[at] << shownItem(*item);
    }
    QStringList lines;
    for (qsizetype i = 0; i < places.size(); ++i)
        lines << (places[i].isEmpty() ? QString() : QStringLiteral("лист ") + places[i] + QStringLiteral(": ")) +
                     shown[i].join(QStringLiteral(", "));
    return lines;
}

// A component as the account names it: the first of its designators, and the file of its sheet as
// the readers name the items they skip, or its sheets' numbers where sheets have no files. A
// functional group's own sheet is the one it places, not the one it stands on.
std::pair<QString, QString> placeOf(const clsComponentSCH& comp) {
    const QString shown = comp.StringCompoundRefDes.section(u',', 0, 0);
    const auto sheetFile = DesignSources::Current().sheetFile;
    const QString file = sheetFile && !comp.ThisFuncGroup ? sheetFile(comp) : QString();
    // A group is its symbol's designators with the sheet they place, whatever its title.
    const QString what = comp.ThisFuncGroup && !comp.SheetsFileNames.isEmpty()
                             ? (comp.StringRefDes.isEmpty() ? comp.RefDes : comp.StringRefDes) +
                                   QStringLiteral(" (файл ") + comp.SheetsFileNames + u')'
                         : shown.isEmpty() ? comp.RefDes
                                           : shown;
    return {what, file.isEmpty() ? comp.SheetsNumbers : file};
}

} // namespace

bool Account::NamesItems() const {
    return std::any_of(items.cbegin(), items.cend(), [](const Item& item) { return item.outcome == Outcome::Named; });
}

QString Account::NamedReasons() const {
    QStringList words;
    for (const NamedReason& named : kNamedReasons)
        if (std::any_of(items.cbegin(), items.cend(), [&](const Item& item) {
                return item.outcome == Outcome::Named && item.reason == named.reason;
            }))
            words << QString::fromUtf8(named.words);
    return words.join(QStringLiteral(", "));
}

QString Account::Text() const {
    QStringList blocks;
    for (const NamedReason& named : kNamedReasons) {
        if (!named.heading) continue;
        QList<const Item*> ofReason;
        for (const Item& item : items)
            if (item.outcome == Outcome::Named && item.reason == named.reason) ofReason << &item;
        if (ofReason.isEmpty()) continue;
        blocks << heading(named, ofReason.size(), ofReason.first()->detail) + u'\n' + groupLines(ofReason).join(u'\n');
    }
    if (blocks.isEmpty()) return {};
    return QStringLiteral("Не вошли ни в один документ:\n\n") + blocks.join(QStringLiteral("\n\n"));
}

bool Account::ReadInPart() const {
    return !unread.isEmpty() || std::any_of(items.cbegin(), items.cend(),
                                            [](const Item& item) { return item.reason == Reason::MissingSheet; });
}

void Account::Unread(const QString& file) {
    if (!unread.contains(file)) unread << file;
}

namespace {

// The designators of a list, grouped into runs where there are several.
QString grouped(const QStringList& designators) {
    return designators.size() == 1
               ? designators.first()
               : Start::oRefDes.SingleToGroup(designators.join(u','), Start::RefDesDelim, QStringLiteral("•"));
}

} // namespace

QString Account::Notice() const {
    QStringList made, foreign, guessed, left, taken;
    QString titleName;
    for (const Item& item : items) {
        if (item.reason == Reason::MadeTitle) {
            made << item.what;
            titleName = item.detail;
        } else if (item.reason == Reason::ForeignKind) {
            foreign << item.what + QStringLiteral(" → ") + item.detail;
        } else if (item.reason == Reason::GuessedKind) {
            guessed << item.what;
        } else if (item.reason == Reason::NonElement) {
            left << item.what;
        } else if (item.reason == Reason::ValueTaken) {
            taken << item.what + QStringLiteral(": ") + item.detail;
        }
    }
    QStringList lines;
    if (!made.isEmpty())
        lines << QStringLiteral("Наименование составлено по букве позиционного обозначения — %1: %2; заполните в "
                                "схеме параметр «%3»")
                     .arg(made.size())
                     .arg(grouped(made), titleName);
    if (!foreign.isEmpty())
        lines << QStringLiteral("Вид определён по буквенному коду не по ЕСКД — %1: %2")
                     .arg(foreign.size())
                     .arg(foreign.join(QStringLiteral(", ")));
    if (!guessed.isEmpty())
        lines << QStringLiteral("Вид предположен: у буквенного кода их несколько, описание компонента не выбирает ни "
                                "один — %1: %2")
                     .arg(guessed.size())
                     .arg(grouped(guessed));
    if (!left.isEmpty())
        lines << QStringLiteral("Не элементы схемы (крепёжные отверстия, реперные знаки, логотипы) не вошли в "
                                "документы — %1: %2")
                     .arg(left.size())
                     .arg(grouped(left));
    if (!taken.isEmpty())
        lines << QStringLiteral("Значения в Comment и Value различаются, взято значение из Value — ") +
                     taken.join(QStringLiteral("; "));
    return lines.join(u'\n');
}

void Account::Tell(Reason reason, const QString& what, const QString& where, const QString& detail) {
    items.append({Outcome::Made, reason, what, where, detail});
}

void Account::Name(Reason reason, const QString& what, const QString& where, const QString& detail) {
    // A reader that meets one item again in the same place (a block placed twice) names it once;
    // items without a designator cannot be told apart and are each named.
    if (!what.isEmpty()) {
        const QString key = QString::number(int(reason)) + QChar(0x1F) + what + QChar(0x1F) + where;
        if (namedKeys.contains(key)) return;
        namedKeys.insert(key);
    }
    items.append({Outcome::Named, reason, what, where, detail});
}

void Account::Exclude(const QString& what, const QString& where, const QString& mark) {
    items.append({Outcome::Excluded, Reason::Mark, what, where, mark});
}

Account Close(Account account, const std::vector<std::shared_ptr<clsComponentSCH>>& components,
              const QString& titleName) {
    for (const auto& comp : components) {
        if (!comp) continue;
        const auto [what, where] = placeOf(*comp);
        const LetterKind kind = account.kinds.value(comp.get());
        if (kind.nonElement && comp->aTitle().isEmpty()) {
            account.items.append({Outcome::Excluded, Reason::NonElement, what, where, kind.kind});
        } else if (comp->aTitle().isEmpty()) {
            account.items.append({Outcome::Named, Reason::NoTitle, what, where, titleName});
        } else if (comp->TitleMade) {
            account.items.append({Outcome::Made, Reason::MadeTitle, what, where, titleName});
            if (!kind.proposal.isEmpty())
                account.items.append({Outcome::Made, Reason::ForeignKind, what, where,
                                      kind.proposal + QStringLiteral(" (") + kind.kind.toLower() + u')'});
            if (kind.guess) account.items.append({Outcome::Made, Reason::GuessedKind, what, where, kind.kind});
        } else if (!Common::IsRealComponent(comp->aTitle(), {})) {
            account.Exclude(what, where, comp->aTitle());
        }
    }
    loaded = account;
    return account;
}

void LeftOutOfExecutions(const std::vector<std::shared_ptr<clsComponentSCH>>& components,
                         const ProductVariants::VariantList& variants) {
    loaded.items.removeIf([](const Item& item) { return item.reason == Reason::Executions; });
    // What the load itself left out or named stays as the load said it.
    QSet<std::pair<QString, QString>> said;
    for (const Item& item : std::as_const(loaded.items))
        if (item.outcome != Outcome::Made) said.insert({item.what, item.where});
    const ProductVariants::ProductTable executions = ProductVariants::InUse(variants);
    for (const auto& comp : components) {
        if (!comp) continue;
        // A component's place is text made for it: made only where it is looked up or named.
        if (!said.isEmpty() && said.contains(placeOf(*comp))) continue;
        // A title taken out of its last execution in the window leaves the component without one.
        const bool taken =
            comp->IncludeByTitle() && std::any_of(executions.cbegin(), executions.cend(), [&](const auto& execution) {
                QString v = execution[0];
                return comp->CompToPE(components, v);
            });
        if (taken) continue;
        const auto [what, where] = placeOf(*comp);
        const bool byUser = comp->TitleIsChanged() || comp->NoteIsChanged() || comp->ProdVarsIsChanged();
        loaded.items.append({Outcome::Excluded, Reason::Executions, what, where,
                             byUser ? QStringLiteral("исключён из исполнений в окне")
                                    : QStringLiteral("не входит ни в одно исполнение")});
    }
}

} // namespace LoadAccount
