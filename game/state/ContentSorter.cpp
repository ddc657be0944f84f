/*
 * Reorders the children of its game object by the first number in their names, placing names
 * without digits last. SortItems takes a snapshot of keys and children, sorts that, then writes
 * the order back as sibling indices.
 */
#include "game/state/ContentSorter.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

SR_REGISTER(ContentSorter, engine::Component, "ContentSorter") { t.method("SortItems", &ContentSorter::SortItems); }

namespace {

constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::max();

// Reads just the first run of digits and ignores a minus sign: "item-12_3" gives 12.
std::optional<int32_t> firstNumber(std::string_view name) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto it = std::find_if(name.begin(), name.end(), isDigit);
    if (it == name.end()) return std::nullopt;
    std::int64_t value = 0;
    for (; it != name.end() && isDigit(*it); ++it) {
        value = value * 10 + (*it - '0');
        if (value > kNoNumber) value = kNoNumber;  // saturate; stays within int64
    }
    return static_cast<int32_t>(value);
}

// (0, n) for a name holding n, (1, 0) for a name without digits.
std::pair<int, int32_t> sortKey(std::string_view name) {
    auto n = firstNumber(name);
    return n ? std::pair{0, *n} : std::pair{1, 0};
}

}  // namespace

// A name without digits and one whose number saturates both give the maximum here; SortsBefore
// still tells them apart by the first half of its key.
int32_t ContentSorter::ExtractNumber(std::string_view name) { return firstNumber(name).value_or(kNoNumber); }

bool ContentSorter::SortsBefore(std::string_view a, std::string_view b) { return sortKey(a) < sortKey(b); }

void ContentSorter::SortItems() {
    auto& self = gameObject();
    struct Entry {
        std::pair<int, int32_t> key;
        engine::GameObject* child;
    };
    // The children are collected before any is moved, since moving them during the walk would
    // shift the indices child(i) reads.
    std::vector<Entry> items;
    items.reserve(self.childCount());
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        engine::GameObject* child = self.child(i);
        items.push_back({sortKey(child->name()), child});
    }
    // Equal keys keep their current order.
    std::stable_sort(items.begin(), items.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Going upwards, each child comes from position i or later, so those already placed stay put.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].child->setSiblingIndex(int(i));
}
