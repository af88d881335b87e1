/*
 * Adapts Qt widgets to the program's lists, tabs, date fields and self-drawn buttons, and
 * separates the operator's changes from those made by code. ListView, TabControl and
 * DateTimePicker pass their events through m_input.deliver and their Qt change signals through
 * m_input.changed, which is handed the callback that emits the ByUser signal. The AsOperator
 * methods make a change inside m_input.asOperator instead. ListView also keeps its own column
 * count and widths, and can leave the painting of whole rows to a callback.
 */
#include "platform/controls.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>

// Lists the event types that count as input; others, such as paint, timer and focus events, give
// false.
bool OperatorInput::isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// A click counts on release of the left button, and only inside the label: pressing, dragging off
// and letting go emits nothing. The label must also be enabled and have notify set.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (notify && isEnabled() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

// Without a picture QLabel paints as usual. A picture is drawn unscaled at the top left corner,
// past the label's own alignment and margins.
void ClickLabel::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
}

// The button has no look of its own: until paintFace is set, nothing is drawn.
void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (paintFace)
        paintFace(p, *this);
}

void OwnerDrawButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (hoverEvent)
        hoverEvent(QEvent::Enter);
}

void OwnerDrawButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (hoverEvent)
        hoverEvent(QEvent::Leave);
}

// Qt sends moves with no button held only while mouse tracking is on, so without it hoverEvent
// hears of moves only during a press.
void OwnerDrawButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    if (hoverEvent)
        hoverEvent(QEvent::MouseMove);
}

// Lets a ListView size and paint its rows through its own callback. It reads the list's height and
// callback on each call, so setOwnerDrawRows can change them later. The list is its parent and
// deletes it.
class OwnerRowDelegate : public QStyledItemDelegate {
public:
    explicit OwnerRowDelegate(ListView* list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A height of 0 or less keeps the height the style proposes.
        if (m_list->m_rowHeight > 0)
            s.setHeight(m_list->m_rowHeight);
        return s;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!m_list->m_drawRow) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (index.column() != 0)
            return; // the row is painted whole with its first column
        // Spans the viewport instead of the first column: in a viewport 300 wide, a row at top 40
        // with height 20 gets the rectangle 0, 40, 300, 20.
        QRect rowRect(0, option.rect.top(), m_list->viewport()->width(), option.rect.height());
        m_list->m_drawRow(*painter, rowRect, index.row(), option.state & QStyle::State_Selected);
    }

private:
    ListView* m_list;
};

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // A new QTreeWidget has one column; the count starts at 0 to agree with m_columns.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Allows columns of width 0, which Qt would otherwise widen to its minimum.
    header()->setMinimumSectionSize(0);
    setAllColumnsShowFocus(true);
    setItemDelegate(new OwnerRowDelegate(this));
    // Qt emits this signal for changes made by code as well, so it is passed through m_input and
    // not forwarded directly.
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_input.changed([this] { emit selectionChangedByUser(); }); });
}

bool ListView::event(QEvent* event) {
    return m_input.deliver(event, [&] { return QTreeWidget::event(event); });
}

// Mouse events of a scroll area arrive at its viewport and key events at the widget itself, so
// both this and event() must pass through m_input.
bool ListView::viewportEvent(QEvent* event) {
    return m_input.deliver(event, [&] { return QTreeWidget::viewportEvent(event); });
}

void ListView::insertColumn(int index, const std::string& title, int width) {
    // An index out of range is moved to the nearest end, so a large one appends.
    index = std::clamp(index, 0, m_columns);
    ++m_columns;
    setColumnCount(m_columns);
    QStringList titles;
    for (int i = 0; i < m_columns; ++i)
        titles << headerItem()->text(i);
    // The header already has a spare last entry for the new column. Inserting X at 1 into A, B
    // gives A, X, B and the spare, which removeLast drops.
    titles.insert(index, QString::fromStdString(title));
    titles.removeLast();
    setHeaderLabels(titles);
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // Runs from right to left, so each cell is copied on before it is overwritten.
        for (int c = m_columns - 1; c > index; --c)
            item->setText(c, item->text(c - 1));
        item->setText(index, QString());
    }
    setColumnWidth(index, std::max(0, width));
    // Keeps the width as asked for; columnWidthAt answers from here and not from the header.
    m_widths.insert(m_widths.begin() + index, std::max(0, width));
}

// The rows go too: clear() deletes the items before the columns are dropped.
void ListView::deleteAllColumns() {
    clear();
    m_columns = 0;
    m_widths.clear();
    setColumnCount(0);
}

int ListView::columnWidthAt(int index) const {
    return index >= 0 && index < static_cast<int>(m_widths.size()) ? m_widths[index] : 0;
}

std::string ListView::columnTitle(int index) const {
    return headerItem()->text(index).toStdString();
}

// Returns the row really used: with three rows, asking for 10 gives 3 and asking for -1 gives 0.
// The tree owns the item once it is inserted.
int ListView::insertRow(int row, const std::string& text) {
    row = std::clamp(row, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(text));
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so even an unchecked row
        // must be given one.
        item->setCheckState(0, Qt::Unchecked);
    }
    insertTopLevelItem(row, item);
    return row;
}

void ListView::setItemText(int row, int column, const std::string& text) {
    // topLevelItem gives null for a row that does not exist, so such a call changes nothing.
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, QString::fromStdString(text));
}

