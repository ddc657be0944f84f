#pragma once
// Keeps a sticker tray's children in the order of the first number in their
// names (Item 3, Item 12, Item 20); names without digits go last.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

class ContentSorter : public engine::Component {
    SR_COMPONENT(ContentSorter)
public:
    // Re-orders the children of this component's object.
    void SortItems();

    // The first run of decimal digits as a number; 2147483647 when the name
    // has none. A number beyond 32 bits saturates at 2147483647.
    static int32_t ExtractNumber(std::string_view name);
    // The order SortItems uses: names with a number by that number, then
    // names without one. A strict weak ordering, so a saturated number still
    // sorts before every name without digits.
    static bool SortsBefore(std::string_view a, std::string_view b);
};
