/*
 * Loads scenes from JSON files and checks the objects, hook order, transforms and error messages
 * that result. Each test writes its files into the fixture's scratch content folder, loads them by
 * name through SceneManager or checks them with scene::validateFile, and then reads the active
 * scene, the captured log and hookLog, the list that the HookProbe components write to. That list
 * and the captured log are shared state, so a test clears them before the part it wants to
 * observe. Start hooks need a frame, which is why step is called between some of the checks.
 */
#include <vector>

#include "SceneFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SceneLoadTest : public SceneFixture {};

// Five probes on four objects. B carries two, to show the order within one object, and Off is
// inactive, so its probe must stay silent until it is switched on. The tests below compare against
// these labels and their order.
const char* kThreeProbes = R"({
  "objects": [
    {"name": "A", "components": [{"type": "HookProbe", "label": "a"}],
     "children": [
       {"name": "B", "components": [{"type": "HookProbe", "label": "b1"}, {"type": "HookProbe", "label": "b2"}]},
       {"name": "Off", "active": false, "components": [{"type": "HookProbe", "label": "off"}]}
     ]},
    {"name": "C", "tag": "ItemPosition", "components": [{"type": "HookProbe", "label": "c"}]}
  ]
})";

TEST_F(SceneLoadTest, CreationAndEnableHooksRunInFileOrderBeforeAnyStart) {
    write("scenes/Main.json", kThreeProbes);
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    // No frame has run yet, so these hooks belong to the load itself. The order is depth first,
    // parent before child, and each component gets its enable right after its own awake, not after
    // the awakes of the whole scene.
    EXPECT_EQ(hookLog(), (Calls{"a.awake", "a.enable", "b1.awake", "b1.enable", "b2.awake", "b2.enable", "c.awake",
                                "c.enable"}));
    // The first frame runs the starts, in the same file order. The inactive object's probe appears
    // in neither list.
    step();
    EXPECT_EQ(hookLog(), (Calls{"a.awake", "a.enable", "b1.awake", "b1.enable", "b2.awake", "b2.enable", "c.awake",
                                "c.enable", "a.start", "b1.start", "b2.start", "c.start"}));

    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    // findPath also finds inactive objects, so Off was created by the load even though no hook of
    // its probe has run.
    auto* off = SceneManager::activeScene()->findPath("A/Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(SceneManager::activeScene()->findPath("C")->compareTag("ItemPosition"));
    hookLog().clear();
    // Awake was held back at load and comes with the first activation, at once and without a
    // frame.
    off->setActive(true);
    EXPECT_EQ(hookLog(), (Calls{"off.awake", "off.enable"}));
}

TEST_F(SceneLoadTest, AsyncLoadUsesTheSameLoaderAndActivatesWhenAllowed) {
    write("scenes/Main.json", kThreeProbes);
    auto op = SceneManager::loadSceneAsync("Main");
    // Holds the finished load back: three frames pass and no hook may run, so neither creation nor
    // enabling happens before activation is allowed.
    op->allowSceneActivation = false;
    step(3);
    EXPECT_TRUE(hookLog().empty());
    op->allowSceneActivation = true;
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    // Eight is awake and enable for a, b1, b2 and c; the probe on the inactive object adds none.
    // Starts run in this same frame would make it twelve.
    EXPECT_EQ(hookLog().size(), 8u) << "creation and enable hooks of the five probes";
}

TEST_F(SceneLoadTest, TransformsAndRectsComeFromTheFile) {
    write("scenes/Main.json", R"({
      "objects": [
        {"name": "World", "position": [1, 2, 3], "scale": 2},
        {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [1080, 1920]},
         "children": [
           {"name": "Panel", "rect": {"stretch": true, "offsetMin": [10, 20], "offsetMax": [-10, -20]}},
           {"name": "Button", "scale": [0.5, 0.5], "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                             "pivot": [0.5, 1], "pos": [0, -40], "size": [300, 80]}}
         ]}
      ]
    })");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    Scene* s = SceneManager::activeScene();
    Transform& world = s->findPath("World")->transform();
    EXPECT_FALSE(world.isRect());
    EXPECT_EQ(world.localPosition(), (Vec3{1, 2, 3}));
    // A single number scales x and y and leaves z at 1, so 2 becomes (2, 2, 1).
    EXPECT_EQ(world.localScale(), (Vec3{2, 2, 1}));

    Transform& panel = s->findPath("Canvas/Panel")->transform();
    EXPECT_TRUE(panel.isRect());
    // The parent is 1080 by 1920 and the offsets take 10 off left and right and 20 off top and
    // bottom, leaving 1060 by 1880. The rect is measured from the panel's own pivot, here its
    // centre, so it starts at -530, -940.
    EXPECT_EQ(panel.rect(), (Rect{-530, -940, 1060, 1880}));

    Transform& button = s->findPath("Canvas/Button")->transform();
    // The anchor (0.5, 1) of the canvas is the point (540, 1920), and pos moves the pivot to (540,
    // 1880). The scale halves 300 by 80 to 150 by 40. With the pivot at the middle of the top
    // edge, the left side is 540 - 75 = 465 and the bottom 1880 - 40 = 1840.
    EXPECT_EQ(button.worldRect(), (Rect{465, 1840, 150, 40}));
}

