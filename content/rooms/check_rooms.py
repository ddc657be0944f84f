#!/usr/bin/env python3
"""Checks the room files in this folder and optionally renders PNG previews.

    python3 check_rooms.py [--preview DIR] [--font PATH]

Exits 1 and prints one line per problem when any file breaks the content rules.
With Pillow installed, --preview DIR writes one PNG per room: the picture as the
player first sees it (targets drawn as dark silhouettes) beside the solved room.
Standard library only; Pillow is used when present and skipped silently when not.
"""
import argparse
import json
import math
import os
import re
import struct
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
NORMAL_COUNT = 25
BIG_COUNT = 4
LANGS = ("EN", "PO", "HI", "SP")
# Noto Color Emoji glyph cells are 136 x 128: a sticker of height s is 1.0625 s wide.
GLYPH_ASPECT = 136 / 128
OVERLAP_FACTOR = 0.8       # sticker targets: centres at least (sa + sb) / 2 * 0.8 apart
DECOR_FACTOR = 0.6         # a decoration may sit near a target, but must not hide it
NORMAL_SIZE_RANGE = (90, 260)
BIG_SIZE_RANGE = (90, 320)
TRAY_RANGE = (0.5, 1.0)
# The game refuses a room with more stickers (RoomFactory::kMaxStickers): each
# sticker tests its target against the others every frame.
MAX_STICKERS = 64
FONT_PATHS = ("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
              "/usr/share/fonts/noto/NotoColorEmoji.ttf",
              "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf")
# Emoji code points added after Unicode 14: older devices and fonts lack them.
NEWER_THAN_14 = {0x1F6DC, 0x1FA75, 0x1FA76, 0x1FA77, 0x1FA87, 0x1FA88, 0x1FAAD, 0x1FAAE,
                 0x1FAAF, 0x1FABB, 0x1FABC, 0x1FABD, 0x1FABF, 0x1FACE, 0x1FACF, 0x1FADA,
                 0x1FADB, 0x1FAE8, 0x1FAF7, 0x1FAF8,
                 0x1FA89, 0x1FA8F, 0x1FABE, 0x1FAC6, 0x1FADC, 0x1FADF, 0x1FAE9}
VS16 = 0xFE0F
HEX_COLOR = re.compile(r"^#[0-9A-Fa-f]{6}$")
KEY_PATTERN = re.compile(r"^room_[a-z0-9_]+$")

SHAPE_KEYS = {
    "rect": {"shape", "rect", "color"},
    "round": {"shape", "rect", "color", "radius"},
    "gradient": {"shape", "rect", "color", "color2"},
    "circle": {"shape", "center", "radius", "color"},
}
DECOR_KEYS = {"emoji", "pos", "size"}
STICKER_KEYS = {"emoji", "pos", "size"}
STICKER_OPTIONAL = {"tray"}
ROOM_KEYS = {"id", "key", "name", "picture", "stickers", "demo", "bg"}
PICTURE_KEYS = {"size", "background", "shapes"}


class Report:
    def __init__(self):
        self.errors = []

    def error(self, where, message):
        self.errors.append(f"{where}: {message}")


def font_codepoints(path):
    """The code points mapped by the font's cmap table (formats 4 and 12)."""
    with open(path, "rb") as f:
        data = f.read()
    num_tables = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    base = tables[b"cmap"]
    count = struct.unpack(">H", data[base + 2:base + 4])[0]
    points = set()
    for i in range(count):
        _, _, sub = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
        s = base + sub
        fmt = struct.unpack(">H", data[s:s + 2])[0]
        if fmt == 12:
            groups = struct.unpack(">I", data[s + 12:s + 16])[0]
            for g in range(groups):
                lo, hi, _ = struct.unpack(">III", data[s + 16 + 12 * g:s + 28 + 12 * g])
                points.update(range(lo, hi + 1))
        elif fmt == 4:
            seg2 = struct.unpack(">H", data[s + 6:s + 8])[0]
            seg = seg2 // 2
            ends = struct.unpack(f">{seg}H", data[s + 14:s + 14 + seg2])
            starts = struct.unpack(f">{seg}H", data[s + 16 + seg2:s + 16 + 2 * seg2])
            for lo, hi in zip(starts, ends):
                if lo != 0xFFFF:
                    points.update(range(lo, hi + 1))
    return points


