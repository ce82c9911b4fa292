// The general page: start-up position, firm codes, administrators, the document layout boxes with
// the line weights, the font and the group headings, the title-block logo and the designator type.
#include "ui/ControlArrayName.h"
#include "ui/FileTypes.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/API.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "platform/vb/VbString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A picture of a horizontal line of the given weight, or of three lines aligned as given.
QIcon linePicture(int weight) {
    QPixmap picture(20, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(2, 7 - weight / 2 - 1, 16, weight + 1, Qt::black);
    return QIcon(picture);
}

QIcon alignPicture(int align) {
    QPixmap picture(20, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int widths[] = {16, 10, 14};
    for (int row = 0; row < 3; ++row) {
        const int w = widths[row];
        const int left = align == 0 ? 2 : align == 1 ? 10 - w / 2 : 18 - w;
        painter.fillRect(left, 2 + row * 4, w, 2, Qt::black);
    }
    return QIcon(picture);
}

} // namespace

QCheckBox* frmSetts::peBox(int index, const QString& caption, QWidget* parent, const QString& tip) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(controlArrayName("chkPe", index));
    box->setToolTip(tip);
    chkPe[index] = box;
    connectGuarded(box, &QCheckBox::toggled, this, "chkPe_Click", [this, index] { chkPe_Click(index); });
    return box;
}

namespace {

// A type-style box shows its own style in a bold letter.
QFont styleBoxLook(bool italic, bool underline) {
    QFont look(QStringLiteral("Times New Roman"));
    look.setPointSizeF(11.25);
    look.setBold(true);
    look.setItalic(italic);
    look.setUnderline(underline);
    return look;
}

} // namespace

void frmSetts::fontStyleBoxes(int first, QWidget* parent, QBoxLayout* row) {
    const char16_t* tips[] = {u"Полужирное начертание", u"Курсивное начертание при прямом шрифте", u"Подчеркивание"};
    const char16_t* letters[] = {u"Ж", u"К", u"Ч"};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* box = peBox(first + i, QString::fromUtf16(letters[i]), parent, QString::fromUtf16(tips[i]));
        box->setFont(styleBoxLook(i == 1, i == 2));
        row->addWidget(box);
    }
}

