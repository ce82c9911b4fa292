// The fake P-CAD function library: designs per kind, walked, changed and asked as the library
// does, with the failures the description asks for.
#include "platform/cad/FakeCad.h"
#include "platform/cad/FakeCad_json.h"

namespace cad {

using namespace fake;

class FakeCad::FakeDbx : public Dbx {
public:
    explicit FakeDbx(FakeCad& cad) : cad_(cad) {}

    int TOpenDesign(int, int, const QString& kind, QByteArray& context) override {
        if (!cad_.pcad_.contains(kind)) return kDbxNoConnection;
        if (const int failure = failed(QStringLiteral("TOpenDesign"), kind)) return failure;
        ++cad_.dbxOpens_;
        context = kind.toUtf8();
        return kDbxOk;
    }
    int TCloseDesign(QByteArray& context, int) override {
        if (!design(context)) return kDbxNoConnection;
        ++cad_.dbxCloses_;
        context.clear();
        return kDbxOk;
    }
    int TGetDesignInfo(QByteArray& context, QByteArray& info) override {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (const int failure = failed(QStringLiteral("TGetDesignInfo"), d->name)) return failure;
        dbxfield::setText(info, 0, 100, d->name);
        return kDbxOk;
    }
    int TGetFirstComponent(QByteArray& context, QByteArray& component) override {
        componentAt_ = 0;
        return giveComponent(context, component);
    }
    int TGetNextComponent(QByteArray& context, QByteArray& component) override {
        ++componentAt_;
        return giveComponent(context, component);
    }
    int TGetFirstCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) override {
        const int status = findComponent(context, refDes, attrOwner_);
        attrAt_ = 0;
        return status ? status : giveAttribute(context, attribute);
    }
    int TGetNextCompAttribute(QByteArray& context, QByteArray& attribute) override {
        ++attrAt_;
        return giveAttribute(context, attribute);
    }
    int TGetFirstCompSymbol(QByteArray& context, const QByteArray& refDes, QByteArray& symbol) override {
        const int status = findComponent(context, refDes, symbolOwner_);
        symbolAt_ = 0;
        return status ? status : giveSymbol(context, symbol);
    }
    int TGetNextCompSymbol(QByteArray& context, QByteArray& symbol) override {
        ++symbolAt_;
        return giveSymbol(context, symbol);
    }
    int TModifySymbol(QByteArray& context, QByteArray& symbol) override {
        PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        const std::array<qint32, 2> pair{dbxfield::integer(symbol, 216), dbxfield::integer(symbol, 220)};
        const auto [owner, at] = d->findSymbol(pair);
        if (owner < 0) return kDbxItemNotFound;
        PcadSymbol& s = d->components[owner].symbols[at];
        if (const int failure = failed(QStringLiteral("TModifySymbol"), s.text)) return failure;
        s.text = dbxfield::text(symbol, 104, 100);
        d->renameComponent(owner, s.text);
        return kDbxOk;
    }
    int TGetFirstDesignAttribute(QByteArray& context, QByteArray& attribute) override {
        designAttrAt_ = 0;
        return giveDesignAttribute(context, attribute);
    }
    int TGetNextDesignAttribute(QByteArray& context, QByteArray& attribute) override {
        ++designAttrAt_;
        return giveDesignAttribute(context, attribute);
    }
    int TDeleteDesignAttribute(QByteArray& context, QByteArray& attribute) override {
        PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        const QString name = dbxfield::text(attribute, 4, 100);
        if (const int failure = failed(QStringLiteral("TDeleteDesignAttribute"), name)) return failure;
        return removeAttribute(d->attributes, name);
    }
    int TDeleteCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) override {
        int owner = -1;
        if (const int status = findComponent(context, refDes, owner)) return status;
        const QString name = dbxfield::text(attribute, 4, 100);
        if (const int failure = failed(QStringLiteral("TDeleteCompAttribute"), name)) return failure;
        return removeAttribute(design(context)->components[owner].attributes, name);
    }
    int TModifyCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) override {
        int owner = -1;
        if (const int status = findComponent(context, refDes, owner)) return status;
        return changeAttribute(QStringLiteral("TModifyCompAttribute"), design(context)->components[owner].attributes,
                               attribute, false);
    }
    int TAddCompAttribute(QByteArray& context, const QByteArray& refDes, QByteArray& attribute) override {
        int owner = -1;
        if (const int status = findComponent(context, refDes, owner)) return status;
        return changeAttribute(QStringLiteral("TAddCompAttribute"), design(context)->components[owner].attributes,
                               attribute, true);
    }
    int TModifyDesignAttribute(QByteArray& context, QByteArray& attribute) override {
        PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        return changeAttribute(QStringLiteral("TModifyDesignAttribute"), d->attributes, attribute, false);
    }
    int TAddDesignAttribute(QByteArray& context, QByteArray& attribute) override {
        PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        return changeAttribute(QStringLiteral("TAddDesignAttribute"), d->attributes, attribute, true);
    }
    int TSaveDesign(QByteArray& context) override {
        PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (const int failure = failed(QStringLiteral("TSaveDesign"), d->name)) return failure;
        ++d->saves;
        return kDbxOk;
    }
    int TGetFirstSelectedItem(QByteArray& context, QByteArray& item) override {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (!d->hasSelection) return kDbxNoMoreItems;
        for (const PcadComponent& c : d->components) {
            if (c.id != d->selectedComponent) continue;
            dbxfield::setInteger(item, 1620, c.id);
            dbxfield::setText(item, 1624, 100, c.refDes);
            const int symbolText = cad_.pcadVersion_ == 16000 ? 8292 : 8692;
            dbxfield::setText(item, symbolText, 100, c.symbols.value(d->selectedSymbol).text);
            return kDbxOk;
        }
        return kDbxNoMoreItems;
    }

