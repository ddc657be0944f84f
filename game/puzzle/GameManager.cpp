/*
 * Turns a room number into a running level and keeps the records around it. At awake the room
 * templates are checked; at start the attempt records, button locks, daily grant and countdown
 * table are set up, in an order where later steps read what earlier ones stored. PlayGame and
 * PlayGameBig both go through spawnRoom, which swaps the room instance and then calls the screen
 * controller; only normal rooms go on to count an attempt and a step towards the rate prompt.
 * Settings and the first-interstitial flag are shared through Common, while progress goes through
 * PlayerData and the prefs.
 */
#include "game/puzzle/GameManager.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/json/Record.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentFailure.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomButton.h"
#include "game/puzzle/RoomCheckCache.h"
#include "game/puzzle/RoomFactory.h"
#include "game/screens/UIController.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "game/state/Saturating.h"

using Utilities::Common;

SR_REGISTER(GameManager, engine::Component, "GameManager") {
    t.field("rooms", &GameManager::rooms)
        .field("bigRooms", &GameManager::bigRooms)
        .field("roomHolder", &GameManager::roomHolder)
        .field("roomButtons", &GameManager::roomButtons)
        .method("PlayGame", &GameManager::PlayGame)
        .method("PlayGameBig", &GameManager::PlayGameBig)
        .method("UnlockLevels", &GameManager::UnlockLevels)
        .method("SetHighestRoomDone", &GameManager::SetHighestRoomDone)
        .method("CheckInterstitialAdMainMenuToGameplay", &GameManager::CheckInterstitialAdMainMenuToGameplay)
        .method("CheckShowInterstitialAdMyworld", &GameManager::CheckShowInterstitialAdMyworld)
        .method("OnDelayShowBanner", &GameManager::OnDelayShowBanner)
        .method("SetStarCollect", &GameManager::SetStarCollect);
}

namespace {
constexpr const char* kRoomDataKey = "RoomData";
constexpr const char* kRateKey = "RATE";

// Other singletons this file reaches.
UIController* uiController() { return UIController::Existing(); }
FirebaseAnalyticsManager* firebaseAnalytics() { return FirebaseAnalyticsManager::Existing(); }
Advertisements* advertisements() { return Advertisements::Existing(); }
// The ad controller's own check; the controller is searched for when none is registered.
bool internetConnection() {
    auto* adManager = KORM::AdManager::Instance();
    // A missing controller counts as offline, which makes GenerateTimeLimitLevel use the default
    // table.
    return adManager && adManager->CheckInternetConnection();
}
}  // namespace

engine::Camera& GameManager::MainCamera() const { return engine::Camera::main(); }

void GameManager::awake() {
    NewestSingleton::awake();
    // Templates are checked once, here, so a broken room is named at start
    // rather than when a player taps it. Files this build already found
    // playable, unchanged since, are compiled when first played instead.
    RoomCheckCache checkedRooms(engine::Application::dataDir());
    for (auto* list : {&rooms, &bigRooms})
        for (auto& asset : *list) {
            if (checkedRooms.checked(asset.path)) continue;
            // A template that fails is logged but not remembered, so it is checked again at the
            // next launch. The game still starts; spawnRoom ends the run only if that room is
            // played.
            if (asset.ensureLoaded()) checkedRooms.remember(asset.path);
            else Debug::LogError(asset.error);
        }
    checkedRooms.save();
}

void GameManager::start() {
    Common::IsInside = true;
    isFirstTimeComplete = PlayerData::IsFirstTimeComplete() == 1;
    // Must come before the load: it overwrites the stored list with zero attempts for each room,
    // which is why the counts cover this launch only.
    GenerateRoomData();
    roomData = LoadRoomStates();
    UnlockLevels(PlayerData::HighestRoom());
    if (Common::is_bonus_items_everyday_on_off) CheckUpdateHintAmount();
    Debug::LogCheck("log check show banner");
    // Called by name, so the string has to match the name registered at the top.
    invoke("OnDelayShowBanner", 1.0f);
    GenerateTimeLimitLevel();
    countTimeFirstInterstitialAd = 0;
    if (auto* analytics = firebaseAnalytics()) {
        analytics->LogLastLoginTime();
        analytics->StartNewSession("app");
    }
}

