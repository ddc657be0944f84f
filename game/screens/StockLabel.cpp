/*
 * Each update reads the stock that item selects and rewrites the text only when the number differs
 * from the last one; shown_ starts at -1, so a first stock of 0 is drawn too.
 */
#include "game/screens/StockLabel.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerData.h"

SR_REGISTER(StockLabel, engine::Component, "StockLabel") {
    t.field("item", &StockLabel::item).field("label", &StockLabel::label);
}

void StockLabel::update() {
    int stock = 0;
    switch (item) {
        case Item::Hint: stock = PlayerData::HintNumber(); break;
        case Item::TimeFreeze: stock = PlayerData::TimeFreezeNumber(); break;
        case Item::Magnet: stock = PlayerData::MagnetNumber(); break;
    }
    if (stock == shown_) return;
    shown_ = stock;
    engine::Text* text = label ? label.get() : getComponent<engine::Text>();
    if (text) text->setText(std::to_string(stock));
}
