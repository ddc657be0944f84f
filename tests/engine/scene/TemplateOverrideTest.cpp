/*
 * Writes JSON templates and scenes through the fixture, loads them with SceneManager and checks
 * the objects that come out. The files must be written before loadScene, which finds them by name;
 * after it, objects are looked up by path and their fields compared. SetUp supplies a shared room
 * button, and the scenes change parts of it by component type, by "#id" or by child path. Clicks
 * are checked from end to end: invoking onClick runs the bound method, and TestGameManager keeps
 * the arguments it received.
 */
#include <fmt/format.h>

#include "SceneFixture.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

class TemplateOverrideTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The starting values are chosen to be told apart from overrides: text "?" and count 7
        // show which caption fields were replaced, and the HookProbe under Locked leaves a log
        // entry only if that branch woke up.
        write("templates/rooms/RoomButton.json", R"({
          "name": "RoomButton",
          "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "size": [200, 240]},
          "components": [{"type": "TestButton", "id": "button", "roomID": 0}],
          "children": [
            {"name": "Caption", "components": [{"type": "Holder", "id": "caption", "text": "?", "count": 7}]},
            {"name": "Locked", "children": [{"name": "Icon", "components": [{"type": "HookProbe", "label": "lock"}]}]}
          ]
        })");
    }
    // Asks for the active scene at every call, so it is of use only after loadScene has succeeded.
    GameObject* path(const std::string& p) { return SceneManager::activeScene()->findPath(p); }
};

TEST_F(TemplateOverrideTest, TwentyFiveRoomButtonsFromOneTemplateEachBoundToItsRoom) {
    std::string buttons;
    for (int n = 1; n <= 25; ++n) {
        // Doubled braces come out as single ones; the single pairs take the arguments in order.
        // For n = 4 this gives the name "Room 4", x = 880, roomID 4, click argument 4, caption "4"
        // and an active Locked child.
        buttons += fmt::format(R"({}{{"template": "rooms/RoomButton", "name": "Room {}", "rect": {{"pos": [{}, -100]}},
          "overrides": {{"TestButton": {{"roomID": {}, "onClick": [{{"target": "#gm", "method": "PlayGame", "arg": {}}}]}},
                        "#caption": {{"text": "{}"}},
                        "children": {{"Locked": {{"active": {}}}}}}}}})",
                               n == 1 ? "" : ",", n, 220 * n, n, n, n, n > 3 ? "true" : "false");
    }
    // The buttons text goes in as an argument, so its braces are not read as placeholders a second
    // time.
    write("scenes/Gameplay.json", fmt::format(R"({{"objects": [
      {{"name": "GameManager", "id": "gm", "components": [{{"type": "TestGameManager"}}]}},
      {{"name": "Canvas", "rect": {{"size": [1080, 1920]}}, "children": [{{"name": "RoomList", "children": [{}]}}]}}
    ]}})",
                                              buttons));
    ASSERT_TRUE(SceneManager::loadScene("Gameplay"));

    auto* gm = path("GameManager")->getComponent<TestGameManager>();
    GameObject* list = path("Canvas/RoomList");
    ASSERT_EQ(list->childCount(), 25u);
    for (int n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        // Children keep the order of the file, so index n - 1 holds Room n.
        GameObject* b = list->child(std::size_t(n - 1));
        EXPECT_EQ(b->name(), fmt::format("Room {}", n));
        auto* button = b->getComponent<TestButton>();
        EXPECT_EQ(button->roomID, n);
        // The scene's rect gives only pos. Size and anchors must therefore survive from the
        // template, which fails if the whole rect is replaced instead of merged.
        EXPECT_EQ(b->transform().anchoredPosition(), (Vec2{220.0f * n, -100}));
        EXPECT_EQ(b->transform().sizeDelta(), (Vec2{200, 240})) << "the template's size stays";
        EXPECT_EQ(b->transform().anchorMin(), (Vec2{0, 1}));
        auto* caption = b->findChild("Caption")->getComponent<Holder>();
        EXPECT_EQ(caption->text, std::to_string(n));
        EXPECT_EQ(caption->count, 7) << "fields not overridden keep the template's value";
        EXPECT_EQ(b->findChild("Locked")->activeSelf(), n > 3);

        // Cleared for each button, so the list compared below holds this click alone and shows
        // that no two buttons share an argument.
        gm->played.clear();
        button->onClick.invoke();
        EXPECT_EQ(gm->played, (std::vector<int>{n}));
    }
    // Only the locked buttons' icons ran their hooks.
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "lock.awake"), 22);
}

