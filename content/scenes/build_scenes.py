#!/usr/bin/env python3
"""Writes content/scenes/Loading.json (and Gameplay.json) from the layouts
below. Edit here, run `python3 content/scenes/build_scenes.py`, commit both."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import *  # noqa: E402,F401,F403

HERE = os.path.dirname(os.path.abspath(__file__))


# --- services kept across the change of scene ------------------------------------
def services(audio=True, settings=True, settings_fields=None):
    """The persistent managers. Each scene carries them, so either scene can
    start a run; the keep-first ones drop a second copy, the newest-wins ones
    take over (the music keeps playing: the device leaves a playing clip alone)."""
    objs = [
        obj("EventSystem", comps=[{"type": "EventSystem"}]),
        obj("Advertisements", comps=[{"type": "Advertisements"}]),
        obj("UMPManager", comps=[{"type": "UMPManager"}]),
        # The framework's root travels with its children: the copy kept from the
        # first scene brings its own rate-us popup along.
        obj("KORM3rdLib", id="korm", comps=[{"type": "KORM.KORM3rdLib", "_isDontDestroyOnLoad": True,
                                               "_popupRate": "#ratePopup"}], children=[
            obj("AdManager", comps=[{"type": "KORM.AdManager"}]),
            obj("FirebaseManager", comps=[{"type": "KORM.FirebaseManager"}]),
            rate_popup(),
        ]),
    ]
    if audio:
        objs.append(obj("AudioManager", comps=[audio_manager()]))
    if settings:
        s = {"type": "SettingsManager"}
        s.update(settings_fields or {})
        objs.append(obj("SettingsManager", comps=[s]))
    return objs


def rate_popup():
    """The rate-us popup: five stars (each with its filled picture as child 0), submit,
    and a no-thanks that comes after a few real seconds (the game's time is frozen)."""
    rate = "#ratePopup"
    stars = []
    for i in range(5):
        stars.append(obj("Star %d" % (i + 1), at(-300 + 150 * i, 0, 140, 140),
                         [image("icon_star", color="#4A3B5C40", raycast=True, preserveAspect=True),
                          button(call(rate, "KORM.RateController", "ClickChoose", "#rateStar%d" % i, "object"))],
                         id="rateStar%d" % i, children=[icon("Filled", "icon_star", STRETCH)]))
    return obj("Rate Popup", comps=[
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 95},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"},
        {"type": "KORM.RateController", "_delayTimeShowNoButton": 2.0, "_noThankButton": "#rateNoThanks",
         "_starManTrans": "#rateStars"}], id="ratePopup", active=False, children=[
        obj("Dim", STRETCH, [image("dim", color="#FFFFFFB3", raycast=True)]),
        obj("Panel", at(0, 0, 900, 1000), [image("panel", raycast=True)], children=[
            obj("Ribbon", anchored([0.5, 1], 0, 0, 780, 130), [image("panel_header")], children=[
                label("Title", "rate_title", "Enjoying the game?", inset(20, 0, 20, 0), 56, WHITE)]),
            icon("Heart", "icon_party", at(0, 250, 170, 170)),
            label("Message", "rate_message", "Tap a star to rate us. Your rating helps us make the game better!",
                  at(0, 70, 780, 160), 44, INK_SOFT, bold=False),
            obj("Stars", at(0, -90, 760, 150), id="rateStars", children=stars),
            pill_button("Submit", "btn_green", "rate_submit", "Submit", at(0, -260, 520, 140),
                        [call(rate, "KORM.RateController", "SubmitRate")]),
            pill_button("No Thanks", "btn_gray", "rate_no_thanks", "No, thanks", at(0, -410, 520, 120),
                        [call(rate, "KORM.RateController", "ResetTimeScale"),
                         call("#korm", "KORM.KORM3rdLib", "ShowPopUpRate", False)],
                        id="rateNoThanks", active=False, text_color=INK, font=50),
        ]),
    ])


def audio_manager():
    return {"type": "AudioManager", "BGM": "music", "UIButtons": ["click", "softclick"], "completes": ["congrats"],
            "stickerPeel": "peel", "stickerCorrect": "correct", "ding": "ding", "lose": "lose", "coin": "coin"}


# --- the loading scene ------------------------------------------------------------
def loading_scene():
    floaters = []
    for i, (sprite, x, y, size) in enumerate([("icon_sofa", -330, 760, 170), ("icon_plant", 350, 700, 150),
                                              ("icon_frame", -380, -120, 140), ("icon_lamp", 380, -60, 130),
                                              ("icon_teddy", -300, -820, 150), ("icon_paint", 320, -860, 140)]):
        floaters.append(obj(f"Sticker {i + 1}", at(x, y, size, size),
                            [image(sprite, preserve=True), bob(y, 26, 1.5 + 0.2 * i, 0.15 * i)]))
    return services() + [
        obj("Loading", comps=[{"type": "LoadingScene", "progressText": ref("percent"),
                               "loadingProgressBar": ref("fill"), "indicator": ref("marker"),
                               "backgroundImage": ref("background"), "bgCanvas": ref("canvas")}]),
        canvas("Canvas", id="canvas", children=[
            obj("Background", at(0, 0, 1080, 1920), [image("bg_loading")], id="background"),
            obj("Floating Stickers", STRETCH, children=floaters),
            obj("Logo", at(0, 330, 800, 640), [image("plate_soft")], children=[
                icon("House", "icon_house", at(0, 90, 330, 330)),
                obj("Sparkle", at(200, 220, 110, 110), [image("icon_sparkles", preserve=True),
                                                         bob(220, 14, 1.1)]),
                # The brand name is the same in every language.
                obj("Title", at(0, -180, 760, 140), [text("Sticker Rooms", 104, INK, bold=True, wrap=False)]),
            ]),
            obj("Loading Bar", at(0, -560, 850, 78), [image("bar_track")], children=[
                obj("Fill", at(0, 0, 790, 50),
                    [image("bar_fill", imageType=3, fillMethod=0, fillOrigin=0, fillAmount=0)], id="fill"),
                obj("Marker", at(-395, 0, 96, 96), [image("bar_marker")], id="marker", children=[
                    icon("Star", "icon_star", at(0, 0, 64, 64)),
                ]),
            ]),
            obj("Percent", at(0, -450, 400, 90), [text("1%", 64, INK, bold=True)], id="percent"),
        ]),
    ]



