#pragma once
// The per-room attempt records of one launch, stored as JSON under "RoomData".
#include <tuple>
#include <vector>

#include "engine/json/Fields.h"

class RoomData {
public:
    // The record mapper fills records in place, so it needs an empty one.
    RoomData() = default;
    RoomData(int roomID, int attempts) : roomID(roomID), attempts(attempts) {}

    int RoomID() const { return roomID; }
    void SetRoomID(int v) { roomID = v; }
    int Attempts() const { return attempts; }
    void SetAttempts(int v) { attempts = v; }

private:
    int roomID = 0;    // level - 1
    int attempts = 0;  // level starts in this launch

    friend constexpr auto srJsonFields(engine::json::Tag<RoomData>) {
        return std::make_tuple(engine::json::field("RoomID", &RoomData::roomID),
                               engine::json::field("Attempts", &RoomData::attempts));
    }
};

struct RoomDataHolder {
    std::vector<RoomData> rooms;

    RoomDataHolder() = default;
    explicit RoomDataHolder(std::vector<RoomData> rooms) : rooms(std::move(rooms)) {}
};
SR_JSON_RECORD(RoomDataHolder, rooms)
