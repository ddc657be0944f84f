"""Small builders for the scene files: objects, rectangles and the UI
components the game's scenes are made of, so a screen reads as a tree of
calls instead of a wall of JSON. build_scenes.py uses them; the engine only
ever reads the JSON they write."""
import json

# The palette every screen shares.
INK = "#4A3B5C"        # text on light plates
INK_SOFT = "#66567A"   # secondary text (4.5:1 on every light plate)
WHITE = "#FFFFFF"
CREAM = "#FFF8EE"
CORAL = "#FF6F4F"
GOLD = "#FFBE2E"
GREEN = "#43C073"
SKY = "#36ADEB"
RED = "#FF4D5E"


def obj(name, rect=None, comps=(), children=(), id=None, active=True, tag=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if rect is not None:
        o["rect"] = rect
    if comps:
        o["components"] = list(comps)
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def at(x, y, w, h):
    return {"pos": [x, y], "size": [w, h]}


def anchored(anchor, x, y, w, h, pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pos": [x, y], "size": [w, h]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


STRETCH = {"stretch": True}


def inset(left, bottom, right, top):
    return {"stretch": True, "offsetMin": [left, bottom], "offsetMax": [-right, -top]}


def ref(id_):
    return "#" + id_


# --- components --------------------------------------------------------------

def image(sprite=None, color=None, raycast=False, preserve=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    c.update(extra)
    return c


def text(value, size, color=INK, align=4, bold=False, wrap=True, min_size=None):
    """A label that shrinks (down to min_size, 60% by default) when its
    language's words do not fit its box at size; it wraps only between words."""
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "resizeTextForBestFit": True,
         "resizeTextMinSize": min_size or max(12, int(size * 0.6)), "resizeTextMaxSize": size}
    if bold:
        c["fontStyle"] = 1
    if not wrap:
        c["wrap"] = False
    return c


def lang(key):
    return {"type": "LanguageChild", "_key": key}


def call(target, component, method, arg=None, arg_type=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    if arg_type:
        c["argType"] = arg_type
    return c


def button(*calls, id=None, interactable=True):
    c = {"type": "Button", "onClick": list(calls)}
    if id:
        c["id"] = id
    if not interactable:
        c["interactable"] = False
    return c


def tween(prop, to, duration, ease="OutQuad", from_=None, loops=1, loop_type=None, autoplay=True,
          ignore_time_scale=False, delay=0, target=None, id=None):
    c = {"type": "TweenAnimation", "property": prop, "to": list(to), "duration": duration, "ease": ease}
    if from_ is not None:
        c["from"] = list(from_)
        c["useFrom"] = True
    if loops != 1:
        c["loops"] = loops
    if loop_type:
        c["loopType"] = loop_type
    if not autoplay:
        c["autoplay"] = False
    if ignore_time_scale:
        c["ignoreTimeScale"] = True
    if delay:
        c["delay"] = delay
    if target:
        c["target"] = target
    if id:
        c["id"] = id
    return c


def bob(y, dy=24, duration=1.6, delay=0, loops=-1):
    """A gentle float from y up by dy and back (endless unless loops says how many halves)."""
    return tween("anchorPosY", [0, y + dy, 0], duration, ease="InOutSine", loops=loops, loop_type="Yoyo", delay=delay)


def canvas(name, children, order=0, id=None, active=True, raycast=True):
    comps = [{"type": "Canvas", "renderMode": 0, "sortingOrder": order},
             {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1}]
    if raycast:
        comps.append({"type": "GraphicRaycaster"})
    return obj(name, comps=comps, children=children, id=id, active=active)


# --- composite widgets ---------------------------------------------------------

def label(name, key, english, rect, size, color=INK, bold=True, align=4, id=None, wrap=True):
    """A translated text: English in the file, the table's text at run time.
    wrap=False keeps it on one line (shrinking to fit), as a button's label."""
    return obj(name, rect, [text(english, size, color, align, bold, wrap=wrap), lang(key)], id=id)


def icon(name, sprite, rect, id=None, active=True, color=None):
    return obj(name, rect, [image(sprite, color=color, preserve=True)], id=id, active=active)


def dot(name, rect, id=None, active=True):
    return obj(name, rect, [image("dot_red")], id=id, active=active)


def write(path, objects):
    # One value a line without indentation: the game parses every scene at
    # each start-up, and the indentation was more than half of what it read.
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=0)
        f.write("\n")
