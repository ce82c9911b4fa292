#include "common/CaptionFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

namespace captionfit {

QString where(const QWidget* w) {
    const QRect r = w->geometry();
    return w->objectName() + QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

int captionWidth(const QWidget* w) {
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty()) return 0;
        // The frame's rounding on each side and the gap before the title.
        return w->fontMetrics().horizontalAdvance(QString(box->title()).remove(u'&')) + 16;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->placeholderText().isEmpty()) return 0;
        // The frame, the text's margins and the cursor.
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return w->fontMetrics().horizontalAdvance(edit->placeholderText()) + 2 * frame + 5;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(w); push && !push->text().isEmpty()) {
        // The text within the button's frame and margins; a push button's wider preferred size is
        // not what its caption needs.
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        return w->fontMetrics().horizontalAdvance(QString(push->text()).remove(u'&')) + 2 * (frame + margin);
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    if (label && (label->text().isEmpty() || label->wordWrap())) return 0;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (button && button->text().isEmpty()) return 0;
    return label || button ? w->sizeHint().width() : 0;
}

QRect inView(const QWidget* w, const QWidget* top) {
    QRect seen(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        seen &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return seen;
}

QStringList cutCaptions(const QWidget* top, const QStringList& dataLabels) {
    QStringList cut;
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || dataLabels.contains(w->objectName())) continue;
        const int needed = captionWidth(w);
        if (needed > inView(w, top).width())
            cut << where(w) + QStringLiteral(" cuts its caption, which needs %1").arg(needed);
    }
    return cut;
}

QStringList cutComboTexts(const QWidget* top, const QStringList& dataBoxes) {
    QStringList cut;
    for (const QComboBox* box : top->findChildren<QComboBox*>()) {
        if (!box->isVisible() || box->isEditable() || box->currentText().isEmpty()) continue;
        if (dataBoxes.contains(box->objectName())) continue;
        // The text within the box's frame and its arrow, as the box measures its own size.
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QSize text(box->fontMetrics().horizontalAdvance(box->currentText()), box->fontMetrics().height());
        const int needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
        if (needed > inView(box, top).width())
            cut << where(box) + QStringLiteral(" cuts \"%1\", which needs %2").arg(box->currentText()).arg(needed);
    }
    return cut;
}

QStringList touchingLabels(const QWidget* top, int gap) {
    QStringList touching;
    for (const QLabel* label : top->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) continue;
        if (!(label->alignment() & Qt::AlignLeft) && (label->alignment() & Qt::AlignHorizontal_Mask)) continue;
        const QRect at(label->mapTo(top, QPoint()), label->size());
        const int textEnd = at.x() + label->contentsRect().x() +
                            label->fontMetrics().horizontalAdvance(QString(label->text()).remove(u'&'));
        for (const QWidget* next : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool input = qobject_cast<const QLineEdit*>(next) || qobject_cast<const QComboBox*>(next) ||
                               qobject_cast<const QAbstractButton*>(next) ||
                               qobject_cast<const QAbstractSpinBox*>(next);
            if (!input || !next->isVisible()) continue;
            const QRect box(next->mapTo(top, QPoint()), next->size());
            const bool sameRow = box.top() < at.bottom() && at.top() < box.bottom();
            if (!sameRow || box.left() < at.left() || box.left() >= textEnd + gap) continue;
            touching << where(label) + QStringLiteral(" \"%1\" ends at %2, ").arg(label->text()).arg(textEnd) +
                            where(next) + QStringLiteral(" begins at %1").arg(box.left());
        }
    }
    return touching;
}

QStringList cutColumns(const QTreeWidget* list, bool texts) {
    QStringList cut;
    const QHeaderView* header = list->header();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A cell's text keeps the focus frame's margin and a pixel on either side.
    const int cellMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int shown = list->viewport()->width();
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c)) continue;
        const int width = list->columnWidth(c);
        const QString heading = list->headerItem()->text(c);
        const int headingNeeds = header->fontMetrics().horizontalAdvance(heading) + 2 * headerMargin;
        if (headingNeeds > width)
            cut << QStringLiteral("%1 heading \"%2\" needs %3 of %4")
                       .arg(list->objectName(), heading)
                       .arg(headingNeeds)
                       .arg(width);
        if (!texts) continue;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            // A first column's cell also holds the row's check box.
            int needs = list->fontMetrics().horizontalAdvance(row->text(c)) + 2 * cellMargin;
            if (c == 0 && row->data(0, Qt::CheckStateRole).isValid())
                needs += list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 2 * cellMargin;
            if (needs > width)
                cut << QStringLiteral("%1 row %2 \"%3\" needs %4 of %5")
                           .arg(list->objectName())
                           .arg(r)
                           .arg(row->text(c))
                           .arg(needs)
                           .arg(width);
        }
        if (header->sectionViewportPosition(c) + width > shown)
            cut << QStringLiteral("%1 column %2 ends at %3, past the %4 shown")
                       .arg(list->objectName())
                       .arg(c)
                       .arg(header->sectionViewportPosition(c) + width)
                       .arg(shown);
    }
    return cut;
}

} // namespace captionfit
