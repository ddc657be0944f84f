/*
 * Fills one promoted game's card. InitCard sets the texts, keeps the link and wires the install
 * button at once, while the WaitForIcon routine supplies the picture later, so a card is usable
 * before its icon is there. Game and icon are matched by index alone, which holds only while the
 * shared icon list keeps the order of the game list. A click runs Install, which checks the kept
 * link before it is opened.
 */
#include "game/screens/MoreGamesCard.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/screens/AudioManager.h"

SR_REGISTER(MoreGamesCard, engine::Component, "MoreGamesCard") {
    t.field("icon", &MoreGamesCard::icon)
        .field("title", &MoreGamesCard::title)
        .field("content", &MoreGamesCard::content)
        .field("installBt", &MoreGamesCard::installBt);
}

namespace {
// Other singletons this file reaches.
void softClick() {
    if (auto* audio = AudioManager::Instance()) audio->SoftClick();
}
}  // namespace

void MoreGamesCard::InitCard(int index, const MoreGame& game) {
    startRoutine(WaitForIcon(index));
    Debug::Log(gameObject().name(), &gameObject());
    if (title) title->setText(game.gameTitle);
    if (content) content->setText(game.gameContent);
    link_ = game.gameLink;
    if (installBt) installBt->onClick.addListener(this, [this] { Install(); });
}

engine::Routine MoreGamesCard::WaitForIcon(int index) {
    // Index 2 needs a list of at least three icons, so the lookup after the wait stays in range.
    auto arrived = [index] { return Advertisements::more_games_icons.size() > static_cast<std::size_t>(index); };
    co_await engine::wait::until(arrived);
    if (icon) icon->setSprite(Advertisements::more_games_icons[static_cast<std::size_t>(index)]);
}

void MoreGamesCard::Install() {
    softClick();
    // The link is remote data: only web and store links are opened, never
    // through a shell (the opener refuses anything else with a log line).
    if (!engine::UrlOpener::allowed(link_)) {
        Debug::LogWarning(fmt::format("[MoreGames] link refused: \"{}\"", link_));
        return;
    }
    engine::Application::openURL(link_);
}