private:
    PcadDesign* design(const QByteArray& context) {
        if (context.isEmpty()) return nullptr;
        for (auto it = cad_.pcad_.begin(); it != cad_.pcad_.end(); ++it)
            if (it.key() == QLatin1StringView(context)) return &*it;
        return nullptr;
    }
    int failed(const QString& call, const QString& text) const {
        for (const DbxFailure& f : cad_.failures_)
            if (f.call == call && (f.text.isEmpty() || f.text == text)) return f.status;
        return kDbxOk;
    }
    int findComponent(QByteArray& context, const QByteArray& refDes, int& owner) {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        owner = d->findComponent(dbxfield::text(refDes + QByteArray(1, '\0'), 0, int(refDes.size()) + 1));
        return owner < 0 ? kDbxComponentNotFound : kDbxOk;
    }
    int giveComponent(QByteArray& context, QByteArray& component) {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (componentAt_ >= d->components.size()) return kDbxNoMoreComponents;
        dbxfield::setInteger(component, 0, d->components[componentAt_].id);
        dbxfield::setText(component, 4, 100, d->components[componentAt_].refDes);
        return kDbxOk;
    }
    int giveAttribute(QByteArray& context, QByteArray& attribute) {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (attrOwner_ < 0 || attrOwner_ >= d->components.size()) return kDbxNoMoreItems;
        return fillAttribute(d->components[attrOwner_].attributes, attrAt_, attribute);
    }
    int giveDesignAttribute(QByteArray& context, QByteArray& attribute) {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        return fillAttribute(d->attributes, designAttrAt_, attribute);
    }
    static int fillAttribute(const QList<std::array<QString, 2>>& list, int at, QByteArray& attribute) {
        if (at >= list.size()) return kDbxNoMoreItems;
        dbxfield::setText(attribute, 4, 100, list[at][0]);
        dbxfield::setText(attribute, 104, 256, list[at][1]);
        return kDbxOk;
    }
    int giveSymbol(QByteArray& context, QByteArray& symbol) {
        const PcadDesign* d = design(context);
        if (!d) return kDbxNoConnection;
        if (symbolOwner_ < 0 || symbolOwner_ >= d->components.size()) return kDbxNoMoreItems;
        const QList<PcadSymbol>& symbols = d->components[symbolOwner_].symbols;
        if (symbolAt_ >= symbols.size()) return kDbxNoMoreItems;
        dbxfield::setText(symbol, 104, 100, symbols[symbolAt_].text);
        dbxfield::setInteger(symbol, 216, symbols[symbolAt_].pair[0]);
        dbxfield::setInteger(symbol, 220, symbols[symbolAt_].pair[1]);
        return kDbxOk;
    }
    // Sets the value of the attribute the record names, or appends it (`add`); an attribute to set
    // must be there, one to add must not.
    int changeAttribute(const QString& call, QList<std::array<QString, 2>>& list, const QByteArray& attribute,
                        bool add) const {
        const QString name = dbxfield::text(attribute, 4, 100);
        if (const int failure = failed(call, name)) return failure;
        for (std::array<QString, 2>& a : list) {
            if (a[0] != name) continue;
            if (add) return kDbxDuplicateAttribute;
            a[1] = dbxfield::text(attribute, 104, 256);
            return kDbxOk;
        }
        if (!add) return kDbxItemNotFound;
        list.append({name, dbxfield::text(attribute, 104, 256)});
        return kDbxOk;
    }
    static int removeAttribute(QList<std::array<QString, 2>>& list, const QString& name) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i][0] == name) {
                list.removeAt(i);
                return kDbxOk;
            }
        return kDbxItemNotFound;
    }

    FakeCad& cad_;
    int componentAt_ = 0, attrAt_ = 0, symbolAt_ = 0, designAttrAt_ = 0;
    int attrOwner_ = -1, symbolOwner_ = -1;
};