// Each bad file names the file, the object path and the field; the load
// fails and the scene that was there stays, untouched.
struct BadScene {
    // Shown as the trace of a failure, since the cases run in one loop.
    const char* title;
    // The text written to scenes/Bad.json for this case.
    const char* scene;
    const char* otherFile;  // an extra file the scene uses, or null
    const char* otherText;
    // For an error inside a template this names the template first and then the scene that uses
    // it, as in "templates/cards/Card.json (in scenes/Bad.json)".
    const char* file;       // what the message names
    // Object names from the root down, joined by slashes. Empty when the JSON itself cannot be
    // parsed, as no object has been read by then.
    const char* path;
    // The component type and key, such as "Holder.count", or a plain object key such as "active".
    // Empty for parse errors, like the path.
    const char* field;
    // A part of the message, not the whole of it, so the parser's own wording can follow.
    const char* detail;
};

// Paths use the name an instance ends up with: a template renamed to "Card 1" reports "Canvas/Card
// 1/Label". An instance whose template is not found has no name yet, so its parent, "Canvas", is
// reported. A wrong override is blamed on the scene that wrote it, not on the template.
const BadScene kBadScenes[] = {
    {"unknown component type",
     R"({"objects": [{"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Imagee"}]}]}]})",
     nullptr, nullptr, "scenes/Bad.json", "Canvas/Panel", "components[0].type", "unknown component type 'Imagee'"},
    {"unknown field",
     R"({"objects": [{"name": "Panel", "components": [{"type": "Holder", "cuont": 3}]}]})", nullptr, nullptr,
     "scenes/Bad.json", "Panel", "Holder.cuont", "Holder has no field 'cuont'"},
    {"bad value",
     R"({"objects": [{"name": "Panel", "children": [{"name": "Label", "components": [{"type": "Holder", "text": 5}]}]}]})",
     nullptr, nullptr, "scenes/Bad.json", "Panel/Label", "Holder.text", "expected a string"},
    {"bad object key value",
     R"({"objects": [{"name": "Panel", "active": "yes"}]})", nullptr, nullptr, "scenes/Bad.json", "Panel", "active",
     "expected true or false"},
    {"missing reference by id",
     R"({"objects": [{"name": "Panel", "components": [{"type": "Holder", "target": "#nowhere"}]}]})", nullptr, nullptr,
     "scenes/Bad.json", "Panel", "Holder.target", "'#nowhere' matches no id"},
    {"missing reference by path",
     R"({"objects": [{"name": "Panel", "components": [{"type": "Holder", "target": {"path": "Panel/Gone"}}]}]})",
     nullptr, nullptr, "scenes/Bad.json", "Panel", "Holder.target", "'Panel/Gone' matches no object"},
    {"reference without the component the field needs",
     R"({"objects": [{"name": "Panel", "id": "p", "components": [{"type": "Holder", "probe": "#p"}]}]})", nullptr,
     nullptr, "scenes/Bad.json", "Panel", "Holder.probe", "has no component of the type"},
    {"missing reference inside a listener",
     R"({"objects": [{"name": "Btn", "components": [{"type": "TestButton", "onClick": [{"target": "#gm", "method": "PlayGame"}]}]}]})",
     nullptr, nullptr, "scenes/Bad.json", "Btn", "TestButton.onClick", "'#gm' matches no id"},
    {"unknown sprite",
     R"({"objects": [{"name": "Icon", "components": [{"type": "Holder", "icon": "no_such_sprite"}]}]})", nullptr,
     nullptr, "scenes/Bad.json", "Icon", "Holder.icon", "unknown sprite 'no_such_sprite'"},
    {"malformed JSON", R"({"objects": [{"name": "Panel",, }]})", nullptr, nullptr, "scenes/Bad.json", "", "",
     "malformed JSON"},
    {"missing template",
     R"({"objects": [{"name": "Canvas", "children": [{"template": "cards/Nope"}]}]})", nullptr, nullptr,
     "scenes/Bad.json", "Canvas", "template", "no template 'cards/Nope'"},
    {"bad value inside a template",
     R"({"objects": [{"name": "Canvas", "children": [{"template": "cards/Card", "name": "Card 1"}]}]})",
     "templates/cards/Card.json", R"({"name": "Card", "children": [{"name": "Label", "components": [{"type": "Holder", "count": "three"}]}]})",
     "templates/cards/Card.json (in scenes/Bad.json)", "Canvas/Card 1/Label", "Holder.count", "expected a number"},
    {"malformed template",
     R"({"objects": [{"template": "cards/Card"}]})", "templates/cards/Card.json", R"({"name": )",
     "templates/cards/Card.json (in scenes/Bad.json)", "", "", "malformed JSON"},
    {"number out of range",
     R"({"objects": [{"name": "Panel", "components": [{"type": "Holder", "count": 1e309}]}]})", nullptr, nullptr,
     "scenes/Bad.json", "", "", "malformed JSON: [json.exception.out_of_range.406] number overflow"},
    {"number out of range in a template",
     R"({"objects": [{"template": "cards/Card"}]})", "templates/cards/Card.json", R"({"name": "Card", "x": -1e999})",
     "templates/cards/Card.json (in scenes/Bad.json)", "", "", "number overflow"},
    {"template cycle",
     R"({"objects": [{"template": "cards/Card"}]})", "templates/cards/Card.json",
     R"({"name": "Card", "children": [{"template": "cards/Card"}]})", "templates/cards/Card.json (in scenes/Bad.json)",
     "Card", "template", "template cycle"},
    {"override of a missing child",
     R"({"objects": [{"template": "cards/Card", "overrides": {"children": {"Nope": {"active": false}}}}]})",
     "templates/cards/Card.json", R"({"name": "Card", "children": [{"name": "Label"}]})", "scenes/Bad.json", "Card",
     "overrides.children", "no child 'Nope'"},
};