# --- the Gameplay scene -------------------------------------------------------------
ROOMS_DIR = os.path.join(HERE, "..", "rooms")
UI = "#ui"


def ui_call(method, arg=None, arg_type=None):
    return call(UI, "UIController", method, arg, arg_type)


def rooms(kind):
    import glob
    import json as _json
    out = []
    for f in sorted(glob.glob(os.path.join(ROOMS_DIR, kind, "*.json"))):
        r = _json.load(open(f, encoding="utf-8"))
        out.append({"file": "rooms/%s/%s" % (kind, os.path.basename(f)), "key": r["key"], "name": r["name"],
                    "demo": r["demo"]})
    if not out:
        # A Gameplay scene with an empty room list loads fine and has nothing to play.
        sys.exit("build_scenes.py: found no %s rooms (%s/*.json)" % (kind, os.path.join(ROOMS_DIR, kind)))
    return out


def dim(name="Dim", alpha="B3", raycast=True):
    """Darkens what is behind a popup and takes its taps."""
    return obj(name, STRETCH, [image("dim", color="#FFFFFF" + alpha, raycast=raycast)])


def round_button(name, sprite, icon_sprite, x, y, size, calls=(), id=None, anchor=None, active=True, children=()):
    rect = anchored(anchor, x, y, size, size) if anchor else at(x, y, size, size)
    return obj(name, rect, [image(sprite, raycast=True), button(*calls)], id=id, active=active, children=[
        icon("Icon", icon_sprite, at(0, 0, size * 0.6, size * 0.6)),
    ] + list(children))


def pill_button(name, sprite, key, english, rect, calls=(), id=None, font=60, icon_sprite=None, active=True,
                children=(), text_color=WHITE, interactable=True):
    kids = []
    if icon_sprite:
        h = rect.get("size", [0, 150])[1]
        kids.append(icon("Icon", icon_sprite, anchored([0, 0.5], h * 0.55, 0, h * 0.62, h * 0.62)))
        kids.append(label("Label", key, english, inset(h * 0.95, 0, 24, 0), font, text_color))
    else:
        kids.append(label("Label", key, english, STRETCH, font, text_color))
    return obj(name, rect, [image(sprite, raycast=True), button(*calls, interactable=interactable)], id=id,
               active=active, children=kids + list(children))


def popup_panel(name, size, title_key, title_en, children, id=None, y=0, tween_comp=None, ribbon="panel_header",
                active=True):
    comps = [image("panel", raycast=True)]
    if tween_comp:
        comps.append(tween_comp)
    w, h = size
    return obj(name, at(0, y, w, h), comps, id=id, active=active, children=[
        obj("Ribbon", anchored([0.5, 1], 0, 0, w - 120, 130), [image(ribbon)], children=[
            label("Title", title_key, title_en, inset(20, 0, 20, 0), 58, WHITE),
        ]),
    ] + list(children))


def pop_tween(ignore_time_scale=False, id=None):
    """A panel's opening: grows from 80% with a little overshoot; played backwards to close."""
    return tween("scale", [1, 1, 1], 0.3, ease="OutBack", from_=[0.8, 0.8, 1], autoplay=False,
                 ignore_time_scale=ignore_time_scale, id=id)


def toggle_row(name, key, english, icon_sprite, y, method, copy):
    """One setting with its on and off pictures (copy 0: menu panel, 1: in-game panel)."""
    base = name.lower()
    return obj(name, at(0, y, 760, 130), [image("plate")], children=[
        icon("Icon", icon_sprite, anchored([0, 0.5], 80, 0, 90, 90)),
        label("Label", key, english, anchored([0, 0.5], 330, 0, 330, 100), 54, INK, align=3),
        obj("Toggle", anchored([1, 0.5], -130, 0, 200, 96),
            [image("dim", color="#FFFFFF00", raycast=True), button(call("#settingsManager", "SettingsManager", method))],
            children=[
                obj("On", STRETCH, [image("toggle_on")], id="%sOn%d" % (base, copy), children=[
                    label("Label", "toggle_on", "ON", STRETCH, 46, WHITE)]),
                obj("Off", STRETCH, [image("toggle_off")], id="%sOff%d" % (base, copy), active=False, children=[
                    label("Label", "toggle_off", "OFF", STRETCH, 46, INK)]),
            ]),
    ])


def power_up(name, key_prefix, icon_sprite, x, index):
    """A power-up button of the gameplay screen: its locked and open looks, stock and ad badges."""
    p = key_prefix
    return obj(name, anchored([0.5, 0], x, 530, 170, 170), [image("btn_round_white", raycast=True), button()],
               id=p + "Button", children=[
        obj("Unlocked", STRETCH, id=p + "Unlock", children=[
            icon("Icon", icon_sprite, at(0, 0, 104, 104)),
            obj("Count", anchored([1, 1], -22, -22, 64, 64), [image("badge_count")], children=[
                obj("Label", STRETCH, [text("0", 36, WHITE, bold=True)], id=p + "Count")]),
            icon("Ad", "icon_ad", anchored([1, 1], -22, -22, 66, 66), id=p + "Ad", active=False),
        ]),
        obj("Locked", STRETCH, id=p + "Lock", active=False, children=[
            obj("Shade", STRETCH, [image("btn_round_white", color="#B7AFC0")]),
            icon("Lock", "icon_lock", at(0, 0, 84, 84)),
        ]),
    ])