void GameManager::update() {
    // Once the flag is set the timer stops for good. With a delay of 30, it is set on the first
    // frame where the summed frame times exceed 30 seconds.
    if (Common::is_first_inters_OK) return;
    countTimeFirstInterstitialAd += engine::Time::deltaTime();
    if (countTimeFirstInterstitialAd > static_cast<float>(Common::first_inters_delay)) Common::is_first_inters_OK = true;
}

// --- levels -------------------------------------------------------------------

bool GameManager::spawnRoom(RoomAsset& asset, int currentRoomID) {
    // The template and the holder are both checked before the old room is touched, so a failure in
    // either leaves the current room standing.
    if (!asset.ensureLoaded()) {
        // Nothing playable can come of it: the run ends with the reason.
        Debug::LogError(asset.error);
        engine::scene::failContent(asset.error, /*alreadyLogged=*/true);
        return false;
    }
    if (!roomHolder) {
        Debug::LogError("GameManager: no room holder to create the room under");
        return false;
    }
    if (auto* old = currentRoomGO.get()) {
        // Both refs are emptied along with the old room, so if the build below fails CurrentRoom()
        // gives null and not a room being destroyed.
        currentRoom.reset();
        engine::destroy(old);
        currentRoomGO.reset();
    }
    engine::GameObject* go = RoomFactory::instantiate(*asset.room, roomHolder->gameObject());
    if (!go) {
        engine::scene::failContent("Room " + asset.path + " cannot be built (see the lines above)");
        return false;
    }
    currentRoomGO.reset(go);
    currentRoom.reset(go->getComponent<Room>());
    // The refs and the ID are set before the screen controller is called, so whatever it reads
    // from this manager already describes the new room.
    CurrentRoomID = currentRoomID;
    if (auto* ui = uiController()) {
        if (currentRoom) ui->SetGameplayBG(currentRoom->bgSprite);
        ui->PlayGame();
        ui->SetUpDemo();
    }
    return true;
}

void GameManager::PlayGame(int roomID) {
    if (roomID < 1 || roomID > static_cast<int>(rooms.size())) {
        Debug::LogError(fmt::format("PlayGame: there is no room {} (rooms are 1 to {})", roomID, rooms.size()));
        return;
    }
    // Set before the spawn, so code run while the room is created already sees the right kind of
    // level.
    Common::isBigLevel = false;
    if (!spawnRoom(rooms[roomID - 1], roomID)) return;
    if (auto* analytics = firebaseAnalytics()) analytics->LogLevelStart(CurrentRoomID);

    // The level start's attempt record and rate-us count: one commit.
    engine::PrefsBatch action;
    const std::size_t index = static_cast<std::size_t>(roomID - 1);
    // Records sit at roomID - 1, so room 5 uses element 4. When the list is too short, as after an
    // unreadable record, one is appended with this start as its first attempt.
    if (index < roomData.size())
        roomData[index].SetAttempts(Utilities::saturatingAdd(roomData[index].Attempts(), 1));
    else
        roomData.emplace_back(roomID - 1, 1);
    SaveRoomStates(roomData);

    const int count = Utilities::saturatingAdd(PlayerData::LevelCountForShowRate(), 1);
    PlayerData::SetLevelCountForShowRate(count);
    // The comparison is strict: with level_show_rate at 3, the fourth start is the first to
    // schedule the prompt. A nonzero RATE means it has already had its turn.
    if (count > Common::level_show_rate && engine::prefs().getInt(kRateKey, 0) == 0) startRoutine(OnDelayShowRate());
}

int GameManager::AttemptsOf(int roomID) const {
    const int index = roomID - 1;
    if (index < 0 || index >= static_cast<int>(roomData.size())) return 0;
    return roomData[index].Attempts();
}

