#pragma once

#include "platform/Label.h"

class QLabel;

namespace platform::qt {

/// A label on a QLabel. Text() gives back the bytes set; the screen shows each CR
/// as a line break. A label that sizes itself to its text grows to the right and
/// is never wrapped.
class QtLabel : public Label {
public:
    QtLabel(QLabel* label, bool sized_to_text);

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override;
    /// Red background with black text, or back to the parent's background.
    void SetWarningBackground(bool warning) override;

private:
    QLabel* m_label;
    bool m_sized_to_text;
    std::string m_text;
};

} // namespace platform::qt