// Stacks overrides in layers, where the outer one wins. Big 2's caption goes from "?" to "BIG" in
// the variant and to "second" in the map, while Big 1 keeps "BIG" and gets only its speed from the
// scene.
TEST_F(TemplateOverrideTest, VariantsExtraPartsAndNestedTemplatesCompose) {
    // A variant: a template whose root is another template with overrides.
    write("templates/rooms/BigRoomButton.json", R"({
      "template": "rooms/RoomButton", "name": "BigRoomButton", "id": "self", "scale": 1.5,
      "overrides": {"#caption": {"text": "BIG"}, "#button": {"enabled": false}},
      "components": [{"type": "Holder", "target": "#self", "probe": "Locked/Icon"}]
    })");
    write("templates/rooms/Map.json", R"({
      "name": "Map", "rect": {"stretch": true},
      "children": [
        {"template": "rooms/BigRoomButton", "name": "Big 1"},
        {"template": "rooms/BigRoomButton", "name": "Big 2",
         "overrides": {"children": {"Caption": {"Holder": {"text": "second"}}}},
         "children": [{"name": "Badge", "components": [{"type": "Holder", "target": "Big 1"}]}]}
      ]
    })");
    // This use of the map gives no name, so the object is called "Map" as in its template, and the
    // paths below rely on that. The key "Big 1/Caption" reaches down two levels.
    write("scenes/Main.json", R"({"objects": [
      {"name": "Canvas", "rect": {"size": [1080, 1920]}, "children": [
        {"template": "rooms/Map", "overrides": {"children": {"Big 1/Caption": {"Holder": {"speed": 2.5}}}}}
      ]}
    ]})");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    GameObject* big1 = path("Canvas/Map/Big 1");
    GameObject* big2 = path("Canvas/Map/Big 2");
    ASSERT_TRUE(big1 && big2);

    // A single number for scale applies to x and y and leaves z at 1.
    EXPECT_EQ(big1->transform().localScale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_FALSE(big1->getComponent<TestButton>()->enabled());
    EXPECT_EQ(big1->findChild("Caption")->getComponent<Holder>()->text, "BIG");
    EXPECT_EQ(big1->findChild("Caption")->getComponent<Holder>()->speed, 2.5f);
    EXPECT_EQ(big2->findChild("Caption")->getComponent<Holder>()->text, "second");

    // The variant's own references point into each instance of it.
    for (GameObject* b : {big1, big2}) {
        // The Holder from the variant is the first on the root itself; the caption's Holder sits
        // on a child and is not counted.
        auto* extra = b->getComponents<Holder>().at(0);
        EXPECT_EQ(extra->target.get(), b);
        EXPECT_EQ(extra->probe.get(), b->findChild("Locked/Icon")->getComponent<HookProbe>());
    }
    // A child added to one use resolves its path in the file that added it.
    EXPECT_EQ(big2->findChild("Badge")->getComponent<Holder>()->target.get(), big1);
    // Caption and Locked come from the template, and Badge is added to them rather than replacing
    // them.
    EXPECT_EQ(big2->childCount(), 3u);
}

// The two live targets name the same object, once by id and once by path. The null target must
// neither fail the load nor stop the calls before it: invoke skips it, so 5 is missing from
// played.
TEST_F(TemplateOverrideTest, ListenersCarryArgumentsOfEachKind) {
    write("scenes/Main.json", R"({"objects": [
      {"name": "GM", "id": "gm", "components": [{"type": "TestGameManager"}]},
      {"name": "Btn", "components": [{"type": "TestButton", "onClick": [
        {"target": "#gm", "method": "Announce", "arg": "hello"},
        {"target": {"path": "GM"}, "method": "PlayGame", "arg": 4},
        {"target": null, "method": "PlayGame", "arg": 5}
      ]}]}
    ]})");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    auto* gm = path("GM")->getComponent<TestGameManager>();
    path("Btn")->getComponent<TestButton>()->onClick.invoke();
    EXPECT_EQ(gm->named, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(gm->played, (std::vector<int>{4}));
}

}  // namespace
}  // namespace engine::test
