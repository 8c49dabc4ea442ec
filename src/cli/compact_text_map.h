// A map from texts to values for many short texts, such as every vocable of a full
// data file: the texts stand one after the other in one string and are found
// through an open table of hashes, so that each entry takes little more room than
// its text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

template <typename Value>
class CompactTextMap {
public:
    // One entry: where its text stands, and its value.
    struct Entry {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        Value value{};
    };

    // Makes room for `count` entries whose texts take `textBytes` together.
    void reserve(std::size_t count, std::size_t textBytes) {
        entries_.reserve(count);
        texts_.reserve(textBytes);
        slots_.assign(std::bit_ceil(2 * count + 2), 0);
    }
    // The value of the text, added with a value of its own when it is new; true
    // when it was.
    bool insert(std::string_view text) {
        if (2 * (entries_.size() + 1) > slots_.size()) grow();
        std::uint32_t& slot = slotOf(text);
        if (slot != 0) return false;
        entries_.push_back(Entry{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size()), {}});
        texts_ += text;
        slot = static_cast<std::uint32_t>(entries_.size());
        return true;
    }
    // The value of the text; null for a text that is not in the map.
    Value* find(std::string_view text) {
        if (slots_.empty()) return nullptr;
        const std::uint32_t slot = slotOf(text);
        return slot == 0 ? nullptr : &entries_[slot - 1].value;
    }
    // Every entry in the order the texts came.
    const std::vector<Entry>& entries() const { return entries_; }
    std::string_view textOf(const Entry& entry) const {
        return std::string_view(texts_).substr(entry.start, entry.length);
    }

private:
    // The slot that holds the text's entry number, or the empty slot where it goes.
    std::uint32_t& slotOf(std::string_view text) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>{}(text) & mask;; at = (at + 1) & mask) {
            std::uint32_t& slot = slots_[at];
            if (slot == 0 || textOf(entries_[slot - 1]) == text) return slot;
        }
    }
    // Twice the room, with every entry again where it belongs.
    void grow() {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 4 * entries_.size() + 4)), 0);
        for (std::size_t k = 0; k < entries_.size(); ++k)
            slotOf(textOf(entries_[k])) = static_cast<std::uint32_t>(k + 1);
    }

    std::string texts_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // an entry's number from 1; 0 for none
};

}  // namespace cli
