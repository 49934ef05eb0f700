#include "platform/qt/QtCheckListBox.h"

#include "platform/qt/QtText.h"
#include "text/AsciiText.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <string_view>

namespace platform::qt {
namespace {

constexpr int ITEM_HEIGHT = 13;
// The item's exact bytes; the shown text is only their decoding.
constexpr int BYTES_ROLE = Qt::UserRole;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), ITEM_HEIGHT };
    }
};

std::string ItemBytes(const QListWidgetItem* item)
{
    return item->data(BYTES_ROLE).toByteArray().toStdString();
}

void SetItemText(QListWidgetItem* item, const std::string& text)
{
    item->setData(BYTES_ROLE, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    item->setText(ToQString(text));
}

} // namespace

/// The list widget: a selection, once made, is only ever moved to another item by
/// the user, never taken away (no deselection by Ctrl+click or a click below the
/// items), and a double-click anywhere inside counts.
class CheckListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

    std::function<void()> on_double_click;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        if (event && event->type() == QEvent::MouseButtonRelease)
            return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect;
    }

    // With nothing selected, the first arrow key selects the first item, wherever
    // the focus frame stands (taking the focus puts it on the first row already).
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        if (arrow && count() > 0 && selectedItems().isEmpty()) {
            setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QListWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && on_double_click)
            on_double_click();
    }
};

QtCheckListBox::QtCheckListBox(QWidget* parent, const QString& name)
    : m_widget(new CheckListWidget(parent))
{
    m_widget->setObjectName(name);
    m_widget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_widget->setUniformItemSizes(true);
    m_widget->setItemDelegate(new FixedHeightDelegate(m_widget));
    QObject::connect(m_widget, &QListWidget::itemSelectionChanged, &m_receiver, [this] {
        if (SelectedIndex() >= 0 && m_on_selection)
            m_on_selection();
    });
    QObject::connect(m_widget, &QListWidget::itemChanged, &m_receiver,
        [this](QListWidgetItem* item) { TickToggled(m_widget->row(item)); });
}

QtCheckListBox::~QtCheckListBox()
{
    m_widget->on_double_click = nullptr;
}

QListWidget* QtCheckListBox::Widget() const
{
    return m_widget;
}

void QtCheckListBox::OnDoubleClicked(std::function<void()> handler)
{
    m_widget->on_double_click = std::move(handler);
}

void QtCheckListBox::TickToggled(int row)
{
    // The space bar toggles the current item, which the user may not have selected
    // yet (the list took the focus without a selection): it is selected first, as
    // a click in its tick box would.
    if (SelectedIndex() != row)
        m_widget->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    if (m_on_tick)
        m_on_tick();
}

int QtCheckListBox::Count() const
{
    return m_widget->count();
}

std::string QtCheckListBox::Text(int index) const
{
    return ItemBytes(m_widget->item(index));
}

void QtCheckListBox::SetText(int index, const std::string& text)
{
    const QSignalBlocker blocker(m_widget);
    SetItemText(m_widget->item(index), text);
}

void QtCheckListBox::Delete(int index)
{
    const QSignalBlocker blocker(m_widget);
    // Qt would move the current item, and with it the selection, to a neighbour;
    // like the memory list, the list is left without a selection instead.
    if (m_widget->currentRow() == index || SelectedIndex() == index)
        m_widget->selectionModel()->clear();
    delete m_widget->takeItem(index);
}

int QtCheckListBox::Add(const std::string& text)
{
    // Compared in place: a copy per step made filling 40,000 games allocate half
    // a million strings at the start.
    const auto sorts_before = [this, &text](int index) {
        const QByteArray bytes = m_widget->item(index)->data(BYTES_ROLE).toByteArray();
        return text::LessIgnoreCase(text, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    };
    int low = 0;
    int high = m_widget->count();
    // Lists are mostly filled in order: then the new item goes last, found with
    // one comparison instead of a search.
    if (high > 0 && !sorts_before(high - 1))
        low = high;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (sorts_before(middle))
            high = middle;
        else
            low = middle + 1;
    }
    auto* item = new QListWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    SetItemText(item, text);
    const QSignalBlocker blocker(m_widget);
    m_widget->insertItem(low, item);
    return low;
}

void QtCheckListBox::Clear()
{
    const QSignalBlocker blocker(m_widget);
    m_widget->clear();
}

bool QtCheckListBox::Checked(int index) const
{
    return m_widget->item(index)->checkState() == Qt::Checked;
}

void QtCheckListBox::SetChecked(int index, bool checked)
{
    const QSignalBlocker blocker(m_widget);
    m_widget->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int QtCheckListBox::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = m_widget->selectedItems();
    return selected.isEmpty() ? -1 : m_widget->row(selected.first());
}

bool QtCheckListBox::Enabled() const
{
    return m_widget->isEnabled();
}

void QtCheckListBox::SetEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

} // namespace platform::qt