def emoji_problem(text, glyphs):
    """None when text is one emoji the game can draw, else the reason it cannot."""
    if not isinstance(text, str) or not text:
        return "emoji must be a non-empty string"
    points = [ord(c) for c in text]
    base, rest = points[0], points[1:]
    if any(p != VS16 for p in rest) or len(rest) > 1:
        return (f"{text} ({' '.join(f'U+{p:04X}' for p in points)}) must be a single emoji (one code point, optionally followed by U+FE0F); "
                "no sequences, skin tones or flags")
    if base in NEWER_THAN_14:
        return f"{text} (U+{base:04X}) is newer than Unicode 14"
    if unicodedata.category(chr(base)) == "Cn":
        return f"{text} (U+{base:04X}) is not an assigned character in Unicode {unicodedata.unidata_version}"
    if glyphs is not None and base not in glyphs:
        return f"{text} (U+{base:04X}) has no glyph in the emoji font"
    return None


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def is_vec(v, n):
    return isinstance(v, list) and len(v) == n and all(is_number(x) for x in v)


def check_color(rep, where, value):
    if not isinstance(value, str) or not HEX_COLOR.match(value):
        rep.error(where, f"colour {value!r} is not #RRGGBB")


def check_gradient_pair(rep, where, value):
    if not isinstance(value, dict) or set(value) != {"top", "bottom"}:
        rep.error(where, 'must be {"top": "#RRGGBB", "bottom": "#RRGGBB"}')
        return
    check_color(rep, where + ".top", value["top"])
    check_color(rep, where + ".bottom", value["bottom"])


def inside(box, half_w, half_h, eps=1e-6):
    x0, y0, x1, y1 = box
    return x0 >= -half_w - eps and y0 >= -half_h - eps and x1 <= half_w + eps and y1 <= half_h + eps


def emoji_box(pos, size):
    hw = size * GLYPH_ASPECT / 2
    return (pos[0] - hw, pos[1] - size / 2, pos[0] + hw, pos[1] + size / 2)


def check_shapes(rep, where, shapes, half_w, half_h, glyphs):
    decor = []
    if not isinstance(shapes, list) or not shapes:
        rep.error(where, "shapes must be a non-empty list")
        return decor
    for i, s in enumerate(shapes):
        w = f"{where}[{i}]"
        if not isinstance(s, dict):
            rep.error(w, "shape must be an object")
            continue
        if "emoji" in s:
            if set(s) != DECOR_KEYS:
                rep.error(w, f"decoration keys must be {sorted(DECOR_KEYS)}, got {sorted(s)}")
                continue
            problem = emoji_problem(s["emoji"], glyphs)
            if problem:
                rep.error(w, problem)
            if not is_vec(s["pos"], 2) or not is_number(s["size"]) or s["size"] <= 0:
                rep.error(w, "decoration needs pos [x, y] and a positive size")
                continue
            if not inside(emoji_box(s["pos"], s["size"]), half_w, half_h):
                rep.error(w, f"decoration {s['emoji']} leaves the picture")
            decor.append(s)
            continue
        kind = s.get("shape")
        if kind not in SHAPE_KEYS:
            rep.error(w, f"unknown shape {kind!r}")
            continue
        if set(s) != SHAPE_KEYS[kind]:
            rep.error(w, f"{kind} keys must be {sorted(SHAPE_KEYS[kind])}, got {sorted(s)}")
            continue
        check_color(rep, w, s["color"])
        if kind == "gradient":
            check_color(rep, w, s["color2"])
        if kind == "circle":
            if not is_vec(s["center"], 2) or not is_number(s["radius"]) or s["radius"] <= 0:
                rep.error(w, "circle needs center [x, y] and a positive radius")
                continue
            (cx, cy), r = s["center"], s["radius"]
            box = (cx - r, cy - r, cx + r, cy + r)
        else:
            if not is_vec(s["rect"], 4) or s["rect"][2] <= 0 or s["rect"][3] <= 0:
                rep.error(w, "rect must be [x, y, w, h] with positive w and h")
                continue
            x, y, rw, rh = s["rect"]
            box = (x, y, x + rw, y + rh)
            if kind == "round":
                r = s["radius"]
                if not is_number(r) or r < 0 or r > min(rw, rh) / 2 + 1e-6:
                    rep.error(w, f"radius {r} must be between 0 and half the shorter side ({min(rw, rh) / 2:g})")
        if not inside(box, half_w, half_h):
            rep.error(w, f"{kind} {box} leaves the picture")
    return decor


