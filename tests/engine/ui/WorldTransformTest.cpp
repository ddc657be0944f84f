// World values read after every kind of change, against a twin hierarchy
// built afresh from the final local values and never read before: any value
// kept from before the change shows up as a difference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine::test {
namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Every world-derived value of one transform, as raw bits.
std::vector<std::uint32_t> worldValues(const Transform& t) {
    std::vector<std::uint32_t> out;
    auto add = [&](std::initializer_list<float> fs) {
        for (float f : fs) out.push_back(bits(f));
    };
    const Vec3 lp = t.localPosition(), p = t.position(), s = t.lossyScale();
    const Vec2 sz = t.size();
    const Rect r = t.rect(), w = t.worldRect();
    const Vec2 local = t.worldToLocal({13.25f, -7.5f, 2});
    const Vec3 world = t.localToWorld({-3.5f, 11});
    add({lp.x, lp.y, lp.z, p.x, p.y, p.z, s.x, s.y, s.z, sz.x, sz.y, r.x, r.y, r.width, r.height, w.x, w.y, w.width, w.height,
         local.x, local.y, world.x, world.y, world.z});
    return out;
}

// Reads the whole subtree, so every cache below holds a value.
void readAll(const GameObject& go) {
    (void)worldValues(go.transform());
    for (auto& c : go.children()) readAll(*c);
}

// A plain copy of src's subtree (no components) from its local values only.
GameObject& twin(const GameObject& src, GameObject* parent) {
    GameObject& go = GameObject::create(src.name() + "'", parent);
    const Transform& from = src.transform();
    Transform& to = go.transform();
    if (from.isRect()) {
        to.makeRect();
        to.setAnchors(from.anchorMin(), from.anchorMax());
        to.setPivot(from.pivot());
        to.setSizeDelta(from.sizeDelta());
        to.setLocalPosition(from.localPosition());      // carries z
        to.setAnchoredPosition(from.anchoredPosition());  // and this, exactly
    } else {
        to.setLocalPosition(from.localPosition());
    }
    to.setLocalScale(from.localScale());
    for (auto& c : src.children()) twin(*c, &go);
    return go;
}

void expectSameWorld(const GameObject& a, const GameObject& b) {
    SCOPED_TRACE(a.path());
    EXPECT_EQ(worldValues(a.transform()), worldValues(b.transform()));
    ASSERT_EQ(a.childCount(), b.childCount());
    for (std::size_t i = 0; i < a.childCount(); ++i) expectSameWorld(*a.child(i), *b.child(i));
}

class WorldTransforms : public UiFixture {
protected:
    // Root (a scaled canvas) / A (stretched) / B (partial anchors, odd pivot,
    // half scale) / C (plain, scaled) / D (rect under a plain parent) / E
    // (stretched, deepest); Root / F (scaled, offset) / G (plain).
    struct Tree {
        GameObject *root, *a, *b, *c, *d, *e, *f, *g;
    };
    Tree build() {
        Tree t{};
        t.root = &makeCanvas("Root");
        t.a = &rect("A", *t.root, {0, 0}, {0, 0});
        t.a->transform().setAnchors({0, 0}, {1, 1});
        t.a->transform().setOffsetMin({12.5f, 40});
        t.a->transform().setOffsetMax({-20, -33.25f});
        t.b = &rect("B", *t.a, {17.75f, -9}, {30, 44});
        t.b->transform().setAnchors({0.2f, 0.1f}, {0.8f, 0.65f});
        t.b->transform().setPivot({0.3f, 0.7f});
        t.b->transform().setLocalScale({0.5f, 0.75f, 1});
        t.c = &GameObject::create("C", t.b);
        t.c->transform().setLocalPosition({3.1f, -4.7f, 5});
        t.c->transform().setLocalScale({1.7f, 1.3f, 0.9f});
        t.d = &rect("D", *t.c, {-6.5f, 2.25f}, {40, 30});
        t.d->transform().setPivot({0, 1});
        t.e = &rect("E", *t.d, {1.5f, -2.5f}, {-4, -6});
        t.e->transform().setAnchors({0.1f, 0}, {0.9f, 1});
        t.f = &rect("F", *t.root, {-211.3f, 377.9f}, {320, 180});
        t.f->transform().setLocalScale({1.5f, 1.25f, 1});
        t.g = &GameObject::create("G", t.f);
        t.g->transform().setLocalPosition({-8.4f, 19.6f, -1});
        return t;
    }
};

