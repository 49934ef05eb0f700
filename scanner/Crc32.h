#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scanner {

/// The table of the reflected CRC-32 polynomial 0xEDB88320: entry n is n after
/// eight reflected shift-and-xor steps.
extern const std::array<uint32_t, 256> Crc32Table;

/// The running CRC-32 after feeding the first `count` bytes of `block` into `crc`
/// (running form: start at 0xFFFFFFFF, complement at the end). `count` 0 returns
/// `crc` unchanged. Computed with the processor's carry-less multiply.
uint32_t UpdateCrc32(uint32_t crc, const unsigned char* block, std::size_t count);

/// The same result one byte at a time through Crc32Table; the reference that the
/// fast version is checked and measured against.
uint32_t UpdateCrc32ByTable(uint32_t crc, const unsigned char* block, std::size_t count);

} // namespace scanner
