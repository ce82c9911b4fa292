#pragma once
// The fake CAD back end: a DxDesigner project and P-CAD designs held in memory, built from a JSON
// description (Cad.h), answering the readers' calls as the programs do, and open to tests for what
// the readers did to them.
#include "platform/cad/Dbx.h"
#include "platform/cad/Dx.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace cad {

namespace fake {

struct DxModel;

// One P-CAD design of one kind.
struct PcadSymbol {
    QString text;
    std::array<qint32, 2> pair{};
};
struct PcadComponent {
    qint32 id = 0;
    QString refDes;
    QList<std::array<QString, 2>> attributes;
    QList<PcadSymbol> symbols;
};
struct PcadDesign {
    QString name;
    QList<std::array<QString, 2>> attributes;
    QList<PcadComponent> components;
    qint32 selectedComponent = 0; // 0: nothing selected
    int selectedSymbol = 0;
    bool hasSelection = false;
    int saves = 0; // how often the design was saved

    // The position of the first component of that designator, or -1.
    int findComponent(const QString& refDes) const;
    // Renames the component at the position, keeping the index.
    void renameComponent(int position, const QString& refDes);
    // Component and symbol position of the first symbol of that pair, or {-1, -1}.
    std::pair<int, int> findSymbol(const std::array<qint32, 2>& pair) const;
    // Indexes the components as loaded.
    void indexComponents();

private:
    QHash<QString, QList<int>> positionsByRefDes_; // ascending positions
    QHash<std::pair<qint32, qint32>, std::pair<int, int>> symbolsByPair_;
};
struct DbxFailure {
    QString call;
    QString text; // the symbol text or attribute name it concerns
    int status = 0;
};

} // namespace fake

class FakeCad {
public:
    FakeCad();
    ~FakeCad();

    // ---- DxDesigner: nullptr when the description has none ----
    dx::ApplicationPtr DxApplication() const;
    // "schematic.sheet" of the open sheets, in opening order.
    QStringList DxOpenSheets() const;
    // Closes every open sheet, as in the design just opened with none open.
    void DxCloseAllSheets();
    // Every instance-path open asked: "path|sheet".
    QStringList DxInstanceOpens() const;
    // The block whose view was activated last, and how often the current view was redrawn.
    QString DxActiveView() const;
    int DxRedraws() const;
    // Instance texts of the components selected through the interface.
    QStringList DxSelectedByCalls() const;
    // Names of the attributes of a sheet's block.
    QStringList DxSheetAttributeNames(const QString& schematic, const QString& sheet) const;

    // ---- P-CAD ----
    Dbx& DbxLibrary();
    int DbxVersion() const { return pcadVersion_; }
    QStringList PcadWindowTitles() const;
    const fake::PcadDesign* PcadDesignOf(const QString& kind) const;
    // Renames a component and every symbol text that carries its designator (renumbering).
    void RenameRefDes(const QString& kind, const QString& from, const QString& to);
    int DbxOpens() const { return dbxOpens_; }
    int DbxCloses() const { return dbxCloses_; }

    // Takes the description; the error names the place of a missing or wrong field (empty when
    // the description is whole).
    QString load(const QJsonObject& root);

private:
    class FakeDbx;
    friend class FakeDbx;

    std::shared_ptr<fake::DxModel> dx_;
    int pcadVersion_ = 18000;
    QMap<QString, fake::PcadDesign> pcad_; // by kind
    QList<fake::DbxFailure> failures_;
    std::unique_ptr<Dbx> dbx_;
    int dbxOpens_ = 0;
    int dbxCloses_ = 0;
};

} // namespace cad
