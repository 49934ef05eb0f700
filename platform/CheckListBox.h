#pragma once

#include <string>

namespace platform {

/// A list with one two-state tick box per item, kept in alphabetical order without
/// regard to case, with at most one item selected (the 27 letter lists).
class CheckListBox {
public:
    virtual ~CheckListBox() = default;

    virtual int Count() const = 0;
    virtual std::string Text(int index) const = 0;
    /// Replaces the text of item `index` in place; its tick and position stay.
    virtual void SetText(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    /// Inserts `text` at its sorted place (case-insensitive; equal texts go after
    /// the ones already present) and returns its index.
    virtual int Add(const std::string& text) = 0;
    virtual void Clear() = 0;
    virtual bool Checked(int index) const = 0;
    virtual void SetChecked(int index, bool checked) = 0;
    /// Index of the selected item, or -1 when nothing is selected.
    virtual int SelectedIndex() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace platform
