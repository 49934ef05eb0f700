#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace dat {

/// Room for many short texts that views point into: it fills large blocks and never
/// moves a text once it is written, so a view stays valid for the life of the store.
class TextBlocks {
public:
    /// Room for `size` bytes, where the caller writes the text.
    char* Allocate(std::size_t size)
    {
        if (size > room_) {
            const std::size_t block = size > BLOCK_SIZE ? size : BLOCK_SIZE;
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
            next_ = blocks_.back().get();
            room_ = block;
        }
        char* const text = next_;
        next_ += size;
        room_ -= size;
        return text;
    }

private:
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
};

} // namespace dat
