#include "data/CollectionKey.h"

#include "data/GameEntry.h"

namespace data {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

KeyGame ResolveCollectionKey(const std::string& key, const EntryLookup& lookup)
{
    if (key.empty() || !IsDigit(key.back()))
        return { key, lookup(key), 0 };

    // A single-disk game whose name ends in a digit ("1943") is found under its
    // whole name.
    std::string whole_entry = lookup(key);
    if (DiskCount(whole_entry) == 1)
        return { key, std::move(whole_entry), 0 };

    const int last_digit = key.back() - '0';
    KeyGame one_digit { key.substr(0, key.size() - 1), {}, last_digit };
    if (last_digit >= 1) {
        one_digit.entry = lookup(one_digit.name);
        if (DiskCount(one_digit.entry) >= 2 && last_digit <= DiskCount(one_digit.entry))
            return one_digit;
    }
    if (key.size() >= 2 && IsDigit(key[key.size() - 2])) {
        const int disk = (key[key.size() - 2] - '0') * 10 + last_digit;
        if (disk >= 10 && disk <= MAX_DISKS) {
            KeyGame two_digits { key.substr(0, key.size() - 2), {}, disk };
            two_digits.entry = lookup(two_digits.name);
            if (DiskCount(two_digits.entry) >= disk)
                return two_digits;
        }
    }
    // Keys that fit no game resolve as they did when games had at most four disks.
    if (last_digit >= 1 && last_digit <= DRIVE_COUNT)
        return one_digit;
    return { key, std::move(whole_entry), 0 };
}

} // namespace data