def check_room(rep, path, room, big, glyphs):
    where = os.path.relpath(path, HERE)
    if not isinstance(room, dict):
        rep.error(where, "room must be a JSON object")
        return None
    if set(room) != ROOM_KEYS:
        rep.error(where, f"top-level keys must be {sorted(ROOM_KEYS)}, got {sorted(room)}")
        return None
    if not isinstance(room["id"], int) or isinstance(room["id"], bool):
        rep.error(where, "id must be an integer")
    if not isinstance(room["key"], str) or not KEY_PATTERN.match(room["key"]):
        rep.error(where, f"key {room['key']!r} must look like room_<lowercase words>")
    if not isinstance(room["name"], str) or not room["name"].strip():
        rep.error(where, "name must be a non-empty string")
    check_gradient_pair(rep, where + ".bg", room["bg"])
    problem = emoji_problem(room["demo"], glyphs)
    if problem:
        rep.error(where + ".demo", problem)

    pic = room["picture"]
    if not isinstance(pic, dict) or set(pic) != PICTURE_KEYS:
        rep.error(where, f"picture keys must be {sorted(PICTURE_KEYS)}")
        return None
    size = pic["size"]
    if not is_vec(size, 2):
        rep.error(where, "picture.size must be [w, h]")
        return None
    if big:
        if not (1600 <= size[0] <= 2400 and 2000 <= size[1] <= 3000):
            rep.error(where, f"big room picture {size} should be about 2000 x 2600")
    elif list(size) != [1000, 1000]:
        rep.error(where, f"normal room picture must be 1000 x 1000, got {size}")
    half_w, half_h = size[0] / 2, size[1] / 2
    check_gradient_pair(rep, where + ".picture.background", pic["background"])
    decor = check_shapes(rep, where + ".shapes", pic["shapes"], half_w, half_h, glyphs)

    stickers = room["stickers"]
    if not isinstance(stickers, list):
        rep.error(where, "stickers must be a list")
        return None
    if len(stickers) > MAX_STICKERS:
        rep.error(where, f"{len(stickers)} stickers, more than the limit of {MAX_STICKERS} a room may have")
        return None
    lo, hi = BIG_SIZE_RANGE if big else NORMAL_SIZE_RANGE
    good = []
    seen = {}
    for i, s in enumerate(stickers):
        w = f"{where}.stickers[{i}]"
        if not isinstance(s, dict) or not STICKER_KEYS <= set(s) <= STICKER_KEYS | STICKER_OPTIONAL:
            rep.error(w, f"sticker keys must be {sorted(STICKER_KEYS)} plus optional tray")
            continue
        problem = emoji_problem(s["emoji"], glyphs)
        if problem:
            rep.error(w, problem)
        base = s["emoji"].replace("\ufe0f", "") if isinstance(s["emoji"], str) else s["emoji"]
        if base in seen:
            rep.error(w, f"{s['emoji']} is already sticker {seen[base]} of this room")
        seen[base] = i
        if not is_vec(s["pos"], 2) or not is_number(s["size"]):
            rep.error(w, "sticker needs pos [x, y] and a numeric size")
            continue
        if not lo <= s["size"] <= hi:
            rep.error(w, f"{s['emoji']} size {s['size']} outside {lo}..{hi}")
        tray = s.get("tray", 0.65)
        if not is_number(tray) or not TRAY_RANGE[0] <= tray <= TRAY_RANGE[1]:
            rep.error(w, f"{s['emoji']} tray scale {tray} outside {TRAY_RANGE[0]}..{TRAY_RANGE[1]}")
        elif s["size"] * tray < 80:
            rep.error(w, f"{s['emoji']} would be only {s['size'] * tray:g} units in the tray; raise tray")
        if not inside(emoji_box(s["pos"], s["size"]), half_w, half_h):
            rep.error(w, f"{s['emoji']} target {emoji_box(s['pos'], s['size'])} leaves the picture")
        good.append((i, s))

    for a in range(len(good)):
        ia, sa = good[a]
        for b in range(a + 1, len(good)):
            ib, sb = good[b]
            need = (sa["size"] + sb["size"]) / 2 * OVERLAP_FACTOR
            d = math.dist(sa["pos"], sb["pos"])
            if d < need:
                rep.error(where, f"targets {sa['emoji']} (#{ia}) and {sb['emoji']} (#{ib}) overlap: "
                                 f"{d:.0f} apart, need {need:.0f}")
        for d_ in decor:
            if not is_vec(d_["pos"], 2):
                continue
            need = (sa["size"] + d_["size"]) / 2 * DECOR_FACTOR
            d = math.dist(sa["pos"], d_["pos"])
            if d < need:
                rep.error(where, f"decoration {d_['emoji']} at {d_['pos']} covers target {sa['emoji']} (#{ia})")
            if d_["emoji"].replace("\ufe0f", "") == sa["emoji"].replace("\ufe0f", ""):
                rep.error(where, f"decoration {d_['emoji']} is also a sticker of this room")
    return room


