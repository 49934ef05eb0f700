#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace platform::qt {

/// Qt message boxes and the folder dialog, over `owner` (the main window).
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner)
        : m_owner(owner)
    {
    }

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    /// Shown without an owner, so that it appears also while the main window is
    /// minimised.
    void ShowInformationAbortIgnore(const std::string& text) override;
    /// Opens at the root folder with nothing selected. The chosen folder's path as
    /// the file system's bytes, without a trailing "/"; nothing when the user
    /// cancelled or chose nothing ("Choose" at once, which gives the root folder).
    std::optional<std::string> ChooseFolder(const std::string& instruction) override;
    void SetBusyCursor(bool busy) override;

private:
    QWidget* m_owner;
    bool m_busy = false;
};

} // namespace platform::qt
