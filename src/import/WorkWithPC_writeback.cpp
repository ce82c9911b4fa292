// Writing the edited attributes back into the design open in P-CAD, and saving it there.
#include "import/WorkWithPC_dbx.h"
#include "import/WriteBack.h"

#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"

#include <QList>

namespace WorkWithPC {

namespace {

using namespace cad::dbxfield;
using Attributes = QList<std::array<QString, 2>>;

// The longest value the library's attribute record holds.
constexpr int kValueLength = 255;

// One call of the write-back: an attribute of a component (or of the design, without designator)
// set to a value, or added with it.
struct AttrCall {
    QString refDes;
    QString name;
    QString value;
    bool add = false;
};

// The attributes of a component as P-CAD holds them; a component P-CAD no longer has raises
// vb::Error while nothing is written yet.
Attributes componentAttributes(const QString& sRefDes) {
    Attributes list;
    QByteArray attr = record(cad::kAttributeSize);
    nDbxStatus = dbx().TGetFirstCompAttribute(dbxContext, ansi(sRefDes), attr);
    if (nDbxStatus != 0 && nDbxStatus != cad::kDbxNoMoreItems)
        throw vb::Error(vb::errPermissionDenied, QStringLiteral("Компонент ") + sRefDes +
                                                     QStringLiteral(" не найден: ") +
                                                     DbxUtils::DbxStatusText(nDbxStatus));
    while (nDbxStatus == 0) {
        list.append({text(attr, 4, 100), text(attr, 104, 256)});
        nDbxStatus = dbx().TGetNextCompAttribute(dbxContext, attr);
    }
    return list;
}

// The calls that put the pieces of a text into the attributes of a component: the pieces it has
// take the new pieces (surplus numbered ones go empty), missing pieces are added. True when any.
bool planAttribute(const QString& sRefDes, const Attributes& attrs, const QString& sBase, const QStringList& pieces,
                   bool numbered, QList<AttrCall>& calls) {
    QHash<int, int> attrOfPiece;
    for (int i = 0; i < attrs.size(); ++i) {
        const int n = WriteBack::PieceNumber(attrs[i][0], sBase);
        if (n < 0 || (n > 0 && !numbered) || attrOfPiece.contains(n)) continue;
        attrOfPiece.insert(n, i);
    }
    int maxPiece = int(pieces.size()) - 1;
    for (auto it = attrOfPiece.cbegin(); it != attrOfPiece.cend(); ++it)
        maxPiece = std::max(maxPiece, it.key());
    bool planned = false;
    for (int n = 0; n <= maxPiece; ++n) {
        const QString piece = pieces.value(n);
        if (const auto found = attrOfPiece.constFind(n); found != attrOfPiece.cend()) {
            const auto& [name, value] = attrs[*found];
            if (value == piece) continue;
            calls.append({sRefDes, name, piece, false});
        } else {
            if (piece.isEmpty()) continue;
            calls.append({sRefDes, n == 0 ? sBase : sBase + QString::number(n), piece, true});
        }
        planned = true;
    }
    return planned;
}

// The call that sets a document attribute, adding a missing one that gets a value. True when any.
bool planDocAttribute(const Common::DocAttrTable& design, const QString& sName, const QString& sValue,
                      QList<AttrCall>& calls) {
    for (const auto& [name, value] : design) {
        if (name.compare(sName, Qt::CaseInsensitive) != 0) continue;
        if (value == sValue) return false;
        calls.append({QString(), name, sValue, false});
        return true;
    }
    if (sValue.isEmpty()) return false;
    calls.append({QString(), sName, sValue, true});
    return true;
}

QString attrCaption(const AttrCall& call) {
    return QStringLiteral("Атрибут \"") + call.name + QStringLiteral("\" ") +
           (call.refDes.isEmpty() ? QStringLiteral("документа") : QStringLiteral("компонента ") + call.refDes);
}

void makeCall(const AttrCall& call) {
    QByteArray attr = record(cad::kAttributeSize);
    setText(attr, 4, 100, call.name);
    setText(attr, 104, 256, call.value);
    if (call.refDes.isEmpty())
        nDbxStatus =
            call.add ? dbx().TAddDesignAttribute(dbxContext, attr) : dbx().TModifyDesignAttribute(dbxContext, attr);
    else
        nDbxStatus = call.add ? dbx().TAddCompAttribute(dbxContext, ansi(call.refDes), attr)
                              : dbx().TModifyCompAttribute(dbxContext, ansi(call.refDes), attr);
    if (nDbxStatus != 0)
        throw vb::Error(vb::errPermissionDenied,
                        attrCaption(call) + QStringLiteral(" не записан: ") + DbxUtils::DbxStatusText(nDbxStatus));
}

} // namespace

bool AttributesToPC(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs) {
    nDocAttrs = nComps = nCompAttrs = 0;
    const OpenConnection connection(Start::sPcadApp);
    if (connection.failed()) throw vb::Error(vb::errPermissionDenied, QStringLiteral("Не удалось соединиться с P-CAD"));
    // Every text is checked against what the design can hold before anything is asked of P-CAD.
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->AttribsIsChanged())
            WriteBack::ComponentAttributes(*comp,
                                           WriteBack::HoldableCheck(comp->StringRefDes, vb::Encoding::Windows1251));
    const Common::DocAttrTable design = DocAttrNames();
    WriteBack::DocumentAttributes(design, sXmlProds, arrNotes, WriteBack::HoldableDocCheck(vb::Encoding::Windows1251));
    QList<AttrCall> calls;
    for (const auto& comp : Common::arrComponents) {
        if (!comp || !comp->AttribsIsChanged()) continue;
        const QString& sRefDes = comp->StringRefDes;
        const Attributes attrs = componentAttributes(sRefDes);
        const int written =
            WriteBack::ComponentAttributes(*comp, [&](const QString& sBase, const QStringList& pieces, bool numbered) {
                return planAttribute(sRefDes, attrs, sBase, pieces, numbered, calls);
            });
        if (written > 0) ++nComps;
        nCompAttrs += written;
    }
    nDocAttrs =
        WriteBack::DocumentAttributes(design, sXmlProds, arrNotes, [&](const QString& sName, const QString& sValue) {
            return planDocAttribute(design, sName, sValue, calls);
        });
    for (const AttrCall& call : calls) {
        if (call.value.size() > kValueLength)
            throw vb::Error(vb::errPermissionDenied,
                            attrCaption(call) + QStringLiteral(" длиннее 255 знаков, атрибуты не записаны"));
    }
    // A call that fails part-way leaves the earlier ones in the open design: the message names them.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        try {
            makeCall(calls[i]);
        } catch (const vb::Error& error) {
            if (i == 0) throw;
            QStringList written;
            for (qsizetype k = 0; k < i; ++k)
                written << attrCaption(calls[k]);
            throw vb::Error(error.number(), error.description() + QStringLiteral(". Уже записаны в открытый проект: ") +
                                                written.join(QStringLiteral(", ")));
        }
    }
    return nDocAttrs + nCompAttrs > 0;
}

void SaveDesignPC() {
    const OpenConnection connection(Start::sPcadApp);
    if (connection.failed()) throw vb::Error(vb::errPermissionDenied, QStringLiteral("Не удалось соединиться с P-CAD"));
    nDbxStatus = dbx().TSaveDesign(dbxContext);
    if (nDbxStatus != 0)
        throw vb::Error(vb::errPermissionDenied,
                        QStringLiteral("Файл не сохранен: ") + DbxUtils::DbxStatusText(nDbxStatus));
}

} // namespace WorkWithPC
