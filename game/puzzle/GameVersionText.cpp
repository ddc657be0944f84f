/*
 * Puts the version into the linked label on enable; version "1.2" gives "v1.2", and an unset label
 * is skipped.
 */
#include "game/puzzle/GameVersionText.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

SR_REGISTER(GameVersionText, engine::Component, "GameVersionText") { t.field("txt", &GameVersionText::txt); }

void GameVersionText::onEnable() {
    if (auto* label = txt.get()) label->setText("v" + engine::Application::version());
}
