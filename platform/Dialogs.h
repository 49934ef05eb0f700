#pragma once

#include <optional>
#include <string>

namespace platform {

/// Modal boxes, the folder-choice dialog and the application-wide busy cursor.
/// Texts may hold CR (character 13) as a line break.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// A modal message box with one OK button; returns when the user closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    /// A modal error box with one OK button.
    virtual void ShowError(const std::string& text) = 0;
    /// A modal information box with exactly the buttons Abort and Ignore; the
    /// answer is not reported.
    virtual void ShowInformationAbortIgnore(const std::string& text) = 0;
    /// The folder-choice dialog with an instruction text, opened at the top of the
    /// folder tree with nothing chosen; the chosen folder's path, or nothing when
    /// the user cancelled or chose nothing.
    virtual std::optional<std::string> ChooseFolder(const std::string& instruction) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

} // namespace platform
