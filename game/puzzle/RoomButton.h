#pragma once
// One entry of the room list: locked, unlocked or done as rooms are reached.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class RoomButton : public engine::Component {
    SR_COMPONENT(RoomButton)
public:
    int roomID = 0;  // 1-based
    engine::Ref<engine::Text> roomName;
    std::vector<engine::Ref<engine::Image>> roomButtonImages;
    engine::Ref<engine::GameObject> unlockedHolder;
    engine::Ref<engine::GameObject> lockedHolder;
    engine::Ref<engine::GameObject> doneTick;
    engine::Ref<engine::Button> roomButton;
    engine::Ref<engine::GameObject> superHard;

    int RoomID() const { return roomID; }
    void SetRoomID(int v) { roomID = v; }
    engine::Button* RoomBTN() const;
    void SetRoomBTN(engine::Button* b);
    int StarCollect() const { return starCollect; }
    // Stores 3 - stars, as the list has always done.
    void SetStarCollect(int stars) { starCollect = 3 - stars; }

    void SetRoomLocked();
    void SetRoomUnlocked();
    void SetRoomDone();
    void SetRoomUndone();
    void SetSuperHard();
    void SetRoomName(std::string name);
    void SetRoomImage();

private:
    int starCollect = 0;
};
