/*
 * Checks how sprite and audio names written in JSON registries become handles, both through direct
 * lookups and through component fields of a loaded scene. SetUp writes the two registry files into
 * the scratch content root, and each test then asks for names or loads a scene that uses them.
 * Failed lookups are expected to return null and leave an error in the captured log. Text
 * resources are covered too, though they are found by path and need no registry.
 */
#include "SceneFixture.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

class AssetRegistryTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        write("sprites.json", R"({
          "bear": {"kind": "emoji", "source": "🧸", "size": [120, 140], "pivot": [0.5, 0]},
          "room1_bg": {"kind": "file", "source": "images/room1.png", "size": [1080, 1920]},
          "panel": {"kind": "shape", "source": "roundrect", "color": "#FF8000", "color2": [0, 0, 1, 0.5], "radius": 24},
          "broken": {"kind": "jpeg", "source": "x"}
        })");
        write("audio.json", R"({"click": "audio/click.wav", "win": {"path": "audio/win.ogg"}, "beep": {}})");
    }
};

TEST_F(AssetRegistryTest, SpritesComeFromTheRegistryByName) {
    Sprite bear = scene::sprite("bear");
    ASSERT_TRUE(bear);
    EXPECT_EQ(bear->name, "bear");
    EXPECT_EQ(bear->kind, SpriteData::Kind::Emoji);
    EXPECT_EQ(bear->source, "🧸");
    EXPECT_EQ(bear->size, (Vec2{120, 140}));
    EXPECT_EQ(bear->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(scene::sprite("bear"), bear) << "one handle per name";

    Sprite bg = scene::sprite("room1_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->kind, SpriteData::Kind::File);
    // A file source is joined to the content root, while the emoji source above is kept as
    // written.
    EXPECT_EQ(bg->source, (root_ / "images/room1.png").generic_string());

    Sprite panel = scene::sprite("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->kind, SpriteData::Kind::Shape);
    // Six hex digits leave alpha at 1, and 80 hex is 128, so green is 128/255. The array form used
    // for color2 is taken as 0 to 1 components directly.
    EXPECT_EQ(panel->color, (Color{1, 128.0f / 255, 0, 1}));
    EXPECT_EQ(panel->color2, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(panel->radius, 24);
    // The panel entry gives no size, so this is the default.
    EXPECT_EQ(panel->size, (Vec2{100, 100}));
}

TEST_F(AssetRegistryTest, UnknownAndMalformedEntriesGiveNullWithAnError) {
    EXPECT_EQ(scene::sprite("broken"), nullptr);
    // A malformed entry is reported twice: once for what is wrong in the registry file, and once
    // as an unknown name for the caller. The other entries of the same file stay usable, as the
    // bear test shows.
    EXPECT_TRUE(log::contains("sprites.json: entry 'broken': kind must be", LogLevel::Error));
    EXPECT_TRUE(log::contains("Unknown sprite 'broken'", LogLevel::Error));
    EXPECT_EQ(scene::sprite("ghost"), nullptr);
    EXPECT_TRUE(log::contains("Unknown sprite 'ghost'", LogLevel::Error));
    EXPECT_EQ(scene::clip("ghost"), nullptr);
    EXPECT_TRUE(log::contains("Unknown audio clip 'ghost'", LogLevel::Error));
}

TEST_F(AssetRegistryTest, ClipsComeFromTheAudioRegistry) {
    AudioClip click = scene::clip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name, "click");
    EXPECT_EQ(click->path, (root_ / "audio/click.wav").generic_string());
    // An entry may be a plain path string, like click, or an object with a path key, like win.
    EXPECT_EQ(scene::clip("win")->path, (root_ / "audio/win.ogg").generic_string());
    EXPECT_EQ(scene::clip("beep")->path, "") << "made by the audio device";
}

TEST_F(AssetRegistryTest, SceneFieldsTakeSpritesAndClipsByName) {
    write("scenes/Main.json", R"({"objects": [
      {"name": "Icon", "components": [{"type": "Holder", "icon": "bear", "sound": "click", "tint": "#00FF0080"}]},
      {"name": "Blank", "components": [{"type": "Holder", "icon": null, "limit": 3}]}
    ]})");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    auto* icon = SceneManager::activeScene()->findPath("Icon")->getComponent<Holder>();
    EXPECT_EQ(icon->icon, scene::sprite("bear"));
    EXPECT_EQ(icon->sound, scene::clip("click"));
    // Eight hex digits carry alpha last: 80 hex gives 128/255.
    EXPECT_EQ(icon->tint, (Color{0, 1, 0, 128.0f / 255}));
    auto* blank = SceneManager::activeScene()->findPath("Blank")->getComponent<Holder>();
    EXPECT_EQ(blank->icon, nullptr);
    EXPECT_EQ(blank->limit, 3);
}

TEST_F(AssetRegistryTest, TextResourcesByPath) {
    write("resources/Languages/EN.json", R"({"play": {"EN": "Play"}})");
    write("resources/Notes/readme.txt", "plain text");
    // The path is relative to the resources folder and has no extension; both a .json and a .txt
    // file are found this way.
    EXPECT_EQ(scene::loadTextResource("Languages/EN"), std::optional<std::string>(R"({"play": {"EN": "Play"}})"));
    EXPECT_EQ(scene::loadTextResource("Notes/readme"), std::optional<std::string>("plain text"));
    EXPECT_EQ(scene::loadTextResource("Languages/XX"), std::nullopt);
}

TEST_F(AssetRegistryTest, WithoutRegistriesEveryNameIsUnknown) {
    // Both files are removed before this test makes its first lookup.
    std::filesystem::remove(root_ / "sprites.json");
    std::filesystem::remove(root_ / "audio.json");
    EXPECT_EQ(scene::sprite("bear"), nullptr);
    EXPECT_EQ(scene::clip("click"), nullptr);
}

}  // namespace
}  // namespace engine::test
