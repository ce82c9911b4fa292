#include "app/CommandLine.h"

#include "app/Start_Services.h"
#include "cards/WorkWithKR.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "model/ListCompare.h"
#include "model/VariantList.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "writer/WorkWithEX_fill.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace CommandLine {

namespace {

const QStringList kDocs{QStringLiteral("pe3"), QStringLiteral("sp"), QStringLiteral("vp"), QStringLiteral("krr"),
                        QStringLiteral("windchill")};
const QStringList kLayouts{QStringLiteral("print"), QStringLiteral("view"), QStringLiteral("edit")};

void print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// Every box the windows would show goes to standard error as a paragraph; a question is answered
// so that nothing is overwritten, and the answer is written under it.
class ErrorStreamBoxes : public vb::MsgBoxHandler {
public:
    ErrorStreamBoxes() : previous_(vb::setMsgBoxHandler(this)) {}
    ~ErrorStreamBoxes() override { vb::setMsgBoxHandler(previous_); }
    ErrorStreamBoxes(const ErrorStreamBoxes&) = delete;
    ErrorStreamBoxes& operator=(const ErrorStreamBoxes&) = delete;

    int show(const QString& prompt, int buttons, const QString&) override {
        QString text = prompt;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const auto [answer, word] = safeAnswer(buttons);
        if (answer == vb::vbOK) {
            const int icon = buttons & 0x70;
            if (icon == vb::vbExclamation || icon == vb::vbCritical) ++errors;
        } else {
            text += QStringLiteral("\nОтвет: ") + word;
        }
        print(stderr, text.trimmed() + QStringLiteral("\n\n"));
        return answer;
    }