void GameManager::PlayGameBig(int roomID) {
    if (roomID < 1 || roomID > static_cast<int>(bigRooms.size())) {
        Debug::LogError(fmt::format("PlayGameBig: there is no big room {} (big rooms are 1 to {})", roomID,
                                    bigRooms.size()));
        return;
    }
    Common::isBigLevel = true;
    // The offset keeps big rooms apart from normal ones: big room 3 runs as 1003, so with fewer
    // than 1000 room buttons SetStarCollect finds no button for it and does nothing.
    spawnRoom(bigRooms[roomID - 1], roomID + 1000);
}

engine::Routine GameManager::OnDelayShowRate() {
    co_await engine::wait::realtime(3.0f);
    // Checked again after the wait, because two starts within three seconds schedule two routines;
    // the second finds RATE set by the first and ends.
    if (engine::prefs().getInt(kRateKey, 0) != 0) co_return;
    if (auto* ads = advertisements()) ads->ShowPopupRate();
    engine::prefs().setInt(kRateKey, 1);
}

void GameManager::OnDelayShowBanner() {
    if (auto* ads = advertisements()) ads->ShowBannerAd();
}

// --- room list ------------------------------------------------------------------

void GameManager::UnlockLevels(int highestRoomID) {
    for (int i = 0; i < static_cast<int>(roomButtons.size()); ++i) {
        RoomButton* button = roomButtons[i].get();
        if (!button) continue;
        // With highestRoomID 5, buttons 0 to 4 are unlocked and 0 to 3 also marked done. Button 4
        // is the room still to be finished, which SetHighestRoomDone marks later.
        if (i < highestRoomID) {
            button->SetRoomUnlocked();
            if (i + 1 < highestRoomID) button->SetRoomDone();
        } else {
            button->SetRoomLocked();
        }
    }
}

void GameManager::SetHighestRoomDone() {
    // Reads the stored highest room at the time of the call, so it has to run before that number
    // is raised, or the next room gets the mark.
    const int index = PlayerData::HighestRoom() - 1;
    if (index < 0 || index >= static_cast<int>(roomButtons.size()) || !roomButtons[index]) return;
    roomButtons[index]->SetRoomDone();
}

void GameManager::SetStarCollect(int star) {
    const int index = CurrentRoomID - 1;
    if (index < 0 || index >= static_cast<int>(roomButtons.size()) || !roomButtons[index]) return;
    RoomButton& button = *roomButtons[index];
    // Keeps the best result: replaying a three-star room for one star changes nothing.
    if (star > button.StarCollect()) button.SetStarCollect(star);
}

// --- interstitial gate ---------------------------------------------------------------

void GameManager::CheckInterstitialAdMainMenuToGameplay() {
    // This ad needs its own switch as well as the first-interstitial gate; the MyWorld one below
    // needs the gate alone.
    if (!Common::is_first_inters_OK || !Common::is_inters_mainmenu_to_gameplay_on_off) return;
    if (auto* ui = uiController()) ui->ShowInterstitial();
}

void GameManager::CheckShowInterstitialAdMyworld() {
    if (!Common::is_first_inters_OK) return;
    if (auto* ui = uiController()) ui->ShowInterstitialMyworld();
}

// --- daily free power-ups ---------------------------------------------------------------

ClaimDate ClaimDate::today() {
    // Local time is used, so a new claim day begins at the player's own midnight.
    const engine::DateTime now = engine::Engine::get().wallClock().local();
    return ClaimDate{now.year, now.month, now.day};
}

