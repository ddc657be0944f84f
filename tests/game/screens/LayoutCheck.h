#pragma once
// The layout check: looks at the screen as it stands (what the player sees
// and can touch) and lists what is wrong with it, one line per fault, naming
// the screen, the object, the device profile and the language:
// - two interactive controls overlap, or a control leaves the safe area;
// - a text lies under something drawn after it;
// - a text does not fit its box at its best-fit size (lines break only
//   between words, so a word wider than its box fails too);
// - a text's contrast against what is drawn behind it, measured on the
//   rendered frame, is below 4.5:1.
// Only what lies on the front layer is looked at: what is drawn from the
// topmost full-screen dim (a modal popup's) up.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/platform/RenderAssets.h"
#include "engine/platform/Surface.h"
#include "engine/platform/TextLayout.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"

namespace layout_check {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

inline std::string pathOf(const GameObject& go) {
    std::string p = go.name();
    for (const GameObject* g = go.parent(); g; g = g->parent()) p = g->name() + "/" + p;
    return p;
}

// A world rectangle in screen pixels (origin bottom-left).
inline Rect toScreen(const Rect& w) {
    const auto& cam = engine::Camera::main();
    const Vec2 a = cam.worldToScreenPoint({w.xMin(), w.yMin(), 0});
    const Vec2 b = cam.worldToScreenPoint({w.xMax(), w.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

inline Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline bool inside(const Rect& inner, const Rect& outer, float slack = 1.0f) {
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

inline Rect shrink(const Rect& r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

inline Rect screenRect() { return {0, 0, float(engine::Screen::width()), float(engine::Screen::height())}; }

// The part of an object a player can see: its rectangle cut by the masks above it.
inline Rect visibleRect(const GameObject& go) {
    Rect r = toScreen(go.transform().worldRect());
    for (const GameObject* g = go.parent(); g; g = g->parent())
        if (auto* m = g->getComponent<engine::RectMask2D>(); m && m->enabled()) r = intersect(r, toScreen(g->transform().worldRect()));
    return r;
}

inline bool isAncestor(const GameObject& a, const GameObject& b) {
    for (const GameObject* g = b.parent(); g; g = g->parent())
        if (g == &a) return true;
    return false;
}

// WCAG relative luminance and contrast.
inline double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
inline double contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// A text of emoji only is a picture, not something read against its background.
inline bool isPictureText(const std::string& s) {
    for (const auto& cp : engine::utf8::decode(s)) {
        const char32_t c = cp.value;
        const bool emoji = c >= 0x1F000 || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F || c == 0x200D || c == ' ';
        if (!emoji) return false;
    }
    return true;
}

class Checker {
public:
    // Pictures of screens with faults go to shotDir (when given), named after the screen.
    explicit Checker(std::string where, std::filesystem::path shotDir = {})
        : where_(std::move(where)), shotDir_(std::move(shotDir)) {
        offscreen_ = std::make_unique<engine::OffscreenRenderer>(assets_);
    }

    engine::RenderAssets& assets() { return assets_; }
    engine::OffscreenRenderer& offscreen() { return *offscreen_; }

    // Every fault of the screen as it stands now.
    std::vector<std::string> check(const std::string& screen) {
        std::vector<std::string> faults;
        const std::string at = fmt::format("[{}] {}", where_, screen);
        const std::vector<const engine::Graphic*> order = frontGraphics();
        const std::unordered_set<const engine::Graphic*> front(order.begin(), order.end());
        std::vector<engine::Canvas*> roots = engine::Canvas::rootsInDrawOrder();

        // --- controls ---------------------------------------------------------------
        struct Control {
            GameObject* go;
            Rect rect;
        };
        std::vector<Control> controls;
        const Rect safe = engine::Screen::safeArea();
        for (engine::Canvas* c : roots)
            for (engine::Button* b : c->gameObject().getComponentsInChildren<engine::Button>()) {
                if (!b->isActiveAndEnabled() || !b->interactable()) continue;
                auto* img = b->gameObject().getComponent<engine::Image>();
                if (!img || !img->isActiveAndEnabled() || !img->raycastTarget || !front.count(img)) continue;
                const Rect r = visibleRect(b->gameObject());
                if (r.width < 1 || r.height < 1) continue;  // scrolled out of its viewport
                if (!inside(r, safe))
                    faults.push_back(fmt::format("{}: control '{}' leaves the safe area ({:.0f},{:.0f} {:.0f}x{:.0f})", at,
                                                 pathOf(b->gameObject()), r.x, r.y, r.width, r.height));
                controls.push_back({&b->gameObject(), r});
            }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control &a = controls[i], &b = controls[j];
                if (isAncestor(*a.go, *b.go) || isAncestor(*b.go, *a.go)) continue;
                const Rect o = intersect(a.rect, b.rect);
                if (o.width > 1 && o.height > 1)
                    faults.push_back(fmt::format("{}: controls '{}' and '{}' overlap by {:.0f}x{:.0f} px", at,
                                                 pathOf(*a.go), pathOf(*b.go), o.width, o.height));
            }

        // --- texts: fit, then contrast on the frame drawn without texts -----------
        struct Shown {
            engine::Text* text;
            engine::TextPlacement placed;
            Rect content;  // screen pixels
        };
        std::vector<Shown> texts;
        for (engine::Canvas* c : roots)
            for (engine::Text* t : c->gameObject().getComponentsInChildren<engine::Text>()) {
                if (!t->isActiveAndEnabled() || t->text().empty() || t->drawColor().a <= 0.05f || !front.count(t))
                    continue;
                const Rect box = visibleRect(t->gameObject());
                if (box.width < 1 || box.height < 1) continue;
                const engine::TextPlacement placed = engine::placeText(assets_.text(), *t);
                if (!(placed.pixelsPerUnit > 0)) continue;
                const engine::TextMetrics m = assets_.text().measure(t->text(), placed.style);
                if (!engine::TextRasterizer::fitsBox(m, placed.style))
                    faults.push_back(fmt::format("{}: text '{}' (\"{}\") does not fit its box: {}x{} px in {}x{} at size {}",
                                                 at, pathOf(t->gameObject()), t->text(), m.width, m.height,
                                                 placed.style.boxWidth, placed.style.boxHeight, placed.style.size));
                texts.push_back({t, placed, contentRect(*t, placed.style, m)});
            }
        // A text must not lie under anything drawn after it (an icon, a pill,
        // another text), unless it is hidden whole under something opaque (a
        // lock over a tile): then the player does not see it at all.
        for (const Shown& s : texts) {
            auto it = std::find(order.begin(), order.end(), s.text);
            if (it == order.end() || isPictureText(s.text->text()) || hiddenWhole(s, it, order)) continue;
            const Rect c = shrink(intersect(s.content, screenRect()), 3);
            if (c.width <= 0 || c.height <= 0) continue;
            for (auto later = it + 1; later != order.end(); ++later) {
                const engine::Graphic* g = *later;
                const GameObject& go = g->gameObject();
                if (&go == &s.text->gameObject() || isAncestor(go, s.text->gameObject()) ||
                    isAncestor(s.text->gameObject(), go) || g->drawColor().a < 0.1f)
                    continue;
                Rect r = visibleRect(go);
                if (auto* t = dynamic_cast<const engine::Text*>(g)) {
                    auto found = std::find_if(texts.begin(), texts.end(), [&](const Shown& x) { return x.text == t; });
                    if (found == texts.end()) continue;
                    r = intersect(found->content, r);
                }
                const Rect o = intersect(c, r);
                if (o.width > 4 && o.height > 4)
                    faults.push_back(fmt::format("{}: text '{}' (\"{}\") lies under '{}' by {:.0f}x{:.0f} px", at,
                                                 pathOf(s.text->gameObject()), s.text->text(), pathOf(go), o.width,
                                                 o.height));
            }
        }

        if (!offscreen_->ui()) offscreen_->draw();  // the drawer comes with the first frame
        auto& ui = *offscreen_->ui();
        ui.drawTexts = false;
        engine::SurfacePtr frame = offscreen_->render();
        ui.drawTexts = true;
        if (!frame) {
            faults.push_back(at + ": the frame could not be drawn");
            return faults;
        }
        for (const Shown& s : texts) {
            auto it = std::find(order.begin(), order.end(), s.text);
            if (isPictureText(s.text->text()) || it == order.end() || hiddenWhole(s, it, order)) continue;
            const Rect r = intersect(s.content, screenRect());
            if (r.width < 2 || r.height < 2) continue;
            double sr = 0, sg = 0, sb = 0;
            int n = 0;
            const int h = frame->h;
            for (int y = int(r.yMin()); y < int(r.yMax()); y += 2)
                for (int x = int(r.xMin()); x < int(r.xMax()); x += 2) {
                    const engine::Rgba8 px = engine::pixelAt(frame.get(), x, h - 1 - y);
                    sr += px.r;
                    sg += px.g;
                    sb += px.b;
                    ++n;
                }
            if (n == 0) continue;
            const double br = sr / n / 255, bg = sg / n / 255, bb = sb / n / 255;
            const engine::Color c = s.text->drawColor();
            const double tr = c.a * c.r + (1 - c.a) * br, tg = c.a * c.g + (1 - c.a) * bg, tb = c.a * c.b + (1 - c.a) * bb;
            const double ratio = contrast(luminance(tr, tg, tb), luminance(br, bg, bb));
            if (ratio < 4.5)
                faults.push_back(fmt::format("{}: text '{}' (\"{}\") has a contrast of {:.2f}:1 against #{:02X}{:02X}{:02X}",
                                             at, pathOf(s.text->gameObject()), s.text->text(), ratio, int(br * 255),
                                             int(bg * 255), int(bb * 255)));
        }
        if (!faults.empty() && !shotDir_.empty()) {
            std::string file = screen;
            for (char& ch : file)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            offscreen_->capture(shotDir_ / (file + ".png"));
        }
        return faults;
    }

    // The graphics a player sees in front: those drawn from the topmost
    // full-screen raycast picture (a dim that makes its popup modal) on.
    static std::vector<const engine::Graphic*> frontGraphics() {
        std::vector<const engine::Graphic*> out;
        auto* rt = engine::UiRuntime::find();
        if (!rt) return out;
        rt->prepareFrame();
        const auto& list = rt->drawList();
        const Rect screen = screenRect();
        std::size_t first = 0;
        for (std::size_t i = list.size(); i-- > 0;) {
            auto* img = dynamic_cast<const engine::Image*>(list[i].graphic);
            if (img && img->isActiveAndEnabled() && img->raycastTarget && list[i].raycastable &&
                img->color().a > 0.2f && inside(screen, toScreen(img->transform().worldRect()), 2)) {
                first = i;
                break;
            }
        }
        for (std::size_t i = first; i < list.size(); ++i)
            if (list[i].graphic && list[i].graphic->isActiveAndEnabled()) out.push_back(list[i].graphic);
        return out;
    }

private:
    template <class Shown, class It>
    static bool hiddenWhole(const Shown& s, It it, const std::vector<const engine::Graphic*>& order) {
        for (auto later = it + 1; later != order.end(); ++later) {
            auto* img = dynamic_cast<const engine::Image*>(*later);
            if (!img || img->drawColor().a < 0.95f || isAncestor(img->gameObject(), s.text->gameObject())) continue;
            if (inside(s.content, visibleRect(img->gameObject()), 0)) return true;
        }
        return false;
    }

    // Where the lines of a text lie in its box, in screen pixels.
    static Rect contentRect(const engine::Text& t, const engine::TextStyle& s, const engine::TextMetrics& m) {
        const Rect box = toScreen(t.transform().worldRect());
        const float w = std::min<float>(m.width, box.width), hgt = std::min<float>(m.height, box.height);
        float x = box.x, y = box.y;
        if (s.alignH == engine::TextAlignH::Center) x += (box.width - w) / 2;
        if (s.alignH == engine::TextAlignH::Right) x += box.width - w;
        if (s.alignV == engine::TextAlignV::Middle) y += (box.height - hgt) / 2;
        if (s.alignV == engine::TextAlignV::Top) y += box.height - hgt;
        return {x, y, w, hgt};
    }

    std::string where_;
    std::filesystem::path shotDir_;
    engine::RenderAssets assets_;
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

}  // namespace layout_check
