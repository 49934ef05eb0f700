#pragma once

#include <string>

namespace testing_support {

/// A fresh folder under the system temp folder, removed with everything in it at
/// destruction. Path() ends in "/".
class TempFolder {
public:
    /// Made in `parent` (ending in "/") when given, else in the system temp folder.
    explicit TempFolder(const std::string& parent = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

/// Writes `content` to `path`, creating missing parent folders.
void WriteFile(const std::string& path, const std::string& content);
/// The whole content of `path`; throws when it cannot be read.
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

} // namespace testing_support
