#include "app/CommandLine.h"

#include "app/CommandWords.h"
#include "app/Start_Services.h"
#include "cards/WorkWithKR.h"
#include "core/SettingsStored.h"
#include "core/Start.h"
#include "db/DbFileSearch.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "import/ZoneStartNumbers.h"
#include "model/ListCompare.h"
#include "model/VariantList.h"
#include "platform/error/VbError.h"
#include "platform/excel/FontResolver.h"
#include "platform/system/MsgBox.h"
#include "platform/system/System.h"
#include "platform/vb/VbClock.h"
#include "writer/DocumentFiles.h"
#include "writer/DocumentKinds.h"
#include "writer/GenerationResult.h"
#include "writer/WorkWithEX_fill.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

namespace CommandLine {

namespace {

const QStringList kLayouts{QStringLiteral("print"), QStringLiteral("view"), QStringLiteral("edit")};
const QStringList kFormats{QStringLiteral("xlsx"), QStringLiteral("pdf")};

// Every box the windows would show goes to standard error as a paragraph and into the run's
// result: a notice (an information box) as a notice, a warning or an error as a failure. A
// generation's failures and notices are printed alike as it reports them and come back in its own
// result. A question is answered so that nothing is overwritten, and the answer is written under
// it.
class ErrorStreamBoxes : public vb::MsgBoxHandler {
public:
    ErrorStreamBoxes() : previous_(vb::setMsgBoxHandler(this)) {}
    ~ErrorStreamBoxes() override { vb::setMsgBoxHandler(previous_); }
    ErrorStreamBoxes(const ErrorStreamBoxes&) = delete;
    ErrorStreamBoxes& operator=(const ErrorStreamBoxes&) = delete;

    int show(const QString& prompt, int buttons, const QString&) override {
        QString text = paragraph(prompt);
        const auto [answer, word] = safeAnswer(buttons);
        const int icon = buttons & 0x70;
        if (answer != vb::vbOK) {
            text += QStringLiteral("\nОтвет: ") + word;
        } else if (icon == vb::vbInformation) {
            result.notices << text;
        } else if (icon == vb::vbExclamation || icon == vb::vbCritical) {
            result.failures << text;
        }
        print(stderr, text + QStringLiteral("\n\n"));
        return answer;
    }

    // A notice of the command line's own.
    void notice(const QString& text) {
        result.notices << text;
        print(stderr, text + QStringLiteral("\n\n"));
    }

    // A failure of the command line's own.
    void failure(const QString& text) {
        result.failures << text;
        print(stderr, text + QStringLiteral("\n\n"));
    }

    // A generation run, what it reports printed as it is reported; what it wrote in the run's
    // result, its paths as the system writes them.
    GenerationResult generated(const std::function<GenerationResult(const GenerationReport::Listener&)>& generation) {
        GenerationResult done = generation(
            [](const GenerationReport::Told& told) { print(stderr, paragraph(told.text) + QStringLiteral("\n\n")); });
        for (QString& path : done.written)
            path = QDir::toNativeSeparators(path);
        result += done;
        return done;
    }

    GenerationResult result;

private:
    // A box's text as one paragraph of lines: what the box spaces out stays one paragraph.
    static QString paragraph(QString text) {
        static const QRegularExpression blankLines(QStringLiteral("\n\\s*\n"));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        return text.trimmed().replace(blankLines, QStringLiteral("\n"));
    }

    static std::pair<int, QString> safeAnswer(int buttons) {
        switch (buttons & 7) {
        case vb::vbYesNo:
        case vb::vbYesNoCancel:
            return {vb::vbNo, QStringLiteral("Нет")};
        case vb::vbOKCancel:
        case vb::vbRetryCancel:
            return {vb::vbCancel, QStringLiteral("Отмена")};
        case vb::vbAbortRetryIgnore:
            return {vb::vbAbort, QStringLiteral("Прервать")};
        default:
            return {vb::vbOK, QStringLiteral("ОК")};
        }
    }

