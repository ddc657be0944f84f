#pragma once
// The promoted games, as the remote value "more_games" lists them:
// {"moreGameList": [{"iconLink": ..., "gameTitle": ..., "gameContent": ..., "gameLink": ...}]}.
#include <string>
#include <vector>

#include "engine/json/Fields.h"

struct MoreGame {
    std::string iconLink;     // the icon picture, downloaded in list order
    std::string gameTitle;
    std::string gameContent;
    std::string gameLink;     // opened by the card's install button

    MoreGame() = default;
    MoreGame(std::string iconLink, std::string gameTitle, std::string gameContent, std::string gameLink)
        : iconLink(std::move(iconLink)),
          gameTitle(std::move(gameTitle)),
          gameContent(std::move(gameContent)),
          gameLink(std::move(gameLink)) {}
};
SR_JSON_RECORD(MoreGame, iconLink, gameTitle, gameContent, gameLink)

struct MoreGameList {
    std::vector<MoreGame> moreGameList;
};
SR_JSON_RECORD(MoreGameList, moreGameList)

// Reads the text with the record mapper; throws engine::JsonError for text
// that does not parse, does not fit, or has no "moreGameList".
MoreGameList parseMoreGames(const std::string& text);