def main_menu(room_list):
    cards = []
    for i, r in enumerate(room_list):
        n = i + 1
        cards.append({
            "template": "puzzle/RoomButton", "name": "Room %d" % n, "id": "room%d" % n,
            "overrides": {
                "Image": {"sprite": "room_plate"},
                "RoomButton": {"roomID": n},
                "Button": {"onClick": [call("#gm", "GameManager", "PlayGame", n),
                                       call("#roomList", "ScreenPanel", "Hide")]},
                "#caption": {"Text": {"text": r["name"], "fontSize": 34, "color": INK, "fontStyle": 1}},
                "#emoji": {"Text": {"text": r["demo"]}},
                "#picture": {"Image": {"sprite": "plate", "color": "#FFF1DC"}},
                "#shade": {"Image": {"sprite": "plate", "color": "#00000018"}},
                "#locked": {"Image": {"sprite": "room_plate_locked", "color": "#E9E4EEF0"}},
            },
            "components": [{"type": "LanguageChild", "_key": r["key"],
                            "_text": "Main Menu/Room List/Panel/Scroll/Viewport/Content/Room %d/Unlocked/Caption" % n}],
            "children": [obj("Number", anchored([0, 1], 46, -40, 70, 70), [image("badge_count")], children=[
                obj("Label", STRETCH, [text(str(n), 34, WHITE, bold=True)])])],
        })
    big_cards = []
    for k, r in enumerate(rooms("big")):
        big_cards.append(obj("Big Room %d" % (k + 1), at(0, 0, 460, 520), [image("room_plate", raycast=True), button()],
                             id="big%d" % (k + 1), children=[
            obj("Picture", at(0, 50, 300, 300), [image("plate", color="#FFF1DC")], children=[
                obj("Emoji", STRETCH, [text(r["demo"], 190, INK)])]),
            label("Caption", r["key"], r["name"], at(0, -160, 420, 70), 42),
            obj("Fill", STRETCH, [image("room_plate_locked", color="#3B2C4FB0", imageType=3, fillMethod=1,
                                        fillOrigin=1, fillAmount=1)], id="fill%d" % (k + 1)),
        ]))

    home = obj("Home", STRETCH, [{"type": "SafeAreaFilter"}], id="home", children=[
        obj("Logo", anchored([0.5, 1], 0, -560, 860, 560), [image("plate_soft")], children=[
            obj("House", at(0, 90, 250, 250), [image("icon_house", preserve=True), bob(90, 14, 1.8)]),
            icon("Sparkle", "icon_sparkles", at(170, 190, 90, 90)),
            # The brand name is the same in every language.
            obj("Title", at(0, -110, 820, 120), [text("Sticker Rooms", 92, INK, bold=True, wrap=False)]),
            label("Tagline", "menu_tagline", "Decorate every room!", at(0, -200, 800, 70), 44, INK_SOFT, bold=False),
        ]),
        obj("Main Buttons", STRETCH, id="mainButtons", children=[
            obj("Play", anchored([0.5, 0.5], 0, -60, 640, 190),
                [image("btn_green", raycast=True), button(call("#playNext", "PlayNextRoom", "Play")),
                 tween("scale", [1.04, 1.04, 1], 0.9, ease="InOutSine", loops=-1, loop_type="Yoyo")],
                id="playButton", children=[
                    icon("Icon", "icon_play", anchored([0, 0.5], 110, 0, 110, 110)),
                    label("Label", "menu_play", "Play", at(40, 25, 360, 90), 76, WHITE),
                    obj("Level", at(40, -45, 360, 56), children=[
                        label("Word", "menu_level", "Level", anchored([0.5, 0.5], -60, 0, 220, 56), 42, "#EFFFF4",
                              align=5),
                        obj("Number", anchored([0.5, 0.5], 122, 0, 130, 56), [text("1", 44, "#EFFFF4", 3, True)],
                            id="playLevel"),
                    ]),
                ]),
            pill_button("Rooms", "btn_blue", "menu_rooms", "Rooms", at(0, -300, 520, 140),
                        [call("#roomList", "ScreenPanel", "Open")], id="roomListButton", icon_sprite="icon_list"),
        ]),
        # The tours' panels lie under the feature row: the button a pointer
        # leads to stays bright above the dim.
        tour_panel("Tour MyWorld", "tutorPanelMyWorld", "tour_my_world", "Tap here to open My World"),
        tour_panel("Tour Big Map", "tutorPanelBigMap", "tour_big_map", "Tap here to open the Big Map"),
        # Only the features reached show; the row keeps them centred.
        obj("Features", anchored([0.5, 0], 0, 290, 1000, 260),
            [{"type": "HorizontalLayoutGroup", "spacing": 36, "childAlignment": 4, "childForceExpandWidth": False,
              "childForceExpandHeight": False}], children=[
            feature("MyWorld", "icon_myworld", "menu_my_world", "My World", -375, "myWorldButton", "myWorldDot"),
            feature("Daily", "icon_calendar", "menu_daily", "Daily", -125, "dailyButton", "dailyDot"),
            feature("Big Map", "icon_map", "menu_big_map", "Big Map", 125, "bigMapButton", "bigMapDot",
                    lock=True),
        ]),
    ])
    big_map = obj("Big Map", STRETCH, [{"type": "SafeAreaFilter"}], id="bigMap", active=False, children=[
        label("Title", "big_map_title", "Big Map", anchored([0.5, 1], 0, -390, 800, 110), 80, INK),
        label("Hint", "big_map_hint", "A big room opens every five rooms", anchored([0.5, 1], 0, -480, 900, 70), 42,
              INK_SOFT, bold=False),
        obj("Scroll", anchored([0.5, 0.5], 0, -40, 1040, 640), [image("plate_soft", raycast=True),
            {"type": "ScrollRect", "content": "#bigMapContent", "viewport": "#bigMapViewport", "horizontal": True,
             "vertical": False}], children=[
            obj("Viewport", STRETCH, [{"type": "RectMask2D"}], id="bigMapViewport", children=[
                obj("Content", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [0, 0]},
                    [{"type": "HorizontalLayoutGroup", "spacing": 40, "padding": [40, 40, 60, 60],
                      "childAlignment": 3, "childForceExpandWidth": False, "childForceExpandHeight": False},
                     {"type": "ContentSizeFitter", "horizontalFit": 2}], id="bigMapContent", children=big_cards),
            ]),
        ]),
        obj("Map Pointer", at(-300, -120, 200, 200), id="tutorBigMap", active=False, children=[
            icon("Hand", "icon_hand", at(0, 0, 160, 160))]),
        pill_button("Back", "btn_coral", "menu_back", "Back", anchored([0.5, 0], 0, 260, 420, 140),
                    id="bigMapBack", icon_sprite="icon_home"),
    ])
    room_list_panel = obj("Room List", STRETCH, [{"type": "ScreenPanel", "tween": "#roomListPanel"}], id="roomList",
                          active=False, children=[
        dim(),
        obj("Panel", {"stretch": True, "offsetMin": [30, 150], "offsetMax": [-30, -300]},
            [image("panel", raycast=True), pop_tween(id="roomListTween")], id="roomListPanel", children=[
            obj("Ribbon", anchored([0.5, 1], 0, 0, 700, 130), [image("panel_header")], children=[
                label("Title", "rooms_title", "Rooms", STRETCH, 68, WHITE)]),
            round_button("Close", "btn_round_coral", "icon_close", -20, -20, 110,
                         [call("#roomList", "ScreenPanel", "Close")], anchor=[1, 1]),
            obj("Scroll", {"stretch": True, "offsetMin": [20, 30], "offsetMax": [-20, -150]},
                [image("dim", color="#FFFFFF00", raycast=True),
                 {"type": "ScrollRect", "content": "#roomListContent", "viewport": "#roomListViewport",
                  "horizontal": False, "vertical": True}], children=[
                obj("Viewport", STRETCH, [{"type": "RectMask2D"}], id="roomListViewport", children=[
                    obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                        [{"type": "GridLayoutGroup", "cellSize": [300, 340], "spacing": [26, 30],
                          "padding": [8, 8, 20, 20], "constraint": 1, "constraintCount": 3, "childAlignment": 1},
                         {"type": "ContentSizeFitter", "verticalFit": 2}], id="roomListContent", children=cards),
                ]),
            ]),
        ]),
    ])
    return canvas("Main Menu", id="mainMenu", order=10, children=[
        home, big_map,
        # The top bar is shared by the home view and the big map; it keeps clear of a notch.
        obj("Top", STRETCH, [{"type": "SafeAreaFilter"}], children=[
            obj("Gold", anchored([0, 1], 200, -170, 320, 110), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 40, 0, 100, 100)),
                obj("Amount", inset(100, 0, 20, 0), [text("0", 56, WHITE, align=4, bold=True)], id="goldMenu"),
            ]),
            obj("Stocks", anchored([0.5, 1], 80, -170, 420, 100), [image("pill_dark")], children=[
                stock("Hint", "icon_hint", -140, 0), stock("Magnet", "icon_magnet", 0, 2),
                stock("Freeze", "icon_freeze", 140, 1),
            ]),
            round_button("Settings", "btn_round_white", "icon_settings", -100, -170, 140, anchor=[1, 1],
                         id="settingsButton"),
        ]),
        room_list_panel,
    ])