    vb::MsgBoxHandler* previous_;
};

// ---- The arguments ----

QString takeDoc(Options& options, const QString& value) {
    if (!DocumentKinds::ByWord(value)) return QStringLiteral("Неизвестный документ: ") + value;
    if (!options.docs.contains(value)) options.docs << value;
    return {};
}

QString takeLayout(Options& options, const QString& value) {
    if (!kLayouts.contains(value)) return QStringLiteral("Неизвестный вид оформления: ") + value;
    options.layout = value;
    return {};
}

QString takeFormat(Options& options, const QString& value) {
    if (!kFormats.contains(value)) return QStringLiteral("Неизвестный формат: ") + value;
    if (!options.formats.contains(value)) options.formats << value;
    return {};
}

QString takeExec(Options& options, const QString& value) {
    static const QRegularExpression number(QStringLiteral("^\\d\\d(\\.\\d\\d)?$"));
    QStringList numbers;
    for (const QString& n : value.split(u',', Qt::SkipEmptyParts)) {
        if (!number.match(n.trimmed()).hasMatch()) return QStringLiteral("Неверный номер исполнения: ") + n;
        // A number given twice counts once.
        if (!numbers.contains(n.trimmed())) numbers << n.trimmed();
    }
    if (numbers.isEmpty()) return QStringLiteral("Не задано значение параметра --exec");
    // A list given again adds to the lists before it.
    QStringList joined = options.exec.value_or(QStringList());
    for (const QString& n : std::as_const(numbers))
        if (!joined.contains(n)) joined << n;
    options.exec = joined;
    return {};
}

// What an option given does to the options: a usage error, or the empty text.
QString take(Options& options, OptionKind kind, const QString& value) {
    switch (kind) {
    case OptionKind::Doc:
        return takeDoc(options, value);
    case OptionKind::Layout:
        return takeLayout(options, value);
    case OptionKind::Format:
        return takeFormat(options, value);
    case OptionKind::Exec:
        return takeExec(options, value);
    case OptionKind::Out:
        options.out = value;
        break;
    case OptionKind::Overwrite:
        options.overwrite = true;
        break;
    case OptionKind::Sheet:
        options.sheet = value;
        break;
    case OptionKind::Db:
        options.db = value;
        break;
    }
    return {};
}

// Why a path given as a file names none, saying what it names instead; empty for a file.
QString existingFileError(const QString& path) {
    if (QFileInfo(path).isFile()) return {};
    const QString instead = sys::notAFile(path);
    return instead.isEmpty() ? QStringLiteral("Файл не найден: ") + path : instead;
}

QString existingDesignError(const QString& path) {
    if (QString error = existingFileError(path); !error.isEmpty()) return error;
    if (DesignSources::IsOldWorkbook(path)) return DesignSources::OldWorkbookRefusal(path);
    if (!DesignSources::Known(path))
        return QStringLiteral("Неизвестный вид проекта: ") + path + QStringLiteral(" (читаются .") +
               DesignSources::Extensions().join(QStringLiteral(", .")) + u')';
    return {};
}

// A design of KiCad 5 is named well, so no mistake of the command line: it is kept as the reason
// the design cannot be read.
bool takenAsUnreadable(Options& options) {
    const QString& path = options.design;
    if (!QFileInfo(path).isFile() || DesignSources::Known(path) || !WorkWithKC::IsKiCad5File(path)) return false;
    options.unreadable = WorkWithKC::KiCad5Told(QFileInfo(path).absoluteFilePath());
    return true;
}

// The files of a command checked; a usage error or the empty text.
QString filesError(Options& options, const QStringList& files) {
    if (options.command == Command::Generate) {
        if (options.docs.isEmpty())
            for (const DocumentKinds::Row& kind : DocumentKinds::All())
                if (kind.byDefault) options.docs << QString::fromLatin1(kind.word);
        options.design = files.value(0);
        if (options.formats.isEmpty()) options.formats = {QStringLiteral("xlsx")};
        const bool pdf = options.formats.contains(QStringLiteral("pdf"));
        // Only a document formed for print has pages: a PDF asks for that layout.
        if (pdf && !options.layout) options.layout = QStringLiteral("print");
        for (const QString& doc : std::as_const(options.docs))
            if (const DocumentKinds::Row* kind = DocumentKinds::ByWord(doc);
                kind->layoutKey && !kind->edit && options.layout == u"edit")
                return QStringLiteral("У документа %1 (%2) нет таблицы для правки: --layout print или view")
                    .arg(doc, QString::fromUtf8(kind->wordHelp));
        if (pdf && options.layout != u"print")
            return QStringLiteral("PDF пишется только для документа, оформленного для печати: --layout print");
        if (files.isEmpty()) return QStringLiteral("Не задан проект");
        if (files.size() > 1) return QStringLiteral("Лишний аргумент: ") + files.at(1);
        if (takenAsUnreadable(options)) return {};
        QString error = existingDesignError(options.design);
        if (error.isEmpty() && !options.sheet.isEmpty() && !DesignSources::TakesSheet(options.design))
            error = QStringLiteral("Лист (--sheet) выбирается только в книге Excel со списком компонентов: ") +
                    options.design;
        return error;
    }
    if (files.size() != 2)
        return files.size() < 2 ? QStringLiteral("Нужны проект и книга со списком")
                                : QStringLiteral("Лишний аргумент: ") + files.at(2);
    options.design = files.at(0);
    options.list = files.at(1);
    if (takenAsUnreadable(options)) return {};
    if (QString error = existingDesignError(options.design); !error.isEmpty()) return error;
    if (QString error = existingFileError(options.list); !error.isEmpty()) return error;
    if (DesignSources::IsOldWorkbook(options.list)) return DesignSources::OldWorkbookRefusal(options.list);
    if (!DesignSources::IsList(options.list))
        return QStringLiteral("Список должен быть книгой Excel (.") +
               DesignSources::ListExtensions().join(QStringLiteral(", .")) + QStringLiteral("): ") + options.list;
    return {};
}

// ---- The runs ----

// The settings' code of a layout: "0" for print, "1" for view, "2" for the edit table.
QString layoutCode(const QString& layout) {
    return QString::number(kLayouts.indexOf(layout));
}

// The program-wide objects as the windows have them, from the database named when there is one;
// false, said, when they cannot be made.
bool startServices(const Options& options) {
    if (!options.db.isEmpty()) db::chosenDbFile = QFileInfo(options.db).absoluteFilePath();
    Start::bSettingsStored = false;
    int n = 0;
    try {
        Start::Identity();
        return Start::Services(n);
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("Программа не запущена: ") + vb::Description(error));
        return false;
    }
}

// The executions that ticking their rows in the window's variants list after the load gives, in list
// order, or without numbers those the window ticks. The numbers the list has not are named in
// `missing`.
WorkWithEX::ProdTable chosenExecutions(const std::optional<QStringList>& numbers, QStringList& missing) {
    const ProductVariants::VariantList& variants = DesignState::variants;
    if (!numbers) return ProductVariants::InUse(variants);
    WorkWithEX::ProdTable chosen;
    for (const ProductVariants::Variant& variant : variants)
        if (numbers->contains(variant.number))
            chosen.append(std::array<QString, 3>{variant.number, variant.cipher.trimmed(), variant.literal.trimmed()});
    for (const QString& number : *numbers)
        if (std::none_of(variants.cbegin(), variants.cend(), [&](const auto& v) { return v.number == number; }))
            missing << number;
    return chosen;
}

// The sheets whose frames would need another first zone number, or have none to hold it, said
// once each; the design stays as it is.
QStringList zoneStartNotices(const QList<WorkWithAD::ZoneStartNeeded>& sheets) {
    QString other = QStringLiteral("Зоны в документах пронумерованы по всем листам подряд. Чтобы зоны напечатанной "
                                   "схемы совпали с ними, параметр ZoneStartNumber рамки листа должен быть (проект "
                                   "не изменён):");
    QString missing = QStringLiteral("Зоны в документах пронумерованы по всем листам подряд, но в рамке листа нет "
                                     "параметра ZoneStartNumber. Добавьте его в лист (или выключите в настройках "
                                     "вывод местонахождения компонента на схеме):");
    bool anyOther = false, anyMissing = false;
    for (const WorkWithAD::ZoneStartNeeded& sheet : sheets) {
        (sheet.missing ? anyMissing : anyOther) = true;
        (sheet.missing ? missing : other) +=
            QStringLiteral("\n  %1 (лист %2): %3")
                .arg(QDir::toNativeSeparators(sheet.path), sheet.sheetNumber, sheet.number);
    }
    QStringList notices;
    if (anyOther) notices << other;
    if (anyMissing) notices << missing;
    return notices;
}

// The load's account as the windows' box says it: a failure of a generation, whose documents lack
// what it names; a comparison only says it.
void tellAccount(const LoadAccount::Account& account, const Options& options, ErrorStreamBoxes& boxes) {
    // Titles the load made are printed: the documents lack nothing for them.
    if (const QString made = account.Notice(); !made.isEmpty()) boxes.notice(made);
    const QString text = account.Text();
    if (text.isEmpty()) return;
    if (options.command == Command::Generate)
        boxes.failure(text);
    else
        print(stderr, text + QStringLiteral("\n\n"));
}

// The design read as the window reads it, without writing any file of it; the load's account in
// `account`.
bool loadDesign(const Options& options, const QString& sheet, ErrorStreamBoxes& boxes, LoadAccount::Account& account) {
    QList<WorkWithAD::ZoneStartNeeded> zones;
    WorkWithAD::zoneStartKept = [&](const WorkWithAD::ZoneStartNeeded& needed) { zones << needed; };
    const bool loaded = DesignSources::Load(options.design, sheet, &account);
    // Nothing is written back from here: the files' copy goes before the documents take memory.
    if (loaded) DesignSources::ReleaseLoadedCopy();
    WorkWithAD::zoneStartKept = nullptr;
    for (const QString& notice : zoneStartNotices(zones))
        boxes.notice(notice);
    tellAccount(account, options, boxes);
    return loaded;
}

// The output folder, made when it is missing.
bool outputFolder(const QString& folder, ErrorStreamBoxes& boxes) {
    QDir().mkpath(folder);
    const QFileInfo out(folder);
    if (out.isDir() && out.isWritable()) return true;
    boxes.failure(QStringLiteral("Папка ") + QDir::toNativeSeparators(out.absoluteFilePath()) +
                  QStringLiteral(" недоступна для записи."));
    return false;
}

// Documents the design's folder could not take went to the user's documents folder: said once for
// each folder they went to, with why.
void tellFoldersElsewhere(const Options& options, ErrorStreamBoxes& boxes) {
    if (!options.out.isEmpty()) return;
    const QString asked = QFileInfo(options.design).absolutePath();
    QStringList elsewhere;
    for (const QString& path : std::as_const(boxes.result.written)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder) != QFileInfo(asked) && !elsewhere.contains(folder)) elsewhere << folder;
    }
    for (const QString& folder : std::as_const(elsewhere))
        boxes.notice(QStringLiteral("В папку проекта %1 записать нельзя (нет прав на запись): документы записаны в "
                                    "папку %2")
                         .arg(QDir::toNativeSeparators(asked), QDir::toNativeSeparators(folder)));
}