    // Boxes that said a failure, not counting questions and notices.
    int errors = 0;

private:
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

// The settings' code of a layout: "0" for print, "1" for view, "2" for the edit table.
QString layoutCode(const QString& layout) {
    return QString::number(kLayouts.indexOf(layout));
}

// The program-wide objects as the windows have them; false, said, when they cannot be made.
bool startServices() {
    int n = 0;
    try {
        Start::Identity();
        return Start::Services(n);
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("Main: ") + vb::Description(error) + QStringLiteral("\r\nn = ") +
                         QString::number(n));
        return false;
    }
}

// The executions the window ticks after a load, or those of `numbers` among them, in list order.
// The numbers the design has not are named in `missing`.
WorkWithEX::ProdTable chosenExecutions(const std::optional<QStringList>& numbers, QStringList& missing) {
    WorkWithEX::ProdTable inUse = ProductVariants::InUse(DesignState::variants);
    if (!numbers) return inUse;
    WorkWithEX::ProdTable chosen;
    for (const auto& row : std::as_const(inUse))
        if (numbers->contains(row[0])) chosen.append(row);
    for (const QString& number : *numbers)
        if (std::none_of(inUse.cbegin(), inUse.cend(), [&](const auto& row) { return row[0] == number; }))
            missing << number;
    return chosen;
}

int generate(const Options& options, ErrorStreamBoxes& boxes) {
    if (!options.out.isEmpty()) {
        QDir().mkpath(options.out);
        const QFileInfo out(options.out);
        if (!out.isDir() || !out.isWritable()) {
            Start::ShowError(QStringLiteral("Папка ") + QDir::toNativeSeparators(out.absoluteFilePath()) +
                             QStringLiteral(" недоступна для записи."));
            return 1;
        }
    }
    const QString folder = options.out.isEmpty() ? QString() : QFileInfo(options.out).absoluteFilePath();
    if (!startServices()) return 1;
    if (options.layout) {
        const QString code = layoutCode(*options.layout);
        Start::OutPeFor = Start::OutSpFor = Start::OutVpFor = Start::OutCrFor = code;
    }
    if (!DesignSources::Load(options.design, options.sheet)) return 1;
    if (!DesignState::ComponentsToGenerate()) return 1;

    QStringList missing;
    const WorkWithEX::ProdTable executions = chosenExecutions(options.exec, missing);
    if (!missing.isEmpty()) {
        print(stderr, QStringLiteral("В проекте нет исполнений: ") + missing.join(QStringLiteral(", ")) +
                          QStringLiteral("\n\n") + Usage());
        return 2;
    }
    const bool cards = options.docs.contains(QStringLiteral("krr"));
    if (cards && options.exec && executions.size() != 1) {
        print(stderr, QStringLiteral("Для вывода комплекта КРР должно быть выбрано одно исполнение.\n\n") + Usage());
        return 2;
    }

    QStringList written;
    WorkWithPC::stBarDocument = [&](const QString& path) { written << QDir::toNativeSeparators(path); };
    bool whole = true;
    for (const QString& doc : options.docs) {
        const qsizetype before = written.size();
        int asked = 1;
        if (doc == u"pe3" || doc == u"sp" || doc == u"vp") {
            const QString title = doc == u"pe3" ? WorkWithEX::kPE : doc == u"sp" ? WorkWithEX::kSP : WorkWithEX::kVP;
            WorkWithEX::DocumentFill({.title = title, .executions = executions, .folder = folder}, {});
        } else if (doc == u"krr") {
            // What the main window reads from the database at its start for the card set: the
            // components' properties and the card names.
            Start::arrProperties = Start::oPCADMSEDB->ArrayProperties(true);
            WorkWithKR::CardNameByCardNumb = [cards = Start::oPCADMSEDB->ArrayCards()](const QString& number) {
                return WorkWithKR::CardNameIn(cards, number);
            };
            // Without a choice, as the toolbar: no execution and no position in the list.
            const QString number = options.exec ? executions.first()[0] : QString();
            const int position = options.exec ? ProductVariants::PositionOf(DesignState::variants, number) : 0;
            WorkWithKR::CardsToExcel(number, position, {}, folder);
        } else {
            // Without a choice, as the window: a sheet for each execution in use.
            QStringList numbers;
            if (options.exec)
                numbers = *options.exec;
            else
                for (const auto& prod : ProductVariants::InUse(DesignState::variants))
                    numbers << (prod[0].isEmpty() ? QStringLiteral("00") : prod[0]);
            asked = int(numbers.size());
            for (const QString& number : numbers)
                WorkWithEX::WindchillImportSheet(number, folder);
        }
        whole = whole && written.size() - before == asked;
    }
    WorkWithPC::stBarDocument = nullptr;
    for (const QString& path : std::as_const(written))
        print(stdout, path + u'\n');
    return whole && boxes.errors == 0 ? 0 : 1;
}

int compare(const Options& options, ErrorStreamBoxes& boxes) {
    if (!startServices()) return 1;
    if (!DesignSources::Load(options.design, {})) return 1;
    ListCompare::ComponentList design = std::exchange(Common::arrComponents, ListCompare::ComponentList{nullptr});
    bool specification = false;
    try {
        QString book = DesignSources::OpenWorkbook(options.list);
        QString sheet;
        const QStringList names = Start::oPCADMSEDB ? Start::oPCADMSEDB->NamesFromDB() : QStringList();
        const QStringList documents = Start::oPCADMSEDB ? Start::oPCADMSEDB->DocumsFromDB() : QStringList();
        WorkWithEX::AttributesFromEX_2(names, documents, {}, book, sheet);
        specification = WorkWithEX::IsSpecification(sheet);
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("UpdateCompare:\r\n\r\n") + vb::Description(error));
        return 1;
    }
    const ListCompare::Result result = ListCompare::Compare(
        design, Common::arrComponents,
        [](const std::exception& e) { Start::ShowError(QStringLiteral("FillingComps:\r\n\r\n") + vb::Description(e)); },
        specification);
    QString text = QStringLiteral("Несовпадающих записей — ") + QString::number(result.differing) + u'\n';
    for (const ListCompare::Row& row : result.rows)
        if (row.differs) text += row.refDes + u'\t' + row.names[0] + u'\t' + row.names[1] + u'\n';
    print(stdout, text);
    return result.differing == 0 && boxes.errors == 0 ? 0 : 1;
}

// The value of an option given as "--name value" or "--name=value"; false when it has none.
bool optionValue(const QStringList& args, qsizetype& i, const QString& name, QString& value) {
    const QString& arg = args.at(i);
    if (arg.startsWith(name + u'=')) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args.at(++i);
    return true;
}

QString existingDesignError(const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("Файл не найден: ") + path;
    if (!DesignSources::Known(path) && WorkWithKC::IsKiCad5File(path)) return WorkWithKC::KiCad5Told(path);
    if (!DesignSources::Known(path))
        return QStringLiteral("Неизвестный вид проекта: ") + path + QStringLiteral(" (читаются .") +
               DesignSources::Extensions().join(QStringLiteral(", .")) + u')';
    return {};
}

} // namespace