def tour_panel(name, id, key, english):
    """A feature tour's dim with its pointer (the first child) and message. The dim
    takes no taps and goes at the first touch, so nothing under it is ever out of
    reach; the pointer draws on a canvas of its own above the feature row."""
    return obj(name, STRETCH, [image("dim", color="#1E143000")], id=id, active=False, children=[
        obj("Pointer", at(0, -400, 170, 170), [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 11}],
            children=[icon("Hand", "icon_hand", STRETCH)]),
        label("Message", key, english, anchored([0.5, 0.5], 0, -450, 900, 120), 54, WHITE),
    ])


def stock(name, sprite, x, item):
    return obj(name, at(x, 0, 130, 90), children=[
        icon("Icon", sprite, anchored([0, 0.5], 35, 0, 70, 70)),
        obj("Count", anchored([1, 0.5], -38, 0, 70, 80), [text("0", 46, WHITE, 3, True),
                                                          {"type": "StockLabel", "item": item}]),
    ])


def feature(name, sprite, key, english, x, button_id, dot_id, lock=False):
    kids = [
        icon("Icon", sprite, at(0, 30, 130, 130)),
        label("Label", key, english, at(0, -80, 240, 60), 40, INK),
        dot("Dot", anchored([1, 1], -30, -30, 56, 56), id=dot_id, active=False),
    ]
    if lock:
        kids.append(obj("Lock", STRETCH, [image("room_plate_locked")], id="bigMapLock",
                        children=[icon("Lock", "icon_lock", at(0, 30, 110, 110)),
                                  label("Label", "big_map_locked", "Reach room 6", at(0, -78, 220, 70), 32, INK_SOFT)]))
    return obj(name, at(x + 125, 0, 230, 240), [image("room_plate", raycast=True), button()], id=button_id,
               children=kids)


def gameplay_canvases():
    back0 = canvas("Gameplay Canvas 0", id="gameplay0", order=5, active=False, children=[
        obj("Room Background", STRETCH, [image("bg_gameplay")], id="gameplayBG"),
        obj("Room Holder", STRETCH, id="holder"),
    ])
    replay_finished = obj("Finished Replay", anchored([0.5, 0], 0, 530, 520, 150), [button(interactable=False)],
                          id="finishedReplay", active=False, children=[
        # The visible button: it replays the finished room afresh.
        pill_button("Replay Button", "btn_coral", "gameplay_replay", "Replay", STRETCH, id="replayAfresh",
                    icon_sprite="icon_replay"),
    ])
    demo = obj("Demo UI", STRETCH, [{"type": "ScreenPanel", "clickSound": False}], id="demoUI", active=False,
               children=[
        dim(alpha="99"),
        obj("Panel", at(0, 40, 860, 1000), [image("panel", raycast=True),
            tween("scale", [1, 1, 1], 0.35, ease="OutBack", from_=[0.9, 0.9, 1], autoplay=False)],
            id="demoPanel", children=[
            obj("Ribbon", anchored([0.5, 1], 0, 0, 620, 130), [image("panel_header")], children=[
                label("Title", "preview_title", "Ready?", STRETCH, 70, WHITE)]),
            obj("Frame", at(0, 90, 520, 520), [image("plate", color="#FFF1DC")], children=[
                obj("Picture", at(0, 0, 420, 420), [image(preserve=True)], id="demoImage")]),
            label("Message", "preview_message", "Drag every sticker to its place in the room",
                  at(0, -250, 720, 130), 44, INK_SOFT, bold=False),
            pill_button("Start", "btn_green", "preview_start", "Start", at(0, -400, 460, 140),
                        [ui_call("StartCounting"), call("#demoUI", "ScreenPanel", "Hide")], icon_sprite="icon_play"),
        ]),
    ])
    first_play = obj("First Play", STRETCH, [image("dim", color="#FFFFFF40")], id="firstPlay", active=False,
                     children=[
        obj("Bubble", anchored([0.5, 0], 0, 760, 860, 150), [image("plate")], children=[
            label("Label", "first_play_hint", "Drag a sticker from the tray onto its place", STRETCH, 46)]),
        obj("Hand", anchored([0.5, 0], -250, 330, 150, 150), [image("icon_hand", preserve=True), bob(330, 60, 0.8)]),
    ])
    top = obj("Top Bar", anchored([0.5, 1], 0, -110, 1040, 150), [image("top_bar")], children=[
        round_button("Settings", "btn_round_white", "icon_settings", 90, 0, 120, anchor=[0, 0.5],
                     id="ingameSettingsButton"),
        obj("Timer", at(0, 0, 330, 110), [image("pill_dark")], id="timeGO", children=[
            icon("Clock", "icon_clock", anchored([0, 0.5], 55, 0, 80, 80)),
            obj("Time", inset(95, 0, 20, 0), [text("05:00", 60, "#ED661C", 4, True)], id="timeText"),
        ]),
        pill_button("Skip", "btn_gold", "play_skip", "Skip", anchored([1, 0.5], -150, 0, 260, 110), id="skipButton",
                    font=48, icon_sprite="icon_ad", text_color=INK),
    ])
    front = canvas("Gameplay Canvas 1", id="gameplay1", order=20, active=False, children=[
        obj("Safe Area", STRETCH, [{"type": "SafeAreaFilter"}], children=[top]),
        obj("Power Ups", STRETCH, children=[
            power_up("Hint", "hint", "icon_hint", -280, 0),
            power_up("Magnet", "magnet", "icon_magnet", 0, 2),
            power_up("Freeze", "freeze", "icon_freeze", 280, 1),
        ]),
        replay_finished, demo, first_play,
    ])
    return [back0, front]