int generate(const Options& options, ErrorStreamBoxes& boxes) {
    GenerationResult& result = boxes.result;
    const QString folder = options.out.isEmpty() ? QString() : QFileInfo(options.out).absoluteFilePath();
    if (!startServices(options)) return 1;
    LoadAccount::Account account;
    if (!loadDesign(options, options.sheet, boxes, account)) return 1;
    const DesignState::Snapshot design = DesignState::Current();
    // A design its reader refused whole, naming no item of it, has been said by the reader alone.
    const bool nothingRead =
        std::none_of(design.components.cbegin(), design.components.cend(), [](const auto& comp) { return bool(comp); });
    if (nothingRead && !boxes.result.whole() && !account.NamesItems()) return 1;
    if (const QString nothing = design.NothingToGenerate(); !nothing.isEmpty()) {
        boxes.failure(nothing);
        return 1;
    }

    QStringList missing;
    const WorkWithEX::ProdTable executions = chosenExecutions(options.exec, missing);
    if (!missing.isEmpty()) {
        print(stderr, QStringLiteral("В проекте нет исполнений: ") + missing.join(QStringLiteral(", ")) +
                          QStringLiteral("\n\n") + Usage());
        return 2;
    }
    for (const QString& doc : std::as_const(options.docs))
        if (const DocumentKinds::Row& kind = *DocumentKinds::ByWord(doc); executions.size() < kind.executions) {
            print(stderr, QStringLiteral("Для документа %1 (%2) должно быть выбрано не менее %3 исполнений (--exec), "
                                         "выбрано: %4.\n\n")
                                  .arg(doc, QString::fromUtf8(kind.wordHelp))
                                  .arg(kind.executions)
                                  .arg(executions.size()) +
                              Usage());
            return 2;
        }
    const bool cards = options.docs.contains(QStringLiteral("krr"));
    if (cards && options.exec && executions.size() != 1) {
        print(stderr, QStringLiteral("Для вывода комплекта КРР должно быть выбрано одно исполнение.\n\n") + Usage());
        return 2;
    }
    if (!folder.isEmpty() && !outputFolder(folder, boxes)) return 1;

    const WorkWithEX::OutputFiles files{.workbook = options.formats.contains(QStringLiteral("xlsx")),
                                        .pdf = options.formats.contains(QStringLiteral("pdf")),
                                        .replace = options.overwrite};
    for (const QString& doc : options.docs) {
        GenerationResult done;
        int asked = 1;
        const DocumentKinds::Row& kind = *DocumentKinds::ByWord(doc);
        if (kind.builder) {
            WorkWithEX::GenerationInput input{.design = design,
                                              .title = QString::fromUtf8(kind.title),
                                              .executions = executions,
                                              .folder = folder,
                                              .files = files};
            if (options.layout) input.settings.SetLayout(layoutCode(*options.layout));
            done = boxes.generated([&](const GenerationReport::Listener& told) {
                input.told = told;
                return WorkWithEX::DocumentFill(input);
            });
        } else if (kind.kind == DocumentKinds::Kind::Cards) {
            // What the main window reads from the database at its start for the card set.
            const WorkWithKR::CardTable table{Start::oPCADMSEDB->ArrayProperties(true),
                                              Start::oPCADMSEDB->ArrayCards()};
            // Without a choice, as the toolbar: no execution and no position in the list.
            const QString number = options.exec ? executions.first()[0] : QString();
            const int position = options.exec ? ProductVariants::PositionOf(DesignState::variants, number) : 0;
            GenerationSettings settings = GenerationSettings::FromRecord();
            if (options.layout) settings.outCrFor = layoutCode(*options.layout);
            done = boxes.generated([&](const GenerationReport::Listener& told) {
                return WorkWithKR::CardsToExcel(design, settings, table, {number, position}, folder, files, {}, told);
            });
        } else {
            // A sheet for each execution chosen, or as the window for each one in use.
            if (files.pdf)
                boxes.notice(QStringLiteral("Лист импорта Windchill записан книгой Excel без PDF: он не оформляется "
                                            "для печати."));
            asked = int(executions.size());
            for (const auto& execution : executions) {
                const QString number = execution[0].isEmpty() ? QStringLiteral("00") : execution[0];
                done += boxes.generated([&](const GenerationReport::Listener& told) {
                    return WorkWithEX::WindchillImportSheet(design, number, GenerationSettings::FromRecord(), folder,
                                                            files, told);
                });
            }
        }
        // A formed document is a file for each format; Windchill's sheet is a workbook alone.
        const qsizetype perDocument = kind.kind == DocumentKinds::Kind::Windchill ? 1 : options.formats.size();
        if (done.written.size() != asked * perDocument)
            result.failures << QStringLiteral("Документ не записан: ") + doc;
    }
    tellFoldersElsewhere(options, boxes);
    QString paths;
    for (const QString& path : std::as_const(result.written))
        paths += path + u'\n';
    // The documents stay; the script that reads their paths lost them.
    if (!paths.isEmpty() && !printOut(paths)) result.failures << QString::fromUtf8(kOutputLost);
    return result.whole() ? 0 : 1;
}

