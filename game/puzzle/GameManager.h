#pragma once
// Starts levels: creates the room of a normal or big level under the room
// holder, hands the screen to the screen controller, counts attempts per
// room for this launch, schedules the rate prompt, opens the first
// interstitial gate, sets the room-list locks, grants the daily free
// power-ups and builds the countdown table.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"
#include "game/puzzle/RoomAsset.h"
#include "game/puzzle/RoomData.h"
#include "game/puzzle/TimeLimit.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class Room;
class RoomButton;

class GameManager : public KORM::NewestSingleton<GameManager> {
    SR_COMPONENT(GameManager)
public:
    std::vector<RoomAsset> rooms;     // normal room N is element N - 1
    std::vector<RoomAsset> bigRooms;  // big room N is element N - 1
    engine::Ref<engine::GameObject> currentRoomGO;
    engine::Ref<Room> currentRoom;
    engine::Ref<engine::Transform> roomHolder;
    std::vector<engine::Ref<RoomButton>> roomButtons;  // button i is room i + 1
    float countTimeFirstInterstitialAd = 0;
    int CurrentRoomID = 0;  // 1..n normal, 1000 + n big
    std::vector<RoomData> roomData;
    TimeLimit timeLimit;

    bool IsFirstTimeComplete() const { return isFirstTimeComplete; }
    void SetIsFirstTimeComplete(bool on) { isFirstTimeComplete = on; }
    // The camera that turns pointer positions into room positions.
    engine::Camera& MainCamera() const;
    const std::vector<RoomAsset>& Rooms() const { return rooms; }
    const std::vector<RoomAsset>& BigRooms() const { return bigRooms; }
    Room* CurrentRoom() const { return currentRoom.get(); }
    engine::GameObject* CurrentRoomGO() const { return currentRoomGO.get(); }
    std::vector<RoomData>& RoomDataList() { return roomData; }
    // Attempts of normal room roomID (1-based) in this launch; 0 when it has no record.
    int AttemptsOf(int roomID) const;

    void PlayGame(int roomID);
    void PlayGameBig(int roomID);
    void UnlockLevels(int highestRoomID);
    void SetHighestRoomDone();
    void CheckInterstitialAdMainMenuToGameplay();
    void CheckShowInterstitialAdMyworld();
    void CheckUpdateHintAmount();
    void GenerateTimeLimitLevel();
    void GenerateRoomData();
    static std::vector<RoomData> LoadRoomStates();
    static void SaveRoomStates(const std::vector<RoomData>& list);
    void OnDelayShowBanner();
    engine::Routine OnDelayShowRate();
    void SetStarCollect(int star);

    void awake() override;
    void start() override;
    void update() override;

private:
    // Steps shared by normal and big rooms: replace the room instance and
    // hand over to the screen controller. False when the template is broken.
    bool spawnRoom(RoomAsset& asset, int currentRoomID);
    void SetDefaultTimeLimit();

    bool isFirstTimeComplete = false;
};

// "MM/dd/yyyy" with a fixed "/" whatever the region; the stored claim dates use it.
struct ClaimDate {
    int year = 1, month = 1, day = 1;  // the earliest date
    auto operator<=>(const ClaimDate&) const = default;

    static ClaimDate today();
    // Text that does not match the pattern (or is no real date) is the earliest date.
    static ClaimDate parse(const std::string& text);
    std::string text() const;
};
