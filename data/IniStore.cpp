#include "data/IniStore.h"

#include "data/ReplaceFile.h"
#include "platform/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {
namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string NamePart(const std::string& line)
{
    return line.substr(0, line.find('='));
}

/// Reads the whole file; false when no file exists at `path`, and for a FIFO, a
/// socket or a device, which count as missing like a broken link.
bool ReadWholeFile(const std::string& path, std::string& content)
{
    // O_NONBLOCK: the open of a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw platform::MakeIoError("read", path, errno);
    }
    struct stat info { };
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw platform::MakeIoError("read", path, error);
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

} // namespace

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

IniStore::IniStore(std::string path)
    : m_path(std::move(path))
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
    m_sections.clear();
    m_changed = false;
    std::string content;
    if (!ReadWholeFile(m_path, content))
        return;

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
    ReplaceFile(m_path, Serialise());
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
