#pragma once
// Developer shortcuts (screen captures, skipping ahead...) exist in the game
// but answer only when the binary was started with --dev-keys, so a player's
// stray key press never triggers one.
namespace engine {

bool devKeysEnabled();
void setDevKeysEnabled(bool on);

}  // namespace engine
