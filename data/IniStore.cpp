/*
 * Holds an INI-style file in memory as ordered sections of raw lines, reads it once when
 * constructed, and writes it back on Save or Close only when a write changed it. Sections are
 * found by exact name through one map and by name without regard to case through another; both
 * hold positions in the section list. Within a section, lines are indexed by a case-folded hash of
 * the text before "=", and the first line of a name is the one that reads and writes use. Optional
 * limits on bytes and lines make loading throw rather than take in an oversized file.
 */
#include "data/IniStore.h"

#include "platform/IoError.h"
#include "text/AsciiText.h"
#include "text/Lines.h"

#include <algorithm>

namespace data {

using text::EqualsIgnoreCase;

namespace {

std::string_view NamePart(std::string_view line)
{
    // A line without "=" is all name: "Foo" has name "Foo".
    return line.substr(0, line.find('='));
}

} // namespace

std::size_t IniStore::FoldedHash::operator()(std::string_view name) const noexcept
{
    // FNV-1a over the folded bytes: names that differ only in case hash alike.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(text::LowerAscii(c));
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool IniStore::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    return EqualsIgnoreCase(a, b);
}

IniStore::IniStore(platform::FileSystem& files, std::string path, std::optional<IniLimits> limits)
    : m_files(files)
    , m_path(std::move(path))
    , m_limits(limits)
{
    // With limits set, a file over them makes construction throw platform::IoError; a file that
    // cannot be read loads as empty.
    Load();
}

IniStore::~IniStore()
{
    // A destructor cannot report; Close() is the path that shows a failed save.
    // This only catches a store that was never closed, during unwinding.
    try {
        Close();
    } catch (const std::exception&) {
    }
}

void IniStore::Load()
{
    if (!m_limits) {
        Parse(m_files.ReadWholeFile(m_path).value_or(std::string()));
        return;
    }
    const auto too_large = [this](std::uint64_t bytes) {
        return platform::IoError("Cannot read \"" + m_path + "\": it holds " + std::to_string(bytes)
            + " bytes, over the limit of " + std::to_string(m_limits->max_bytes));
    };
    // Looked at before the read, so that a huge file is not read at all.
    const std::optional<platform::FileStat> stat = m_files.Stat(m_path);
    if (stat && stat->type == platform::FileType::File && stat->size > m_limits->max_bytes)
        throw too_large(stat->size);
    const std::string content = m_files.ReadWholeFile(m_path).value_or(std::string());
    if (content.size() > m_limits->max_bytes)
        throw too_large(content.size());
    // A last line without a newline still counts: "a\nb" is two lines, and "a\n" is one.
    const std::size_t lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'))
        + (!content.empty() && content.back() != '\n' ? 1 : 0);
    if (lines > m_limits->max_lines)
        throw platform::IoError("Cannot read \"" + m_path + "\": it holds more than "
            + std::to_string(m_limits->max_lines) + " lines, over the limit");
    Parse(content);
}

void IniStore::Parse(const std::string& content)
{
    // Clearing the maps with the list keeps them consistent, and m_changed is reset because the
    // loaded text now matches the file.
    m_sections.clear();
    m_exact_sections.clear();
    m_folded_sections.clear();
    m_changed = false;
    Section* current = nullptr;
    text::ForEachLine(content, [&](std::string_view bytes) {
        std::string line(bytes);
        std::erase(line, '\r');
        if (line.empty())
            return true;
        // A line starting with the Ctrl-Z character ends the parse; nothing after it is read.
        if (line.front() == '\x1A')
            return false;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A name seen before, in any case, drops the lines up to the next header.
            const std::string name = line.substr(1, line.size() - 2);
            current = m_folded_sections.contains(name) ? nullptr : &AddSection(name);
            return true;
        }
        // Lines before the first header, or in a dropped section, have no section.
        if (current != nullptr)
            AddLine(*current, std::move(line));
        return true;
    });
}

IniStore::Section& IniStore::AddSection(const std::string& name)
{
    // The maps hold positions rather than pointers, so they stay right when the vector grows and
    // moves its sections.
    const std::size_t position = m_sections.size();
    m_sections.push_back(Section { name, {}, {} });
    m_exact_sections.try_emplace(name, position);
    m_folded_sections.try_emplace(name, position);
    return m_sections.back();
}

void IniStore::AddLine(Section& section, std::string line)
{
    // The first line of a name is the one lookups find; a later twin keeps no entry.
    if (FindLine(section, NamePart(line)) == NO_LINE)
        section.lines_by_name.emplace(FoldedHash {}(NamePart(line)), section.lines.size());
    section.lines.push_back(std::move(line));
}