void frmSetts::buildGeneral() {
    auto* page = new QGridLayout(fraGeneral);
    page->setContentsMargins(4, 4, 4, 4);
    page->setVerticalSpacing(3);

    auto* startLabel = new QLabel(QStringLiteral("Расположение главного &окна программы при запуске:"), fraGeneral);
    cboStartUpPos = new QComboBox(fraGeneral);
    cboStartUpPos->setObjectName(QStringLiteral("cboStartUpPos"));
    cboStartUpPos->addItems({QStringLiteral("По умолчанию (в центре экрана)"),
                             QStringLiteral("Как при последнем закрытии окна"), QStringLiteral("Задано пользователем"),
                             QStringLiteral("Как сейчас")});
    startLabel->setBuddy(cboStartUpPos);
    // The rows set their gaps: the page's grid has none to hand down to them.
    auto* start = new QHBoxLayout;
    start->setSpacing(6);
    start->addWidget(startLabel);
    start->addWidget(cboStartUpPos, 1);
    page->addLayout(start, 0, 0, 1, 2);

    auto* firmLabel = new QLabel(QStringLiteral("Коды организации:"), fraGeneral);
    txtFirmCodes = new QLineEdit(fraGeneral);
    txtFirmCodes->setObjectName(QStringLiteral("txtFirmCodes"));
    txtFirmCodes->setToolTip(QStringLiteral("Четырехбуквенные коды организации-разработчика (через запятую)"));
    lblAdmins = new QLabel(QStringLiteral("Администраторы:"), fraGeneral);
    lblAdmins->setObjectName(QStringLiteral("lblAdmins"));
    txtAdmins = new QLineEdit(fraGeneral);
    txtAdmins->setObjectName(QStringLiteral("txtAdmins"));
    txtAdmins->setToolTip(QStringLiteral("Логины администраторов программы (через запятую)"));
    auto* people = new QHBoxLayout;
    people->setSpacing(6);
    people->addWidget(firmLabel);
    people->addWidget(txtFirmCodes, 1);
    people->addWidget(lblAdmins);
    people->addWidget(txtAdmins, 2);
    page->addLayout(people, 1, 0, 1, 2);

    // Document layout.
    auto* layout = new QGroupBox(QStringLiteral("О&формление документов"), fraGeneral);
    auto* lay = new QVBoxLayout(layout);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(1);
    auto* spaces = new QGroupBox(QStringLiteral("Пробелы"), layout);
    auto* sp = new QHBoxLayout(spaces);
    sp->setContentsMargins(2, 0, 2, 0);
    sp->setSpacing(2);
    sp->addWidget(
        peBox(12, QStringLiteral("&C1,C2"), spaces,
              QStringLiteral("Добавлять пробел после запятой в графе \"Поз. обозначение\" перечня элементов и "
                             "в графе \"Примечание\" спецификации")));
    sp->addWidget(peBox(28, QStringLiteral("Ном."), spaces, QStringLiteral("Отделять пробелом значение номинала")));
    sp->addWidget(peBox(27, QStringLiteral("мкФ"), spaces, QStringLiteral("Отделять пробелом единицу измерения")));
    sp->addWidget(peBox(14, QStringLiteral("±"), spaces, QStringLiteral("Отделять пробелом знак плюс-минус ±")));
    sp->addWidget(peBox(15, QStringLiteral("#"), spaces, QStringLiteral("Отделять пробелом значение допуска")));
    sp->addWidget(peBox(13, QStringLiteral("%"), spaces, QStringLiteral("Отделять пробелом знак процента %")));
    sp->addWidget(peBox(29, QStringLiteral("Доб."), spaces, QStringLiteral("Отделять пробелом значение Доб. инф.")));
    lay->addWidget(spaces);

    auto* fields = new QHBoxLayout;
    fields->addWidget(peBox(2, QStringLiteral("Графы &заказчика"), layout,
                            QStringLiteral("Показывать графы Заказчика при оформлении")));
    fields->addWidget(
        peBox(5, QStringLiteral("Графы &учета"), layout, QStringLiteral("Показывать графы учета при оформлении")));
    lay->addLayout(fields);
    auto* lr = new QHBoxLayout;
    lr->addWidget(peBox(4, QStringLiteral("&ЛР, когда листов больше"), layout,
                        QStringLiteral("Предусматривать лист регистрации изменений (ЛР)")));
    cboLRSheets = new QComboBox(layout);
    cboLRSheets->setObjectName(QStringLiteral("cboLRSheets"));
    cboLRSheets->setToolTip(QStringLiteral("Количество листов, свыше которого предусматривается ЛР"));
    for (int i = 0; i <= 7; ++i)
        cboLRSheets->addItem(QString::number(i));
    lr->addWidget(cboLRSheets);
    lr->addWidget(peBox(3, QStringLiteral("Л&инованный"), layout));
    lr->addStretch();
    lay->addLayout(lr);
    lay->addWidget(
        peBox(6, QStringLiteral("&Раздел \"Переменные данные для исполнений\" начинать с нового листа"), layout));

    auto weights = [this, layout](std::array<QToolButton*, 4>& opts, QWidget*& pic, QButtonGroup*& group,
                                  const char* name, const QString& key) {
        pic = new QWidget(layout);
        pic->setAutoFillBackground(true);
        pic->setBackgroundRole(QPalette::Button);
        auto* row = new QHBoxLayout(pic);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        group = new QButtonGroup(this);
        const char16_t* tips[] = {u"Тончайшие", u"Тонкие", u"Средние", u"Толстые"};
        for (int i = 0; i < 4; ++i) {
            opts[i] = new QToolButton(pic);
            opts[i]->setObjectName(controlArrayName(name, i));
            opts[i]->setCheckable(true);
            opts[i]->setIcon(linePicture(i));
            opts[i]->setToolTip(QString::fromUtf16(tips[i]));
            group->addButton(opts[i], i);
            row->addWidget(opts[i]);
            connectGuarded(opts[i], &QToolButton::toggled, this, name, [this, key, i](bool on) {
                if (on) optionClick(key, i);
            });
        }
    };
    weights(optLineExtWeight, picLineExtWeight, grpLineExt_, "optLineExtWeight", QStringLiteral("LinesExtWeight"));
    weights(optLineIntWeight, picLineIntWeight, grpLineInt_, "optLineIntWeight", QStringLiteral("LinesIntWeight"));
    lblLineExtWeight = new QLabel(QStringLiteral("Линии о&бводки:"), layout);
    lblLineExtWeight->setBuddy(optLineExtWeight[0]);
    lblLineIntWeight = new QLabel(QStringLiteral("Линии &горизонтальные:"), layout);
    lblLineIntWeight->setBuddy(optLineIntWeight[0]);
    auto* lines = new QGridLayout;
    lines->addWidget(lblLineExtWeight, 0, 0);
    lines->addWidget(picLineExtWeight, 0, 1);
    lines->addWidget(lblLineIntWeight, 1, 0);
    lines->addWidget(picLineIntWeight, 1, 1);
    lines->setColumnStretch(2, 1);
    lines->setVerticalSpacing(0);
    lay->addLayout(lines);

    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(6);
    lblFontName = new QLabel(QStringLiteral("&Шрифт:"), layout);
    lblFontName->setObjectName(QStringLiteral("lblFontName"));
    cboFonts = new QComboBox(layout);
    cboFonts->setObjectName(QStringLiteral("cboFonts"));
    lblFontName->setBuddy(cboFonts);
    fontRow->addWidget(lblFontName);
    fontRow->addWidget(cboFonts, 1);
    QCheckBox* italic =
        peBox(11, QStringLiteral("К"), layout, QStringLiteral("При офрмлении документов выполнять шрифт наклонным"));
    italic->setFont(styleBoxLook(true, false));
    fontRow->addWidget(italic);
    lay->addLayout(fontRow);

    auto* heads = new QHBoxLayout;
    auto* headLabel = new QLabel(QStringLiteral("&Заголовки групп:"), layout);
    heads->addWidget(headLabel);
    fontStyleBoxes(20, layout, heads);
    headLabel->setBuddy(chkPe[20]);
    picHeadGrAlign =
        alignPicker(layout, "optHeadGrAlign", QStringLiteral("HeadGrAlign"), optHeadGrAlign, grpHeadGrAlign_);
    heads->addWidget(picHeadGrAlign);
    heads->addStretch();
    lay->addLayout(heads);
    page->addWidget(layout, 2, 0, 2, 1);

    // Title block.
    auto* stamp = new QGroupBox(QStringLiteral("Основна&я надпись"), fraGeneral);
    auto* st = new QGridLayout(stamp);
    st->setContentsMargins(4, 2, 4, 2);
    st->addWidget(peBox(16, QStringLiteral("Вставлят&ь логотип"), stamp), 0, 0, 1, 2);
    txtLogoPath = new QLineEdit(stamp);
    txtLogoPath->setObjectName(QStringLiteral("txtLogoPath"));
    txtLogoPath->setToolTip(QStringLiteral("Путь к файлу логотипа"));
    cmdLogoPath = new QPushButton(QStringLiteral("..."), stamp);
    cmdLogoPath->setObjectName(QStringLiteral("cmdLogoPath"));
    cmdLogoPath->setAutoDefault(false);
    cmdLogoPath->setFixedWidth(24);
    st->addWidget(txtLogoPath, 1, 0);
    st->addWidget(cmdLogoPath, 1, 1);
    imgLogo = new QLabel(stamp);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setScaledContents(true);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    imgLogo->setMinimumHeight(40);
    st->addWidget(imgLogo, 2, 0, 1, 2);
    page->addWidget(stamp, 2, 1);

    auto* refDes = new QGroupBox(QStringLiteral("Загру&жать компоненты: "), fraGeneral);
    auto* rd = new QVBoxLayout(refDes);
    rd->setContentsMargins(4, 2, 4, 2);
    optRefDesAll = new QRadioButton(QStringLiteral("&Все"), refDes);
    optRefDesAll->setObjectName(QStringLiteral("optRefDesAll"));
    optRefDesByGOST = new QRadioButton(QStringLiteral("Только с БПО по &ЕСКД"), refDes);
    optRefDesByGOST->setObjectName(QStringLiteral("optRefDesByGOST"));
    optRefDesByGOST->setToolTip(QStringLiteral("Считывать данные компонентов с позиционными обозначениями по ЕСКД"));
    rd->addWidget(optRefDesAll);
    rd->addWidget(optRefDesByGOST);
    page->addWidget(refDes, 3, 1);
    // The caption names the title parameter of the source chosen when the window opens.
    // The caption names the title parameter of the source chosen when the window opens; the choice
    // stands beside the designators' setting it goes with.
    lblUntitled = new QLabel(fraGeneral);
    cboUntitled = new QComboBox(fraGeneral);
    cboUntitled->setObjectName(QStringLiteral("cboUntitled"));
    cboUntitled->addItems(
        {QStringLiteral("по букве позиционного обозначения"), QStringLiteral("не включать в документы")});
    lblUntitled->setBuddy(cboUntitled);
    page->addWidget(lblUntitled, 4, 0);
    page->addWidget(cboUntitled, 5, 0);
    page->setColumnStretch(0, 1);
    // As drawn, unless the screen's font needs more for the options' captions.
    for (QWidget* box : {stamp, refDes})
        box->setFixedWidth(std::max(150, box->minimumSizeHint().width()));
    page->setRowStretch(6, 1);

    connectGuarded(cboStartUpPos, &QComboBox::currentIndexChanged, this, "cboStartUpPos_Change",
                   &frmSetts::cboStartUpPos_Change);
    connectGuarded(txtFirmCodes, &QLineEdit::textChanged, this, "txtFirmCodes_Change", &frmSetts::txtFirmCodes_Change);
    connectGuarded(txtAdmins, &QLineEdit::textChanged, this, "txtAdmins_Change", &frmSetts::txtAdmins_Change);
    connectGuarded(cboLRSheets, &QComboBox::currentIndexChanged, this, "cboLRSheets_Click",
                   &frmSetts::cboLRSheets_Click);
    connectGuarded(cboFonts, &QComboBox::currentIndexChanged, this, "cboFonts_Click", &frmSetts::cboFonts_Click);
    connectGuarded(txtLogoPath, &QLineEdit::textChanged, this, "txtLogoPath_Change", &frmSetts::txtLogoPath_Change);
    connectGuarded(cmdLogoPath, &QPushButton::clicked, this, "cmdLogoPath_Click", &frmSetts::cmdLogoPath_Click);
    for (QRadioButton* opt : {optRefDesAll, optRefDesByGOST})
        connectGuarded(opt, &QRadioButton::toggled, this, "RefDesType", [this](bool on) {
            if (on) RefDesType();
        });
    connectGuarded(cboUntitled, &QComboBox::currentIndexChanged, this, "cboUntitled_Click", [this](int index) {
        if (bLoading) return;
        flagPending(QStringLiteral("UntitledByLetter"), index == 0, Start::UntitledByLetter);
        ApplyButtonsUpdate();
    });
}