// As diff: 0 no difference, 1 differences, 2 when either side could not be read whole, so that
// the comparison cannot be trusted.
int compare(const Options& options, ErrorStreamBoxes& boxes) {
    const auto untrusted = [] {
        print(stderr, QStringLiteral("Сравнение не выполнено: проект или список прочитан не целиком.\n"));
        return 2;
    };
    if (!startServices(options)) return untrusted();
    LoadAccount::Account account;
    if (!loadDesign(options, {}, boxes, account)) return untrusted();
    if (account.ReadInPart()) {
        QStringList unread;
        for (const QString& file : std::as_const(account.unread))
            unread << QDir::toNativeSeparators(file);
        for (const LoadAccount::Item& item : std::as_const(account.items))
            if (item.reason == LoadAccount::Reason::MissingSheet) unread << item.detail;
        print(stderr, QStringLiteral("Не прочитано: ") + unread.join(QStringLiteral(", ")) + QStringLiteral("\n"));
        return untrusted();
    }
    // What the design's load names (repeated designators, items no document prints) is said and
    // leaves the status to the comparison; only the list must be read whole.
    boxes.result.notices << std::exchange(boxes.result.failures, {});
    // The list is read beside the loaded design, which stays the loaded one, as in the window.
    ListCompare::ComponentList list;
    bool specification = false;
    try {
        DesignSources::ListRead read =
            DesignSources::ReadListAside({.path = QFileInfo(options.list).absoluteFilePath(), .sheet = options.sheet});
        list = std::move(read.design.arrComponents);
        specification = read.sheet.specification;
    } catch (const std::exception& error) {
        boxes.failure(vb::Description(error));
    }
    if (!boxes.result.whole()) return untrusted();
    const ListCompare::Result result = ListCompare::Compare(
        Common::arrComponents, list,
        [&](const std::exception& e) {
            boxes.failure(QStringLiteral("Сравнение не выполнено:\n\n") + vb::Description(e));
        },
        specification);
    if (!boxes.result.whole()) return untrusted();
    QString text = QStringLiteral("Несовпадающих записей — ") + QString::number(result.differing) + u'\n';
    for (const ListCompare::Row& row : result.rows)
        if (row.differs) text += row.refDes + u'\t' + row.names[0] + u'\t' + row.names[1] + u'\n';
    // A comparison nobody could read is none.
    if (!printOut(text)) return 2;
    return result.differing == 0 ? 0 : 1;
}

} // namespace