def check_progression(rep, counts):
    """counts maps room number to sticker count for the rooms that loaded."""
    for n, c in sorted(counts.items()):
        if c < 6:
            rep.error("normal", f"room {n} has {c} stickers, need at least 6")
        prev = counts.get(n - 1)
        if prev is None:
            continue
        if c < prev:
            rep.error("normal", f"room {n} has fewer stickers ({c}) than room {n - 1} ({prev})")
        if c - prev > 2:
            rep.error("normal", f"room {n} jumps from {prev} to {c} stickers")
    last = counts.get(NORMAL_COUNT)
    if last is not None and not 14 <= last <= 18:
        rep.error("normal", f"room {NORMAL_COUNT} has {last} stickers, want about 16 (14..18)")


def check_names(rep, rooms, all_loaded):
    path = os.path.join(HERE, "names.json")
    try:
        with open(path, encoding="utf-8") as f:
            names = json.load(f)
    except (OSError, ValueError) as e:
        rep.error("names.json", f"cannot read: {e}")
        return
    if not isinstance(names, dict):
        rep.error("names.json", "must be an object keyed by room key")
        return
    keys = {r["key"]: r for r in rooms}
    for key, room in keys.items():
        entry = names.get(key)
        if not isinstance(entry, dict):
            rep.error("names.json", f"{key} missing")
            continue
        for lang in LANGS:
            text = entry.get(lang)
            if not isinstance(text, str) or not text.strip():
                rep.error("names.json", f"{key}.{lang} missing or empty")
        if set(entry) - set(LANGS):
            rep.error("names.json", f"{key} has unknown languages {sorted(set(entry) - set(LANGS))}")
        if entry.get("EN") != room["name"]:
            rep.error("names.json", f"{key}.EN {entry.get('EN')!r} differs from the room name {room['name']!r}")
        hi = entry.get("HI")
        if isinstance(hi, str) and hi.strip() and not any("\u0900" <= c <= "\u097F" for c in hi):
            rep.error("names.json", f"{key}.HI is not written in Devanagari")
    for key in names:
        if all_loaded and key not in keys:
            rep.error("names.json", f"{key} names no room")