def victory_lose():
    victory = canvas("Victory Canvas", id="victory", order=40, active=False, children=[
        dim(),
        obj("Confetti", anchored([0.5, 1], 0, -260, 900, 400), [{"type": "ParticleSystem", "playOnAwake": False}],
            id="confetti"),
        popup_panel("Panel", (900, 1240), "victory_title", "Well done!", y=20, children=[
            icon("Trophy", "icon_party", at(-330, 480, 130, 130)),
            icon("Star", "icon_star", at(330, 480, 110, 110)),
            obj("Frame", at(0, 210, 480, 480), [image("plate", color="#FFF1DC")], children=[
                obj("Picture", at(0, 0, 400, 400), [image(preserve=True)], id="endGameImage")]),
            obj("Reward", at(0, -90, 360, 100), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 55, 0, 90, 90)),
                obj("Plus", anchored([0.5, 0.5], 10, 0, 60, 90), [text("+", 60, WHITE, 5, True)]),
                obj("Amount", anchored([0.5, 0.5], 90, 0, 150, 90), [text("100", 60, WHITE, 3, True)],
                    id="endgameGold"),
            ]),
            pill_button("Next Bonus", "btn_gold", "victory_next_bonus", "Next  +200", at(0, -240, 620, 140),
                        id="nextAndGetHint", icon_sprite="icon_ad", text_color=INK, children=[
                            icon("Coin", "icon_gold", anchored([1, 0.5], -60, 0, 80, 80))]),
            pill_button("Next", "btn_green", "victory_next", "Next", at(0, -410, 620, 140), id="justNext",
                        icon_sprite="icon_next"),
            pill_button("Back", "btn_blue", "menu_back", "Back", at(0, -410, 620, 140), id="backBig",
                        icon_sprite="icon_home", active=False),
            round_button("Replay", "btn_round_blue", "icon_replay", -390, -590, 130, id="replayVictory",
                         anchor=[0.5, 0.5]),
            round_button("Home", "btn_round_blue", "icon_home", 390, -590, 130, id="homeVictory",
                         anchor=[0.5, 0.5]),
        ]),
    ])
    lose = canvas("Lose Canvas", id="lose", order=40, active=False, children=[
        dim(),
        popup_panel("Panel", (860, 1000), "lose_title", "Time's up!", ribbon="panel_header", children=[
            icon("Face", "icon_sad", at(-120, 240, 200, 200)),
            icon("Hourglass", "icon_hourglass", at(120, 240, 170, 170)),
            label("Message", "lose_message", "So close! Want more time?", at(0, 40, 720, 110), 50, INK_SOFT),
            pill_button("More Time", "btn_gold", "lose_more_time", "+5:00", at(0, -130, 560, 140), id="skipBonus",
                        icon_sprite="icon_ad", text_color=INK),
            pill_button("Replay", "btn_green", "lose_replay", "Try again", at(0, -300, 560, 140), id="replayLose",
                        icon_sprite="icon_replay"),
            round_button("Home", "btn_round_blue", "icon_home", 0, -520, 130, id="homeLose", anchor=[0.5, 0.5]),
        ]),
    ])
    time_up = canvas("Time Up Canvas", id="timeUp", order=41, active=False, children=[
        dim(),
        popup_panel("Panel", (860, 860), "timeup_title", "Out of time", children=[
            icon("Clock", "icon_clock", at(0, 170, 200, 200)),
            pill_button("Bonus Time", "btn_gold", "lose_more_time", "+5:00", at(0, -60, 560, 140), id="bonusTime",
                        icon_sprite="icon_ad", text_color=INK),
            pill_button("No Thanks", "btn_gray", "timeup_no_thanks", "No, thanks", at(0, -230, 560, 130),
                        id="noThanks", text_color=INK, font=52),
        ]),
    ])
    return [victory, lose, time_up]