Options Parse(const QStringList& args, QString& error) {
    Options options;
    error.clear();
    if (ParseHead(args, options, error)) return options;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args.at(i);
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !arg.startsWith(u'-') || arg == u"-") {
            files << arg;
            continue;
        }
        const QString name = arg.section(u'=', 0, 0);
        const bool valueInline = arg.size() > name.size();
        const OptionWord* option = OptionNamed(name, options.command);
        if (!option) {
            error = QStringLiteral("Неизвестный параметр: ") + arg;
        } else if (!option->takesValue) {
            error =
                valueInline ? QStringLiteral("У параметра %1 нет значения").arg(name) : take(options, option->kind, {});
        } else {
            // A value that looks like an option is an option forgotten its value.
            const QString value = valueInline ? arg.mid(name.size() + 1) : args.value(i + 1);
            if (!valueInline && i + 1 < args.size()) ++i;
            error = value.isEmpty() || (!valueInline && value.startsWith(QStringLiteral("--")))
                        ? QStringLiteral("Не задано значение параметра ") + name
                        : take(options, option->kind, value);
        }
    }
    if (error.isEmpty()) error = filesError(options, files);
    return options;
}

QString Usage() {
    return QStringLiteral("Использование:\n"
                          "  zelt generate [--doc ") +
           DocumentKinds::Words().join(u'|') +
           QStringLiteral("]... [--layout print|view|edit]\n"
                          "                [--format xlsx|pdf]... [--exec СПИСОК] [--out ПАПКА] [--overwrite]\n"
                          "                [--sheet ЛИСТ] [--db БАЗА] [--] ПРОЕКТ\n"
                          "  zelt compare [--sheet ЛИСТ] [--db БАЗА] [--] ПРОЕКТ СПИСОК\n"
                          "  zelt help [generate|compare]\n"
                          "  zelt --help | -h\n"
                          "  zelt --version | -V\n");
}