bool IsCommand(int argc, char** argv) {
    if (argc < 2) return false;
    for (const char* command : {"generate", "compare", "--help", "--version"})
        if (std::strcmp(argv[1], command) == 0) return true;
    return false;
}

Options Parse(const QStringList& args, QString& error) {
    Options options;
    error.clear();
    const QString command = args.value(0);
    if (command == u"--help") return options;
    if (command == u"--version") {
        options.command = Command::Version;
        return options;
    }
    if (command != u"generate" && command != u"compare") {
        error = QStringLiteral("Неизвестная команда: ") + command;
        return options;
    }
    options.command = command == u"generate" ? Command::Generate : Command::Compare;
    QStringList files;
    for (qsizetype i = 1; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args.at(i);
        const QString name = arg.section(u'=', 0, 0);
        const bool isOption = arg.startsWith(QStringLiteral("--")) && arg.size() > 2;
        if (!isOption || options.command == Command::Compare) {
            if (isOption)
                error = QStringLiteral("Неизвестный параметр: ") + arg;
            else
                files << arg;
            continue;
        }
        QString value;
        if (name != u"--doc" && name != u"--layout" && name != u"--exec" && name != u"--out" && name != u"--sheet") {
            error = QStringLiteral("Неизвестный параметр: ") + arg;
        } else if (!optionValue(args, i, name, value) || value.isEmpty()) {
            error = QStringLiteral("Не задано значение параметра ") + name;
        } else if (name == u"--doc") {
            if (!kDocs.contains(value))
                error = QStringLiteral("Неизвестный документ: ") + value;
            else if (!options.docs.contains(value))
                options.docs << value;
        } else if (name == u"--layout") {
            if (!kLayouts.contains(value))
                error = QStringLiteral("Неизвестный вид оформления: ") + value;
            else
                options.layout = value;
        } else if (name == u"--exec") {
            const QStringList numbers = value.split(u',', Qt::SkipEmptyParts);
            static const QRegularExpression number(QStringLiteral("^\\d\\d(\\.\\d\\d)?$"));
            for (const QString& n : numbers)
                if (!number.match(n.trimmed()).hasMatch()) error = QStringLiteral("Неверный номер исполнения: ") + n;
            QStringList trimmed;
            for (const QString& n : numbers)
                trimmed << n.trimmed();
            if (trimmed.isEmpty()) error = QStringLiteral("Не задано значение параметра ") + name;
            options.exec = trimmed;
        } else if (name == u"--out") {
            options.out = value;
        } else {
            options.sheet = value;
        }
    }
    if (!error.isEmpty()) return options;
    if (options.command == Command::Generate) {
        if (options.docs.isEmpty()) options.docs = {QStringLiteral("pe3"), QStringLiteral("sp"), QStringLiteral("vp")};
        if (options.docs.contains(QStringLiteral("krr")) && options.layout == u"edit")
            error = QStringLiteral("У комплекта КРР нет таблицы для правки: --layout print или view");
        else if (files.isEmpty())
            error = QStringLiteral("Не задан проект");
        else if (files.size() > 1)
            error = QStringLiteral("Лишний аргумент: ") + files.at(1);
        else
            error = existingDesignError(files.first());
        options.design = files.value(0);
        return options;
    }
    if (files.size() != 2) {
        error = files.size() < 2 ? QStringLiteral("Нужны проект и книга со списком")
                                 : QStringLiteral("Лишний аргумент: ") + files.at(2);
        return options;
    }
    options.design = files.at(0);
    options.list = files.at(1);
    error = existingDesignError(options.design);
    const QString suffix = QFileInfo(options.list).suffix().toLower();
    if (error.isEmpty() && !QFileInfo(options.list).isFile())
        error = QStringLiteral("Файл не найден: ") + options.list;
    else if (error.isEmpty() && suffix != u"xlsx" && suffix != u"xls")
        error = QStringLiteral("Список должен быть книгой Excel (.xlsx, .xls): ") + options.list;
    return options;
}

QString Usage() {
    return QStringLiteral(
        "Использование:\n"
        "  zelt generate [--doc pe3|sp|vp|krr|windchill]... [--layout print|view|edit] [--exec СПИСОК]\n"
        "                [--out ПАПКА] [--sheet ЛИСТ] ПРОЕКТ\n"
        "  zelt compare ПРОЕКТ СПИСОК\n"
        "  zelt --help\n"
        "  zelt --version\n");
}

