/*
 * Exercises scene::instantiate in its two forms, from a template file and from a live object.
 * SetUp writes a card template with internal references, loads a small scene and keeps pointers to
 * an active and an inactive parent. The tests then check when hooks run, where the copy lands, and
 * which object each reference points to afterwards. Hook order is read from the shared hookLog(),
 * which the HookProbe components fill and the base SetUp clears.
 */
#include "SceneFixture.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

class InstantiateTest : public SceneFixture {
protected:
    void SetUp() override {
        // The base SetUp must run first: it creates the content root that write() needs and the
        // engine that loads the scene.
        SceneFixture::SetUp();
        // A card whose parts point at each other.
        write("templates/cards/Card.json", R"({
          "name": "Card", "id": "card",
          "rect": {"size": [200, 300]},
          "components": [{"type": "HookProbe", "label": "card"},
                         {"type": "Holder", "target": "#face", "probe": ".", "items": ["Face", "#back", null]}],
          "children": [
            {"name": "Face", "id": "face", "rect": {"pos": [0, 50]}, "components": [{"type": "HookProbe", "label": "face"}]},
            {"name": "Back", "id": "back", "active": false, "components": [{"type": "Holder", "target": "#card"}]}
          ]
        })");
        write("scenes/Table.json", R"({"objects": [
          {"name": "Canvas", "rect": {"size": [1080, 1920]}, "children": [
            {"name": "Holder", "id": "holder", "rect": {"stretch": true}},
            {"name": "Shelf", "active": false}
          ]}
        ]})");
        ASSERT_TRUE(SceneManager::loadScene("Table"));
        step();
        // These pointers do not own anything and belong to the scene just loaded. A test that
        // loads another scene must fetch its own.
        scene_ = SceneManager::activeScene();
        holder_ = scene_->findPath("Canvas/Holder");
        shelf_ = scene_->findPath("Canvas/Shelf");
    }
    Scene* scene_ = nullptr;
    GameObject* holder_ = nullptr;
    GameObject* shelf_ = nullptr;
};

TEST_F(InstantiateTest, UnderAnActiveParentHooksRunDuringTheCall) {
    GameObject* card = scene::instantiate("cards/Card", holder_);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parent(), holder_);
    // Parents come before children, and each component gets awake and enable together before the
    // next one starts. Back adds nothing, since it is inactive and carries no HookProbe.
    EXPECT_EQ(hookLog(), (Calls{"card.awake", "card.enable", "face.awake", "face.enable"}));
    step();
    // Start hooks wait for the next frame, unlike awake and enable, which ran inside the call.
    EXPECT_EQ(hookLog(), (Calls{"card.awake", "card.enable", "face.awake", "face.enable", "card.start", "face.start"}));
    // Placement under the parent is the template's own (local).
    EXPECT_EQ(card->transform().sizeDelta(), (Vec2{200, 300}));
    EXPECT_EQ(card->findChild("Face")->transform().anchoredPosition(), (Vec2{0, 50}));
}

TEST_F(InstantiateTest, UnderAnInactiveParentHooksWaitForActivation) {
    // The template name is accepted with or without the .json extension.
    GameObject* card = scene::instantiate("cards/Card.json", shelf_);
    ASSERT_NE(card, nullptr);
    step();
    EXPECT_TRUE(hookLog().empty());
    // Activating the parent runs the pending awake and enable hooks at once, with no frame in
    // between.
    shelf_->setActive(true);
    EXPECT_EQ(hookLog(), (Calls{"card.awake", "card.enable", "face.awake", "face.enable"}));
}

TEST_F(InstantiateTest, WithoutAParentTheCopyIsARootOfTheActiveScene) {
    GameObject* card = scene::instantiate("cards/Card", nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parent(), nullptr);
    EXPECT_EQ(card->scene(), scene_);
    // Two probes, card and face, with awake and enable each.
    EXPECT_EQ(hookLog().size(), 4u);
    step();
    // The two roots are Canvas from the scene file and the card, which is appended last. Counting
    // after a frame also covers anything removed with a delay.
    ASSERT_EQ(scene_->roots().size(), 2u) << "nothing else is left at the root";
    EXPECT_EQ(scene_->roots().back().get(), card);
}

TEST_F(InstantiateTest, ReferencesInsideATemplatePointIntoEachCopy) {
    GameObject* a = scene::instantiate("cards/Card", holder_);
    // Both copies hold the same ids, so resolving #face across the whole scene could give one card
    // the other's face. Each copy has to resolve ids within itself.
    GameObject* b = scene::instantiate("cards/Card", holder_);
    ASSERT_TRUE(a && b);
    for (GameObject* card : {a, b}) {
        auto* h = card->getComponent<Holder>();
        EXPECT_EQ(h->target.get(), card->findChild("Face"));
        EXPECT_EQ(h->probe.get(), card->getComponent<HookProbe>());
        // The null entry keeps its slot, so the list has three items and later indices do not
        // shift.
        ASSERT_EQ(h->items.size(), 3u);
        EXPECT_EQ(h->items[0].get(), card->findChild("Face"));
        EXPECT_EQ(h->items[1].get(), card->findChild("Back"));
        EXPECT_EQ(h->items[2].get(), nullptr);
        EXPECT_EQ(card->findChild("Back")->getComponent<Holder>()->target.get(), card);
    }
}

