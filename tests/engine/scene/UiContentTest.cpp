// The real UI components through the same files: a room button template with
// an image, a caption and a click bound to a method of a scene object.
#include "SceneFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class UiContentTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Names the UI types so their registrars are linked in even where the
        // UI library is not linked whole.
        (void)Image::staticType();
        (void)Button::staticType();
        (void)Text::staticType();
    }
};

TEST_F(UiContentTest, RoomButtonsBindTheirClickToTheGameManager) {
    write("sprites.json", R"({"room_icon": {"kind": "shape", "source": "roundrect", "size": [180, 180]}})");
    write("templates/rooms/RoomButton.json", R"({
      "name": "RoomButton", "rect": {"size": [200, 200]},
      "components": [{"type": "Image", "sprite": "room_icon"},
                     {"type": "Button", "onClick": [{"target": {"path": "GameManager"}, "method": "PlayGame", "arg": 0}]}],
      "children": [{"name": "Caption", "rect": {"stretch": true}, "components": [{"type": "Text", "id": "caption", "text": "?"}]}]
    })");
    write("scenes/Gameplay.json", R"({"objects": [
      {"name": "GameManager", "id": "gm", "components": [{"type": "TestGameManager"}]},
      {"name": "Canvas", "rect": {"size": [1080, 1920]}, "children": [
        {"template": "rooms/RoomButton", "name": "Room 1",
         "overrides": {"Button": {"onClick": [{"target": "#gm", "method": "PlayGame", "arg": 1}]}, "#caption": {"text": "1"}}},
        {"template": "rooms/RoomButton", "name": "Room 2",
         "overrides": {"Button": {"onClick": [{"target": "#gm", "component": "TestGameManager", "method": "PlayGame", "arg": 2}]},
                       "#caption": {"text": "2"}}}
      ]}
    ]})");
    ASSERT_TRUE(SceneManager::loadScene("Gameplay"));
    Scene* s = SceneManager::activeScene();
    auto* gm = s->findPath("GameManager")->getComponent<TestGameManager>();
    for (int n : {2, 1}) {
        GameObject* b = s->findPath("Canvas/Room " + std::to_string(n));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getComponent<Image>()->sprite(), scene::sprite("room_icon"));
        EXPECT_EQ(b->findChild("Caption")->getComponent<Text>()->text(), std::to_string(n));
        b->getComponent<Button>()->onClick.invoke();
    }
    EXPECT_EQ(gm->played, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace engine::test
