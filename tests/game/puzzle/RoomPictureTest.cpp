// A room's picture drawn alone, as the house ad shows it.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/Image.h"
#include "game/puzzle/RoomFactory.h"

namespace {

class RoomPicture : public engine::testing::HarnessFixture {};

// The path is relative to the shipped content, so this draws a real room file, not a fixture.
TEST_F(RoomPicture, DrawsTheBackgroundAndShapesScaledIntoItsHolderWithoutPlay) {
    auto& holder = engine::GameObject::create("Holder");
    holder.transform().makeRect();
    holder.transform().setSizeDelta({400, 300});
    ASSERT_TRUE(RoomFactory::drawPicture("rooms/normal/room01.json", holder, {400, 300}));
    auto* picture = holder.transform().find("Room Picture");
    ASSERT_TRUE(picture);
    const auto scale = picture->localScale();
    const auto size = picture->sizeDelta();
    // A room's picture can be far larger than the 400 x 300 box, so its size is multiplied by its
    // scale; the half unit leaves room for rounding.
    EXPECT_LE(size.x * scale.x, 400.5f);
    EXPECT_LE(size.y * scale.y, 300.5f);
    EXPECT_TRUE(picture->find("Picture/Shapes"));
    EXPECT_FALSE(picture->find("Picture/Targets")) << "no stickers: the picture is not a room to play";
    // A path with no room file behind it gives false, even with a usable holder.
    EXPECT_FALSE(RoomFactory::drawPicture("rooms/normal/missing.json", holder, {400, 300}));
}

}  // namespace
