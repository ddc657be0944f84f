/*
 * Reads the text into a probe whose list is optional, then moves that list into the plain result,
 * so {} throws while {"moreGameList": []} gives an empty list.
 */
#include "game/screens/MoreGame.h"

#include <optional>

#include "engine/json/Record.h"

namespace {
// Tells a missing list from an empty one.
struct MoreGameListProbe {
    std::optional<std::vector<MoreGame>> moreGameList;
};
SR_JSON_RECORD(MoreGameListProbe, moreGameList)
}  // namespace

MoreGameList parseMoreGames(const std::string& text) {
    auto probe = engine::fromJson<MoreGameListProbe>(text);
    if (!probe.moreGameList) throw engine::JsonError("the promoted games have no \"moreGameList\"");
    return MoreGameList{std::move(*probe.moreGameList)};
}
