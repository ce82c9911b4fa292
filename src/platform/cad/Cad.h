#pragma once
// The CAD programs the design readers reach: DxDesigner through its automation interface (Dx.h)
// and P-CAD through its function library (Dbx.h). Both are Windows programs; on Linux the live
// back ends find no running program. A fake back end, installed from a JSON description of one
// DxDesigner project and one P-CAD design or both, lets the readers run as they do against the
// real programs; the environment variable ZELT_CAD_FAKE names such a file:
//
//   {"dxdesigner": {"project": "...", "activeBoard": "MAIN", "boards": [{"name": "MAIN", "root": "top"}],
//     "schematics": [{"name": "top", "sheets": [{"name": "1", "attributes": [["@SHEET", "1"]],
//       "components": [{"instance": "A1", "symbol": "CHAN", "below": "chan", "selected": false,
//                       "attributes": [["Ref Designator", "A1"], ["Title", "Канал"]]}]}]}],
//     "open": ["top.1"]},
//    "pcad": {"version": 18000, "sch": {"name": "C:\\P-CAD\\Блок.sch", "attributes": [["OBOZ", "..."]],
//       "components": [{"id": 101, "refdes": "R1**", "attributes": [["Value", "10k"]],
//                       "symbols": [{"text": "R1**", "pair": [7, 1]}]}],
//       "selected": {"component": 101, "symbol": 0}},
//     "failures": [{"call": "TModifySymbol", "text": "C3*", "status": 32014}]}}
//
// An attribute is [name, value] or [name, value, first reading, second reading]; the first reading
// defaults to the value, the second to empty. "instance" defaults to the designator, "activeBoard",
// "open", "attributes", "components", "symbol", "below" and "selected" may be left out. Each
// sheet is one block (named after its schematic, holding the sheet's attributes). P-CAD designs
// are given per kind ("sch", "pcb").
#include "platform/cad/Dbx.h"
#include "platform/cad/Dx.h"

#include <QStringList>
#include <memory>

namespace cad {

class FakeCad;

// The running DxDesigner, or nullptr when none is reachable.
dx::ApplicationPtr AttachDx();
// The P-CAD function library in use.
Dbx& DbxLibrary();
// Titles of the running P-CAD windows, as their window captions read
// ("P-CAD 2006 Schematic - Блок.sch").
QStringList PcadWindowTitles();

// The fake in use, or nullptr.
FakeCad* InstalledFake();
// Installs the fake that the file describes. A file that does not parse, or lacks a field, installs
// nothing; `error` then names the file and the place.
bool InstallFake(const QString& path, QString& error);
// The same from a description text; `source` names it in the error.
bool InstallFakeText(const QByteArray& description, const QString& source, QString& error);
void UninstallFake();
// Installs the fake named by ZELT_CAD_FAKE, when set. False (with `error`) only for a description
// that could not be installed.
bool InstallFromEnvironment(QString& error);

} // namespace cad
