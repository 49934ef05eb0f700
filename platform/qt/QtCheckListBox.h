#pragma once

#include "platform/CheckListBox.h"

#include <QObject>
#include <QString>

#include <functional>

class QListView;
class QWidget;

namespace platform::qt {

class CheckListModel;
class CheckListView;

/// A letter list on a QListView over a CheckListModel: two-state ticks, rows 13
/// pixels high, one item selected at most, items kept sorted by this adapter. The
/// user's actions reach the handlers set below; changes made through this
/// interface never do.
class QtCheckListBox : public CheckListBox {
public:
    /// Creates the list widget as a child of `parent`, named `name`.
    QtCheckListBox(QWidget* parent, const QString& name);
    ~QtCheckListBox() override;
    QtCheckListBox(const QtCheckListBox&) = delete;
    QtCheckListBox& operator=(const QtCheckListBox&) = delete;

    QListView* Widget() const;

    /// The user selected another item, by mouse or keyboard.
    void OnSelectionChanged(std::function<void()> handler) { m_on_selection = std::move(handler); }
    /// The user toggled a tick (click in its box, or the space bar); by then the
    /// toggled item is the selected one.
    void OnTickToggled(std::function<void()> handler) { m_on_tick = std::move(handler); }
    /// The user double-clicked inside the list.
    void OnDoubleClicked(std::function<void()> handler);

    int Count() const override;
    std::string Text(int index) const override;
    void SetText(int index, const std::string& text) override;
    void Delete(int index) override;
    int Add(const std::string& text) override;
    void Clear() override;
    bool Checked(int index) const override;
    void SetChecked(int index, bool checked) override;
    int SelectedIndex() const override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;

private:
    void TickToggled(int row);

    CheckListView* m_widget;
    CheckListModel* m_model; // owned by the view
    // Set while this adapter changes the rows: Qt reports the selection that moves
    // along with them as changed, which is no choice of the user's.
    bool m_changing_rows = false;
    QObject m_receiver; // ends the widget's connections when this adapter goes
    std::function<void()> m_on_selection;
    std::function<void()> m_on_tick;
};

} // namespace platform::qt