ClaimDate ClaimDate::parse(const std::string& text) {
    // Exactly "MM/dd/yyyy": two digits, "/", two digits, "/", four digits.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return {};
    auto number = [&](std::size_t at, std::size_t len, int& out) {
        // Checking the digits first rules out signs and spaces, and two or four digits fit an int,
        // so the conversion below cannot fail.
        for (std::size_t i = at; i < at + len; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        std::from_chars(text.data() + at, text.data() + at + len, out);
        return true;
    };
    ClaimDate d;
    if (!number(0, 2, d.month) || !number(3, 2, d.day) || !number(6, 4, d.year)) return {};
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month range is tested before the month is used as an index into kDays. February passes
    // with 29 here, and the leap-year test then settles it: 02/29/2000 is kept, 02/29/1900 is not.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1]) return {};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && d.day == 29 && !leap) return {};
    return d;
}

// Zero padding gives the fixed width that parse insists on, so March 9 is written as 03/09.
std::string ClaimDate::text() const { return fmt::format("{:02}/{:02}/{:04}", month, day, year); }

void GameManager::CheckUpdateHintAmount() {
    const ClaimDate today = ClaimDate::parse(ClaimDate::today().text());
    const ClaimDate stored = ClaimDate::parse(PlayerData::OldHintClaimDate());
    // At most one grant per date, and missed days do not add up: after three days away the player
    // still gets one of each. An unreadable stored date is the earliest one, so it lets the grant
    // through.
    if (!(today > stored)) return;
    // The three power-ups and the date of the grant: all or none.
    engine::PrefsBatch action;
    PlayerData::SetHintNumber(Utilities::saturatingAdd(PlayerData::HintNumber(), 1));
    PlayerData::SetMagnetNumber(Utilities::saturatingAdd(PlayerData::MagnetNumber(), 1));
    PlayerData::SetTimeFreezeNumber(Utilities::saturatingAdd(PlayerData::TimeFreezeNumber(), 1));
    PlayerData::SetOldHintClaimDate(today.text());
    if (auto* ui = uiController()) ui->UpdateItemNumberTexts();
}

// --- room records ---------------------------------------------------------------------

void GameManager::GenerateRoomData() {
    std::vector<RoomData> fresh;
    fresh.reserve(rooms.size());
    // The records carry the zero-based index, not the room number, matching what PlayGame appends.
    for (std::size_t i = 0; i < rooms.size(); ++i) fresh.emplace_back(static_cast<int>(i), 0);
    SaveRoomStates(fresh);
}

std::vector<RoomData> GameManager::LoadRoomStates() {
    // A first run writes an empty list, so the key exists from then on.
    if (!engine::prefs().hasKey(kRoomDataKey)) {
        std::vector<RoomData> empty;
        SaveRoomStates(empty);
        return empty;
    }
    std::string error;
    auto holder = engine::tryFromJson<RoomDataHolder>(engine::prefs().getString(kRoomDataKey), &error);
    if (!holder) {
        Debug::LogError(fmt::format("RoomData: unreadable record ({}); starting with none", error));
        // The unreadable text stays in the prefs until the next SaveRoomStates replaces it.
        return {};
    }
    return std::move(holder->rooms);
}

void GameManager::SaveRoomStates(const std::vector<RoomData>& list) {
    const std::string text = engine::toJson(RoomDataHolder(list));
    Debug::Log(text);
    engine::prefs().setString(kRoomDataKey, text);
    // Flushes on each call, so a level start does not wait for a later save to store its attempt.
    engine::prefs().flush();
}

// --- time-limit table -----------------------------------------------------------------------

void GameManager::SetDefaultTimeLimit() {
    timeLimit.levelTimes.clear();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // Levels count from 1 here, unlike the room records.
        const int level = static_cast<int>(i) + 1;
        timeLimit.levelTimes.emplace_back(level, defaultTimeRank(level));
    }
}

void GameManager::GenerateTimeLimitLevel() {
    timeLimit.levelTimes.clear();
    const std::string& source = Common::time_Limit_level;
    Debug::LogCheck("log check " + source);
    const bool online = internetConnection();
    bool used = false;
    if (online) {
        if (auto parsed = engine::tryFromJson<TimeLimit>(source)) {
            // The table is taken whole or not at all: 118 entries for 120 rooms means defaults for
            // all 120, never a mix of the two.
            if (!parsed->levelTimes.empty() && parsed->levelTimes.size() == rooms.size()) {
                timeLimit = std::move(*parsed);
                used = true;
            }
        }
    }
    // Covers being offline, unreadable text and a wrong entry count alike, so the table ends with
    // one entry per room in each case.
    if (!used) SetDefaultTimeLimit();
    Debug::LogCheck("log check " + engine::toJson(timeLimit));
}