std::string ListView::itemText(int row, int column) const {
    if (QTreeWidgetItem* item = topLevelItem(row))
        return item->text(column).toStdString();
    return {};
}

void ListView::deleteRow(int row) {
    // Taking the item out hands its ownership to the caller, so it must be deleted here. A missing
    // row gives null, which delete ignores.
    delete takeTopLevelItem(row);
}

void ListView::deleteAllRows() {
    clear();
}

// The topmost selected row, not the one with the keyboard focus; -1 when none is selected.
int ListView::selectedRow() const {
    auto rows = selectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> ListView::selectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Selects silently: the list's own signals are blocked, so itemSelectionChanged does not reach the
// handler set in the constructor. Rows that do not exist are skipped.
void ListView::setSelectedRows(const std::vector<int>& rows) {
    const bool wasBlocked = blockSignals(true);
    clearSelection();
    for (int r : rows)
        if (QTreeWidgetItem* item = topLevelItem(r))
            item->setSelected(true);
    // Moves the current item to the first row given, so that keyboard steps start there; NoUpdate
    // keeps the selection just made.
    if (!rows.empty())
        if (QTreeWidgetItem* item = topLevelItem(rows.front()))
            setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    // Restores the earlier state instead of unblocking, in case a caller had already blocked the
    // signals.
    blockSignals(wasBlocked);
}

void ListView::selectRowsAsOperator(const std::vector<int>& rows) {
    // As a click on a row does, even when it is the row already selected.
    setSelectedRows(rows);
    // setSelectedRows was silent, so the change is reported here by hand, once for the whole set
    // of rows.
    m_input.asOperator([this] { m_input.changed([this] { emit selectionChangedByUser(); }); });
}

// Gives the row a check box even if insertRow made it without one.
void ListView::setRowChecked(int row, bool checked) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// A row without a check state, or one that does not exist, counts as unchecked.
bool ListView::isRowChecked(int row) const {
    if (QTreeWidgetItem* item = topLevelItem(row))
        return item->checkState(0) == Qt::Checked;
    return false;
}

void ListView::setOwnerDrawRows(int rowHeight,
                                std::function<void(QPainter&, const QRect&, int, bool)> drawRow) {
    m_rowHeight = rowHeight;
    m_drawRow = std::move(drawRow);
    // Rows are painted across the whole width; so is the header above them.
    header()->setStretchLastSection(true);
    // Makes the view ask the delegate for row heights again; rows already in the list would
    // otherwise keep the old layout.
    doItemsLayout();
}

int ListView::clientWidth() const {
    // Until the list is shown its viewport is not laid out: the client area is then the
    // inside of the frame.
    return isVisible() ? viewport()->width() : contentsRect().width();
}

// Takes viewport coordinates, as mouse events carry them, and gives -1 where there is no row, such
// as below the last one.
int ListView::rowAt(const QPoint& viewportPos) const {
    QTreeWidgetItem* item = itemAt(viewportPos);
    return item ? indexOfTopLevelItem(item) : -1;
}

// Emitted for empty space as well, so a receiver must be ready for row -1.
void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit rowDoubleClicked(rowAt(event->position().toPoint()));
}

// The tab bar of a tab control: a click or a key on it is the operator's.
class OperatorTabBar : public QTabBar {
public:
    explicit OperatorTabBar(TabControl* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    // The tab bar is a widget of its own, so clicks on it do not pass through TabControl::event;
    // they are handed to the owner's m_input here.
    bool event(QEvent* event) override {
        return m_owner->m_input.deliver(event, [&] { return QTabBar::event(event); });
    }

private:
    TabControl* m_owner;
};

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    // Qt requires the tab bar to be replaced before the first page is added.
    setTabBar(new OperatorTabBar(this));
    connect(this, &QTabWidget::currentChanged, this,
            [this](int index) { m_input.changed([this, index] { emit currentChangedByUser(index); }); });
}

bool TabControl::event(QEvent* event) {
    return m_input.deliver(event, [&] { return QTabWidget::event(event); });
}

// setCurrentIndex emits currentChanged before it returns, so the signal falls inside asOperator.
// Choosing the tab that is already current emits nothing, unlike selectRowsAsOperator.
void TabControl::selectTabAsOperator(int index) {
    m_input.asOperator([&] { setCurrentIndex(index); });
}

// Each tab gets an empty page, which the tab widget takes over. The first tab inserted becomes the
// current one, so currentChanged fires here too and passes through m_input.
void TabControl::insertTab(int index, const std::string& text) {
    QTabWidget::insertTab(index, new QWidget(), QString::fromStdString(text));
}

std::vector<std::string> TabControl::tabTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < count(); ++i)
        texts.push_back(tabText(i).toStdString());
    return texts;
}

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    // dateTimeChanged also fires when code sets the value, so m_input stands between it and the
    // ByUser signal.
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this] { m_input.changed([this] { emit dateTimeChangedByUser(); }); });
}

bool DateTimePicker::event(QEvent* event) {
    return m_input.deliver(event, [&] { return QDateTimeEdit::event(event); });
}

// Setting the value already shown emits no change, so nothing is reported then.
void DateTimePicker::setDateTimeAsOperator(const QDateTime& value) {
    m_input.asOperator([&] { setDateTime(value); });
}
