#include "platform/qt/QtCheckListBox.h"

#include "platform/qt/CheckListModel.h"
#include "text/AsciiText.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace platform::qt {
namespace {

constexpr int ITEM_HEIGHT = 13;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), ITEM_HEIGHT };
    }
};

} // namespace

/// The list view: a selection, once made, is only ever moved to another item by
/// the user, never taken away (no deselection by Ctrl+click or a click below the
/// items), and a double-click anywhere inside counts.
class CheckListView : public QListView {
public:
    using QListView::QListView;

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
        if (arrow && model()->rowCount() > 0 && !selectionModel()->hasSelection()) {
            setCurrentIndex(model()->index(0, 0));
            return;
        }
        QListView::keyPressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QListView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && on_double_click)
            on_double_click();
    }
};

QtCheckListBox::QtCheckListBox(QWidget* parent, const QString& name)
    : m_widget(new CheckListView(parent))
    , m_model(new CheckListModel(m_widget))
{
    m_widget->setObjectName(name);
    m_widget->setModel(m_model);
    m_widget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_widget->setUniformItemSizes(true);
    m_widget->setItemDelegate(new FixedHeightDelegate(m_widget));
    QObject::connect(m_widget->selectionModel(), &QItemSelectionModel::selectionChanged, &m_receiver, [this] {
        if (!m_changing_rows && SelectedIndex() >= 0 && m_on_selection)
            m_on_selection();
    });
    m_model->on_user_toggled = [this](int row) { TickToggled(row); };
}

QtCheckListBox::~QtCheckListBox()
{
    m_widget->on_double_click = nullptr;
    m_model->on_user_toggled = nullptr;
}

QListView* QtCheckListBox::Widget() const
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
        m_widget->setCurrentIndex(m_model->index(row));
    if (m_on_tick)
        m_on_tick();
}

int QtCheckListBox::Count() const
{
    return m_model->Count();
}

std::string QtCheckListBox::Text(int index) const
{
    return m_model->Text(index);
}

void QtCheckListBox::SetText(int index, const std::string& text)
{
    m_model->SetText(index, text);
}

void QtCheckListBox::Delete(int index)
{
    const QScopedValueRollback changing(m_changing_rows, true);
    // Qt would move the current item, and with it the selection, to a neighbour;
    // like the memory list, the list is left without a selection instead.
    if (m_widget->currentIndex().row() == index || SelectedIndex() == index)
        m_widget->selectionModel()->clear();
    m_model->Remove(index);
}

int QtCheckListBox::Add(const std::string& text)
{
    const auto sorts_before = [this, &text](int index) { return text::LessIgnoreCase(text, m_model->Text(index)); };
    int low = 0;
    int high = m_model->Count();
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
    const QScopedValueRollback changing(m_changing_rows, true);
    m_model->Insert(low, text);
    return low;
}

void QtCheckListBox::Clear()
{
    const QScopedValueRollback changing(m_changing_rows, true);
    m_model->Clear();
}

bool QtCheckListBox::Checked(int index) const
{
    return m_model->Checked(index);
}

void QtCheckListBox::SetChecked(int index, bool checked)
{
    m_model->SetChecked(index, checked);
}

int QtCheckListBox::SelectedIndex() const
{
    const QModelIndexList selected = m_widget->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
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
