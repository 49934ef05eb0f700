#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

/// The most a store reads from its file. Every line costs a string and an index
/// entry, and a file of many short lines costs far more memory and time than its
/// size, so both are bounded.
struct IniLimits {
    std::uint64_t max_bytes = 0;
    std::size_t max_lines = 0; ///< line ends and a last line without one, empty lines included
};

/// An INI file held whole in memory: the game database and the collection file.
///
/// Reading: lines end at LF (a CR anywhere is dropped), empty lines are dropped, a
/// line beginning with 0x1A ends the file, "[name]" opens a section, a section
/// name seen before (compared without case) drops the lines up to the next new
/// header, and lines before the first header are dropped. Every other line is kept
/// verbatim. Texts are byte strings; names are compared without case in ASCII.
/// Sections and keys are found through hash indexes, so that a lookup or a write
/// costs the same in a file of 40,000 games as in one of 40.
class IniStore {
public:
    /// Reads the file at `path` through `files`, which must outlive the store; a
    /// missing file gives an empty store. Throws platform::IoError when the file
    /// exists but cannot be read, or holds more than `limits` allow (checked before
    /// it is parsed, and its size before it is read), here and at Reload.
    IniStore(platform::FileSystem& files, std::string path, std::optional<IniLimits> limits = std::nullopt);
    /// Saves a changed store. Prefer Close(), which reports a failed save.
    ~IniStore();

    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    /// The value of the first line of `section` (exact name) whose name part equals
    /// `key` without case: the text after that line's first "="; `fallback` when the
    /// section or the key is missing.
    std::string ReadValue(const std::string& section, const std::string& key, const std::string& fallback) const;
    /// The name parts of the lines of the first section named `section` without
    /// case, in file order; a line without "=" gives the empty text.
    std::vector<std::string> ListKeys(const std::string& section) const;
    /// Appends every section that has lines to `out`: "[name]", its lines, one empty line.
    void ListAllLines(std::vector<std::string>& out) const;
    /// Replaces the line of `key` in `section` (exact name) in place, or appends it
    /// to the section, which is appended as the last one when missing.
    void WriteValue(const std::string& section, const std::string& key, const std::string& value);
    /// Rewrites the file when the store changed, lines ending in CR LF. The file is
    /// replaced atomically: on failure it keeps its previous content and
    /// platform::IoError names the file and the reason.
    void Save();
    /// Drops the content without saving and reads the file at `path`.
    void Reload(const std::string& path);
    /// Saves a changed store and releases it; later calls do nothing.
    void Close();

    /// Replaces the content by the INI text `content`, read by the rules above; the
    /// store then counts as unchanged.
    void Parse(const std::string& content);
    /// The content as the file holds it: each section that has lines as "[name]",
    /// its lines and one empty line, every line ending in CR LF.
    std::string Serialise() const;

    bool Changed() const { return m_changed; }
    const std::string& Path() const { return m_path; }

private:
    /// Hashes and compares names without case in ASCII; looks up by string_view.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    /// A name, compared without case, and the position of its first occurrence.
    using FoldedIndex = std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual>;

    struct Section {
        std::string name;
        std::vector<std::string> lines;
        /// The folded hash of a line's name part -> that line, for the first line
        /// of each name. Only line numbers are kept: a copy of every name would
        /// add a string per game to a store of tens of thousands of them.
        std::unordered_multimap<std::size_t, std::size_t> lines_by_name;
    };
    static constexpr std::size_t NO_LINE = static_cast<std::size_t>(-1);

    void Load();
    Section& AddSection(const std::string& name);
    void AddLine(Section& section, std::string line);
    /// The first line of `section` whose name part is `name` without case, or NO_LINE.
    static std::size_t FindLine(const Section& section, std::string_view name);
    const Section* FindSectionExact(const std::string& name) const;
    void SerialiseInto(std::string& content) const;

    platform::FileSystem& m_files;
    std::string m_path;
    std::optional<IniLimits> m_limits;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_exact_sections; ///< exact name -> section
    FoldedIndex m_folded_sections; ///< name without case -> first such section
    // Kept between saves: a scan saves a file of megabytes many times, and a buffer
    // given back to the system after each save is faulted in again page by page.
    std::string m_save_buffer;
    bool m_changed = false;
    bool m_closed = false;
};

} // namespace data