def settings_panels():
    menu = canvas("Settings Canvas", id="settings", order=50, active=False, children=[
        dim(),
        popup_panel("Panel", (860, 1080), "settings_title", "Settings", id="settingsPanel", tween_comp=pop_tween(),
                    children=[
            round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="closeSettings"),
            toggle_row("Sound", "settings_sound", "Sound", "icon_sound", 290, "ToggleSound", 0),
            toggle_row("Music", "settings_music", "Music", "icon_music", 140, "ToggleMusic", 0),
            toggle_row("Vibration", "settings_vibration", "Vibration", "icon_vibration", -10, "ToggleVibration", 0),
            # The framework's picker is its manager's own object: showing it opens it again.
            obj("Language", at(0, -170, 560, 130),
                [image("btn_blue", raycast=True), {"type": "ScreenPanel", "panel": "Language"},
                 button(call("#languageButton", "ScreenPanel", "Open"))], id="languageButton", children=[
                    icon("Icon", "icon_globe", anchored([0, 0.5], 72, 0, 80, 80)),
                    label("Label", "language_title", "Choose your language", inset(120, 0, 20, 0), 42, WHITE)]),
            pill_button("More Games", "btn_purple", "settings_more_games", "More games", at(0, -320, 560, 130),
                        id="moreGames", icon_sprite="icon_more", active=False),
            label("Version", "settings_thanks", "Thanks for playing!", at(0, -455, 700, 60), 36, INK_SOFT, bold=False),
        ]),
    ])
    ingame = canvas("In-game Settings Canvas", id="ingameSettings", order=50, active=False, children=[
        dim(),
        # Opens at time scale 0: its tween runs on real time.
        popup_panel("Panel", (860, 1080), "settings_paused", "Paused", id="ingamePanel",
                    tween_comp=pop_tween(ignore_time_scale=True), children=[
            round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="closeIngame"),
            toggle_row("Sound", "settings_sound", "Sound", "icon_sound", 280, "ToggleSound", 1),
            toggle_row("Music", "settings_music", "Music", "icon_music", 120, "ToggleMusic", 1),
            toggle_row("Vibration", "settings_vibration", "Vibration", "icon_vibration", -40, "ToggleVibration", 1),
            pill_button("Resume", "btn_green", "settings_resume", "Resume", at(0, -230, 560, 130),
                        [ui_call("CloseIngameSettings")], icon_sprite="icon_play"),
            pill_button("Home", "btn_blue", "settings_home", "Home", at(0, -390, 560, 130),
                        [ui_call("BackToMainMenu", False)], id="ingameHome", icon_sprite="icon_home"),
        ]),
    ])
    return [menu, ingame]


def shells():
    days = []
    for d in range(7):
        x = (d % 4) * 190 - 285 if d < 4 else (d - 4) * 190 - 190
        y = 120 if d < 4 else -130
        if d == 6:
            x = 190
        days.append(obj("Day %d" % (d + 1), at(x, y, 170, 220), [image("room_plate", raycast=True), button()],
                        children=[
            obj("Highlight", STRETCH, [image("room_plate", color="#FFE38A")], active=False),
            icon("Gift", "icon_gift", at(0, 20, 100, 100)),
            obj("Claimed", at(0, 20, 90, 90), [image("icon_check", preserve=True)], active=False),
            obj("Day", at(0, -75, 160, 50), [text(str(d + 1), 40, INK, 4, True)]),
        ]))
    daily = canvas("Daily Canvas", id="daily", order=50, active=False, children=[
        dim(),
        popup_panel("Panel", (900, 1000), "daily_title", "Daily Rewards", children=[
            round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="closeDaily"),
            obj("Gold", anchored([0.5, 1], 0, -200, 300, 90), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 45, 0, 80, 80)),
                obj("Amount", inset(90, 0, 20, 0), [text("0", 50, WHITE, 4, True)], id="goldDaily")]),
            obj("Days", at(0, -60, 860, 560), children=days),
            label("Message", "daily_message", "Come back every day for a gift", at(0, -400, 760, 80), 42, INK_SOFT,
                  bold=False),
        ]),
    ])
    my_world = canvas("MyWorld Canvas", id="myWorld", order=10, active=False, children=[
        obj("Safe Area", STRETCH, [{"type": "SafeAreaFilter"}], children=[obj("Header", anchored([0.5, 1], 0, -170, 1040, 150), [image("top_bar")], children=[
            round_button("Back", "btn_round_coral", "icon_home", 90, 0, 120, anchor=[0, 0.5], id="myWorldBack"),
            label("Title", "my_world_title", "My World", at(0, 0, 500, 110), 70),
            obj("Gold", anchored([1, 0.5], -170, 0, 280, 100), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 45, 0, 80, 80)),
                obj("Amount", inset(90, 0, 20, 0), [text("0", 50, WHITE, 4, True)], id="goldMyWorld")]),
        ])]),
        obj("Room", at(0, 60, 960, 960), [image("panel")], children=[
            icon("House", "icon_myworld", at(0, 80, 420, 420)),
            label("Message", "my_world_message", "Your own room to decorate", at(0, -280, 800, 100), 52, INK_SOFT),
        ]),
        # The room pictures to choose from. The catalogue (prices, unlocking, the other
        # tabs) comes with MyWorld itself; for now room 0 is the player's and room 3 the
        # free one the first visit leads to.
        obj("Rooms", at(0, -660, 1040, 280), children=[
            my_world_room(0, "icon_sofa", -366), my_world_room(1, "icon_lamp", -122, locked=True),
            my_world_room(2, "icon_plant", 122, locked=True), my_world_room(3, "icon_house", 366, free=True),
        ]),
        obj("Tutorial", at(0, 630, 940, 130), [image("plate")], id="myWorldTutorial", active=False, children=[
            obj("Text", inset(20, 0, 20, 0), [text("", 44, INK, 4, True)], id="myWorldTutorialText")]),
        obj("Hand", at(300, -900, 150, 150), [image("icon_hand", preserve=True)], id="myWorldHand", active=False),
    ])
    return [daily, my_world]


def my_world_room(i, sprite, x, locked=False, free=False):
    """A room option: its picture (child 0) and its tick (child 1), then a lock or the free room's button."""
    choose = [call("#myWorldManager", "MyWorldManager", "ChangeRoom", i)]
    kids = [
        icon("Picture", sprite, at(0, 30, 140, 140)),
        obj("Tick", anchored([1, 1], -34, -34, 60, 60), [image("icon_check", preserve=True)], id="myWorldTick%d" % i,
            active=i == 0),
    ]
    if locked:
        kids.append(obj("Lock", STRETCH, [image("room_plate_locked")], children=[
            icon("Lock", "icon_lock", at(0, 30, 90, 90))]))
    if free:
        kids.append(pill_button("Buy Btn", "btn_green", "my_world_free", "Free", anchored([0.5, 0], 0, 50, 180, 72),
                                choose, font=40))
    comps = [image("room_plate", raycast=True)]
    if not locked:
        comps.append(button(*choose))
    return obj(str(i), at(x, 0, 220, 260), comps, id="myWorldRoom%d" % i, children=kids)


