/*
 * Declares in-memory versions of the UI controls the program drives. Each one stores what the
 * program sets in plain fields. Tests read that state back through extra accessors, or set what a
 * user would, such as a selection or a checked option. The check list, picture and gauge keep
 * their logic in MemoryControls.cpp; the other classes are inline getters and setters.
 */
#pragma once

#include "platform/Button.h"
#include "platform/CheckListBox.h"
#include "platform/Gauge.h"
#include "platform/Label.h"
#include "platform/MainWindow.h"
#include "platform/Picture.h"

#include <string>
#include <vector>

namespace platform::memory {

/// A letter list held in a vector; keeps the sorted order of the real control.
class MemoryCheckListBox : public CheckListBox {
public:
    // One row of the list; a new item starts unchecked.
    struct Item {
        std::string text;
        bool checked = false;
    };

    int Count() const override { return static_cast<int>(m_items.size()); }
    // Text, SetText, Checked and SetChecked go through at(), so an index outside 0..Count()-1
    // throws std::out_of_range.
    std::string Text(int index) const override { return m_items.at(index).text; }
    // Changes the text where the item stands; only Add places an item by sorted order.
    void SetText(int index, const std::string& text) override { m_items.at(index).text = text; }
    void Delete(int index) override;
    int Add(const std::string& text) override;
    void Clear() override;
    bool Checked(int index) const override { return m_items.at(index).checked; }
    void SetChecked(int index, bool checked) override { m_items.at(index).checked = checked; }
    int SelectedIndex() const override { return m_selected; }
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }

    /// Selects item `index` (-1 for none), as a click or arrow key would.
    void Select(int index) { m_selected = index; }
    // Lets a test inspect every row's text and check mark at once.
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
    // -1 means nothing is selected; Add and Delete shift it so it stays on the same item.
    int m_selected = -1;
    bool m_enabled = true;
};

class MemoryLabel : public Label {
public:
    explicit MemoryLabel(std::string text = {})
        : m_text(std::move(text))
    {
    }
    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    void SetWarningBackground(bool warning) override { m_warning = warning; }
    // Test-side reader for the state set through SetWarningBackground.
    bool WarningBackground() const { return m_warning; }

private:
    std::string m_text;
    bool m_warning = false;
};

class MemoryButton : public Button {
public:
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }

private:
    bool m_enabled = true;
};

class MemoryOption : public Option {
public:
    bool IsChecked() const override { return m_checked; }
    // Not an override: tests call it to act as the user ticking the option.
    void SetChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};

/// Records what the picture was asked to show: "" (nothing yet), "default", or the
/// path of the loaded JPEG. A path listed in `undecodable` throws like a bad file.
class MemoryPicture : public Picture {
public:
    void LoadJpeg(const std::string& path) override;
    void ShowDefault() override { m_shown = "default"; }
    // The path of the last LoadJpeg that did not throw, "default" after ShowDefault, or empty
    // before either.
    const std::string& Shown() const { return m_shown; }

    std::vector<std::string> undecodable;

private:
    std::string m_shown;
};

class MemoryGauge : public Gauge {
public:
    int MaxValue() const override { return m_max; }
    void SetMaxValue(int max_value) override;
    int Progress() const override { return m_progress; }
    void SetProgress(int progress) override;

private:
    // Progress stays between 0 and this maximum; SetMaxValue and SetProgress enforce it.
    int m_max = 100;
    int m_progress = 0;
};

class MemoryMainWindow : public MainWindow {
public:
    // Counts calls instead of minimising anything, so a test can check how often the window was
    // minimised.
    void Minimize() override { ++minimize_count; }
    int minimize_count = 0;
};

} // namespace platform::memory
