#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/safe/FileAccess.h"
#include <QFileInfo>
#include <QImage>

namespace xl {

namespace {

[[noreturn]] void noItem(int index) {
    throw vb::Error(vb::errSubscript, QStringLiteral("Нет элемента с номером %1").arg(index));
}

} // namespace

// ---- Hyperlinks ----

int Hyperlinks::Count() const {
    return static_cast<int>(sheet_->hyperlinks().size());
}

Hyperlink Hyperlinks::Item(int index) const {
    if (index < 1 || index > Count()) noItem(index);
    return Hyperlink(sheet_, index - 1);
}

Hyperlink Hyperlinks::Add(const Range& anchor, const QString& address, const QString& subAddress,
                          const QString& screenTip, const QString& textToDisplay) {
    if (anchor.Worksheet() != sheet_)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Ссылка должна быть на этом листе"));
    const Rect area = anchor.MergeArea().area().rows() > 1 || anchor.MergeArea().area().columns() > 1
                          ? anchor.MergeArea().area()
                          : anchor.area();
    sheet_->hyperlinks().link(HyperlinkData{area, address, subAddress, screenTip});
    const Range first = anchor.Cells(1, 1);
    if (!textToDisplay.isEmpty())
        first.Worksheet()->setCellValue({first.Row(), first.Column()}, textToDisplay);
    else if (isEmpty(first.Value2()))
        first.Worksheet()->setCellValue({first.Row(), first.Column()}, address.isEmpty() ? subAddress : address);
    // The link style: blue and underlined.
    first.Font().change([](FontFormat& font) {
        font.setColor(0xFF0000);
        font.underline = xlUnderlineStyleSingle;
    });
    sheet_->Application()->contentChanged(*sheet_, area);
    return Hyperlink(sheet_, Count() - 1);
}

void Hyperlinks::Delete() {
    sheet_->hyperlinks().clear();
}

namespace {
const HyperlinkData& link(Worksheet* sheet, int index) {
    if (index < 0 || index >= static_cast<int>(sheet->hyperlinks().size())) noItem(index + 1);
    return sheet->hyperlinks()[index];
}
} // namespace

QString Hyperlink::Address() const {
    return link(sheet_, index_).address;
}
QString Hyperlink::SubAddress() const {
    return link(sheet_, index_).subAddress;
}
QString Hyperlink::ScreenTip() const {
    return link(sheet_, index_).screenTip;
}
xl::Range Hyperlink::Range() const {
    return xl::Range(sheet_, link(sheet_, index_).anchor);
}
void Hyperlink::Delete() {
    link(sheet_, index_);
    sheet_->hyperlinks().erase(static_cast<size_t>(index_));
}

// ---- Shapes ----

int Shapes::Count() const {
    return static_cast<int>(sheet_->pictures().size());
}

Shape Shapes::Item(int index) const {
    if (index < 1 || index > Count()) noItem(index);
    return Shape(sheet_, index - 1);
}

Shape Shapes::Item(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (sheet_->pictures()[i].name.compare(name, Qt::CaseInsensitive) == 0) return Shape(sheet_, i);
    throw vb::Error(vb::errSubscript, QStringLiteral("Нет рисунка ") + name);
}

namespace {

// The cell holding a point and the point's offset inside it, along one axis.
template <class Size>
std::pair<int, double> cellAt(double position, int limit, Size size) {
    int i = 1;
    double start = 0;
    while (i < limit && start + size(i) <= position)
        start += size(i++);
    return {i, position - start};
}

} // namespace

Shape Shapes::AddPicture(const QString& fileName, bool, bool, double left, double top, double width, double height) {
    PictureData pic;
    try {
        pic.image = vb::readFile(fileName, vb::FileKind::Picture);
    } catch (const vb::Error& e) {
        throw vb::Error(vb::errFileNotFound, QStringLiteral("Не удалось открыть файл рисунка: ") + e.description());
    }
    const QImage image = QImage::fromData(pic.image);
    if (image.isNull())
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Файл не является рисунком: ") + fileName);
    pic.extension = QFileInfo(fileName).suffix().toLower();
    pic.width = width >= 0 ? width : image.width() * 0.75;
    pic.height = height >= 0 ? height : image.height() * 0.75;
    const auto [col, dx] = cellAt(left, kMaxColumns, [this](int c) { return sheet_->columnWidthPoints(c); });
    const auto [row, dy] = cellAt(top, kMaxRows, [this](int r) { return sheet_->rowHeightPoints(r); });
    pic.anchor = {row, col};
    pic.dx = dx;
    pic.dy = dy;
    int number = 1;
    for (const PictureData& p : sheet_->pictures()) {
        const QString prefix = QStringLiteral("Рисунок ");
        if (p.name.startsWith(prefix)) number = std::max(number, p.name.mid(prefix.size()).toInt() + 1);
    }
    pic.name = QStringLiteral("Рисунок %1").arg(number);
    sheet_->pictures().push_back(pic);
    return Shape(sheet_, Count() - 1);
}

namespace {
PictureData& picture(Worksheet* sheet, int index) {
    if (index < 0 || index >= static_cast<int>(sheet->pictures().size())) noItem(index + 1);
    return sheet->pictures()[index];
}
} // namespace

QString Shape::Name() const {
    return picture(sheet_, index_).name;
}
void Shape::setName(const QString& name) {
    picture(sheet_, index_).name = name;
}
double Shape::Left() const {
    const PictureData& p = picture(sheet_, index_);
    return sheet_->Cells(1, p.anchor.col).Left() + p.dx;
}
double Shape::Top() const {
    const PictureData& p = picture(sheet_, index_);
    return sheet_->Cells(p.anchor.row, 1).Top() + p.dy;
}
double Shape::Width() const {
    return picture(sheet_, index_).width;
}
double Shape::Height() const {
    return picture(sheet_, index_).height;
}
void Shape::Delete() {
    picture(sheet_, index_);
    sheet_->pictures().erase(sheet_->pictures().begin() + index_);
}

// ---- Page breaks ----

std::set<int>& PageBreaks::breaks() const {
    return horizontal_ ? sheet_->rowBreaks() : sheet_->columnBreaks();
}

int PageBreaks::Count() const {
    return static_cast<int>(breaks().size());
}

int PageBreaks::Location(int index) const {
    if (index < 1 || index > Count()) noItem(index);
    return *std::next(breaks().begin(), index - 1);
}

void PageBreaks::Add(const Range& before) {
    const int at = horizontal_ ? before.Row() : before.Column();
    if (at > 1) breaks().insert(at);
}

void PageBreaks::Delete(int index) {
    breaks().erase(Location(index));
}

} // namespace xl