TEST_F(WorldTransforms, EveryChangeReachesTheDeepestDescendantAsAFreshHierarchyComputesIt) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        bool step = false;  // the change lands through a frame (the canvas fits at frame time)
    };
    const std::vector<Case> cases = {
        {"root moved", [](Tree& t) { t.root->transform().setPosition({31.7f, -12.2f, 4}); }},
        {"root rescaled", [](Tree& t) { t.root->transform().setLocalScale({0.37f, 0.61f, 1}); }},
        {"root resized", [](Tree& t) { t.root->transform().setSizeDelta({777, 1333}); }},
        {"anchors of the stretched child", [](Tree& t) { t.a->transform().setAnchors({0.05f, 0.2f}, {0.9f, 0.95f}); }},
        {"anchor min alone", [](Tree& t) { t.b->transform().setAnchorMin({0.4f, 0.3f}); }},
        {"anchor max alone", [](Tree& t) { t.b->transform().setAnchorMax({0.6f, 0.9f}); }},
        {"pivot", [](Tree& t) { t.b->transform().setPivot({0.9f, 0.15f}); }},
        {"size delta", [](Tree& t) { t.a->transform().setSizeDelta({-70, 25}); }},
        {"size", [](Tree& t) { t.b->transform().setSize({123.4f, 56.7f}); }},
        {"offsets", [](Tree& t) {
             t.a->transform().setOffsetMin({3, 4});
             t.a->transform().setOffsetMax({-5, -6});
         }},
        {"anchored position", [](Tree& t) { t.b->transform().setAnchoredPosition({-40.5f, 22}); }},
        {"plain local position", [](Tree& t) { t.c->transform().setLocalPosition({-9, 8.5f, -3}); }},
        {"plain local scale", [](Tree& t) { t.c->transform().setLocalScale({-1.1f, 2.2f, 1}); }},
        {"world position of a deep one", [](Tree& t) { t.d->transform().setPosition({1.25f, 2.5f, 3}); }},
        {"made a rectangle", [](Tree& t) { t.c->transform().makeRect(); }},
        {"re-parented, world kept", [](Tree& t) { t.c->transform().setParent(&t.g->transform()); }},
        {"re-parented, world reset", [](Tree& t) { t.c->transform().setParent(&t.f->transform(), false); }},
        {"re-parented to the scene root", [](Tree& t) { t.b->transform().setParent(nullptr); }},
        {"re-parented under a dirty parent", [](Tree& t) {
             t.f->transform().setLocalScale({0.8f, 0.9f, 1});
             t.d->transform().setParent(&t.g->transform());
         }},
        {"a child changed, then its ancestor", [](Tree& t) {
             t.e->transform().setSizeDelta({9, 9});
             (void)t.d->transform().position();  // the parent clean again, the child still dirty
             t.a->transform().setAnchoredPosition({5, 5});
         }},
        {"an ancestor changed, a middle one read, then the ancestor again", [](Tree& t) {
             t.root->transform().setLocalScale({0.5f, 0.5f, 1});
             (void)t.c->transform().lossyScale();
             t.a->transform().setSizeDelta({11, -13});
         }},
        {"sibling order", [](Tree& t) { t.f->transform().setAsFirstSibling(); }},
        {"deactivated and back", [](Tree& t) {
             t.b->setActive(false);
             t.b->transform().setLocalScale({2, 2, 1});
             t.b->setActive(true);
         }},
        {"a sibling destroyed", [](Tree& t) { destroy(t.f); }, true},
        {"screen resized: the canvas rescales", [this](Tree&) { useScreen(720, 1280); }, true},
        {"screen to a tablet's", [this](Tree&) { useScreen(1536, 2048); }, true},
        {"camera moved and zoomed", [](Tree&) {
             Camera::main().position = {3.5f, -2.25f, -10};
             Camera::main().orthographicSize = 7.5f;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useScreen(1080, 1920);
        Camera::main() = Camera{};
        Tree t = build();
        step();  // the canvas fits the screen
        readAll(*t.root);
        c.change(t);
        if (c.step) step();
        // The twin is built after the change and read only once, so its
        // values come straight from the local ones.
        std::vector<GameObject*> roots;
        for (GameObject* r : {t.root, t.b, t.c, t.d})
            if (r->parent() == nullptr) roots.push_back(r);
        for (GameObject* r : roots) {
            GameObject& copy = twin(*r, nullptr);
            expectSameWorld(*r, copy);
            destroy(&copy);
        }
        for (GameObject* r : roots) destroy(r);
        step();
    }
}

// Values read in the middle of a frame's work follow each change at once.
TEST_F(WorldTransforms, AReadBetweenTwoChangesSeesTheFirstAndThenTheSecond) {
    useScreen(1080, 1920);
    Tree t = build();
    step();
    const Vec3 before = t.e->transform().position();
    const Vec2 at = t.a->transform().anchoredPosition();
    t.a->transform().setAnchoredPosition(at + Vec2{100, 0});
    const Vec3 moved = t.e->transform().position();
    // A's shift of 100 of the root's units moves everything under it by
    // 100 times the root's world scale.
    const float unit = t.root->transform().lossyScale().x;
    EXPECT_NEAR(moved.x - before.x, 100 * unit, 1e-4);
    EXPECT_EQ(bits(moved.y), bits(before.y));
    t.a->transform().setAnchoredPosition(at);
    EXPECT_EQ(bits(t.e->transform().position().x), bits(before.x));
}

}  // namespace
}  // namespace engine::test
