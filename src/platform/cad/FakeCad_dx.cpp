// The fake DxDesigner: a project of schematics whose sheets open as the readers ask, each sheet one
// block with its components.
#include "platform/cad/FakeCad.h"
#include "platform/cad/FakeCad_json.h"

namespace cad {
namespace fake {

namespace {

// Record of what callers did. The model, every view and every component hold the same instance, so
// a call on any of them shows up in the FakeCad getters. Views and components keep this rather
// than the model itself, which owns the components and would otherwise form an ownership cycle.
struct DxState {
    QString activeView;
    int redraws = 0;
    QStringList selectedByCalls;
    QStringList instanceOpens;
};

using AttrList = std::shared_ptr<std::vector<dx::AttributePtr>>;

class FakeAttribute : public dx::Attribute {
public:
    // Takes two to four texts, as attributeTexts checks. With two, the first reading repeats the
    // value and the second is empty: ["R", "10k"] reads "10k" and "". A third text replaces the
    // first reading, a fourth sets the second.
    FakeAttribute(const QStringList& texts, const AttrList& owner)
        : name_(texts.value(0)), value_(texts.value(1)), first_(texts.size() > 2 ? texts[2] : texts.value(1)),
          second_(texts.value(3)), owner_(owner) {}
    QString Name() const override { return name_; }
    const QString& name() const { return name_; }
    QString Value() const override { return value_; }
    QString FirstReading() const override { return first_; }
    QString SecondReading() const override { return second_; }
    // Removes this very object from its list by address, so another attribute of the same name
    // stays. Attributes() hands out copies of the list, so a caller may delete while looping over
    // such a copy.
    void Delete() override {
        if (const AttrList owner = owner_.lock())
            std::erase_if(*owner, [this](const dx::AttributePtr& a) { return a.get() == this; });
    }

private:
    QString name_, value_, first_, second_;
    // Weak because the list owns the attributes; a strong pointer here would keep both alive
    // forever. Once the list is gone, Delete does nothing.
    std::weak_ptr<std::vector<dx::AttributePtr>> owner_;
};

// The lists hold only the fake's own attributes, whose names are compared without copying them.
dx::AttributePtr findIn(const AttrList& list, const QString& name) {
    // The first match wins when a name occurs twice, and the comparison is case-sensitive.
    for (const dx::AttributePtr& a : *list)
        if (static_cast<const FakeAttribute&>(*a).name() == name) return a;
    return nullptr;
}

class FakeView : public dx::View {
public:
    FakeView(QString block, std::shared_ptr<DxState> state) : block_(std::move(block)), state_(std::move(state)) {}
    // Only the name is recorded. The blocks of all sheets of one schematic carry the schematic's
    // name, so activating any of their views leaves the same text.
    void Activate() override { state_->activeView = block_; }
    void Redraw() override { ++state_->redraws; }

private:
    QString block_;
    std::shared_ptr<DxState> state_;
};

class FakeBlock : public dx::Block {
    QString name_;
    dx::ViewPtr view_;

public:
    // view_ is built from the member name_, since the parameter has already been moved from. This
    // relies on name_ being declared before view_.
    FakeBlock(QString name, const std::shared_ptr<DxState>& state)
        : name_(std::move(name)), view_(std::make_shared<FakeView>(name_, state)),
          attrs(std::make_shared<std::vector<dx::AttributePtr>>()) {}
    QString Name(int) const override { return name_; }
    std::vector<dx::AttributePtr> Attributes() const override { return *attrs; }
    dx::AttributePtr FindAttribute(const QString& name) const override { return findIn(attrs, name); }
    dx::BlockPtr Below() const override { return below; }
    dx::ViewPtr GetView() const override { return view_; }
    void Further() override {}

