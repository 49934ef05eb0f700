#include "data/IniStore.h"

#include "text/AsciiText.h"

namespace data {

using text::EqualsIgnoreCase;

namespace {

std::string NamePart(const std::string& line)
{
    return line.substr(0, line.find('='));
}

} // namespace

IniStore::IniStore(platform::FileSystem& files, std::string path)
    : m_files(files)
    , m_path(std::move(path))
{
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
    Parse(m_files.ReadWholeFile(m_path).value_or(std::string()));
}

void IniStore::Parse(const std::string& content)
{
    m_sections.clear();
    m_changed = false;
    Section* current = nullptr;
    bool dropping = true; // lines before the first header are dropped
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line;
        line.reserve(end - start);
        for (std::size_t i = start; i < end; ++i) {
            if (content[i] != '\r')
                line += content[i];
        }
        start = end + 1;

        if (line.empty())
            continue;
        if (line.front() == '\x1A')
            break;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            dropping = false;
            for (const Section& section : m_sections) {
                if (EqualsIgnoreCase(section.name, name))
                    dropping = true;
            }
            if (!dropping) {
                m_sections.push_back(Section { name, {} });
                current = &m_sections.back();
            }
            continue;
        }
        if (!dropping && current != nullptr)
            current->lines.push_back(std::move(line));
    }
}

const IniStore::Section* IniStore::FindSectionExact(const std::string& name) const
{
    for (const Section& section : m_sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

std::string IniStore::ReadValue(const std::string& section, const std::string& key, const std::string& fallback) const
{
    const Section* found = FindSectionExact(section);
    if (found == nullptr)
        return fallback;
    for (const std::string& line : found->lines) {
        const std::size_t equals = line.find('=');
        const std::size_t name_length = equals == std::string::npos ? line.size() : equals;
        if (name_length == key.size() && EqualsIgnoreCase(line.substr(0, name_length), key))
            return equals == std::string::npos ? std::string() : line.substr(equals + 1);
    }
    return fallback;
}

std::vector<std::string> IniStore::ListKeys(const std::string& section) const
{
    std::vector<std::string> keys;
    for (const Section& candidate : m_sections) {
        if (!EqualsIgnoreCase(candidate.name, section))
            continue;
        keys.reserve(candidate.lines.size());
        for (const std::string& line : candidate.lines)
            keys.push_back(NamePart(line));
        break;
    }
    return keys;
}

void IniStore::ListAllLines(std::vector<std::string>& out) const
{
    for (const Section& section : m_sections) {
        if (section.lines.empty())
            continue;
        out.push_back("[" + section.name + "]");
        out.insert(out.end(), section.lines.begin(), section.lines.end());
        out.emplace_back();
    }
}

void IniStore::WriteValue(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string new_line = key + "=" + value;
    Section* target = nullptr;
    for (Section& candidate : m_sections) {
        if (candidate.name == section) {
            target = &candidate;
            break;
        }
    }
    if (target == nullptr) {
        m_sections.push_back(Section { section, {} });
        target = &m_sections.back();
    }
    for (std::string& line : target->lines) {
        if (EqualsIgnoreCase(NamePart(line), key)) {
            if (line != new_line) {
                line = new_line;
                m_changed = true;
            }
            return;
        }
    }
    target->lines.push_back(new_line);
    m_changed = true;
}

std::string IniStore::Serialise() const
{
    std::string content;
    for (const Section& section : m_sections) {
        if (section.lines.empty())
            continue;
        content += "[" + section.name + "]\r\n";
        for (const std::string& line : section.lines) {
            content += line;
            content += "\r\n";
        }
        content += "\r\n";
    }
    return content;
}

void IniStore::Save()
{
    if (!m_changed)
        return;
    m_files.ReplaceFile(m_path, Serialise());
    m_changed = false;
}

void IniStore::Reload(const std::string& path)
{
    m_path = path;
    m_closed = false;
    Load();
}

void IniStore::Close()
{
    if (m_closed)
        return;
    Save();
    m_closed = true;
}

} // namespace data
