#pragma once
// One promoted game's card: its icon (once downloaded), title, text and the
// install button that opens the game's link.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/MoreGame.h"

class MoreGamesCard : public engine::Component {
    SR_COMPONENT(MoreGamesCard)
public:
    // Scene data.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Button> installBt;

    void InitCard(int index, const MoreGame& game);
    // The link the install button opens (as given by the remote list).
    const std::string& Link() const { return link_; }

private:
    engine::Routine WaitForIcon(int index);
    void Install();
    std::string link_;
};