namespace {

// The files a design is read from, a line for each source.
QString designHelp() {
    QString lines;
    for (const QString& line : DesignSources::HelpLines())
        lines += QStringLiteral("    ") + line + u'\n';
    return lines;
}

// What --doc takes, a kind after another, broken into lines under the option's text.
QString docHelp() {
    QStringList kinds, byDefault;
    for (const DocumentKinds::Row& kind : DocumentKinds::All()) {
        if (!kind.word) continue;
        kinds << QString::fromLatin1(kind.word) + QStringLiteral(" — ") + QString::fromUtf8(kind.wordHelp);
        if (kind.byDefault) byDefault << QString::fromLatin1(kind.word);
    }
    const QString last = byDefault.takeLast();
    const QString text = kinds.join(QStringLiteral(", ")) +
                         QStringLiteral(". Можно указать несколько раз; без него: ") +
                         byDefault.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last + u'.';
    constexpr qsizetype kWidth = 70;
    QString lines = QStringLiteral("  --doc ДОКУМЕНТ   ");
    qsizetype lineLength = 0;
    for (const QString& word : text.split(u' ')) {
        if (lineLength > 0 && lineLength + 1 + word.size() > kWidth) {
            lines += QStringLiteral("\n                   ");
            lineLength = 0;
        }
        if (lineLength > 0) {
            lines += u' ';
            ++lineLength;
        }
        lines += word;
        lineLength += word.size();
    }
    return lines + u'\n';
}

QString generateHelp() {
    const QString head =
        QStringLiteral("zelt generate ПРОЕКТ\n"
                       "  Записывает документы проекта в книги Excel (и PDF) и выводит полный путь каждого\n"
                       "  записанного файла, по одному в строке. Файлы проекта не изменяются. ПРОЕКТ:\n");
    const QString options =
        docHelp() +
        QStringLiteral(
            "  --layout ВИД     print — для печати, view — для просмотра, edit — таблица для правки;\n"
            "                   без него — как в настройках. У КРР только print и view; лист Windchill\n"
            "                   не оформляется.\n"
            "  --format ФОРМАТ  xlsx — книга Excel, pdf — страницы документа, оформленного для печати,\n"
            "                   в PDF с тем же именем. Можно указать оба; без него — xlsx. С pdf вид\n"
            "                   оформления — print (другой — ошибка). Лист Windchill пишется только\n"
            "                   книгой: его PDF пропускается с уведомлением.\n"
            "  --exec СПИСОК    номера исполнений через запятую, как в списке исполнений окна (00,01);\n"
            "                   номер значит то же, что отметка его строки. Без него — исполнения,\n"
            "                   отмеченные после загрузки.\n"
            "  --out ПАПКА      папка для книг (создаётся, если её нет); без него — рядом с проектом, а\n"
            "                   если в папку проекта писать нельзя, в папку документов пользователя\n"
            "                   (об этом и о причине говорится в потоке ошибок).\n"
            "  --overwrite      книга заменяет файл с именем документа в папке (целиком или никак);\n"
            "                   без него занятое имя получает « (2)», « (3)»… и файлы не заменяются.\n"
            "  --sheet ЛИСТ     лист книги со списком компонентов (только для списка в книге Excel);\n"
            "                   без него — активный лист, а если на нём нет списка, первый лист со списком.\n"
            "  --db БАЗА        база данных (формы КРР, типы компонентов) вместо базы рядом с программой;\n"
            "                   новые типы записываются в неё, если она доступна для записи.\n"
            "  --               конец параметров: дальше только файлы.\n"
            "  Код завершения: 0 — все документы записаны и проект прочитан целиком; 1 — документ не\n"
            "  записан или проект прочитан не целиком; 2 — ошибка в командной строке.\n"
            "  Если задана переменная SOURCE_DATE_EPOCH, все даты в книгах и PDF — это её время (UTC):\n"
            "  одинаковые проект и настройки дают одинаковые файлы. Значение, которое не целое\n"
            "  неотрицательное число, — ошибка в командной строке.\n");
    return head + designHelp() + options;
}

QString compareHelp() {
    return QStringLiteral(
        "zelt compare ПРОЕКТ СПИСОК\n"
        "  Сравнивает компоненты проекта со списком компонентов в книге Excel, как окно\n"
        "  сравнения: строка «Несовпадающих записей — N», затем по строке на каждое\n"
        "  несовпадение (позиционное обозначение, наименование в проекте, в списке).\n"
        "  --sheet ЛИСТ     лист книги со списком; без него — как при загрузке списка.\n"
        "  --db БАЗА        база данных вместо базы рядом с программой.\n"
        "  Код завершения, как у diff: 0 — несовпадений нет; 1 — есть несовпадения; 2 — ошибка\n"
        "  в командной строке, файл не прочитан или прочитан не целиком (сравнению нельзя верить).\n");
}

QString commonHelp() {
    return QStringLiteral("Сообщения программы и её вопросы с ответами выводятся в стандартный поток ошибок; на\n"
                          "вопрос даётся ответ, при котором ничего не перезаписывается. Настройки читаются и не\n"
                          "изменяются. Уведомления (например, о новых типах компонентов, которые не записаны в\n"
                          "базу, доступную только для чтения) не меняют код завершения.\n");
}

QString examples() {
    return QStringLiteral("Примеры:\n"
                          "  zelt generate Amplifier.PrjPcb\n"
                          "  zelt generate --doc pe3 --layout print --out документы --overwrite Amplifier.PrjPcb\n"
                          "  zelt generate --doc krr --exec 01 --db команда.db Amplifier.PrjPcb\n"
                          "  zelt generate --doc windchill --exec 00,01 Amplifier.PrjPcb\n"
                          "  zelt generate --doc gsp --exec 00,01 --layout print Amplifier.PrjPcb\n"
                          "  zelt generate --doc pe3 --layout print Amplifier.kicad_pro\n"
                          "  zelt generate --sheet ПЭ3 Amplifier.xlsx\n"
                          "  zelt compare Amplifier.PrjPcb Amplifier.xlsx\n");
}

} // namespace

