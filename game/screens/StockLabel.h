#pragma once
// A power-up stock shown outside play (the main menu's top bar): the stored
// count, redrawn when it changes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class StockLabel : public engine::Component {
    SR_COMPONENT(StockLabel)
public:
    enum class Item { Hint = 0, TimeFreeze = 1, Magnet = 2 };
    Item item = Item::Hint;
    engine::Ref<engine::Text> label;  // null: the text on this object

    void update() override;

private:
    int shown_ = -1;
};