    // Shared with the attributes' weak owner pointers, so the list must be changed in place;
    // replacing it would cut off the Delete of attributes already handed out.
    AttrList attrs;
    // Null unless the loader sets it, which it does only for the symbol block of a component that
    // names a schematic below.
    dx::BlockPtr below;
};

class FakeComponent : public dx::Component {
public:
    explicit FakeComponent(std::shared_ptr<DxState> state)
        : attrs(std::make_shared<std::vector<dx::AttributePtr>>()), state_(std::move(state)) {}
    std::vector<dx::AttributePtr> Attributes() const override { return *attrs; }
    dx::AttributePtr FindAttribute(const QString& name) const override { return findIn(attrs, name); }
    dx::BlockPtr HoldingBlock() const override { return holding; }
    dx::BlockPtr SymbolBlock() const override { return symbol; }
    QString InstanceText() const override { return instance; }
    // Each call with true adds an entry, even if the component was selected already; deselecting
    // adds none.
    void SetSelected(bool on) override {
        selected = on;
        if (on) state_->selectedByCalls << instance;
    }

    AttrList attrs;
    // `holding` is the block of the sheet the component lies on, `symbol` a block of its own.
    // Neither block points back to the component.
    dx::BlockPtr holding, symbol;
    // `instance` is the element that instance paths are matched against; `below` names the
    // schematic to descend into and is empty for a component without one.
    QString instance, below;
    bool selected = false;

private:
    std::shared_ptr<DxState> state_;
};

class FakeSheet : public dx::Sheet {
public:
    explicit FakeSheet(QString name) : name_(std::move(name)) {}
    QString Name() const override { return name_; }

private:
    QString name_;
};

// One sheet as loaded. Its pointer serves as its identity when sheets are opened, and its `sheet`
// object is made once, so repeated openings return the same one.
struct SheetData {
    QString schematic, name;
    std::shared_ptr<FakeBlock> block;
    std::vector<std::shared_ptr<FakeComponent>> components;
    dx::SheetPtr sheet;
};

struct Schematic {
    QString name;
    std::vector<std::shared_ptr<SheetData>> sheets;
};

} // namespace

// The whole state behind the application, project and design objects, which are thin wrappers
// sharing one model.
struct DxModel {
    QString project, activeBoard;
    // Each entry is the board's name followed by the name of its root schematic.
    QList<std::array<QString, 2>> boards;
    std::vector<Schematic> schematics;
    QStringList schematicNames; // of `schematics`, in order
    // In opening order, each sheet at most once; openSheet keeps this in step with openComponents.
    std::vector<std::shared_ptr<SheetData>> open;
    // The components of the open sheets, in opening order; it only grows (dx::ComponentList).
    std::shared_ptr<std::vector<dx::ComponentPtr>> openComponents = std::make_shared<std::vector<dx::ComponentPtr>>();
    std::shared_ptr<DxState> state = std::make_shared<DxState>();
    // Must stay declared after `state`, which its initialiser uses.
    dx::ViewPtr currentView = std::make_shared<FakeView>(QString(), state);

