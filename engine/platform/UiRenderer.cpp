/*
 * Paints the UI's draw list, then the particle bursts, then the screen labels. draw() and
 * signature() run the same paint(); while measuring_ is set, setClip() and fill() hash their
 * arguments instead of calling SDL. The draw functions must therefore reach the screen through
 * these two, or signature() would miss what they do. They work out quads in target pixels, take
 * surfaces from the assets and textures from the cache, and leave tint and fade to fill(), so a
 * fade needs no new surface.
 */
#include "engine/platform/UiRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/ScreenLabels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/platform/TextLayout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"

namespace engine {
namespace {

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Clamping first keeps values outside
// 0 to 1 from wrapping in the cast.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

Vec2 toScreen(Vec3 world) { return Camera::main().worldToScreenPoint(world); }

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, RenderAssets& assets)
    : renderer_(renderer), assets_(assets), textures_(renderer) {}

UiRenderer::~UiRenderer() = default;

// On a target 720 high, screen corners (100, 50) and (300, 150) give x 100 to 300 and y 570 to
// 670. The min and max keep x0 <= x1 and y0 <= y1 even when a negative scale swaps the corners.
UiRenderer::Quad UiRenderer::toTarget(const Transform& t, const Rect& local) const {
    const float h = static_cast<float>(Screen::height());
    const Vec2 a = toScreen(t.localToWorld({local.xMin(), local.yMin()}));
    const Vec2 b = toScreen(t.localToWorld({local.xMax(), local.yMax()}));
    // Screen pixels have their origin bottom-left, the target top-left.
    return {std::min(a.x, b.x), h - std::max(a.y, b.y), std::max(a.x, b.x), h - std::min(a.y, b.y)};
}

// Subtracting the projected origin cancels the position: an origin at x = 100 and a unit point at
// 102.5 mean 2.5 pixels per unit.
Vec2 UiRenderer::pixelsPerUnit(const Transform& t) const {
    const Vec2 o = toScreen(t.localToWorld({0, 0}));
    const Vec2 x = toScreen(t.localToWorld({1, 0}));
    const Vec2 y = toScreen(t.localToWorld({0, 1}));
    return {std::abs(x.x - o.x), std::abs(y.y - o.y)};
}

template <typename T>
void UiRenderer::mix(const T& value) {
    // FNV-1a over the value's bytes: cheap, and any change of a field shows.
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    // Pointers are hashed by address, so another texture changes the result although its pixels
    // are not read. T must have no padding, whose bytes could differ between equal values.
    for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ b[i]) * 1099511628211ull;
}

