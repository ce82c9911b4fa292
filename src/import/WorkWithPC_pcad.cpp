#include "import/WorkWithPC_pcad.h"
#include "import/WorkWithPC_dbx.h"

#include "core/Start.h"
#include "import/LoadAccount.h"
#include "model/Common_refdes.h"
#include "model/DbxUtils.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/cad/Cad.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace WorkWithPC {

namespace {

using namespace cad::dbxfield;

// The designator as a selection gives it: cut before its first ":", else before its first ".".
QString RefDesOfSelection(const QString& sText) {
    const int colon = int(sText.indexOf(QLatin1Char(':')));
    if (colon >= 0) return sText.left(colon);
    const int dot = int(sText.indexOf(QLatin1Char('.')));
    return dot >= 0 ? sText.left(dot) : sText;
}

} // namespace

int PCADStatus(const QString& sKind) {
    dbxContext.clear();
    nDbxStatus = dbx().TOpenDesign(0, Start::nDbxVersion, sKind, dbxContext);
    if (nDbxStatus != 0) Start::ShowError(QStringLiteral("PCADStatus: ") + DbxUtils::DbxStatusText(nDbxStatus));
    return nDbxStatus;
}

bool IsPcadOpen(const QString& sKind) {
    QString sName;
    {
        const OpenConnection connection(sKind);
        if (connection.failed()) return false;
        QByteArray info = record(cad::kDesignInfoSize);
        nDbxStatus = dbx().TGetDesignInfo(dbxContext, info);
        if (nDbxStatus != 0) {
            Start::ShowError(QStringLiteral("IsPcadOpen: ") + DbxUtils::DbxStatusText(nDbxStatus));
            return false;
        }
        sName = text(info, 0, 100);
    }
    if (!sName.isEmpty() && !sName.contains(QStringLiteral("Untitled"), Qt::CaseInsensitive)) return true;
    Start::ShowError(QStringLiteral("IsPcadOpen: Файл ") + sKind + QStringLiteral(" не доступен"));
    return false;
}

void AttributesFromPC(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account) {
    int n = 0;
    {
        const OpenConnection connection(Start::sPcadApp);
        if (connection.failed()) {
            Start::ShowError(QStringLiteral("Не удалось соединиться с P-CAD"));
            return;
        }
        try {
            Common::DocAttrsFromEcad(sXmlProds, arrNotes);
            Progress::Show(panelExc, QStringLiteral("Исключено 0"));
            int nExcluded = 0;
            QByteArray comp = record(cad::kComponentSize);
            nDbxStatus = dbx().TGetFirstComponent(dbxContext, comp);
            while (nDbxStatus == 0) {
                const QString sRefDes = text(comp, 4, 100);
                if (!Start::bRefDesByGOST || Start::oRefDes.IsRefDes(sRefDes)) {
                    if ((n + 1) % 10 == 0) Progress::Show(panelAll, QStringLiteral("Всего ") + QString::number(n + 1));
                    QString sType;
                    Common::AttrPieces arrAttr;
                    Common::CardPieces arrInSch = Common::NewCardPieces();
                    Common::CardPieces arrPins = Common::NewCardPieces();
                    bool bValueEmpty = false;
                    QByteArray attr = record(cad::kAttributeSize);
                    nDbxStatus = dbx().TGetFirstCompAttribute(dbxContext, ansi(sRefDes), attr);
                    while (nDbxStatus == 0) {
                        Common::MapEcadAttribute(text(attr, 4, 100), Common::TextFromEcad(text(attr, 104, 256)), sType,
                                                 arrAttr, arrInSch, arrPins, bValueEmpty);
                        nDbxStatus = dbx().TGetNextCompAttribute(dbxContext, attr);
                    }
                    auto& arrComponents = Common::arrComponents;
                    if (int(arrComponents.size()) < n + 1) arrComponents.resize(n + 1);
                    arrComponents[n] = std::make_shared<clsComponentSCH>();
                    clsComponentSCH& oComp = *arrComponents[n];
                    oComp.Index = n;
                    oComp.StringRefDes = sRefDes;
                    Common::ComponentAttrsAdd(oComp, QString(), sRefDes, sXmlProds, sType, arrAttr, arrInSch, arrPins,
                                              nExcluded, panelExc);
                    oComp.CompID(integer(comp, 0));
                    ++n;
                } else {
                    account.Name(LoadAccount::Reason::NotDesignator, sRefDes, {});
                }
                nDbxStatus = dbx().TGetNextComponent(dbxContext, comp);
            }
        } catch (const vb::Error& e) {
            Start::ShowError(QStringLiteral("AttributesFromPC: ") + e.description());
            return;
        }
    }
    Progress::Show(panelAll, QStringLiteral("Всего ") + QString::number(n));
    Common::SetCompoundRefDesTexts();
    Common::UpdateTypesAndChars();
}

