#pragma once
// The automation interface of the schematic program DxDesigner, as the design reader drives it:
// the running application with its project, schematic design, sheets, components, blocks,
// attributes and views. The program runs on Windows and is reached there through an automation
// server; Linux has none, so the live back end never attaches. A fake back end built from a JSON
// description (see Cad.h) stands in for it.
//
// Objects are handed out as shared pointers; two pointers to one object are the same object.
// Positions in lists count from 1.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace cad::dx {

// Object kinds of a query.
constexpr int kComponents = 128;
constexpr int kBlocks = 2048;

class Attribute {
public:
    virtual ~Attribute() = default;
    virtual QString Name() const = 0;
    virtual QString Value() const = 0;
    // The two further readings of the attribute's text.
    virtual QString FirstReading() const = 0;
    virtual QString SecondReading() const = 0;
    virtual void Delete() = 0;
};
using AttributePtr = std::shared_ptr<Attribute>;

class View {
public:
    virtual ~View() = default;
    virtual void Activate() = 0;
    virtual void Redraw() = 0;
};
using ViewPtr = std::shared_ptr<View>;

class Block;
using BlockPtr = std::shared_ptr<Block>;

class Block {
public:
    virtual ~Block() = default;
    // The block's name; the reader always passes 1.
    virtual QString Name(int kind) const = 0;
    virtual std::vector<AttributePtr> Attributes() const = 0;
    // Nullptr when the block has no attribute of that name.
    virtual AttributePtr FindAttribute(const QString& name) const = 0;
    // The schematic block below a hierarchical symbol; nullptr for any other block.
    virtual BlockPtr Below() const = 0;
    virtual ViewPtr GetView() const = 0;
    // The call made on the holding block while a component is shown.
    virtual void Further() = 0;
};

class Component {
public:
    virtual ~Component() = default;
    virtual std::vector<AttributePtr> Attributes() const = 0;
    virtual AttributePtr FindAttribute(const QString& name) const = 0;
    // The block that holds the component (its schematic) and its symbol block.
    virtual BlockPtr HoldingBlock() const = 0;
    virtual BlockPtr SymbolBlock() const = 0;
    virtual QString InstanceText() const = 0;
    virtual void SetSelected(bool selected) = 0;
};
using ComponentPtr = std::shared_ptr<Component>;

// The components a query found, in the program's order. The objects are shared, not copied: the
// program only adds components after those it has, so a list taken earlier stays the front of a
// later one while a walk opens further sheets.
class ComponentList {
public:
    ComponentList() = default;
    ComponentList(std::shared_ptr<const std::vector<ComponentPtr>> all, size_t count)
        : all_(std::move(all)), count_(count) {}
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const ComponentPtr& operator[](size_t i) const { return (*all_)[i]; }

private:
    std::shared_ptr<const std::vector<ComponentPtr>> all_;
    size_t count_ = 0;
};

class Sheet {
public:
    virtual ~Sheet() = default;
    // "schematic.sheet".
    virtual QString Name() const = 0;
};
using SheetPtr = std::shared_ptr<Sheet>;

class SchematicDesign {
public:
    virtual ~SchematicDesign() = default;
    virtual QStringList SchematicNames() const = 0;
    virtual QStringList SheetNames(const QString& schematic) const = 0;
    // Opens a sheet of a schematic; nullptr when the design has no such sheet.
    virtual SheetPtr OpenSheet(const QString& schematic, const QString& sheet) = 0;
    virtual int OpenSheetCount() const = 0;
    virtual SheetPtr OpenSheetAt(int position) const = 0;
    // The call the walk makes before it opens anything; its result is not used.
    virtual void Prepare() = 0;
};
using SchematicDesignPtr = std::shared_ptr<SchematicDesign>;

class Project {
public:
    virtual ~Project() = default;
    virtual QString Name() const = 0;
    virtual QStringList BoardNames() const = 0;
    virtual QString RootSchematic(const QString& board) const = 0;
};
using ProjectPtr = std::shared_ptr<Project>;

class Application {
public:
    virtual ~Application() = default;
    virtual ProjectPtr GetProject() const = 0;
    virtual SchematicDesignPtr Design() const = 0;
    virtual QString ActiveBoardName() const = 0;
    // Query by kind: with `selectedOnly` the selected objects only.
    virtual ComponentList QueryComponents(bool selectedOnly) const = 0;
    virtual std::vector<BlockPtr> QueryBlocks(bool selectedOnly) const = 0;
    // Opens a sheet of the schematic instantiated at `instancePath` ("A1\B2") below the root
    // schematic; false when the path or the sheet does not resolve.
    virtual bool OpenInstanceSheet(const QString& rootSchematic, const QString& instancePath, const QString& sheet) = 0;
    virtual ViewPtr CurrentView() const = 0;
};
using ApplicationPtr = std::shared_ptr<Application>;

} // namespace cad::dx
