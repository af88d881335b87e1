#pragma once
#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

// The platform's own control classes, where Qt's widgets need a little help to behave as
// the screens expect.

// An image or text label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    bool notify = false;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A picture looks the same whether enabled or not.
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose face the screen paints (bitmap buttons).
class OwnerDrawButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;
    std::function<void(QPainter&, OwnerDrawButton&)> paintFace;
    std::function<void(int)> hoverEvent; // enter, leave, mouse move
    bool isDefault = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A list view: report or list mode, columns of given widths (a width-0 column holds a
// hidden value), optional check boxes, and optional owner-drawn rows of fixed height.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void insertColumn(int index, const std::string& title, int width);
    // Removes every row and every column.
    void deleteAllColumns();
    int columnCountInUse() const { return m_columns; }
    int columnWidthAt(int index) const; // the width the column was given
    std::string columnTitle(int index) const;

    int rowCount() const { return topLevelItemCount(); }
    int insertRow(int row, const std::string& text); // returns the row it got
    void setItemText(int row, int column, const std::string& text);
    std::string itemText(int row, int column) const;
    void deleteRow(int row);
    void deleteAllRows();

    int selectedRow() const; // first selected row, -1 for none
    std::vector<int> selectedRows() const;
    void setSelectedRows(const std::vector<int>& rows);

    void setCheckBoxes(bool on) { m_checkBoxes = on; }
    bool hasCheckBoxes() const { return m_checkBoxes; }
    void setRowChecked(int row, bool checked);
    bool isRowChecked(int row) const;

    // Owner-drawn rows: every row is rowHeight pixels high and painted by drawRow.
    void
    setOwnerDrawRows(int rowHeight,
                     std::function<void(QPainter&, const QRect& rowRect, int row, bool selected)> drawRow);
    int clientWidth() const;
    int rowAt(const QPoint& viewportPos) const; // -1 below the last row

signals:
    void selectionChangedByUser();
    void rowDoubleClicked(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_columns = 0;
    std::vector<int> m_widths;
    bool m_checkBoxes = false;
    int m_rowHeight = 0;
    std::function<void(QPainter&, const QRect&, int, bool)> m_drawRow;
    friend class OwnerRowDelegate;
};

// Tab control: its tabs and frame; the controls of its page are siblings lying over it.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    void insertTab(int index, const std::string& text);
    std::vector<std::string> tabTexts() const;
    // The page area in the coordinates of the tab control's parent.
    QRect pageRect() const;
};