    // The result points into the vector, so it is valid only while no schematic is added. The
    // loader adds them all before it opens a sheet.
    const Schematic* schematic(const QString& name) const {
        for (const Schematic& s : schematics)
            if (s.name == name) return &s;
        return nullptr;
    }
    std::shared_ptr<SheetData> sheet(const QString& schematicName, const QString& sheetName) const {
        if (const Schematic* s = schematic(schematicName))
            for (const auto& data : s->sheets)
                if (data->name == sheetName) return data;
        return nullptr;
    }
    // Opening a sheet that is already open changes nothing; without the check its components would
    // be listed twice.
    dx::SheetPtr openSheet(const std::shared_ptr<SheetData>& data) {
        if (std::find(open.begin(), open.end(), data) == open.end()) {
            open.push_back(data);
            openComponents->insert(openComponents->end(), data->components.begin(), data->components.end());
        }
        return data->sheet;
    }
};

namespace {

class FakeDesign : public dx::SchematicDesign {
public:
    explicit FakeDesign(std::shared_ptr<DxModel> m) : m_(std::move(m)) {}
    QStringList SchematicNames() const override { return m_->schematicNames; }
    QStringList SheetNames(const QString& schematic) const override {
        QStringList names;
        if (const Schematic* s = m_->schematic(schematic))
            for (const auto& data : s->sheets)
                names << data->name;
        return names;
    }
    dx::SheetPtr OpenSheet(const QString& schematic, const QString& sheet) override {
        const auto data = m_->sheet(schematic, sheet);
        return data ? m_->openSheet(data) : nullptr;
    }
    int OpenSheetCount() const override { return int(m_->open.size()); }
    // Positions count from 1: with two sheets open, 1 and 2 give a sheet while 0 and 3 give null.
    dx::SheetPtr OpenSheetAt(int position) const override {
        return position >= 1 && position <= int(m_->open.size()) ? m_->open[position - 1]->sheet : nullptr;
    }
    void Prepare() override {}

private:
    std::shared_ptr<DxModel> m_;
};

class FakeProject : public dx::Project {
public:
    explicit FakeProject(std::shared_ptr<DxModel> m) : m_(std::move(m)) {}
    QString Name() const override { return m_->project; }
    QStringList BoardNames() const override {
        QStringList names;
        for (const auto& board : m_->boards)
            names << board[0];
        return names;
    }
    QString RootSchematic(const QString& board) const override {
        for (const auto& b : m_->boards)
            if (b[0] == board) return b[1];
        return {};
    }

private:
    std::shared_ptr<DxModel> m_;
};

class FakeApplication : public dx::Application {
public:
    explicit FakeApplication(std::shared_ptr<DxModel> m) : m_(std::move(m)) {}
    dx::ProjectPtr GetProject() const override { return std::make_shared<FakeProject>(m_); }
    dx::SchematicDesignPtr Design() const override { return std::make_shared<FakeDesign>(m_); }
    QString ActiveBoardName() const override { return m_->activeBoard; }
    dx::ComponentList QueryComponents(bool selectedOnly) const override {
        // Hands out the shared list with its present length, without copying. Sheets opened later
        // append to the same list, beyond that length.
        if (!selectedOnly) return {m_->openComponents, m_->openComponents->size()};
        // The selected components go into a new list, so later openings or selections don't alter
        // it. Those on sheets that aren't open are not found, even if marked selected.
        auto found = std::make_shared<std::vector<dx::ComponentPtr>>();
        for (const dx::ComponentPtr& c : *m_->openComponents)
            if (static_cast<const FakeComponent&>(*c).selected) found->push_back(c);
        return {found, found->size()};
    }
    // One block per open sheet in opening order, whatever the argument.
    std::vector<dx::BlockPtr> QueryBlocks(bool) const override {
        std::vector<dx::BlockPtr> found;
        for (const auto& data : m_->open)
            found.push_back(data->block);
        return found;
    }
    // Walks down from the root, one component per path element, then opens the sheet in the
    // schematic reached. With root "top" and path "U1\U2", U1 on a sheet of "top" leads to its
    // `below`, say "mid"; U2 is sought there, and its `below` must hold the sheet. Any step that
    // fails returns false and opens nothing.
    bool OpenInstanceSheet(const QString& rootSchematic, const QString& instancePath, const QString& sheet) override {
        // Recorded before any check, so failed attempts are listed too, as "U1\U2|1".
        m_->state->instanceOpens << instancePath + QStringLiteral("|") + sheet;
        QString current = rootSchematic;
        // Splitting an empty path still yields one empty element, so an empty path does not stand
        // for the root schematic itself.
        for (const QString& element : instancePath.split(QLatin1Char('\\'))) {
            const Schematic* s = m_->schematic(current);
            if (!s) return false;
            QString next;
            // All sheets of the schematic are searched. The first component that matches and has
            // something below decides; one with the same instance but nothing below is passed
            // over.
            for (const auto& data : s->sheets)
                for (const auto& c : data->components)
                    if (next.isEmpty() && c->instance == element && !c->below.isEmpty()) next = c->below;
            if (next.isEmpty()) return false;
            current = next;
        }
        const auto data = m_->sheet(current, sheet);
        if (!data) return false;
        m_->openSheet(data);
        return true;
    }
    dx::ViewPtr CurrentView() const override { return m_->currentView; }

private:
    std::shared_ptr<DxModel> m_;
};

QStringList attributeTexts(const JsonReader& in, const QJsonValue& v, const QString& place) {
    const QJsonArray a = in.array(v, place);
    if (a.size() < 2 || a.size() > 4) in.fail(place, QStringLiteral("[name, value] or [name, value, first, second]"));
    QStringList texts;
    for (int i = 0; i < a.size(); ++i)
        texts << in.sharedText(a[i], place + QStringLiteral("[%1]").arg(i));
    return texts;
}

// Keeps the order of the description and gives each attribute the list it is put in, so that its
// Delete can find it. A missing "attributes" field adds nothing.
void addAttributes(const JsonReader& in, const QJsonObject& o, const QString& place, const AttrList& list) {
    const QJsonArray attrs = in.optionalArray(o, QStringLiteral("attributes"), place);
    for (int i = 0; i < attrs.size(); ++i) {
        const QString at = place + QStringLiteral(".attributes[%1]").arg(i);
        list->push_back(std::make_shared<FakeAttribute>(attributeTexts(in, attrs[i], at), list));
    }
}

} // namespace

// Builds the model in full or throws DescriptionError; no partly filled model is returned.
std::shared_ptr<DxModel> loadDx(const JsonReader& in, const QJsonObject& o) {
    const QString place = QStringLiteral("dxdesigner");
    auto m = std::make_shared<DxModel>();
    m->project = in.text(o, QStringLiteral("project"), place);
    m->activeBoard = in.optionalText(o, QStringLiteral("activeBoard"), place);
    const QJsonArray boards = in.array(o, QStringLiteral("boards"), place);
    for (int i = 0; i < boards.size(); ++i) {
        const QString at = place + QStringLiteral(".boards[%1]").arg(i);
        const QJsonObject b = in.object(boards[i], at);
        m->boards.append({in.text(b, QStringLiteral("name"), at), in.text(b, QStringLiteral("root"), at)});
    }
    const QJsonArray schematics = in.array(o, QStringLiteral("schematics"), place);
    for (int i = 0; i < schematics.size(); ++i) {
        const QString at = place + QStringLiteral(".schematics[%1]").arg(i);
        const QJsonObject s = in.object(schematics[i], at);
        Schematic schematic{in.text(s, QStringLiteral("name"), at), {}};
        const QJsonArray sheets = in.array(s, QStringLiteral("sheets"), at);
        for (int k = 0; k < sheets.size(); ++k) {
            const QString sheetAt = at + QStringLiteral(".sheets[%1]").arg(k);
            const QJsonObject sh = in.object(sheets[k], sheetAt);
            auto data = std::make_shared<SheetData>();
            data->schematic = schematic.name;
            data->name = in.text(sh, QStringLiteral("name"), sheetAt);
            data->block = std::make_shared<FakeBlock>(schematic.name, m->state);
            data->sheet = std::make_shared<FakeSheet>(schematic.name + QStringLiteral(".") + data->name);
            addAttributes(in, sh, sheetAt, data->block->attrs);
            const QJsonArray comps = in.optionalArray(sh, QStringLiteral("components"), sheetAt);
            for (int c = 0; c < comps.size(); ++c) {
                const QString compAt = sheetAt + QStringLiteral(".components[%1]").arg(c);
                const QJsonObject co = in.object(comps[c], compAt);
                auto comp = std::make_shared<FakeComponent>(m->state);
                addAttributes(in, co, compAt, comp->attrs);
                // Looked up after the attributes are added, since it is one of them. It supplies
                // the instance when the description gives none: a "Ref Designator" of "U3" makes
                // the instance "U3".
                const dx::AttributePtr ref = comp->FindAttribute(QStringLiteral("Ref Designator"));
                comp->instance = in.optionalText(co, QStringLiteral("instance"), compAt);
                if (comp->instance.isEmpty() && ref) comp->instance = ref->Value();
                comp->below = in.optionalText(co, QStringLiteral("below"), compAt);
                // Set directly rather than through SetSelected, so a selection from the
                // description doesn't appear among those made by calls.
                comp->selected = in.optionalBool(co, QStringLiteral("selected"), compAt);
                comp->holding = data->block;
                auto symbol =
                    std::make_shared<FakeBlock>(in.optionalText(co, QStringLiteral("symbol"), compAt), m->state);
                // A bare block with just the name; it is not one of the blocks of that schematic's
                // sheets and has no attributes.
                if (!comp->below.isEmpty()) symbol->below = std::make_shared<FakeBlock>(comp->below, m->state);
                comp->symbol = symbol;
                data->components.push_back(comp);
            }
            schematic.sheets.push_back(data);
        }
        // The name must be taken before the next line moves the schematic away.
        m->schematicNames << schematic.name;
        m->schematics.push_back(std::move(schematic));
    }
    // Read last, because an entry may name a sheet of any schematic.
    const QJsonArray open = in.optionalArray(o, QStringLiteral("open"), place);
    for (int i = 0; i < open.size(); ++i) {
        const QString at = place + QStringLiteral(".open[%1]").arg(i);
        const QString name = in.text(open[i], at);
        // Split at the first dot: "top.1" is sheet "1" of "top", and "top.a.b" is sheet "a.b". No
        // dot, or one at the start, counts as no such sheet.
        const int dot = int(name.indexOf(QLatin1Char('.')));
        const auto data = dot > 0 ? m->sheet(name.left(dot), name.mid(dot + 1)) : nullptr;
        if (!data) in.fail(at, QStringLiteral("no sheet \"%1\"").arg(name));
        m->openSheet(data);
    }
    return m;
}

} // namespace fake

// Null when there is no dx_. Each call makes a new object on the same model, so open sheets and
// records carry over between them.
dx::ApplicationPtr FakeCad::DxApplication() const {
    return dx_ ? std::make_shared<fake::FakeApplication>(dx_) : nullptr;
}

QStringList FakeCad::DxOpenSheets() const {
    QStringList names;
    if (dx_)
        for (const auto& data : dx_->open)
            names << data->sheet->Name();
    return names;
}

// The component list is replaced, not cleared, because lists handed out by QueryComponents share
// the old one and still count on its elements. Selections and the records of calls are kept.
void FakeCad::DxCloseAllSheets() {
    if (!dx_) return;
    dx_->open.clear();
    dx_->openComponents = std::make_shared<std::vector<dx::ComponentPtr>>();
}

QStringList FakeCad::DxInstanceOpens() const {
    return dx_ ? dx_->state->instanceOpens : QStringList();
}

QString FakeCad::DxActiveView() const {
    return dx_ ? dx_->state->activeView : QString();
}

int FakeCad::DxRedraws() const {
    return dx_ ? dx_->state->redraws : 0;
}

QStringList FakeCad::DxSelectedByCalls() const {
    return dx_ ? dx_->state->selectedByCalls : QStringList();
}

// Reads the sheet whether or not it is open, from the live list, so attributes deleted through the
// interface are gone from the result. An unknown sheet gives an empty list.
QStringList FakeCad::DxSheetAttributeNames(const QString& schematic, const QString& sheet) const {
    QStringList names;
    if (const auto data = dx_ ? dx_->sheet(schematic, sheet) : nullptr)
        for (const auto& a : *data->block->attrs)
            names << a->Name();
    return names;
}

} // namespace cad