Common::DocAttrTable DocAttrNames() {
    try {
        Common::DocAttrTable arrDocAttrs{{}};
        QByteArray attr = record(cad::kAttributeSize);
        nDbxStatus = dbx().TGetFirstDesignAttribute(dbxContext, attr);
        for (int row = 0; nDbxStatus == 0; ++row) {
            if (row >= arrDocAttrs.size()) arrDocAttrs.append(std::array<QString, 2>{});
            arrDocAttrs[row] = {text(attr, 4, 100), text(attr, 104, 256)};
            nDbxStatus = dbx().TGetNextDesignAttribute(dbxContext, attr);
        }
        return arrDocAttrs;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("DocAttrNames: ") + e.description());
        return {};
    }
}

bool DocAttrDelete(const QString& sName) {
    QByteArray attr = record(cad::kAttributeSize);
    setText(attr, 4, 100, sName);
    nDbxStatus = dbx().TDeleteDesignAttribute(dbxContext, attr);
    if (nDbxStatus == 0) return true;
    Start::ShowError(Common::DocAttrMessage(sName, QStringLiteral("не удален")));
    Start::ShowError(QStringLiteral("DocAttrDelete: ") + DbxUtils::DbxStatusText(nDbxStatus));
    return false;
}

int GetFirstSelectedItem16(QByteArray& context, QByteArray& item) {
    item = record(cad::kSelectedItemSize16);
    return dbx().TGetFirstSelectedItem(context, item);
}

int GetFirstSelectedItem18(QByteArray& context, QByteArray& item) {
    item = record(cad::kSelectedItemSize18);
    return dbx().TGetFirstSelectedItem(context, item);
}

QString SelectedRefDesFromPC(const QString& sKind, QString& sItemKey) {
    sItemKey.clear();
    QString sRefDes, sId;
    {
        const OpenConnection connection(sKind);
        if (connection.failed()) return {};
        QByteArray item;
        const bool b16 = Start::nDbxVersion == 16000;
        nDbxStatus = b16 ? GetFirstSelectedItem16(dbxContext, item) : GetFirstSelectedItem18(dbxContext, item);
        if (nDbxStatus != 0) {
            Start::ShowError(QStringLiteral("Выделенный в файле компонент не найден"));
            return {};
        }
        sRefDes = sKind == QStringLiteral("sch") ? text(item, b16 ? 8292 : 8692, 100) : text(item, 1624, 100);
        sId = QString::number(integer(item, 1620));
    }
    sRefDes = RefDesOfSelection(sRefDes);
    if (!Start::bRefDesByGOST || Start::oRefDes.IsRefDes(sRefDes)) {
        sItemKey = QStringLiteral("ID") + sId;
        return sRefDes;
    }
    if (sKind.compare(QStringLiteral("sch"), Qt::CaseInsensitive) == 0)
        Start::ShowError(QStringLiteral("Выделен не символ"));
    else if (sKind.compare(QStringLiteral("pcb"), Qt::CaseInsensitive) == 0)
        Start::ShowError(QStringLiteral("Выделен не компонент"));
    return {};
}

