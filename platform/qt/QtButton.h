#pragma once

#include "platform/Button.h"

#include <QAbstractButton>

namespace platform::qt {

/// A push button the logic enables and disables.
class QtButton : public Button {
public:
    explicit QtButton(QAbstractButton* button)
        : m_button(button)
    {
    }

    bool Enabled() const override { return m_button->isEnabled(); }
    void SetEnabled(bool enabled) override { m_button->setEnabled(enabled); }

private:
    QAbstractButton* m_button;
};

/// A radio button the logic reads.
class QtOption : public Option {
public:
    explicit QtOption(QAbstractButton* option)
        : m_option(option)
    {
    }

    bool IsChecked() const override { return m_option->isChecked(); }

private:
    QAbstractButton* m_option;
};

} // namespace platform::qt
