// Opening the settings window: every control is filled from the settings record, the database and,
// from the main window, the loaded components, with the loading guard raised throughout.
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbString.h"
#include "ui/Twips.h"
#include "ui/frmMain.h"
#include "ui/frmSetts_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The document fonts and the free fonts drawn to their metrics, which the spreadsheet program
// puts in their place.
bool fontInstalled(const QString& name) {
    if (QFontDatabase::hasFamily(name)) return true;
    const QHash<QString, QString> twins{{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
                                        {QStringLiteral("Calibri"), QStringLiteral("Carlito")},
                                        {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")}};
    return twins.contains(name) && QFontDatabase::hasFamily(twins.value(name));
}

void tick(QCheckBox* box, bool value) {
    box->setChecked(value);
}

template <typename Button, size_t N>
void choose(const std::array<Button*, N>& options, const QString& index) {
    bool ok = false;
    const int i = index.toInt(&ok);
    if (ok && i >= 0 && i < int(N)) options[i]->setChecked(true);
}

} // namespace

void frmSetts::Form_Load() {
    // 1.
    bLoading = true;
    // The window as drawn, smaller only where the screen is.
    const QSize drawn = QSize(API::TwipsToPixelsX(8000), API::TwipsToPixelsY(5560)) + grown_;
    inside_->setFixedSize(drawn);
    setMaximumSize(drawn);
    resize(drawn);

    // 2. and 3.
    fillLetters();
    const PropertiesTable properties = Start::oPCADMSEDB->ArrayProperties(loadFromMain_);
    // A failed read never replaces the table the whole program holds; the window then counts none.
    if (!properties.isEmpty()) Start::arrProperties = properties;

    // 4.
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    if (main && !main->lblRefDes->text().isEmpty()) {
        const QString chars = Start::oRefDes.Char(main->lblRefDes->text());
        if (vb::Like(chars, QStringLiteral("[A-Z]")) || vb::Like(chars, QStringLiteral("[A-Z][A-Z]")) ||
            vb::Like(chars, QStringLiteral("[A-Z][A-Z][A-Z]")))
            cboChar->setCurrentIndex(cboChar->findText(chars, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }

    // 5.
    if (Start::nSettsAttrIndex < lstAttrName->count()) lstAttrName->setCurrentRow(Start::nSettsAttrIndex);

    // 7. and 8. (6: the frames were laid out by the shell)
    if (loadFromMain_) fillFailureRates(properties);
    lvFr->header()->moveSection(0, 1);
    lvFr->headerItem()->setText(1, QStringLiteral("Наименование (") + QString::number(lvFr->topLevelItemCount()) +
                                       QStringLiteral(")"));
    if (lvFr->topLevelItemCount() > 0) {
        lvFr->setCurrentItem(lvFr->topLevelItem(0));
        lvFr->scrollToItem(lvFr->topLevelItem(0));
    }

    // 9.
    fillGeneral();
    fillPages();

    // 10.
    cboChar_Click();

    // 11.
    fillAttrNames();

    // 12. and 13.
    chooseFirstPage();
    bLoading = false;
}

void frmSetts::fillFonts() {
    cboFonts->clear();
    for (const char* name : {"Arial", "Calibri", "GOST type A", "Arial Narrow"}) {
        const QString font = QString::fromLatin1(name);
        if (!fontInstalled(font)) continue;
        cboFonts->addItem(font);
        if ((Start::bKvem045 && font == u"GOST type A") || (Start::bKvem089 && font == u"Arial"))
            Start::ExcelFontName = font;
    }
    // A stored font outside the four stays shown, so the combo tells the font in use.
    if (cboFonts->findText(Start::ExcelFontName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboFonts->addItem(Start::ExcelFontName);
    cboFonts->setCurrentIndex(cboFonts->findText(Start::ExcelFontName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    cboFonts_Click();
}

void frmSetts::fillGeneral() {
    const bool kvem = Start::bKvem;
    cboStartUpPos->setCurrentIndex(Start::FormPositionStartUp.toInt());
    txtFirmCodes->setText(Start::FirmCodes);
    txtFirmCodes->setEnabled(!kvem);
    txtAdmins->setText(Start::arrAdmins.value(0).isEmpty() ? QString() : Start::arrAdmins.join(QStringLiteral(", ")));
    FillNaimToNaimList();
    choose(optTypeNaimen, Start::TypeNaimen);

    tick(chkPe[19], Start::PeGrouping);
    tick(chkPe[0], Start::PEEqualsToOneLine);
    PeGroupingControlsEnable(Start::PeGrouping);
    cboRefDesDelim->setCurrentIndex(cboRefDesDelim->findText(Start::RefDesDelim));
    cboPeRowsAfter[0]->setCurrentIndex(Start::PERowsAfterGroup.toInt());
    cboPeRowsAfter[1]->setCurrentIndex(Start::PERowsAfterElem.toInt());
    if (Start::PEEqualsToOneLine) tick(chkPe[7], Start::PeSortSubHeads);
    chkPe[7]->setEnabled(Start::PEEqualsToOneLine);
    tick(chkPe[1], Start::PEWithFieldZona);
    tick(chkPe[18], Start::ShowComponentLocation);
    choose(optTypeCompLoc, Start::TypeComponentLocation);
    LocationControlsEnable(Start::PEWithFieldZona);
    for (int i = 23; i <= 26; ++i)
        tick(chkPe[i], *SettsKeys::chkPe()[i].field);
    chkPe[26]->setEnabled(Start::FuncUline);
    choose(optFuncAlign, Start::FuncAlign);

    for (int i : {10, 30, 8, 17, 9, 2, 5, 12, 28, 27, 14, 15, 13, 29, 4})
        tick(chkPe[i], *SettsKeys::chkPe()[i].field);
    chkPe[10]->setEnabled(false);
    chkPe[30]->setEnabled(Start::bFromPC);
    chkPe[9]->setVisible(!kvem);
    chkPe[27]->setEnabled(false);
    chkPe[4]->setEnabled(!kvem);
    chkPe[12]->setText(Start::SpaceAfterComma ? QStringLiteral("&C1,  C2") : QStringLiteral("&C1,C2"));
    cboLRSheets->setCurrentIndex(Start::AddLRIfSheetsCountGreateThan);
    cboLRSheets->setEnabled(Start::AddLR && !kvem);
    backColour(cboLRSheets, Start::AddLR);
    tick(chkPe[3], Start::LinedLR);
    chkPe[3]->setEnabled(Start::AddLR);
    tick(chkPe[6], Start::PedaOnNewPage);
    tick(chkPe[16], Start::LogoAdd);
    choose(optLineExtWeight, Start::LinesExtWeight);
    choose(optLineIntWeight, Start::LinesIntWeight);
    for (QWidget* w : {static_cast<QWidget*>(lblLineExtWeight), picLineExtWeight,
                       static_cast<QWidget*>(lblLineIntWeight), picLineIntWeight})
        w->setEnabled(!kvem);
    tick(chkPe[11], Start::FontItalic);
    chkPe[11]->setEnabled(!kvem);
    fillFonts();
    cboFonts->setEnabled(!kvem);
    lblFontName->setEnabled(!kvem);
    for (int i = 20; i <= 22; ++i)
        tick(chkPe[i], *SettsKeys::chkPe()[i].field);
    chkPe[21]->setEnabled(!Start::bKvem045);
    choose(optHeadGrAlign, Start::HeadGrAlign);

    txtLogoPath->setText(Start::LogoPath);
    txtLogoPath->setEnabled(Start::LogoAdd);
    backColour(txtLogoPath, Start::LogoAdd);
    if (Start::LogoAdd)
        txtLogoPath_Change();
    else
        imgLogo->clear();
    cmdLogoPath->setEnabled(Start::LogoAdd);
    if (Start::TypeOfRefDes == u"RefDesByGOST")
        optRefDesByGOST->setChecked(true);
    else
        optRefDesAll->setChecked(true);
    // A stored text that names neither option reads as "&Все" and is dirty from the start.
    RefDesType();
    lblUntitled->setText(QStringLiteral("Наименование компонентов без параметра «%1»:").arg(Start::arrAttrNames[0][1]));
    cboUntitled->setCurrentIndex(Start::UntitledByLetter ? 0 : 1);
}

void frmSetts::fillPages() {
    for (int i = 0; i < lstSpTDoc->count(); ++i)
        lstSpTDoc->item(i)->setCheckState(Qt::Unchecked);
    for (QString& entry : Start::SpTDocForSectDocumentation) {
        if (entry.isEmpty()) continue;
        const QList<QListWidgetItem*> found = lstSpTDoc->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found.isEmpty())
            entry.clear();
        else
            found.first()->setCheckState(Qt::Checked);
    }
    lstSpTDoc->setCurrentRow(0);
    SpTDocSelectionCheck();
    txtQualSymb[0]->setText(Start::QualSymbOfComponent);
    txtQualSymb[1]->setText(Start::QualSymbOfFunctionalGroup);
    txtQualSymb[2]->setText(Start::QualSymbOfDevice);
    for (int i : {0, 1, 2, 5, 4, 3})
        tick(chkSp[i], *SettsKeys::chkSp()[i].field);
    for (int i : {0, 1, 2, 3, 4, 8, 9, 5, 6, 7})
        tick(chkVP[i], *SettsKeys::chkVP()[i].field);
    chkVP[6]->setEnabled(Start::VPFillKudaVhodit);
    SectVPControlsFill(Start::VPWithSections, true);

    choose(optKrrTitOrientation, Start::KrrTitOrientation);
    choose(optKrrContOrientation, Start::KrrContOrientation);
    cboForm2->setCurrentIndex(Start::KrrContForm2 == u"2+" ? 1 : 0);
    choose(optKrrTocKoliView, Start::KrrTocKoliView);
    tick(chkKrrNaimWithDocum, Start::KrrNaimWithDocum);
    tick(chkKrrReplaceEmptyWithDash, Start::KrrReplaceEmptyWithDash);
    for (QWidget* w : {static_cast<QWidget*>(optKrrTitOrientation[0]), static_cast<QWidget*>(optKrrTitOrientation[1]),
                       static_cast<QWidget*>(optKrrContOrientation[0]), static_cast<QWidget*>(optKrrContOrientation[1]),
                       static_cast<QWidget*>(chkKrrNaimWithDocum), static_cast<QWidget*>(chkKrrReplaceEmptyWithDash)})
        w->setEnabled(!Start::bKvem);
    chkRc->setCheckState(Start::ReliabilityCalculate ? Qt::Checked : Qt::Unchecked);
    chkRc->setTristate(false);
}

void frmSetts::fillAttrNames() {
    for (int i = 0; i < 9; ++i)
        txtAttrName[i]->setText(Start::arrAttrNames[i][1]);
    lblANs->setEnabled(!Start::bKvem);
    const bool custom = AttrNamesAreCustom();
    cboSetAttrNames->clear();
    cboSetAttrNames->addItems({QStringLiteral("По умолчанию"), QStringLiteral("Пользовательские")});
    cboSetAttrNames->setCurrentIndex(custom ? 1 : 0);
}

void frmSetts::chooseFirstPage() {
    QString stored = Start::ReadSetting(Start::sAppEXEName, QStringLiteral("Settings"),
                                        QStringLiteral("LastTabSettSelected"), QStringLiteral("1"));
    if (stored.isEmpty()) stored = QStringLiteral("1");
    bool ok = false;
    int page = stored.toInt(&ok);
    if (!ok) page = 0;
    if (Start::nSettsAttrIndex >= 0) {
        page = 2;
        Start::nSettsAttrIndex = -1;
    }
    guarded([&] {
        for (int i = 0; i < tsSetts->count(); ++i) {
            const QString key = tsSetts->tabData(i).toString();
            if (key == u"at" || key == u"general" || key == u"fr") continue;
            tsSetts->setTabIcon(i, tabIcon(key));
        }
    });
    guarded([&] {
        if (page >= 1 && page <= tsSetts->count() && page - 1 != tsSetts->currentIndex())
            tsSetts->setCurrentIndex(page - 1);
        else
            tsSetts_Click();
    });
    guarded([&] { CaptionAndAdminMode(loadFromMain_); });
}
