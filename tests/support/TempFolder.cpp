/*
 * Makes unique scratch folders that take everything in them along when they are destroyed, plus
 * whole-file write, read and existence helpers for tests. Every path ends in "/", so callers can
 * append names directly.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder(const std::string& parent)
{
    std::string pattern = parent.empty() ? (std::filesystem::temp_directory_path() / "zarvo-test-XXXXXX").string()
                                         : parent + "zarvo-test-XXXXXX";
    // mkdtemp overwrites the trailing XXXXXX in place with a unique name and creates the folder,
    // so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern + "/";
}

TempFolder::~TempFolder()
{
    // A destructor must not throw, so every filesystem error is collected here and ignored.
    std::error_code ignored;
    // Give back write rights that a test took away, so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Rights are added before increment descends into the entry, so a folder a test made
        // unreadable can still be walked. Symlinks are skipped so that the target outside the
        // folder is never changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(
                it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, const std::string& content)
{
    // Creates missing parents so paths such as "sub/keep.adf" work. trunc replaces any earlier
    // content.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link counts as existing even when its target
    // is missing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace testing_support