void frmSetts::cboStartUpPos_Change() {
    if (bLoading) return;
    textPending(QStringLiteral("FormPositionStartUp"), QString::number(cboStartUpPos->currentIndex()),
                Start::FormPositionStartUp);
    ApplyButtonsUpdate();
}

void frmSetts::txtFirmCodes_Change() {
    if (bLoading) return;
    textPending(QStringLiteral("FirmCodes"), QString(txtFirmCodes->text()).remove(u' '), Start::FirmCodes);
    ApplyButtonsUpdate();
}

void frmSetts::txtAdmins_Change() {
    if (bLoading) return;
    QString text = QString(txtAdmins->text()).remove(u' ');
    while (text.contains(QStringLiteral(",,")))
        text.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (text.endsWith(u',')) text.chop(1);
    if (text.startsWith(u',')) text.remove(0, 1);
    pendingAdmins = text.split(u',');
    int found = 0;
    for (const QString& admin : Start::arrAdmins)
        if (!admin.isEmpty() && pendingAdmins.contains(admin)) ++found;
    const QStringList none{QString()};
    if (Start::arrAdmins == none && pendingAdmins == none)
        setFlag(QStringLiteral("Admins"), false);
    else
        setFlag(QStringLiteral("Admins"),
                Start::arrAdmins.size() != pendingAdmins.size() || found != Start::arrAdmins.size());
    ApplyButtonsUpdate();
}

