#include "platform/cfb/CompoundFile.h"
#include "platform/cfb/CompoundFileLayout.h"

#include <algorithm>
#include <functional>

namespace cfb {

namespace {

const char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The directory's own order of siblings: shorter names first, then by upper-case characters.
bool nameLess(const QString& a, const QString& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

} // namespace

bool isCompoundFile(QByteArrayView head) {
    return head.startsWith(QByteArrayView(Signature, 8));
}

CompoundFile::CompoundFile() {
    Entry root;
    root.name = QStringLiteral("Root Entry");
    root.type = 5;
    entries_.push_back(root);
}

QStringList CompoundFile::streamNames() const {
    QStringList out;
    for (const Entry& e : entries_)
        if (e.type == 2 && !e.path.isEmpty()) out << e.path;
    return out;
}

int CompoundFile::find(const QString& path) const {
    for (size_t i = 1; i < entries_.size(); ++i)
        if (!entries_[i].path.isEmpty() && entries_[i].path.compare(path, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool CompoundFile::hasStream(const QString& path) const {
    const int i = find(path);
    return i >= 0 && entries_[size_t(i)].type == 2;
}

QByteArray CompoundFile::stream(const QString& path) const {
    return hasStream(path) ? entries_[size_t(find(path))].data : QByteArray();
}

bool CompoundFile::replaceStream(const QString& path, QByteArray data) {
    if (!hasStream(path)) return false;
    entries_[size_t(find(path))].data = std::move(data);
    return true;
}

bool CompoundFile::addStream(const QString& path, QByteArray data) {
    const QStringList parts = path.split(QLatin1Char('/'));
    if (find(path) >= 0) return false;
    for (const QString& part : parts)
        if (part.isEmpty() || part.size() > 31) return false;
    uint32_t parent = 0;
    QString at;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        at = at.isEmpty() ? parts[k] : at + QLatin1Char('/') + parts[k];
        const bool last = k + 1 == parts.size();
        const int existing = find(at);
        if (existing >= 0) {
            if (entries_[size_t(existing)].type != 1) return false;
            parent = uint32_t(existing);
            continue;
        }
        Entry e;
        e.name = parts[k];
        e.path = at;
        e.type = last ? 2 : 1;
        if (last) e.data = std::move(data);
        entries_.push_back(e);
        linkChildren(parent);
        parent = uint32_t(entries_.size() - 1);
    }
    return true;
}

// Lays a storage's children anew as a balanced tree: black down to the last full level, red
// below it, so every path holds as many black entries and the tree is a valid red-black one.
void CompoundFile::linkChildren(uint32_t storage) {
    const QString prefix = storage == 0 ? QString() : entries_[storage].path + QLatin1Char('/');
    std::vector<uint32_t> children;
    for (size_t i = 1; i < entries_.size(); ++i) {
        const QString& p = entries_[i].path;
        if (p.startsWith(prefix) && !QStringView(p).sliced(prefix.size()).contains(QLatin1Char('/')) && !p.isEmpty())
            children.push_back(uint32_t(i));
    }
    std::sort(children.begin(), children.end(),
              [&](uint32_t a, uint32_t b) { return nameLess(entries_[a].name, entries_[b].name); });
    int fullLevels = 0;
    while ((size_t(2) << fullLevels) - 1 <= children.size())
        ++fullLevels;
    std::function<uint32_t(size_t, size_t, int)> build = [&](size_t from, size_t to, int depth) -> uint32_t {
        if (from >= to) return layout::NoStream;
        const size_t mid = from + (to - from) / 2;
        Entry& e = entries_[children[mid]];
        e.color = depth >= fullLevels ? 0 : 1;
        e.left = build(from, mid, depth + 1);
        e.right = build(mid + 1, to, depth + 1);
        return children[mid];
    };
    entries_[storage].child = build(0, children.size(), 0);
}

} // namespace cfb