QStringList RefDesListFromPC() {
    QStringList arrRefDes{QString()};
    {
        const OpenConnection connection(Start::sPcadApp);
        if (connection.failed()) return arrRefDes;
        QByteArray comp = record(cad::kComponentSize);
        nDbxStatus = dbx().TGetFirstComponent(dbxContext, comp);
        if (nDbxStatus != 0) {
            Start::ShowError(QStringLiteral("Компоненты не найдены"));
            return arrRefDes;
        }
        while (nDbxStatus == 0) {
            const QString sRefDes = text(comp, 4, 100);
            if (vb::Like(sRefDes, QStringLiteral("*[A-Z]#*"))) {
                if (arrRefDes.size() == 1 && arrRefDes[0].isEmpty())
                    arrRefDes[0] = sRefDes;
                else
                    arrRefDes << sRefDes;
            }
            nDbxStatus = dbx().TGetNextComponent(dbxContext, comp);
        }
    }
    Common::SortRefDesArray(arrRefDes, 0, int(arrRefDes.size()) - 1);
    return arrRefDes;
}

void AsterisksRemove(const QStringList& arrRefDes, int& nFound, int& nStored) {
    const OpenConnection connection(Start::sPcadApp);
    if (connection.failed()) return;
    nFound = 0;
    nStored = 0;
    for (const QString& sRefDes : arrRefDes) {
        QByteArray symbol = record(cad::kSymbolSize);
        nDbxStatus = dbx().TGetFirstCompSymbol(dbxContext, ansi(sRefDes), symbol);
        if (nDbxStatus != 0) {
            Start::ShowError(QStringLiteral("PCADStatus: ") + DbxUtils::DbxStatusText(nDbxStatus));
            return;
        }
        while (nDbxStatus == 0) {
            const QString sText = text(symbol, 104, 100);
            const int star = vb::InStr(sText, QStringLiteral("*"));
            if (star >= 2) {
                ++nFound;
                setText(symbol, 104, 100, vb::Left(sText, star - 1));
                if (dbx().TModifySymbol(dbxContext, symbol) != 0) {
                    Start::ShowError(QStringLiteral("Не удалось удалить звездочку в RefDes компонента ") + sText);
                } else {
                    arrAsterisks.append({{integer(symbol, 216), integer(symbol, 220)}, vb::Mid(sText, star)});
                    ++nStored;
                }
            }
            nDbxStatus = dbx().TGetNextCompSymbol(dbxContext, symbol);
        }
    }
}

void AsterisksAdd(const QStringList& arrRefDes, int& nRestored) {
    const OpenConnection connection(Start::sPcadApp);
    if (connection.failed()) return;
    nRestored = 0;
    for (const QString& sListed : arrRefDes) {
        QString sRefDes = sListed;
        sRefDes.remove(QLatin1Char('*'));
        QByteArray symbol = record(cad::kSymbolSize);
        nDbxStatus = dbx().TGetFirstCompSymbol(dbxContext, ansi(sRefDes), symbol);
        while (nDbxStatus == 0) {
            const std::array<qint32, 2> pair{integer(symbol, 216), integer(symbol, 220)};
            for (int k = 0; k < arrAsterisks.size(); ++k) {
                if (arrAsterisks[k].pair != pair) continue;
                QString sText = text(symbol, 104, 100);
                const int star = vb::InStr(sText, QStringLiteral("*"));
                const QString sRead = sText;
                if (star >= 2) sText = vb::Left(sText, star - 1);
                setText(symbol, 104, 100, sText + arrAsterisks[k].tail);
                if (dbx().TModifySymbol(dbxContext, symbol) != 0) {
                    Start::ShowError(QStringLiteral("Не удалось добавить звездочку к RefDes = ") + sRead);
                } else {
                    ++nRestored;
                    arrAsterisks.removeAt(k);
                }
                break;
            }
            nDbxStatus = dbx().TGetNextCompSymbol(dbxContext, symbol);
        }
    }
}

} // namespace WorkWithPC