void frmSetts::RefDesType() {
    QString type;
    if (optRefDesAll->isChecked())
        type = QStringLiteral("RefDesAll");
    else if (optRefDesByGOST->isChecked())
        type = QStringLiteral("RefDesByGOST");
    textPending(QStringLiteral("TypeOfRefDes"), type, Start::TypeOfRefDes);
    ApplyButtonsUpdate();
}

void frmSetts::optionClick(const QString& key, int index) {
    if (bLoading) return;
    const QString value = QString::number(index);
    const QHash<QString, const QString*> mirrors{
        {QStringLiteral("TypeNaimen"), &Start::TypeNaimen},
        {QStringLiteral("HeadGrAlign"), &Start::HeadGrAlign},
        {QStringLiteral("FuncAlign"), &Start::FuncAlign},
        {QStringLiteral("TypeComponentLocation"), &Start::TypeComponentLocation},
        {QStringLiteral("LinesExtWeight"), &Start::LinesExtWeight},
        {QStringLiteral("LinesIntWeight"), &Start::LinesIntWeight},
        {QStringLiteral("KrrTitOrientation"), &Start::KrrTitOrientation},
        {QStringLiteral("KrrContOrientation"), &Start::KrrContOrientation},
        {QStringLiteral("KrrTocKoliView"), &Start::KrrTocKoliView},
    };
    textPending(key, value, *mirrors.value(key));
    ApplyButtonsUpdate();
    if (key == u"TypeComponentLocation") LocationControlsEnable(chkPe[1]->isChecked());
}