def overlays():
    tutorials = canvas("Tutorial Canvas", id="tutorialCanvas", order=60, active=False, children=[
        dim(),
        popup_panel("My World Popup", (860, 900), "popup_my_world_title", "New: My World!", id="popMyWorld",
                    active=False, children=[
            icon("Icon", "icon_myworld", at(0, 140, 300, 300)),
            label("Message", "popup_my_world_message", "Decorate a room of your own", at(0, -90, 720, 110), 50,
                  INK_SOFT),
            pill_button("Go", "btn_green", "popup_go", "Let's go!", at(0, -270, 520, 140),
                        [ui_call("GoMainMenuNStartTutorial", 0)], icon_sprite="icon_next"),
        ]),
        popup_panel("Big Map Popup", (860, 900), "popup_big_map_title", "New: Big Map!", id="popBigMap",
                    active=False, children=[
            icon("Icon", "icon_castle", at(0, 140, 300, 300)),
            label("Message", "popup_big_map_message", "Big rooms to explore", at(0, -90, 720, 110), 50, INK_SOFT),
            pill_button("Go", "btn_green", "popup_go", "Let's go!", at(0, -270, 520, 140),
                        [ui_call("GoMainMenuNStartTutorial", 1)], icon_sprite="icon_next"),
        ]),
    ])
    ad_break = canvas("Ad Break Canvas", id="adBreak", order=80, active=False, children=[
        dim(alpha="CC"),
        popup_panel("Panel", (760, 700), "ad_break_title", "Ad break", children=[
            label("Message", "ad_break_message", "A short ad starts in", at(0, 120, 640, 90), 48, INK_SOFT),
            obj("Counter", at(0, -90, 260, 260), [image("btn_round_coral")], children=[
                obj("Label", STRETCH, [text("3", 140, WHITE, 4, True)], id="adBreakCounter")]),
        ]),
    ])
    ad_done = canvas("Ad Break Done Canvas", id="adBreakDone", order=81, active=False, children=[
        dim(alpha="99"),
        popup_panel("Panel", (760, 560), "ad_break_thanks", "Thanks!", children=[
            obj("Reward", at(0, -20, 320, 120), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 60, 0, 100, 100)),
                obj("Amount", inset(110, 0, 20, 0), [text("+3", 64, WHITE, 4, True)])]),
        ]),
    ])
    loading = canvas("Loading Canvas", id="loadingCanvas", order=90, active=False, children=[
        obj("Curtain", STRETCH, [image("bg_loading", raycast=True)]),
        icon("House", "icon_house", at(0, 140, 260, 260)),
        label("Label", "loading", "Loading...", at(0, -40, 600, 90), 56, INK),
        obj("Bar", at(0, -170, 850, 78), [image("bar_track")], children=[
            obj("Fill", at(0, 0, 790, 50), [image("bar_fill", imageType=3, fillMethod=0, fillAmount=0)],
                id="transitionFill"),
            obj("Marker", at(-395, 0, 96, 96), [image("bar_marker")], id="transitionMarker", children=[
                icon("Star", "icon_star", at(0, 0, 64, 64))]),
        ]),
        obj("Percent", at(0, -270, 300, 80), [text("0%", 52, INK, 4, True)], id="transitionPercent"),
    ])
    # The curtain hides itself once its bar is full.
    loading["components"] += [
        {"type": "TransitionOverlay", "duration": 0.6, "bar": "#transitionFill"},
        {"type": "IndicatorController", "loadingProgress": "#transitionFill",
         "loadingProgressText": "#transitionPercent", "indicator": "#transitionMarker"}]
    return [tutorials, ad_break, ad_done, loading]


def language_picker():
    names = [("English", "language_en"), ("Português", "language_po"), ("हिन्दी", "language_hi"),
             ("Español", "language_sp")]
    buttons = []
    for i, (name, key) in enumerate(names):
        buttons.append(obj(name if i != 2 else "Hindi", at(0, 240 - i * 160, 600, 130),
                           [image("language_normal", raycast=True), button()], children=[
            label("Label", key, name, STRETCH, 56, INK)]))
    return obj("Language", comps=[
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 100},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"},
        {"type": "KORM.LanguageManager", "_languageBtnManager": "#languageButtons",
         "_selectedLan": "language_selected", "_normalLan": "language_normal"}], children=[
        dim(),
        popup_panel("Panel", (820, 1100), "language_title", "Choose your language", children=[
            icon("Globe", "icon_globe", at(0, 400, 130, 130)),
            obj("Buttons", at(0, -20, 600, 700), id="languageButtons", children=buttons),
            pill_button("OK", "btn_green", "language_ok", "OK", at(0, -440, 420, 130),
                        [call("Language", "KORM.LanguageManager", "ClosePopUp")]),
        ]),
    ])


def backgrounds():
    return canvas("Background Canvas", order=0, raycast=False, children=[
        obj("Backdrop", at(0, 0, 1080, 1920), [image("bg_menu", color="#FFFFFFFF")], id="bgBackdrop"),
        obj("Menu Background", at(0, 0, 1080, 1920), [image("bg_menu")], id="bgMenu"),
        obj("MyWorld Background", at(0, 0, 1080, 1920), [image("bg_myworld")], id="bgMyWorld", active=False),
        obj("Gameplay Background", at(0, 0, 1080, 1920), [image("bg_gameplay")], id="bgGameplay", active=False),
    ])


