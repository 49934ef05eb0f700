/*
 * Exposes a flat list of text rows with check marks as a Qt item model. Views read text and check
 * state through data, and a user's toggle arrives through setData, which updates the row and then
 * calls on_user_toggled. The program's own changes go through SetText, SetChecked, Insert, Remove
 * and Clear, which wrap each change in the notifications Qt views need.
 */
#include "platform/qt/CheckListModel.h"

#include "platform/qt/QtText.h"

namespace platform::qt {

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : Count();
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects indexes from another model or out of range, so the row lookup stays
    // within m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return ToQString(row.text);
    if (role == Qt::CheckStateRole)
        return static_cast<int>(row.checked ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // SetChecked emits dataChanged. on_user_toggled runs only on this path, not when the program
    // calls SetChecked directly.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    if (on_user_toggled)
        on_user_toggled(index.row());
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void CheckListModel::SetText(int row, const std::string& text)
{
    m_rows.at(row).text = text;
    emit dataChanged(index(row), index(row), { Qt::DisplayRole });
}

void CheckListModel::SetChecked(int row, bool checked)
{
    m_rows.at(row).checked = checked;
    emit dataChanged(index(row), index(row), { Qt::CheckStateRole });
}

void CheckListModel::Insert(int row, const std::string& text)
{
    // Rows change only between the begin and end calls, so attached views keep their rows and
    // selection in step.
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, Row { text, false });
    endInsertRows();
}

void CheckListModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CheckListModel::Clear()
{
    // A reset rather than row removals, so views drop everything at once.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

} // namespace platform::qt