void UiRenderer::setClip(const SDL_Rect* clip) {
    if (measuring_) {
        // Lifting the clip gets a value of its own; the clips paint() sets have a positive width
        // and height, so the two cannot be confused.
        mix(clip ? *clip : SDL_Rect{-1, -1, -1, -1});
        return;
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

// Draws q as two triangles, in plain colour when tex is null. The colour multiplies the texture,
// so white leaves it as it is. For uv, the lowest quarter of a picture, y from 0 to 0.25, becomes
// the texture rows from 0.75 to 1.
void UiRenderer::fill(const Quad& q, SDL_Texture* tex, const Rect& uv, Color c) {
    if (measuring_) {
        mix(q);
        mix(tex);
        mix(uv);
        mix(c);
        return;
    }
    const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    // uv has its origin at the picture's bottom-left; texture rows run down.
    const float u0 = uv.xMin(), u1 = uv.xMax(), v0 = 1 - uv.yMax(), v1 = 1 - uv.yMin();
    const SDL_Vertex v[4] = {
        {{q.x0, q.y0}, col, {u0, v0}},
        {{q.x1, q.y0}, col, {u1, v0}},
        {{q.x1, q.y1}, col, {u1, v1}},
        {{q.x0, q.y1}, col, {u0, v1}},
    };
    static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
    // This mode counts when tex is null; SDL blends a textured quad by the texture's own mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

void UiRenderer::draw() {
    stats_ = {};
    paint();
    // Ages the cache once per drawn frame. signature() leaves this out, so measuring does not
    // bring textures closer to being dropped.
    textures_.endFrame();
}

std::uint64_t UiRenderer::signature() {
    // Textures made here (a text that changed) are the ones draw() uses next.
    const Stats kept = stats_;
    // Must be cleared again after paint(), or the next draw() would only hash.
    measuring_ = true;
    hash_ = 14695981039346656037ull;
    paint();
    measuring_ = false;
    // paint() counts as it goes, so the numbers of the last draw() are put back.
    stats_ = kept;
    return hash_;
}

void UiRenderer::paint() {
    setClip(nullptr);
    if (measuring_) {
        mix(clearColor);
    } else {
        SDL_SetRenderDrawColor(renderer_, byte(clearColor.r), byte(clearColor.g), byte(clearColor.b), 255);
        SDL_RenderClear(renderer_);
    }
    UiRuntime* ui = UiRuntime::find();
    // Without a UiRuntime the frame is the clear colour alone; the bursts and labels further down
    // are not reached.
    if (!ui) return;
    ui->prepareFrame();
    const float h = static_cast<float>(Screen::height());
    for (const auto& item : ui->drawList()) {
        Graphic* g = item.graphic;
        // Dead and inactive graphics are passed over without counting as skipped.
        if (!alive(g) || !g->isActiveAndEnabled()) continue;
        if (auto* m = g->getComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
        if (item.clipped) {
            const Vec2 a = toScreen({item.clipWorld.xMin(), item.clipWorld.yMin(), 0});
            const Vec2 b = toScreen({item.clipWorld.xMax(), item.clipWorld.yMax(), 0});
            // Edges are rounded outwards so that partly covered pixels stay visible: 10.3 to 50.2
            // becomes 10 to 51. For y the flip swaps the corners, so the top comes from b and the
            // bottom from a.
            const int x0 = static_cast<int>(std::floor(a.x)), x1 = static_cast<int>(std::ceil(b.x));
            const int y0 = static_cast<int>(std::floor(h - b.y)), y1 = static_cast<int>(std::ceil(h - a.y));
            // Tested before setClip(), so going on to the next item here leaves no clip behind.
            if (x1 <= x0 || y1 <= y0) {
                ++stats_.skipped;
                continue;
            }
            const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            setClip(&clip);
            ++stats_.clipped;
        }
        if (auto* t = dynamic_cast<Text*>(g)) {
            // With drawTexts off a Text still ends in this branch, so it is not reported as a type
            // that nothing draws.
            if (drawTexts) drawText(*t);
        }
        else if (auto* i = dynamic_cast<Image*>(g)) drawImage(*i);
        else if (auto* r = dynamic_cast<RawImage*>(g)) drawRawImage(*r);
        else if (auto* k = dynamic_cast<SkeletonGraphic*>(g)) drawSkeleton(*k);
        else {
            // insert() tells whether the name is new, which limits the warning to one per type
            // instead of one per frame.
            if (warnedTypes_.insert(g->typeInfo().name).second)
                log::warning(fmt::format("Drawing: nothing draws a {}", g->typeInfo().name));
            ++stats_.skipped;
        }
        // Lifted at once, because an unclipped item sets no clip and would inherit this one.
        if (item.clipped) setClip(nullptr);
    }
    // Effects go over the whole UI, as the game's confetti and sparkles do.
    // The list of effects is kept until the object structure changes, so an
    // ordinary frame walks no scene and allocates nothing here.
    if (auto& eng = Engine::get(); particlesVersion_ != eng.structureVersion()) {
        particlesVersion_ = eng.structureVersion();
        particles_.clear();
        forEachObject([this](GameObject& go) {
            for (auto& c : go.components())
                if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) particles_.push_back(p);
            return true;
        });
    }
    // The list can date from an earlier frame, so liveness and playing state are checked anew.
    for (ParticleSystem* p : particles_)
        if (alive(p) && p->isActiveAndEnabled() && p->isPlaying()) drawBurst(*p);
    if (const auto& labels = screenLabelSource())
        for (const ScreenLabel& l : labels()) drawLabel(l);
}

void UiRenderer::drawImage(Image& img) {
    const Rect local = img.drawRect();
    const Quad q = toTarget(img.transform(), local);
    const float w = q.x1 - q.x0, hgt = q.y1 - q.y0;
    if (w <= 0 || hgt <= 0 || img.drawColor().a <= 0) {
        ++stats_.skipped;
        return;
    }
    const Sprite sprite = img.activeSprite();
    if (!sprite || sprite->kind == SpriteData::Kind::None) {
        fill(q, nullptr, {0, 0, 1, 1}, img.drawColor());  // no sprite: a plain rectangle of the colour
        ++stats_.images;
        return;
    }
    // Emoji and shapes are drawn for the sprite's whole extent on screen (the
    // drawn part over the part of the sprite it shows), then cut by uv like
    // any picture, so a filled image shows part of the full drawing.
    const Rect uv = img.uvRect();
    // A shape's radius and border are canvas units, like the fixed corners
    // of a sliced picture: they keep their size however large the image.
    const Vec2 ppu = pixelsPerUnit(img.transform());
    // An image 50 px wide that shows a quarter of its sprite, uv.width 0.25, asks for a picture
    // 200 px wide. The lower limit of 1e-3 prevents a division by zero.
    const int pw = std::max(1, static_cast<int>(std::lround(w / std::max(uv.width, 1e-3f))));
    const int ph = std::max(1, static_cast<int>(std::lround(hgt / std::max(uv.height, 1e-3f))));
    SharedSurface surface = assets_.sprite(*sprite, pw, ph, ppu.x);
    SDL_Texture* tex = textures_.get(surface);
    if (!tex) {
        ++stats_.skipped;
        return;
    }
    fill(q, tex, uv, img.drawColor());
    ++stats_.images;
}

void UiRenderer::drawRawImage(RawImage& raw) {
    const Quad q = toTarget(raw.transform(), raw.transform().rect());
    const Sprite tex = raw.texture();
    if (q.x1 <= q.x0 || q.y1 <= q.y0 || raw.drawColor().a <= 0) {
        ++stats_.skipped;
        return;
    }
    if (!tex || tex->kind == SpriteData::Kind::None) {
        fill(q, nullptr, {0, 0, 1, 1}, raw.drawColor());
        ++stats_.rawImages;
        return;
    }
    const int pw = std::max(1, static_cast<int>(std::lround(q.x1 - q.x0)));
    const int ph = std::max(1, static_cast<int>(std::lround(q.y1 - q.y0)));
    SDL_Texture* t = textures_.get(assets_.sprite(*tex, pw, ph, pixelsPerUnit(raw.transform()).x));
    if (!t) {
        ++stats_.skipped;
        return;
    }
    // Here uvRect selects from a picture made at the quad's own size, so a uvRect half as wide
    // stretches that half over the whole quad.
    fill(q, t, raw.uvRect, raw.drawColor());
    ++stats_.rawImages;
}

void UiRenderer::drawText(Text& text) {
    const Color c = text.drawColor();
    if (text.text().empty() || c.a <= 0) {
        ++stats_.skipped;
        return;
    }
    Transform& tr = text.transform();
    const TextPlacement placed = placeText(assets_.text(), text);
    const float canvasPx = placed.pixelsPerUnit;
    // Also true for NaN, which would spoil the divisions below.
    if (!(canvasPx > 0)) {
        ++stats_.skipped;
        return;
    }
    const Rect rect = tr.rect();
    auto rendered = assets_.text().render(text.text(), placed.style);
    SDL_Texture* tex = textures_.get(rendered->surface);
    if (!tex) {
        ++stats_.skipped;
        return;
    }
    // The surface's box sits on the rectangle; overflow reaches past it.
    const float left = rect.xMin() - rendered->boxX / canvasPx;
    // boxY is in pixels, and dividing by canvasPx turns it into canvas units. Local y runs up, so
    // overflow above the box raises the top: 16 px at 2 px per unit moves it by 8.
    const float top = rect.yMax() + rendered->boxY / canvasPx;
    const Rect surfaceLocal{left, top - rendered->height / canvasPx, rendered->width / canvasPx,
                            rendered->height / canvasPx};
    // The glyphs carry their colours already, so the tint is white and adds only the alpha left
    // out of the rasterising.
    fill(toTarget(tr, surfaceLocal), tex, {0, 0, 1, 1}, {1, 1, 1, c.a});
    ++stats_.texts;
}

void UiRenderer::drawSkeleton(SkeletonGraphic& g) {
    const Quad q = toTarget(g.transform(), g.transform().rect());
    const int w = static_cast<int>(std::lround(q.x1 - q.x0)), h = static_cast<int>(std::lround(q.y1 - q.y0));
    if (w < 2 || h < 2 || g.drawColor().a <= 0) {
        ++stats_.skipped;
        return;
    }
    // The animated character's box: a soft rounded panel of its colour with
    // the name of what it plays, enough to see it is there and alive.
    ShapeSpec spec;
    spec.outline = ShapeOutline::RoundedRect;
    // Sizes follow the shorter side: a panel of 200 x 100 gets a radius of 20 and a border of 3,
    // and the border is at least 2.
    spec.radius = std::round(std::min(w, h) * 0.2f);
    // The panel is made in white and coloured by the tint in fill(), so skeletons of one size
    // share a cached shape whatever their colour.
    spec.color = {1, 1, 1, 0.35f};
    spec.borderWidth = std::round(std::max(2.0f, std::min(w, h) * 0.03f));
    spec.borderColor = {1, 1, 1, 0.9f};
    fill(q, textures_.get(assets_.shapes().render(spec, w, h)), {0, 0, 1, 1}, g.drawColor());
    const auto* track = g.animationState().getCurrent(0);
    const std::string label = track ? track->animation : g.skeletonDataAsset;
    if (!label.empty()) {
        TextStyle style;
        // An eighth of the height within limits: 100 gives 12, while 400 would give 50 and is held
        // at 48.
        style.size = std::clamp(h / 8, 10, 48);
        style.color = {0.2f, 0.2f, 0.2f, 1};
        style.boxWidth = w;
        style.alignH = TextAlignH::Center;
        // The name is shown as it is, even when it contains markup signs.
        style.richText = false;
        auto text = assets_.text().render(label, style);
        if (SDL_Texture* t = textures_.get(text->surface)) {
            // boxHeight stays 0, so text->height is that of the lines and can be centred here.
            // Subtracting boxX keeps a name wider than the panel centred, as its surface starts
            // left of the box.
            const float x = q.x0 - text->boxX, y = (q.y0 + q.y1 - text->height) / 2;
            fill({x, y, x + text->width, y + text->height}, t, {0, 0, 1, 1}, {1, 1, 1, g.drawColor().a});
        }
    }
    ++stats_.skeletons;
}

// The label's rectangle is used as target pixels with y running down, so nothing is converted, and
// its size replaces the box in the style.
void UiRenderer::drawLabel(const ScreenLabel& label) {
    if (label.text.empty() || label.style.color.a <= 0) return;
    TextStyle style = label.style;
    if (style.size <= 0) style.size = 24;
    style.boxWidth = std::max(0, static_cast<int>(std::lround(label.rect.width)));
    style.boxHeight = std::max(0, static_cast<int>(std::lround(label.rect.height)));
    auto text = assets_.text().render(label.text, style);
    SDL_Texture* t = textures_.get(text->surface);
    if (!t) return;
    const float x = label.rect.x - text->boxX, y = label.rect.y - text->boxY;
    fill({x, y, x + text->width, y + text->height}, t, {0, 0, 1, 1}, {1, 1, 1, label.style.color.a});
    ++stats_.labels;
}

// The sparks depend only on the system's time, duration and place, with no random numbers, so a
// burst at the same moment gives the same quads in signature() and draw().
void UiRenderer::drawBurst(ParticleSystem& p) {
    const float h = static_cast<float>(Screen::height());
    Transform& tr = p.transform();
    const Vec2 c = toScreen(tr.position());
    // Sized by its rectangle when it has one, else by its canvas's scale.
    float reach = 150;
    if (tr.isRect()) {
        const Quad q = toTarget(tr, tr.rect());
        // A rectangle of 200 x 100 px gives a reach of 120; very small ones are held at 40 so that
        // the burst can be seen.
        reach = std::max(40.0f, std::max(q.x1 - q.x0, q.y1 - q.y0) * 0.6f);
    } else if (Canvas* canvas = p.getComponentInParent<Canvas>()) {
        reach *= pixelsPerUnit(canvas->rootCanvas()->transform()).y;
    }
    const float span = p.duration > 0 ? p.duration : 1.0f;
    float t = p.time() / span;
    // Keeps the fraction of the current round: time 2.5 with a span of 2 gives 1.25 and so 0.25.
    // Without loop, the clamp below holds t at 1 after the end.
    if (p.loop) t -= std::floor(t);
    t = clamp01(t);
    ShapeSpec dot;
    dot.outline = ShapeOutline::Ellipse;
    const int d = std::max(4, static_cast<int>(reach / 8));
    // One white dot serves all the sparks; fill() gives them their colour and shrinks them.
    SDL_Texture* tex = textures_.get(assets_.shapes().render(dot, d, d));
    if (!tex) return;
    static constexpr Color colours[] = {{1, 0.84f, 0.2f, 1}, {1, 1, 1, 1}, {1, 0.45f, 0.6f, 1}, {0.4f, 0.8f, 1, 1}};
    constexpr int kSparks = 12;
    for (int i = 0; i < kSparks; ++i) {
        // Sparks stand 30 degrees apart, shifted by 0, 0.3 or 0.6 radians in turn so that the ring
        // looks uneven.
        const float angle = i * 6.2831853f / kSparks + 0.3f * (i % 3);
        // The distance grows from a quarter of the reach to all of it, times a factor from 0.7 to
        // 1 that varies by spark. With reach 120, t = 0.5 and i = 1 it is 120 * 0.625 * 0.85,
        // about 64.
        const float dist = reach * (0.25f + 0.75f * t) * (0.7f + 0.3f * ((i * 7) % 5) / 4.0f);
        const float x = c.x + std::cos(angle) * dist, y = h - (c.y + std::sin(angle) * dist);
        Color col = colours[i % 4];
        // Fades slowly at first: alpha is still 0.75 halfway and reaches 0 at the end.
        col.a = 1 - t * t;
        const float r = d * (1 - 0.5f * t) / 2;
        fill({x - r, y - r, x + r, y + r}, tex, {0, 0, 1, 1}, col);
    }
    ++stats_.bursts;
}

}  // namespace engine
