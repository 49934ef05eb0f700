/*
 * Implements the parts of the in-memory controls that carry logic. The check list inserts items in
 * case-insensitive sorted order and keeps its selection on the same item through inserts and
 * deletes. The picture refuses listed paths, and the gauge keeps its progress between 0 and its
 * maximum.
 */
#include "platform/memory/MemoryControls.h"

#include "text/AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace platform::memory {

void MemoryCheckListBox::Delete(int index)
{
    m_items.erase(m_items.begin() + index);
    // A deleted selected item leaves nothing selected. A selection after the deleted item moves
    // down one so it stays on the same item, e.g. selected 3, then Delete(1), gives 2.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
}

int MemoryCheckListBox::Add(const std::string& text)
{
    // upper_bound places the new item after every item that compares equal ignoring case, so "b"
    // added to "a","B","c" lands at index 2.
    const auto place = std::upper_bound(m_items.begin(), m_items.end(), text,
        [](const std::string& t, const Item& item) { return text::LessIgnoreCase(t, item.text); });
    const int index = static_cast<int>(place - m_items.begin());
    m_items.insert(place, Item { text, false });
    // A selection at or after the insert point moves up one, e.g. with items "a","c" and "c"
    // selected (1), Add("B") returns 1 and the selection becomes 2.
    if (m_selected >= index)
        ++m_selected;
    return index;
}

void MemoryCheckListBox::Clear()
{
    m_items.clear();
    m_selected = -1;
}

void MemoryPicture::LoadJpeg(const std::string& path)
{
    // A listed path throws before m_shown changes, so the picture keeps what it showed before.
    if (std::find(undecodable.begin(), undecodable.end(), path) != undecodable.end())
        throw std::runtime_error("Cannot show the picture \"" + path + "\": Not a JPEG file");
    m_shown = path;
}

void MemoryGauge::SetMaxValue(int max_value)
{
    m_max = max_value;
    // Lowering the maximum pulls progress down with it, e.g. progress 80 then SetMaxValue(50)
    // gives 50.
    m_progress = std::min(m_progress, m_max);
}

void MemoryGauge::SetProgress(int progress)
{
    // With maximum 100, 150 gives 100 and -3 gives 0. max(0, m_max) keeps the range valid for
    // std::clamp when the maximum is below 0.
    m_progress = std::clamp(progress, 0, std::max(0, m_max));
}

} // namespace platform::memory
