/*
 * Installs a row painter on the list. The painter captures this object, which must therefore exist
 * for as long as the list paints rows.
 */
#include "screens/widgets/gridlist.h"

#include "platform/controls.h"

#include <QApplication>
#include <QPainter>

GridList::GridList(ListView& list, int rowHeight) : m_list(list) {
    m_list.setOwnerDrawRows(rowHeight, [this](QPainter& p, const QRect& rowRect, int row, bool selected) {
        const QPalette& pal = m_list.palette();
        p.save();
        p.setFont(QApplication::font());
        int left = rowRect.left();
        // At least one pass, so the row's background is filled even when no column is in use.
        for (int column = 0; column < std::max(1, m_list.columnCountInUse()); ++column) {
            const QString text = QString::fromStdString(m_list.itemText(row, column)).left(256);
            // Each cell reaches the row's end and the next one paints over it: in a 200-pixel row
            // with a first column of 80, the second cell covers the last 120.
            const QRect r(left, rowRect.top(), rowRect.right() - left + 1, rowRect.height());
            p.fillRect(r, selected ? pal.highlight() : pal.base());
            p.setPen(selected ? pal.highlightedText().color() : pal.text().color());
            p.drawText(r.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
            left += m_list.columnWidthAt(column);
        }
        p.restore();
    });
}