def ui_controller():
    refs = {
        "mainMenuCanvas": "#mainMenu", "mainUI": "#home", "bigMapUI": "#bigMap", "myWorldCanvas": "#myWorld",
        "gameplayCanvases": ["#gameplay0", "#gameplay1"], "loadingCanvas": "#loadingCanvas",
        "backgrounds": ["#bgMenu", "#bgMyWorld", "#bgGameplay", "#bgBackdrop"], "gameplayBG": "#gameplayBG",
        "settingsUI": "#settings", "settingsUITween": "#settingsPanel",
        "ingameSettingsUI": "#ingameSettings", "ingameSettingsUITween": "#ingamePanel",
        "dailyCanvasUI": "#daily", "dailyButton": "#dailyButton", "dailyNotif": "#dailyDot",
        "myWorldButton": "#myWorldButton", "myWorldNotif": "#myWorldDot",
        "bigMapButton": "#bigMapButton", "bigMapNotif": "#bigMapDot", "bigMapLockText": "#bigMapLock",
        "moreGameButton": "#moreGames", "goldTexts": ["#goldMenu", "#goldMyWorld", "#goldDaily"],
        "uiToggles": [],
        "settingsButton": "#settingsButton", "closeSettingsButton": "#closeSettings",
        "ingameSettingsButton": "#ingameSettingsButton", "closeIngameSettingsButton": "#closeIngame",
        "closeDailyButton": "#closeDaily", "myWorldToMainMenuButton": "#myWorldBack",
        "bigMapToMainButton": "#bigMapBack",
        "timeText": "#timeText", "timeGO": "#timeGO", "timeFreezeButton": "#freezeButton", "tutorial": "#firstPlay",
        "hintButton": "#hintButton", "magnetButton": "#magnetButton",
        "hintLock": "#hintLock", "hintUnlock": "#hintUnlock", "magnetLock": "#magnetLock",
        "magnetUnlock": "#magnetUnlock", "timeFreezeLock": "#freezeLock", "timeFreezeUnlock": "#freezeUnlock",
        "itemNumberTexts": ["#hintCount", "#freezeCount", "#magnetCount"],
        "itemAdIcons": ["#hintAd", "#freezeAd", "#magnetAd"],
        "demoUI": "#demoUI", "demoPanel": "#demoPanel", "demoImage": "#demoImage", "demoPanelTween": "#demoPanel",
        "victoryCanvas": "#victory", "loseCanvas": "#lose", "timeUpCanvas": "#timeUp",
        "nextAndGetHintButton": "#nextAndGetHint", "justNextButton": "#justNext",
        "backToMainMenuButtons": ["#homeVictory", "#homeLose", "#backBig"],
        # Entry 2 holds entry 3: the finished room's visible replay is the one that replays it afresh.
        "replayButtons": ["#replayVictory", "#replayLose", "#finishedReplay", "#replayAfresh"],
        "skipButtons": ["#skipButton", "#skipBonus"],
        "bonusTimeButton": "#bonusTime", "noThanksTimeUpButton": "#noThanks",
        "endgameGoldTexts": ["#endgameGold"], "endGameImage": "#endGameImage", "victoryVFXs": ["#confetti"],
        "InterstitialAdBreakCanvas": "#adBreak", "interstitialAdBreakCounterText": "#adBreakCounter",
        "adBreakDoneCanvas": "#adBreakDone",
        "tutorialCanvas": "#tutorialCanvas", "popTutorials": ["#popMyWorld", "#popBigMap"],
        "tutorPanelMyWorld": "#tutorPanelMyWorld", "tutorPanelBigMap": "#tutorPanelBigMap",
        "tutorBigMap": "#tutorBigMap", "gameobjectMainMenu1": "#mainButtons",
    }
    c = {"type": "UIController"}
    c.update(refs)
    return obj("UIController", id="ui", comps=[c])


def gameplay_scene():
    normal = rooms("normal")
    settings_refs = {}
    for name in ("sound", "music", "vibration"):
        settings_refs[name + "ONBtns"] = ["#%sOn0" % name, "#%sOn1" % name]
        settings_refs[name + "OFFBtns"] = ["#%sOff0" % name, "#%sOff1" % name]
    objs = services(settings_fields=settings_refs)
    # The consent step belongs to the loading scene only.
    objs = [o for o in objs if o["name"] != "UMPManager"]
    for o in objs:
        if o["name"] == "SettingsManager":
            o["id"] = "settingsManager"
    # The picker first: every translated text below finds its manager at once.
    objs.append(language_picker())
    objs += [
        obj("NativeAdsManager", comps=[{"type": "NativeAdsManager"}]),
        obj("FirebaseAnalyticsManager", comps=[{"type": "FirebaseAnalyticsManager"}]),
        obj("MyWorldManager", id="myWorldManager", comps=[{
            "type": "MyWorldManager", "roomButtons": ["#myWorldRoom%d" % i for i in range(4)],
            "roomTicks": ["#myWorldTick%d" % i for i in range(4)], "handTutorial": "#myWorldHand",
            "tutorial": "#myWorldTutorial", "tutorialText": "#myWorldTutorialText"}]),
        # Before the screen controller: its creation asks the calendar for the badge.
        obj("DailyManager", comps=[{"type": "DailyManager"}]),
        obj("GameManager", id="gm", comps=[{"type": "GameManager", "rooms": [r["file"] for r in normal],
                                              "bigRooms": [r["file"] for r in rooms("big")], "roomHolder": "#holder",
                                              "roomButtons": ["#room%d" % (i + 1) for i in range(len(normal))]}]),
        obj("BigMapManager", comps=[{"type": "BigMapManager", "imgFills": ["#fill%d" % (k + 1) for k in range(4)],
                                     "bigMapButtons": ["#big%d" % (k + 1) for k in range(4)]}]),
        obj("PlayNextRoom", id="playNext", comps=[{"type": "PlayNextRoom", "levelNumber": "#playLevel"}]),
        ui_controller(),
        backgrounds(),
    ]
    objs += gameplay_canvases()
    objs.append(main_menu(normal))
    objs += shells()
    objs += victory_lose()
    objs += settings_panels()
    objs += overlays()
    return objs


if __name__ == "__main__":
    import argparse
    ap = argparse.ArgumentParser(description="Writes the generated scenes.")
    ap.add_argument("--out", default=HERE, help="folder to write the scenes to (default: this one)")
    ap.add_argument("--rooms", help="the room folder to read (default: content/rooms)")
    args = ap.parse_args()
    if args.rooms:
        ROOMS_DIR = args.rooms
    # Both are built before either is written: a failure leaves the folder as it was.
    scenes = {"Loading.json": loading_scene(), "Gameplay.json": gameplay_scene()}
    os.makedirs(args.out, exist_ok=True)
    for name, objects in scenes.items():
        write(os.path.join(args.out, name), objects)
    print("wrote Loading.json and Gameplay.json to %s" % args.out)