TEST_F(SceneLoadTest, BadScenesFailWithAClearMessageAndLeaveNothingLoaded) {
    write("scenes/Base.json", R"({"objects": [{"name": "Keep", "components": [{"type": "HookProbe", "label": "keep"}]}]})");
    ASSERT_TRUE(SceneManager::loadScene("Base"));
    // Lets the start hook of "keep" run now. Otherwise it would fall into the first case's frame
    // and the check for an empty hookLog would fail.
    step();
    for (const BadScene& c : kBadScenes) {
        SCOPED_TRACE(c.title);
        write("scenes/Bad.json", c.scene);
        if (c.otherFile) write(c.otherFile, c.otherText);
        // Cleared for each case, so a message or hook from the case before cannot satisfy or spoil
        // the checks below.
        log::clearCaptured();
        hookLog().clear();
        // Counts inactive objects too, so a half-built scene left behind switched off would also
        // be noticed.
        int before = objectCount();

        EXPECT_FALSE(SceneManager::loadScene("Bad"));
        std::string expected = std::string("Scene 'Bad' failed to load: ") + c.file;
        EXPECT_TRUE(log::contains(expected, LogLevel::Error)) << expected;
        EXPECT_TRUE(log::contains(c.detail, LogLevel::Error)) << c.detail;
        EXPECT_EQ(SceneManager::activeSceneName(), "Base");
        EXPECT_NE(SceneManager::activeScene()->findPath("Keep"), nullptr);
        EXPECT_EQ(objectCount(), before);
        // A frame after the failed load gives anything still queued, such as a start hook, the
        // chance to show itself.
        step();
        EXPECT_TRUE(hookLog().empty()) << "no hook of the bad scene ran";

        try {
            // Checks the same file again without loading it. The log checks above cover just the
            // file and the detail; the object path and the field are compared here, from the
            // exception's separate parts.
            scene::validateFile(root_ / "scenes/Bad.json");
            ADD_FAILURE() << "validateFile accepted it";
        } catch (const scene::SceneError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.objectPath(), c.path);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.what();
        }
        // Removes the template so that the next case starts with only the files it writes itself;
        // Bad.json needs no such step because it is overwritten each time.
        if (c.otherFile) std::filesystem::remove(root_ / c.otherFile);
    }
}

