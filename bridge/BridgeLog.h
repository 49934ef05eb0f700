#pragma once

#include <string>

namespace bridge {

/// The bridge's log file: lines appended with the time and the bridge's process id.
class BridgeLog {
public:
    explicit BridgeLog(std::string path)
        : m_path(std::move(path))
    {
    }

    /// Appends "<UTC time> [<pid>] <line>", with the line's control bytes escaped
    /// (text::EscapeControlBytes) so that no file name or setting can add a line or
    /// reach the terminal of a reader; missing folders are created. A log that
    /// cannot be written is reported on standard error once; the bridge goes on.
    void Write(const std::string& line);

private:
    std::string m_path;
    bool m_failed = false;
};

} // namespace bridge
