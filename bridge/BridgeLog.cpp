/*
 * Appends one UTC-stamped, escaped line per call, opening and closing the file each time. After
 * the first failed write the object stays silent.
 */
#include "bridge/BridgeLog.h"

#include "text/ControlBytes.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace bridge {

void BridgeLog::Write(const std::string& line)
{
    if (m_failed)
        return;
    std::error_code error;
    // A folder that cannot be made raises nothing here; the write below then fails and is
    // reported.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::tm utc {};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::ofstream log(m_path, std::ios::binary | std::ios::app);
    log << stamp << " [" << getpid() << "] " << text::EscapeControlBytes(line) << "\n";
    log.close();
    // Checked after close, so a failed flush counts too.
    if (!log) {
        m_failed = true;
        std::fprintf(stderr, "zarvo-uae-bridge: cannot write the log %s\n", m_path.c_str());
    }
}

} // namespace bridge