def load(rep, path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        rep.error(os.path.relpath(path, HERE), f"missing or unreadable: {e.strerror}")
    except ValueError as e:
        rep.error(os.path.relpath(path, HERE), f"malformed JSON: {e}")
    return None


# ---------------------------------------------------------------- previews

def render_previews(rooms, out_dir, font_path):
    try:
        from PIL import Image, ImageDraw, ImageFont
    except ImportError:
        return 0
    os.makedirs(out_dir, exist_ok=True)
    font = ImageFont.truetype(font_path, 109) if font_path else None
    cache = {}

    def glyph(text):
        if text not in cache:
            canvas = Image.new("RGBA", (176, 168), (0, 0, 0, 0))
            ImageDraw.Draw(canvas).text((0, 0), text, font=font, embedded_color=True)
            cache[text] = canvas.crop((0, 0, 136, 128))
        return cache[text]

    def rgb(c):
        return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))

    def gradient(img, box, top, bottom):
        x0, y0, x1, y1 = [int(round(v)) for v in box]
        draw = ImageDraw.Draw(img)
        a, b = rgb(top), rgb(bottom)
        span = max(1, y1 - y0)
        for y in range(y0, y1):
            t = (y - y0) / span
            draw.line([(x0, y), (x1 - 1, y)], fill=tuple(int(a[k] + (b[k] - a[k]) * t) for k in range(3)))

    def render_one(room):
        pw, ph = room["picture"]["size"]
        scale = 0.4 if pw <= 1000 else 0.3
        W, H = int(pw * scale), int(ph * scale)

        def px(x, y):
            return (x + pw / 2) * scale, (ph / 2 - y) * scale

        def paste(img, text, pos, size, dark=False):
            if font is None:
                return
            hpx = max(1, int(round(size * scale)))
            wpx = max(1, int(round(size * GLYPH_ASPECT * scale)))
            g = glyph(text).resize((wpx, hpx), Image.LANCZOS)
            if dark:
                alpha = g.getchannel("A").point(lambda v: v * 150 // 255)
                g = Image.new("RGBA", g.size, (30, 30, 40, 255))
                g.putalpha(alpha)
            cx, cy = px(*pos)
            img.alpha_composite(g, (int(round(cx - wpx / 2)), int(round(cy - hpx / 2))))

        scene = Image.new("RGBA", (W, H))
        bg = room["picture"]["background"]
        gradient(scene, (0, 0, W, H), bg["top"], bg["bottom"])
        draw = ImageDraw.Draw(scene)
        for s in room["picture"]["shapes"]:
            if "emoji" in s:
                paste(scene, s["emoji"], s["pos"], s["size"])
                continue
            if s["shape"] == "circle":
                (cx, cy), r = s["center"], s["radius"]
                x0, y0 = px(cx - r, cy + r)
                x1, y1 = px(cx + r, cy - r)
                draw.ellipse([x0, y0, x1, y1], fill=rgb(s["color"]))
                continue
            x, y, w, h = s["rect"]
            x0, y0 = px(x, y + h)
            x1, y1 = px(x + w, y)
            if s["shape"] == "rect":
                draw.rectangle([x0, y0, x1 - 1, y1 - 1], fill=rgb(s["color"]))
            elif s["shape"] == "round":
                draw.rounded_rectangle([x0, y0, x1 - 1, y1 - 1], radius=s["radius"] * scale, fill=rgb(s["color"]))
            else:
                gradient(scene, (x0, y0, x1, y1), s["color"], s["color2"])
        hinted, solved = scene.copy(), scene.copy()
        for s in room["stickers"]:
            paste(hinted, s["emoji"], s["pos"], s["size"], dark=True)
            paste(solved, s["emoji"], s["pos"], s["size"])
        sheet = Image.new("RGBA", (2 * W + 10, H), (255, 255, 255, 255))
        sheet.paste(hinted, (0, 0))
        sheet.paste(solved, (W + 10, 0))
        return sheet

    written = 0
    for name, room in rooms:
        try:
            sheet = render_one(room)
        except (KeyError, TypeError, ValueError, IndexError, AttributeError):
            continue  # the checks above have already said what is wrong with it
        sheet.convert("RGB").save(os.path.join(out_dir, name + ".png"))
        written += 1
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preview", metavar="DIR", help="write PNG previews here (needs Pillow)")
    ap.add_argument("--font", metavar="PATH", help="emoji font used for glyph coverage and previews")
    args = ap.parse_args()

    font_path = args.font or next((p for p in FONT_PATHS if os.path.exists(p)), None)
    glyphs = None
    if font_path:
        try:
            glyphs = font_codepoints(font_path)
        except (OSError, KeyError, struct.error) as e:
            print(f"note: cannot read emoji font {font_path}: {e}; glyph coverage not checked")
            font_path = None
    else:
        print("note: Noto Color Emoji not found; glyph coverage not checked")

    rep = Report()
    rooms = []
    counts = {}
    sets = {}
    ids = {}
    for kind, prefix, n, big in (("normal", "room", NORMAL_COUNT, False), ("big", "big", BIG_COUNT, True)):
        for i in range(1, n + 1):
            path = os.path.join(HERE, kind, f"{prefix}{i:02d}.json")
            data = load(rep, path)
            room = check_room(rep, path, data, big, glyphs) if data is not None else None
            if room is None:
                continue
            where = os.path.relpath(path, HERE)
            want_id = 1000 + i if big else i
            if room["id"] != want_id:
                rep.error(where, f"id {room['id']} should be {want_id}")
            if room["key"] in ids:
                rep.error(where, f"key {room['key']} already used by {ids[room['key']]}")
            ids[room["key"]] = where
            stickers = [s for s in room["stickers"] if isinstance(s, dict) and isinstance(s.get("emoji"), str)]
            count = len(room["stickers"])
            if big and not 18 <= count <= 30:
                rep.error(where, f"big room has {count} stickers, need 18..30")
            if not big:
                counts[i] = count
            key = frozenset(s["emoji"].replace("\ufe0f", "") for s in stickers)
            if key in sets:
                rep.error(where, f"same sticker set as {sets[key]}")
            sets[key] = where
            rooms.append((f"{kind}_{prefix}{i:02d}", room))
        extra = sorted(f for f in os.listdir(os.path.join(HERE, kind)) if f.endswith(".json")
                       and f not in {f"{prefix}{i:02d}.json" for i in range(1, n + 1)}) \
            if os.path.isdir(os.path.join(HERE, kind)) else []
        for f in extra:
            rep.error(f"{kind}/{f}", "unexpected room file")
    check_progression(rep, counts)
    check_names(rep, [r for _, r in rooms], len(rooms) == NORMAL_COUNT + BIG_COUNT)

    for line in rep.errors:
        print(line)
    if args.preview:
        written = render_previews(rooms, args.preview, font_path)
        if written:
            print(f"{written} previews in {args.preview}")
    if rep.errors:
        print(f"{len(rep.errors)} problem(s) in the room files")
        return 1
    print(f"{len(rooms)} rooms ok; stickers per normal room: {[counts[n] for n in sorted(counts)]}, "
          f"per big room: {[len(r['stickers']) for name, r in rooms if name.startswith('big_')]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