void frmSetts::txtLogoPath_Change() {
    const QString path = txtLogoPath->text();
    // A wildcard path is usable when a file matches it, as the writer takes the first such file.
    QString fileName, found;
    const bool usable = path.contains(u'.') && Start::oFunc.FileExists(path, fileName, found);
    QPalette palette = txtLogoPath->palette();
    palette.setColor(QPalette::Text, usable ? Qt::black : QColor(255, 0, 0));
    txtLogoPath->setPalette(palette);
    if (usable) {
        // A format the platform cannot read leaves the preview as it was.
        QImageReader reader(found);
        const QImage picture = reader.read();
        if (!picture.isNull()) imgLogo->setPixmap(QPixmap::fromImage(picture));
    } else {
        imgLogo->clear();
    }
    if (bLoading) return;
    setPending(QStringLiteral("LogoPath"), path, path.compare(Start::LogoPath, Qt::CaseInsensitive) != 0);
    ApplyButtonsUpdate();
}

void frmSetts::cmdLogoPath_Click() {
    const QString chosen = SelectFile(fileFilter(FileTypes::Picture), QString(), QStringLiteral("Выбор логотипа"));
    // A cancelled dialog keeps the path that was there.
    if (!chosen.isEmpty()) txtLogoPath->setText(chosen);
}

QString frmSetts::SelectFile(const QString& sFilter, const QString& sInstallDir, const QString& szTitle) {
    const QString folder = sInstallDir.isEmpty() ? Start::sAppPath : sInstallDir;
    return API::OpenFileDialog(this, sFilter, folder, szTitle);
}

// Three exclusive picture buttons for the left, centre and right alignment of a heading.
QWidget* frmSetts::alignPicker(QWidget* parent, const char* name, const QString& key, std::array<QToolButton*, 3>& opts,
                               QButtonGroup*& group) {
    auto* picker = new QWidget(parent);
    picker->setAutoFillBackground(true);
    picker->setBackgroundRole(QPalette::Button);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group = new QButtonGroup(this);
    const char16_t* tips[] = {u"Выравнивание заголовка по левому краю", u"Выравнивание заголовка по центру",
                              u"Выравнивание заголовка по правому краю"};
    for (int i = 0; i < 3; ++i) {
        opts[i] = new QToolButton(picker);
        opts[i]->setObjectName(controlArrayName(name, i));
        opts[i]->setCheckable(true);
        opts[i]->setIcon(alignPicture(i));
        opts[i]->setToolTip(QString::fromUtf16(tips[i]));
        group->addButton(opts[i], i);
        row->addWidget(opts[i]);
        connectGuarded(opts[i], &QToolButton::toggled, this, name, [this, key, i](bool on) {
            if (on) optionClick(key, i);
        });
    }
    return picker;
}