FakeCad::FakeCad() : dbx_(std::make_unique<FakeDbx>(*this)) {}
FakeCad::~FakeCad() = default;

Dbx& FakeCad::DbxLibrary() {
    return *dbx_;
}

QStringList FakeCad::PcadWindowTitles() const {
    const QString year = pcadVersion_ == 16000 ? QStringLiteral("2002") : QStringLiteral("2006");
    QStringList titles;
    for (auto it = pcad_.cbegin(); it != pcad_.cend(); ++it) {
        const QString program = it.key() == QStringLiteral("pcb") ? QStringLiteral("PCB") : QStringLiteral("Schematic");
        QString file = it->name;
        file = file.mid(std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/'))) + 1);
        titles << QStringLiteral("P-CAD %1 %2 - %3").arg(year, program, file);
    }
    return titles;
}

const fake::PcadDesign* FakeCad::PcadDesignOf(const QString& kind) const {
    const auto it = pcad_.find(kind);
    return it == pcad_.end() ? nullptr : &*it;
}

void FakeCad::RenameRefDes(const QString& kind, const QString& from, const QString& to) {
    const auto it = pcad_.find(kind);
    if (it == pcad_.end() || from == to) return;
    for (int position = it->findComponent(from); position >= 0; position = it->findComponent(from)) {
        PcadComponent& c = it->components[position];
        it->renameComponent(position, to);
        for (PcadSymbol& s : c.symbols)
            if (s.text.startsWith(from)) s.text = to + s.text.mid(from.size());
    }
}

namespace fake {

int PcadDesign::findComponent(const QString& refDes) const {
    const auto it = positionsByRefDes_.constFind(refDes);
    return it == positionsByRefDes_.cend() || it->isEmpty() ? -1 : it->constFirst();
}

void PcadDesign::renameComponent(int position, const QString& refDes) {
    QString& old = components[position].refDes;
    if (old == refDes) return;
    positionsByRefDes_[old].removeOne(position);
    QList<int>& positions = positionsByRefDes_[refDes];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
    old = refDes;
}

std::pair<int, int> PcadDesign::findSymbol(const std::array<qint32, 2>& pair) const {
    return symbolsByPair_.value({pair[0], pair[1]}, {-1, -1});
}

void PcadDesign::indexComponents() {
    positionsByRefDes_.clear();
    symbolsByPair_.clear();
    for (int i = 0; i < components.size(); ++i) {
        positionsByRefDes_[components[i].refDes].append(i);
        for (int k = 0; k < components[i].symbols.size(); ++k) {
            const std::pair<qint32, qint32> pair{components[i].symbols[k].pair[0], components[i].symbols[k].pair[1]};
            if (!symbolsByPair_.contains(pair)) symbolsByPair_.insert(pair, {i, k});
        }
    }
}

} // namespace fake

namespace fake {

namespace {

fake::PcadDesign loadDesign(const JsonReader& in, const QJsonObject& o, const QString& place) {
    fake::PcadDesign d;
    d.name = in.text(o, QStringLiteral("name"), place);
    const auto pairs = [&](const QJsonObject& owner, const QString& at) {
        QList<std::array<QString, 2>> list;
        const QJsonArray attrs = in.optionalArray(owner, QStringLiteral("attributes"), at);
        for (int i = 0; i < attrs.size(); ++i) {
            const QString attrAt = at + QStringLiteral(".attributes[%1]").arg(i);
            const QJsonArray a = in.array(attrs[i], attrAt);
            if (a.size() != 2) in.fail(attrAt, QStringLiteral("[name, value] expected"));
            list.append({in.text(a[0], attrAt + QStringLiteral("[0]")), in.text(a[1], attrAt + QStringLiteral("[1]"))});
        }
        return list;
    };
    d.attributes = pairs(o, place);
    const QJsonArray comps = in.optionalArray(o, QStringLiteral("components"), place);
    for (int i = 0; i < comps.size(); ++i) {
        const QString at = place + QStringLiteral(".components[%1]").arg(i);
        const QJsonObject co = in.object(comps[i], at);
        PcadComponent c;
        c.id = in.integer(co, QStringLiteral("id"), at);
        c.refDes = in.text(co, QStringLiteral("refdes"), at);
        c.attributes = pairs(co, at);
        const QJsonArray symbols = in.optionalArray(co, QStringLiteral("symbols"), at);
        for (int k = 0; k < symbols.size(); ++k) {
            const QString symAt = at + QStringLiteral(".symbols[%1]").arg(k);
            const QJsonObject so = in.object(symbols[k], symAt);
            const QJsonArray pair = in.array(so, QStringLiteral("pair"), symAt);
            if (pair.size() != 2) in.fail(symAt + QStringLiteral(".pair"), QStringLiteral("two numbers expected"));
            c.symbols.append({in.text(so, QStringLiteral("text"), symAt),
                              {in.integer(pair[0], symAt + QStringLiteral(".pair[0]")),
                               in.integer(pair[1], symAt + QStringLiteral(".pair[1]"))}});
        }
        d.components.append(c);
    }
    d.indexComponents();
    if (o.contains(QStringLiteral("selected"))) {
        const QString at = place + QStringLiteral(".selected");
        const QJsonObject sel = in.object(o[QStringLiteral("selected")], at);
        d.hasSelection = true;
        d.selectedComponent = in.integer(sel, QStringLiteral("component"), at);
        d.selectedSymbol = sel.contains(QStringLiteral("symbol")) ? in.integer(sel, QStringLiteral("symbol"), at) : 0;
    }
    return d;
}

} // namespace

} // namespace fake

QString FakeCad::load(const QJsonObject& root) {
    const JsonReader in;
    try {
        if (root.contains(QStringLiteral("dxdesigner")))
            dx_ = fake::loadDx(in, in.object(root[QStringLiteral("dxdesigner")], QStringLiteral("dxdesigner")));
        if (root.contains(QStringLiteral("pcad"))) {
            const QString place = QStringLiteral("pcad");
            const QJsonObject p = in.object(root[place], place);
            pcadVersion_ =
                p.contains(QStringLiteral("version")) ? in.integer(p, QStringLiteral("version"), place) : 18000;
            if (pcadVersion_ != 16000 && pcadVersion_ != 18000)
                in.fail(place + QStringLiteral(".version"), QStringLiteral("16000 or 18000 expected"));
            for (const QString& kind : {QStringLiteral("sch"), QStringLiteral("pcb")})
                if (p.contains(kind))
                    pcad_.insert(kind, fake::loadDesign(in, in.object(p[kind], place + QStringLiteral(".") + kind),
                                                        place + QStringLiteral(".") + kind));
            const QJsonArray failures = in.optionalArray(p, QStringLiteral("failures"), place);
            for (int i = 0; i < failures.size(); ++i) {
                const QString at = place + QStringLiteral(".failures[%1]").arg(i);
                const QJsonObject f = in.object(failures[i], at);
                QString text = in.optionalText(f, QStringLiteral("text"), at);
                if (text.isEmpty()) text = in.optionalText(f, QStringLiteral("name"), at);
                failures_.append(
                    {in.text(f, QStringLiteral("call"), at), text, in.integer(f, QStringLiteral("status"), at)});
            }
        }
        return {};
    } catch (const fake::DescriptionError& e) {
        return e.place + QStringLiteral(": ") + e.what;
    }
}

} // namespace cad
