// The demo scene as the window draws it: every graphic of it drawn, and
// once its pictures are made nothing is rasterised or uploaded again frame
// after frame, through a press, a drag and a fade - only a text that
// changes is set again.
#include <gtest/gtest.h>

#include <memory>

#include "PixelTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/TestHarness.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/platform/RenderAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class DemoSceneDrawing : public testing::HarnessFixture {
protected:
    void SetUp() override {
        HarnessFixture::SetUp();
        loadScene("Demo");
        assets_ = std::make_unique<RenderAssets>();
        offscreen_ = std::make_unique<OffscreenRenderer>(*assets_);
    }
    void TearDown() override {
        offscreen_.reset();
        assets_.reset();
        HarnessFixture::TearDown();
    }

    // A frame of the engine, then the window's drawing of it.
    void frameAndDraw() {
        step();
        ASSERT_TRUE(offscreen_->draw());
    }

    struct Work {
        std::uint64_t texts, emoji, shapes, uploads;
        bool operator==(const Work&) const = default;
    };
    Work work() const {
        return {assets_->text().rasterizations(), assets_->emoji().rasterizations(), assets_->shapes().rasterizations(),
                offscreen_->ui()->textures().uploads()};
    }
    const UiRenderer::Stats& stats() const { return offscreen_->ui()->lastFrame(); }

    template <class T>
    int countInScene() const {
        int n = 0;
        for (Scene* s : SceneManager::loadedScenes())
            for (const auto& root : s->roots())
                for (T* c : root->template getComponentsInChildren<T>())
                    if (c->isActiveAndEnabled()) ++n;
        return n;
    }

    std::unique_ptr<RenderAssets> assets_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
};

TEST_F(DemoSceneDrawing, EveryGraphicIsDrawn) {
    frameAndDraw();
    EXPECT_EQ(stats().images, countInScene<Image>());
    EXPECT_EQ(stats().texts, countInScene<Text>());
    EXPECT_EQ(stats().skipped, 0);
    EXPECT_GE(stats().images, 15);  // panels, flags, stickers, button, box, square
    EXPECT_GE(stats().texts, 9);    // four languages among them
    EXPECT_GT(assets_->emoji().rasterizations(), 0u);
    EXPECT_GT(assets_->shapes().rasterizations(), 0u);
}

TEST_F(DemoSceneDrawing, NothingIsRasterisedAgainUntilATextChanges) {
    frameAndDraw();
    const Work first = work();
    for (int i = 0; i < 5; ++i) frameAndDraw();
    EXPECT_EQ(work(), first);

    // Pressing tints the button and dragging moves the box: how they are
    // drawn changes, not their pictures.
    press("Canvas/Button");
    frameAndDraw();
    EXPECT_EQ(work(), first);
    release();
    frameAndDraw();
    EXPECT_EQ(text("Canvas/ClickLabel"), "Clicked 1 time");
    Work afterClick = work();
    EXPECT_EQ(afterClick.texts, first.texts + 1);  // the label's new text, nothing else
    EXPECT_EQ(afterClick.uploads, first.uploads + 1);
    EXPECT_EQ(afterClick.emoji, first.emoji);
    EXPECT_EQ(afterClick.shapes, first.shapes);

    drag("Canvas/Box", "Canvas/DropZone", 0.3);
    frameAndDraw();
    EXPECT_EQ(text("Canvas/DropLabel"), "The box is in the square");
    const Work afterDrag = work();
    EXPECT_EQ(afterDrag.texts, afterClick.texts + 1);  // the status line
    EXPECT_EQ(afterDrag.shapes, afterClick.shapes);
    EXPECT_EQ(afterDrag.emoji, afterClick.emoji);

    Text& title = *find("Canvas/Title")->getComponent<Text>();
    Color faded = title.color();
    faded.a = 0.4f;
    title.setColor(faded);
    for (int i = 0; i < 3; ++i) frameAndDraw();
    EXPECT_EQ(work(), afterDrag);
}

}  // namespace
}  // namespace engine