TEST_F(InstantiateTest, CopyOfALiveObjectKeepsItsStateAndRemapsInnerReferences) {
    write("scenes/Table.json", R"({"objects": [
      {"name": "Board", "id": "board", "children": [
        {"template": "cards/Card", "name": "Card 1", "id": "c1",
         "overrides": {"#back": {"Holder": {"target": "#board"}}}},
        {"name": "Pile"}
      ]}
    ]})");
    // This replaces the scene loaded by SetUp, so scene_, holder_ and shelf_ must not be used in
    // the rest of this test.
    ASSERT_TRUE(SceneManager::loadScene("Table"));
    Scene* s = SceneManager::activeScene();
    GameObject* board = s->findPath("Board");
    GameObject* original = s->findPath("Board/Card 1");
    GameObject* pile = s->findPath("Board/Pile");
    // These changes exist only in memory and contradict the file: the face starts active and the
    // back starts inactive there. A copy rebuilt from the template alone would fail the checks
    // below.
    original->transform().setAnchoredPosition({7, 9});
    original->findChild("Face")->setActive(false);
    original->findChild("Back")->setActive(true);
    // Loading the scene and toggling the children have already logged hooks, so the log is emptied
    // to hold only those of the copy.
    hookLog().clear();

    GameObject* copy = scene::instantiate(*original, pile);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Card 1");
    EXPECT_EQ(copy->parent(), pile);
    EXPECT_EQ(copy->transform().anchoredPosition(), (Vec2{7, 9}));
    EXPECT_FALSE(copy->findChild("Face")->activeSelf());
    EXPECT_TRUE(copy->findChild("Back")->activeSelf());
    EXPECT_EQ(hookLog(), (Calls{"card.awake", "card.enable"})) << "the face is inactive in the copy";

    auto* h = copy->getComponent<Holder>();
    // The original's target was its own face, which lies inside the copied part, so the copy must
    // point to its own face instead.
    EXPECT_EQ(h->target.get(), copy->findChild("Face"));
    EXPECT_EQ(h->items[1].get(), copy->findChild("Back"));
    // A reference that leaves the copied part keeps its original target.
    EXPECT_EQ(copy->findChild("Back")->getComponent<Holder>()->target.get(), board);

    // A copy is itself a copyable object; a part of it too.
    GameObject* again = scene::instantiate(*copy->findChild("Back"), board);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getComponent<Holder>()->target.get(), board);
}

TEST_F(InstantiateTest, ObjectsNotBuiltFromAFileCannotBeCopied) {
    // An object created in code has no file description behind it, which the copy needs, so the
    // call returns null and logs an error.
    GameObject& loose = GameObject::create("Loose");
    EXPECT_EQ(scene::instantiate(loose, holder_), nullptr);
    EXPECT_TRUE(log::contains("Cannot copy 'Loose': it was not built from a content file", LogLevel::Error));
}

TEST_F(InstantiateTest, AFailedTemplateLeavesNothingUnderTheParent) {
    // The root and its probe are valid and only the child's reference is bad. An implementation
    // that ran hooks or attached the root before resolving references would leave traces that the
    // checks below catch.
    write("templates/cards/Broken.json", R"({"name": "Broken", "components": [{"type": "HookProbe", "label": "x"}],
      "children": [{"name": "Part", "components": [{"type": "Holder", "target": "#missing"}]}]})");
    std::size_t before = holder_->childCount();
    EXPECT_EQ(scene::instantiate("cards/Broken", holder_), nullptr);
    EXPECT_EQ(scene::instantiate("cards/Missing", holder_), nullptr);
    EXPECT_EQ(holder_->childCount(), before);
    EXPECT_TRUE(log::contains("Cannot instantiate template 'cards/Broken': templates/cards/Broken.json: object "
                              "'Broken/Part', field 'Holder.target'",
                              LogLevel::Error));
    EXPECT_TRUE(log::contains("Cannot instantiate template 'cards/Missing': templates/cards/Missing.json: file not found",
                              LogLevel::Error));
    // A frame is stepped so that a start hook left queued by the failed call would show up in the
    // log.
    step();
    EXPECT_TRUE(hookLog().empty());
}

TEST_F(InstantiateTest, WorldPositionStaysKeepsTheTemplatePlacementInWorldSpace) {
    // A single scale number applies to x and y only; z stays 1.
    write("templates/Marker.json", R"({"name": "Marker", "position": [10, 20], "scale": 2})");
    GameObject& base = GameObject::create("Base");
    base.transform().setLocalPosition({100, 0, 0});
    base.transform().setLocalScale({2, 2, 1});
    GameObject* local = scene::instantiate("Marker", &base, false);
    GameObject* world = scene::instantiate("Marker", &base, true);
    ASSERT_TRUE(local && world);
    EXPECT_EQ(local->transform().localPosition(), (Vec3{10, 20, 0}));
    // The parent's scale and offset apply: 100 + 2 * 10 = 120 and 0 + 2 * 20 = 40.
    EXPECT_EQ(local->transform().position(), (Vec3{120, 40, 0}));
    // Here the template's numbers are world values, so the local ones must compensate for the
    // parent: x becomes (10 - 100) / 2 = -45, y becomes 20 / 2 = 10, and the local scale becomes 1
    // to keep a world scale of 2.
    EXPECT_EQ(world->transform().position(), (Vec3{10, 20, 0}));
    EXPECT_EQ(world->transform().lossyScale(), (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace engine::test
