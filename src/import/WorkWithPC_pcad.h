#pragma once
// Module WorkWithPC (P-CAD part): the bridge to a design open in a running P-CAD through its
// function library. It reads the components with their attributes and the design attributes,
// deletes design attributes, tells whether a saved design is open, finds the designator selected in
// P-CAD, lists the designators, cuts and restores the trailing asterisks of designators around a
// renumbering, and writes edited attributes back into the design. Every operation opens its own
// connection and closes it on every path.
#include "import/Common_import.h"
#include "import/LoadAccount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace WorkWithPC {

// The connection: the library's context and the status of its last call.
inline QByteArray dbxContext;
inline int nDbxStatus = 0;

// What a removal cut off one symbol's designator text, kept until it is put back. Entries stay
// until restored, whatever later removals add.
struct AsteriskEntry {
    std::array<qint32, 2> pair{};
    QString tail; // the text from the first asterisk on
};
inline QList<AsteriskEntry> arrAsterisks;

// 0 when the connection to the design of that kind is open; else the status (the user was told).
int PCADStatus(const QString& sKind);
bool IsPcadOpen(const QString& sKind);
void AttributesFromPC(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account);
// Inside the reader's connection: the design attributes (name, value) in the library's order.
Common::DocAttrTable DocAttrNames();
bool DocAttrDelete(const QString& sName);
// The designator selected in P-CAD and the key of its row ("ID" and the component id).
QString SelectedRefDesFromPC(const QString& sKind, QString& sItemKey);
QStringList RefDesListFromPC();
void AsterisksRemove(const QStringList& arrRefDes, int& nFound, int& nStored);
void AsterisksAdd(const QStringList& arrRefDes, int& nRestored);
// Writes the changed attributes and card values of the components, the changed document
// attributes, the variants string and the notes into the design open in P-CAD; true when anything
// was written. The counts: document attributes, components, component attributes written. Every
// call is planned before the first is made, so a value P-CAD cannot hold raises vb::Error with
// nothing written; a refused call raises vb::Error too.
bool AttributesToPC(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs);
// Saves the design open in P-CAD into its file; a failure raises vb::Error.
void SaveDesignPC();
int GetFirstSelectedItem16(QByteArray& context, QByteArray& item);
int GetFirstSelectedItem18(QByteArray& context, QByteArray& item);

} // namespace WorkWithPC
