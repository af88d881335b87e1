#pragma once
#include <QAbstractButton>
#include <QDateTimeEdit>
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
//
// Controls whose state the program also changes (lists, tab controls, date-time pickers)
// signal the operator's changes only: a change made by the program, through these classes
// or through Qt's own calls, is not signalled. The automation interface acts as the operator
// through the *AsOperator calls.

// Tells a change made by the operator's own input (mouse, touch, keyboard, wheel) being
// delivered to a control from a change made by the program. A change signalled from within
// the control's own report (a handler refilling the list it was told about) is the program's.
class OperatorInput {
public:
    // True while operator input is being delivered and no report of it is running.
    bool active() const { return m_depth > 0 && !m_reporting; }
    // Runs deliver() as operator input when the event is one.
    template <typename Fn> bool deliver(const QEvent* event, Fn handle) {
        const bool input = isInput(event->type());
        m_depth += input ? 1 : 0;
        const bool result = handle();
        m_depth -= input ? 1 : 0;
        return result;
    }
    // Runs change() as the operator's action.
    template <typename Fn> void asOperator(Fn change) {
        ++m_depth;
        const bool wasReporting = m_reporting;
        m_reporting = false;
        change();
        m_reporting = wasReporting;
        --m_depth;
    }
    // Emits through report() when the change at hand is the operator's.
    template <typename Fn> void changed(Fn report) {
        if (!active())
            return;
        m_reporting = true;
        report();
        m_reporting = false;
    }
    static bool isInput(QEvent::Type type);

private:
    int m_depth = 0;
    bool m_reporting = false;
};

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
    // The program's selection: not signalled.
    void setSelectedRows(const std::vector<int>& rows);
    // The operator's selection (automation): signalled once.
    void selectRowsAsOperator(const std::vector<int>& rows);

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
    // The operator changed the selection (never the program).
    void selectionChangedByUser();
    void rowDoubleClicked(int row);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    OperatorInput m_input;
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
    // The operator's choice of tab (automation): signalled when the tab changes.
    void selectTabAsOperator(int index);

signals:
    // The operator brought another tab to the front (never the program).
    void currentChangedByUser(int index);

protected:
    bool event(QEvent* event) override;

private:
    friend class OperatorTabBar;
    OperatorInput m_input;
};

// Date-time picker.
class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);
    // The operator's entry (automation): signalled when the value changes.
    void setDateTimeAsOperator(const QDateTime& value);

signals:
    // The operator changed the value (never the program).
    void dateTimeChangedByUser();

protected:
    bool event(QEvent* event) override;

private:
    OperatorInput m_input;
};