QString Help(std::optional<Command> command) {
    if (command == Command::Generate) return Usage() + u'\n' + generateHelp() + u'\n' + commonHelp();
    if (command == Command::Compare) return Usage() + u'\n' + compareHelp() + u'\n' + commonHelp();
    return QStringLiteral("Зельт без окон: документы проекта и сравнение проекта со списком компонентов.\n\n") +
           Usage() + u'\n' + generateHelp() + u'\n' + compareHelp() + u'\n' + commonHelp() + u'\n' + examples();
}

QString Version() {
    return QStringLiteral("Зельт ") + Start::VersionNumberText() + u'\n';
}

namespace {

const Texts kTexts{
    [] { return Usage().toStdString(); },
    [](std::optional<Command> command) { return Help(command).toStdString(); },
    [] { return Version().toStdString(); },
};

} // namespace

int Run(int argc, char** argv) {
    // The arguments are read as given, before any application is made: help, the version and a
    // usage error load no platform, fonts, database or settings.
    HoldStandardStreams();
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << ArgumentOf(argv[i]);
    QString error;
    Options options = Parse(given, error);
    if (error.isEmpty())
        if (const std::optional<int> status = HelpOrVersion(options, kTexts)) return *status;
    // The application takes its own options out of the arguments; where some are given, the
    // arguments are read again once it has.
    const bool qtOptions =
        std::any_of(given.cbegin(), given.cend(), [](const QString& arg) { return IsQtOption(arg); });
    if (!qtOptions && !error.isEmpty()) return UsageError(error, kTexts);
    // Measuring text needs Qt's fonts, which need a GUI application: one with no display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_NO_OPEN", "1");
    // Standard error holds the program's messages alone, not Qt's notes on its environment, in
    // English: the fonts that stand in for the documents' own are the program's notice.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (qstrcmp(context.category, xl::fontsLog().categoryName()) == 0)
            print(stderr, message + QStringLiteral("\n\n"));
        else if (type == QtFatalMsg)
            print(stderr, QStringLiteral("Программа остановлена библиотекой Qt.\n"));
    });
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelt"));
    if (qtOptions) {
        options = Parse(QCoreApplication::arguments().mid(1), error);
        if (!error.isEmpty()) return UsageError(error, kTexts);
        if (const std::optional<int> status = HelpOrVersion(options, kTexts)) return *status;
    }
    if (vb::SourceDateMalformed()) {
        print(stderr, QStringLiteral("Неверное значение SOURCE_DATE_EPOCH: «%1» (нужно целое неотрицательное число "
                                     "секунд с 1970 года)\n\n")
                              .arg(qEnvironmentVariable("SOURCE_DATE_EPOCH")) +
                          Usage());
        return 2;
    }
    if (!options.unreadable.isEmpty()) {
        print(stderr, options.unreadable + QStringLiteral("\n"));
        return options.command == Command::Generate ? 1 : 2;
    }
    ErrorStreamBoxes boxes;
    // A database failure is said in the user's words, once; its standard form, which names the
    // statement, goes to the activity log. A change the database refused (the design's types and
    // letters kept there) leaves the documents whole: a notice; a read that failed may not.
    Start::databaseFailed = [&boxes](const QString& standard, const QString& plain, bool writing) {
        Start::WriteActivityLog(QString(standard).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        if (boxes.result.notices.contains(plain) || boxes.result.failures.contains(plain)) return;
        if (writing)
            boxes.notice(plain);
        else
            boxes.failure(plain);
    };
    const auto told = qScopeGuard([] { Start::databaseFailed = nullptr; });
    const int status = options.command == Command::Generate ? generate(options, boxes) : compare(options, boxes);
    Spreadsheet::xlRunning.Quit();
    return status;
}

} // namespace CommandLine
