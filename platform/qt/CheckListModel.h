#pragma once

#include <QAbstractListModel>

#include <functional>
#include <string>
#include <vector>

namespace platform::qt {

/// The rows of a letter list: each item's exact bytes and its tick. The shown text
/// is decoded from the bytes only when the view paints a row, so a list of
/// thousands of games costs one string per game and no Qt object per item.
class CheckListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    /// Called after the view set the tick of `row` for the user (a click in its
    /// box, the space bar); the changes made through the functions below never do.
    std::function<void(int row)> on_user_toggled;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(m_rows.size()); }
    const std::string& Text(int row) const { return m_rows.at(row).text; }
    void SetText(int row, const std::string& text);
    bool Checked(int row) const { return m_rows.at(row).checked; }
    void SetChecked(int row, bool checked);
    /// Inserts an unticked item before `row` (Count() appends).
    void Insert(int row, const std::string& text);
    void Remove(int row);
    void Clear();

private:
    struct Row {
        std::string text;
        bool checked = false;
    };

    std::vector<Row> m_rows;
};

} // namespace platform::qt