std::size_t IniStore::FindLine(const Section& section, std::string_view name)
{
    // Several names can share a hash, so each candidate line's name part is compared without case
    // before it counts.
    const auto [first, last] = section.lines_by_name.equal_range(FoldedHash {}(name));
    for (auto entry = first; entry != last; ++entry) {
        if (EqualsIgnoreCase(NamePart(section.lines[entry->second]), name))
            return entry->second;
    }
    return NO_LINE;
}

const IniStore::Section* IniStore::FindSectionExact(const std::string& name) const
{
    const auto found = m_exact_sections.find(name);
    return found == m_exact_sections.end() ? nullptr : &m_sections[found->second];
}

std::string IniStore::ReadValue(const std::string& section, const std::string& key, const std::string& fallback) const
{
    const Section* found = FindSectionExact(section);
    if (found == nullptr)
        return fallback;
    const std::size_t line = FindLine(*found, key);
    if (line == NO_LINE)
        return fallback;
    const std::string& text = found->lines[line];
    const std::size_t equals = text.find('=');
    // A matching line without "=" reads as empty, not as `fallback`.
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

std::vector<std::string> IniStore::ListKeys(const std::string& section) const
{
    std::vector<std::string> keys;
    // Looked up without case, unlike ReadValue: the keys come from the first section of that name
    // in any case, duplicate and "="-less lines included.
    const auto found = m_folded_sections.find(std::string_view(section));
    if (found == m_folded_sections.end())
        return keys;
    const Section& listed = m_sections[found->second];
    keys.reserve(listed.lines.size());
    for (const std::string& line : listed.lines)
        keys.emplace_back(NamePart(line));
    return keys;
}

void IniStore::ListAllLines(std::vector<std::string>& out) const
{
    for (const Section& section : m_sections) {
        if (section.lines.empty())
            continue;
        out.push_back("[" + section.name + "]");
        out.insert(out.end(), section.lines.begin(), section.lines.end());
        // Appends to `out` without clearing it; each section ends with an empty line, and sections
        // without lines are left out.
        out.emplace_back();
    }
}

void IniStore::WriteValue(const std::string& section, const std::string& key, const std::string& value)
{
    std::string new_line = key + "=" + value;
    const auto found = m_exact_sections.find(section);
    // When only a section differing in case exists, a new section is made; ReadValue then finds it
    // by exact name, while ListKeys still lists the older one.
    Section& target = found == m_exact_sections.end() ? AddSection(section) : m_sections[found->second];
    // A line matches when its name part equals the key without case; the new line
    // keeps that name part in another case at most, so the index stays right.
    const std::size_t line = FindLine(target, key);
    if (line != NO_LINE) {
        std::string& old_line = target.lines[line];
        // Rewriting the same text marks nothing changed, so Save does not touch the file.
        if (old_line != new_line) {
            old_line = std::move(new_line);
            m_changed = true;
        }
        return;
    }
    AddLine(target, std::move(new_line));
    m_changed = true;
}

void IniStore::SerialiseInto(std::string& content) const
{
    content.clear();
    for (const Section& section : m_sections) {
        if (section.lines.empty())
            continue;
        content += '[';
        content += section.name;
        content += "]\r\n";
        for (const std::string& line : section.lines) {
            content += line;
            content += "\r\n";
        }
        // CRLF line ends, and a blank line after each section; a section with no lines is not
        // written, so it is gone after a reload.
        content += "\r\n";
    }
}

std::string IniStore::Serialise() const
{
    std::string content;
    SerialiseInto(content);
    return content;
}

void IniStore::Save()
{
    if (!m_changed)
        return;
    // Serialises into a member buffer, so repeated saves reuse its capacity.
    SerialiseInto(m_save_buffer);
    // If ReplaceFile throws, m_changed stays set, so a later Save or Close tries again.
    m_files.ReplaceFile(m_path, m_save_buffer);
    m_changed = false;
}

void IniStore::Reload(const std::string& path)
{
    m_path = path;
    m_closed = false;
    // Load clears m_changed, so changes not saved before the path switched are dropped; the new
    // path and the reopened state stay set even if Load throws.
    Load();
}

void IniStore::Close()
{
    if (m_closed)
        return;
    // If Save throws, m_closed stays false, so the destructor's Close tries the save once more.
    Save();
    m_closed = true;
}

} // namespace data