QString Help() {
    return QStringLiteral("Зельт без окон: документы проекта и сравнение проекта со списком компонентов.\n\n") +
           Usage() +
           QStringLiteral(
               "\n"
               "zelt generate ПРОЕКТ\n"
               "  Записывает документы проекта в книги Excel и выводит полный путь каждой записанной книги,\n"
               "  по одному в строке. ПРОЕКТ: проект Altium Designer (.PrjPcb) или его лист (.SchDoc),\n"
               "  проект KiCad (.kicad_pro) или его корневой лист (.kicad_sch), список компонентов\n"
               "  в книге Excel (.xlsx, .xls).\n"
               "  --doc ДОКУМЕНТ   pe3 — перечень элементов, sp — спецификация, vp — ведомость покупных\n"
               "                   изделий, krr — комплект карт рабочих режимов, windchill — лист импорта\n"
               "                   Windchill. Можно указать несколько раз; без него: pe3, sp и vp.\n"
               "  --layout ВИД     print — для печати, view — для просмотра, edit — таблица для правки;\n"
               "                   без него — как в настройках. У КРР только print и view; лист Windchill\n"
               "                   не оформляется.\n"
               "  --exec СПИСОК    номера исполнений через запятую, как в списке исполнений (00,01);\n"
               "                   без него — исполнения, отмеченные после загрузки.\n"
               "  --out ПАПКА      папка для книг (создаётся, если её нет); без него — рядом с проектом.\n"
               "                   Занятое имя получает « (2)», « (3)»…; файлы не перезаписываются.\n"
               "  --sheet ЛИСТ     лист книги со списком компонентов; без него — активный лист, а если\n"
               "                   на нём нет списка, первый лист со списком.\n"
               "\n"
               "zelt compare ПРОЕКТ СПИСОК\n"
               "  Сравнивает компоненты проекта со списком компонентов в книге Excel, как окно\n"
               "  сравнения: строка «Несовпадающих записей — N», затем по строке на каждое\n"
               "  несовпадение (позиционное обозначение, наименование в проекте, в списке).\n"
               "\n"
               "Сообщения программы и её вопросы с ответами выводятся в стандартный поток ошибок; на\n"
               "вопрос даётся ответ, при котором ничего не перезаписывается. Настройки читаются и не\n"
               "изменяются.\n"
               "\n"
               "Код завершения: 0 — проект прочитан целиком и все документы записаны (нет\n"
               "несовпадений); 1 — проект или список прочитан не целиком, документ не записан (есть\n"
               "несовпадения); 2 — ошибка в командной строке.\n"
               "\n"
               "Примеры:\n"
               "  zelt generate Amplifier.PrjPcb\n"
               "  zelt generate --doc pe3 --layout print --out документы Amplifier.PrjPcb\n"
               "  zelt generate --doc krr --exec 01 Amplifier.PrjPcb\n"
               "  zelt generate --doc windchill --exec 00,01 Amplifier.PrjPcb\n"
               "  zelt generate --doc pe3 --layout print Amplifier.kicad_pro\n"
               "  zelt generate --sheet ПЭ3 Amplifier.xlsx\n"
               "  zelt compare Amplifier.PrjPcb Amplifier.xlsx\n");
}

int Run(int argc, char** argv) {
    // Measuring text needs Qt's fonts, which need a GUI application: one with no display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_NO_OPEN", "1");
    // Standard error holds the program's messages alone, not Qt's notes on its environment.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) print(stderr, message + u'\n');
    });
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelt"));
    QString error;
    const Options options = Parse(QCoreApplication::arguments().mid(1), error);
    if (!error.isEmpty()) {
        print(stderr, error + QStringLiteral("\n\n") + Usage());
        return 2;
    }
    switch (options.command) {
    case Command::Help:
        print(stdout, Help());
        return 0;
    case Command::Version:
        print(stdout, Start::ProductVersionText() + u'\n');
        return 0;
    default:
        break;
    }
    ErrorStreamBoxes boxes;
    const int status = options.command == Command::Generate ? generate(options, boxes) : compare(options, boxes);
    WorkWithPC::xlRunning.Quit();
    return status;
}

} // namespace CommandLine