TEST_F(SceneLoadTest, ASceneNestedThirtyThousandDeepFailsNamingItsFile) {
    std::string deep = R"({"objects": [)";
    // Each round opens one object and one array, far past the limit of 128 levels. The expected
    // result is an ordinary load error that names the file, where recursion without a limit could
    // exhaust the stack.
    for (int i = 0; i < 30000; ++i) deep += R"({"name": "N", "children": [)";
    deep += std::string(30000, ']') + "]}";
    write("scenes/Deep.json", deep);
    EXPECT_FALSE(SceneManager::loadScene("Deep"));
    EXPECT_TRUE(log::contains("Scene 'Deep' failed to load: scenes/Deep.json", LogLevel::Error));
    EXPECT_TRUE(log::contains("nested deeper than 128 levels", LogLevel::Error));
}

TEST_F(SceneLoadTest, MissingSceneFileFailsNamingIt) {
    EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
    EXPECT_TRUE(log::contains("Scene 'Nowhere' failed to load: scenes/Nowhere.json: file not found", LogLevel::Error));
    // A missing file is reported by an exception here, while loadScene returns false and logs the
    // message.
    EXPECT_THROW(scene::validateFile(root_ / "scenes/Nowhere.json"), scene::SceneError);
}

TEST_F(SceneLoadTest, ValidateFileRunsWithoutAnEngineAndAcceptsGoodFiles) {
    write("scenes/Main.json", kThreeProbes);
    write("templates/Card.json", R"({"name": "Card", "components": [{"type": "HookProbe", "label": "card"}]})");
    // The fixture made an engine in SetUp, so it is destroyed here first; the files stay, because
    // they are removed only in TearDown, where resetting the empty pointer again does nothing.
    engine_.reset();
    EXPECT_NO_THROW(scene::validateFile(root_ / "scenes/Main.json"));
    // A template holds a single object with no "objects" list, and validateFile has to accept that
    // form on its own too.
    EXPECT_NO_THROW(scene::validateFile(root_ / "templates/Card.json"));
    // Both files contain probes, so an empty list shows that validation ran none of their hooks.
    EXPECT_TRUE(hookLog().empty());
    EXPECT_EQ(Engine::current(), nullptr);
}

TEST_F(SceneLoadTest, AChangedFileIsReadAgain) {
    write("scenes/Main.json", R"({"objects": [{"name": "First"}]})");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    EXPECT_NE(SceneManager::activeScene()->findPath("First"), nullptr);
    // Same path and scene name, new content: a loader that kept the parsed file from the first
    // load would bring back "First".
    write("scenes/Main.json", R"({"objects": [{"name": "Second", "components": []}]})");
    ASSERT_TRUE(SceneManager::loadScene("Main"));
    EXPECT_NE(SceneManager::activeScene()->findPath("Second"), nullptr);
    EXPECT_EQ(SceneManager::activeScene()->findPath("First"), nullptr);
}

}  // namespace
}  // namespace engine::test
