/*
 * Implements the recording test services: each call is logged in a public field, and the callbacks
 * let a test act at that moment.
 */
#include "platform/memory/MemoryServices.h"

#include <algorithm>

namespace platform::memory {

std::optional<std::string> MemoryDialogs::ChooseFolder(const std::string& instruction)
{
    folder_instructions.push_back(instruction);
    // The instruction is logged even when the empty queue answers as cancelled.
    if (folder_answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = folder_answers.front();
    folder_answers.pop_front();
    return answer;
}

void MemoryEventPump::ProcessEvents()
{
    ++count;
    if (on_process)
        on_process();
}

void MemoryShell::OpenFile(const std::string& path)
{
    opened_files.push_back(path);
    if (on_open_file)
        on_open_file(path);
}

void MemoryClock::Sleep(int milliseconds)
{
    sleeps.push_back(milliseconds);
    // Time moves before on_sleep runs, so the callback sees the advanced clock.
    now += std::chrono::milliseconds(milliseconds);
    if (on_sleep)
        on_sleep();
}

bool MemoryWindowQuery::WindowClassExists(const std::string& window_class)
{
    return std::find(open_classes.begin(), open_classes.end(), window_class) != open_classes.end();
}

} // namespace platform::memory
