#pragma once
// The state that belongs to one loaded design: where it came from (source flags, paths, the chosen
// P-CAD window, the attribute names it was read with) and what its reading left (components,
// notes, title blocks, the readers' tables). Every load starts from `Reset`, so nothing of one
// design reaches the next; a main window that goes back to the load dialog keeps its own design
// aside (`Take`) and works on it again (`Put`) when it closes or comes back.
#include "core/Start.h"
#include "import/LoadAccount.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithKC.h"
#include "import/WriteBack.h"
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace DesignSources {
struct Source;
} // namespace DesignSources

namespace DesignState {

// The full name of the workbook an Excel list was read from, the design file of that source.
inline QString ffnEX;
// The variants of the loaded design, in the order of the main window's list, which shows them.
inline ProductVariants::VariantList variants;

// What the load dialog sets before a design is read.
struct Source {
    bool bFromAD = false, bFromDX = false, bFromOC = false, bFromPC = false, bFromEX = false, bFromKC = false;
    QString ffnAD, fnAD, ffnOC, ffnEX, ffnKC;
    QString sPcadTitle, sPcadApp, sEcadWindowTitle;
    quintptr hPcadWnd = 0;
    int nDbxVersion = 0;
    std::array<std::array<QString, 2>, 9> arrAttrNames;
};

// One loaded design, whole. Take, Put and Reset go through one list of its fields beside their
// globals (DesignState.cpp), which stops the build when a field is missing there.
struct Design {
    Source source;
    std::vector<std::shared_ptr<clsComponentSCH>> arrComponents;
    QStringList arrNotes;
    clsAttDoc oAttDoc, oAttDocKrr;
    WriteBack::DocumentState loadedDocument;
    std::unique_ptr<WorkWithAD::SheetTable> arrSheetLines;
    WorkWithAD::RefDesTable arrRefDesAD;
    QStringList arrProjectLines;
    vb::Encoding projectEncoding = vb::Encoding::Windows1251;
    bool bProjectChanged = false, bProjectAD = false, bSheetAD = false;
    WorkWithAD::ZoneTable arrZones;
    QString ffnRefDesScript;
    QHash<QString, WorkWithAD::FileStamp> arrFileStamps;
    QHash<int, QList<int>> arrJoinedSheets;
    ProductVariants::VariantList variants;
    WorkWithKC::Design kicad;
    LoadAccount::Account account;
};

Source TakeSource();
void PutSource(Source source);
Design Take();
void Put(Design design);

// Empties everything of the loaded design, source and contents alike; the attribute names stay,
// being the choice of the dialog's tab rather than of a design.
void Reset();

// The file the loaded design was read from, whatever its source; empty when it has none.
QString DesignFile();

// A design as the document generation reads it, whole and unchanged: views of its parts, valid
// while the design they view stays as it is (the generation runs synchronously), and copies of its
// few texts. Viewing rather than copying keeps a large design's generation within its memory.
struct Snapshot {
    const std::vector<std::shared_ptr<clsComponentSCH>>& components;
    const QStringList& notes;
    const clsAttDoc& attributes;
    // The card set's own attribute set, which its title page and stamps show.
    const clsAttDoc& cardAttributes;
    // The variants, in the order of the main window's list.
    const ProductVariants::VariantList& variants;
    // Its source's row in the table of sources.
    const DesignSources::Source& source;
    const LoadAccount::Account& account;
    // The chosen P-CAD window's title and the file the design was read from: a document of a
    // design without a designation is named after one of them.
    QString pcadTitle;
    QString file;
    // The user's name of the title attribute.
    QString titleAttribute;

    // Why no document is made of it, as the user is told; empty when a component has a title to
    // print.
    QString NothingToGenerate() const;
    // For a document that received no component although the design has some: when the load named
    // items, those are what it lacks, and this is the document's failure with their reasons; empty
    // otherwise.
    QString EmptyForNamedItems(const QString& document) const;
};

// The loaded design as a snapshot.
Snapshot Current();

} // namespace DesignState
