#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

/// The settings of an emulator configuration file: each key with the value of its
/// last line, as the emulator itself reads a file of repeated keys.
class UaeConfig {
public:
    /// Reads configuration text: lines "key=value" ending in LF or CR LF, in any
    /// order. A value is everything after the first "=", kept byte for byte (blanks,
    /// UTF-8, further "="). Empty lines, lines without "=" and lines with an empty
    /// key are skipped. Never throws.
    static UaeConfig Parse(const std::string& text);

    /// The value of `key` (exact, with case); nothing when no line sets it.
    std::optional<std::string> Value(const std::string& key) const;

    /// Every value of `key` in the order of its lines, for the keys the emulator
    /// reads more than once (filesystem2=, one line per hard drive); empty when
    /// no line sets it.
    std::vector<std::string> AllValues(const std::string& key) const;

    /// Every key with its value, ordered by key.
    const std::map<std::string, std::string>& Values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::vector<std::string>> m_all_values;
};

} // namespace bridge
