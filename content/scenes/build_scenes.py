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
                                               "_popupRate": "#ratePopup", "_isShowDebug": True,
                                               "_notiDebug": "#notiDebug"}], children=[
            obj("AdManager", id="noAdsManager", comps=[{"type": "KORM.AdManager", "_popUpNoAd": "#noAdsPopup"}]),
            obj("FirebaseManager", comps=[{"type": "KORM.FirebaseManager"}]),
            rate_popup(),
            no_ads_popup(),
            console(),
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
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1},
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


def no_ads_popup():
    """Shown when a rewarded ad is asked for and none can be shown; its button
    closes it again through the mediation ad manager."""
    return obj("No Ads Popup", comps=[
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 96},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], id="noAdsPopup", active=False, children=[
        obj("Dim", STRETCH, [image("dim", color="#FFFFFFB3", raycast=True)]),
        popup_panel("Panel", (860, 700), "no_ads_title", "No video", [
            icon("Icon", "icon_ad", at(0, 150, 150, 150)),
            label("Message", "no_ads_message", "There is no video to watch right now. Please try again later.",
                  at(0, -40, 740, 180), 44, INK_SOFT, bold=False),
            pill_button("OK", "btn_green", "no_ads_ok", "OK", at(0, -230, 440, 130),
                        [call("#noAdsManager", "KORM.AdManager", "HidePopupNoAds")]),
        ]),
    ])


def console():
    """The on-screen log console: hidden until the four-finger gesture shows
    it; every line the game logs from then on lands in its one text, the
    newest at the bottom. Its close button hides it again."""
    return obj("Noti Debug", comps=[
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 110},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1},
        {"type": "GraphicRaycaster"},
        {"type": "KORM.NotiManager", "_panelNoti": "#notiPanel"},
        {"type": "ScreenPanel", "clickSound": False}], id="notiDebug", active=False, children=[
        obj("Panel", STRETCH, [image("dim", color="#14101CF0", raycast=True)], id="notiPanel", children=[
            obj("Safe Area", STRETCH, [{"type": "SafeAreaFilter"}], children=[
                obj("Lines", {"stretch": True, "offsetMin": [30, 30], "offsetMax": [-30, -150]},
                    [{"type": "RectMask2D"}], children=[
                    obj("Log", STRETCH, [{"type": "Text", "text": "", "fontSize": 28, "color": "#F2F2F2",
                                          "alignment": 6, "raycastTarget": False}]),
                ]),
                round_button("Close", "btn_round_coral", "icon_close", -80, -75, 100,
                             [call("#notiDebug", "ScreenPanel", "Hide")], anchor=[1, 1]),
            ]),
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
                children=(), text_color=WHITE, interactable=True, right_inset=24):
    """right_inset keeps the label clear of a picture added on the right."""
    kids = []
    if icon_sprite:
        h = rect.get("size", [0, 150])[1]
        kids.append(icon("Icon", icon_sprite, anchored([0, 0.5], h * 0.55, 0, h * 0.62, h * 0.62)))
        kids.append(label("Label", key, english, inset(h * 0.95, 0, right_inset, 0), font, text_color, wrap=False))
    else:
        kids.append(label("Label", key, english, inset(16, 0, 16, 0), font, text_color, wrap=False))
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
            # The ad badge sits in the other corner: the stock stays readable beside it.
            icon("Ad", "icon_ad", anchored([0, 1], 22, -22, 66, 66), id=p + "Ad", active=False),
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
                                       call("#roomList", "ScreenPanel", "Hide"),
                                       call("#gm", "GameManager", "CheckInterstitialAdMainMenuToGameplay")]},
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
            # Over the picture only: the caption stays readable while the room is locked.
            obj("Fill", inset(0, 140, 0, 0), [image("room_plate_locked", color="#3B2C4FB0", imageType=3, fillMethod=1,
                                                    fillOrigin=1, fillAmount=1)], id="fill%d" % (k + 1)),
        ]))

    home = obj("Home", STRETCH, [{"type": "SafeAreaFilter"}], id="home", children=[
        obj("Logo", anchored([0.5, 1], 0, -560, 860, 560), [image("plate_soft")], children=[
            obj("House", at(0, 90, 250, 250), [image("icon_house", preserve=True), bob(90, 14, 1.8, loops=6)]),
            icon("Sparkle", "icon_sparkles", at(170, 190, 90, 90)),
            # The brand name is the same in every language.
            obj("Title", at(0, -110, 820, 120), [text("Sticker Rooms", 92, INK, bold=True, wrap=False)]),
            label("Tagline", "menu_tagline", "Decorate every room!", at(0, -200, 800, 70), 44, INK_SOFT, bold=False),
        ]),
        obj("Main Buttons", STRETCH, id="mainButtons", children=[
            obj("Play", anchored([0.5, 0.5], 0, -60, 640, 190),
                [image("btn_green", raycast=True), button(call("#playNext", "PlayNextRoom", "Play"),
                                                          call("#gm", "GameManager",
                                                               "CheckInterstitialAdMainMenuToGameplay")),
                 # A few breaths to draw the eye, then it rests: a still menu costs
                 # the window nothing to show.
                 tween("scale", [1.04, 1.04, 1], 0.9, ease="InOutSine", loops=8, loop_type="Yoyo")],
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
            round_button("Close", "btn_round_coral", "icon_close", -75, -75, 110,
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
        label("Label", key, english, at(0, -80, 210, 60), 40, INK),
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
    # Room 1's first-play guidance comes with the preview and goes at the first
    # touch (the tap on Start), so it reads together with it: no tint over the
    # preview, nothing over its message or button. Below the preview, a hand
    # lifts a sticker from the tray up towards the room while the bubble says
    # what to do.
    first_play = obj("First Play", STRETCH, id="firstPlay", active=False, children=[
        obj("Hand", anchored([0.5, 0], -330, 150, 140, 140), [image("icon_hand", preserve=True),
                                                           bob(150, 170, 1.1)]),
        obj("Bubble", anchored([0.5, 0], 70, 390, 760, 130), [image("plate")], children=[
            label("Label", "first_play_hint", "Drag a sticker from the tray onto its place", inset(24, 0, 24, 0),
                  44)]),
    ])
    # Across the screen below the safe area's top, like the tray at the bottom.
    top = obj("Top Bar", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pos": [0, -110], "size": [-40, 150]},
              [image("top_bar")], children=[
        round_button("Settings", "btn_round_white", "icon_settings", 90, 0, 120, anchor=[0, 0.5],
                     id="ingameSettingsButton"),
        # Near black: the countdown's run and freeze colours both read on it.
        obj("Timer", at(0, 0, 330, 110), [image("pill_timer")], id="timeGO", children=[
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
            # The amount is a plain number of its own: the sign sits in its own box just left of it.
            obj("Reward", at(0, -90, 360, 100), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 55, 0, 90, 90)),
                obj("Plus", anchored([0.5, 0.5], -12, 0, 56, 90), [text("+", 60, WHITE, 5, True)]),
                obj("Amount", anchored([0.5, 0.5], 96, 0, 160, 90), [text("100", 60, WHITE, 3, True)],
                    id="endgameGold"),
            ]),
            pill_button("Next Bonus", "btn_gold", "victory_next_bonus", "Next  +200", at(0, -240, 620, 140),
                        id="nextAndGetHint", icon_sprite="icon_ad", text_color=INK, right_inset=120, children=[
                            icon("Coin", "icon_gold", anchored([1, 0.5], -65, 0, 80, 80))]),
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
        popup_panel("Panel", (860, 940), "settings_title", "Settings", id="settingsPanel", tween_comp=pop_tween(),
                    children=[
            round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="closeSettings"),
            toggle_row("Sound", "settings_sound", "Sound", "icon_sound", 240, "ToggleSound", 0),
            toggle_row("Music", "settings_music", "Music", "icon_music", 90, "ToggleMusic", 0),
            toggle_row("Vibration", "settings_vibration", "Vibration", "icon_vibration", -60, "ToggleVibration", 0),
            pill_button("More Games", "btn_purple", "settings_more_games", "More games", at(0, -230, 560, 130),
                        [call("#moreGamesPopup", "MoreGamesPopupScript", "OpenMoreGames")],
                        id="moreGames", icon_sprite="icon_more", active=False),
            obj("Version", at(0, -390, 700, 60), [text("v", 36, INK_SOFT), {"type": "GameVersionText", "txt": "#version"}],
                id="version"),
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


def more_games_popup():
    """The promoted games: a window (the popup's first child, scaled open by code) with a
    list of cards built from the remote list; the card template waits inactive inside it."""
    card = obj("Card Template", at(0, 0, 800, 250),
               [image("room_plate"), {"type": "MoreGamesCard", "icon": "#moreGameIcon", "title": "#moreGameTitle",
                                      "content": "#moreGameContent", "installBt": "#moreGameInstall"}],
               id="moreGameCard", active=False, children=[
        obj("Icon", anchored([0, 0.5], 120, 0, 190, 190), [image("plate", color="#F4ECFF", preserve=True)],
            id="moreGameIcon"),
        obj("Title", anchored([0, 1], 395, -62, 330, 76), [text("", 40, INK, align=3, bold=True, wrap=False)],
            id="moreGameTitle"),
        obj("Content", anchored([0, 0], 395, 82, 330, 120), [text("", 30, INK_SOFT, align=0)], id="moreGameContent"),
        pill_button("Install", "btn_green", "more_games_install", "Install", anchored([1, 0.5], -128, 0, 224, 100),
                    id="moreGameInstall", font=36),
    ])
    window = popup_panel("Window", (900, 1240), "more_games_title", "More games", children=[
        round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="moreGamesClose"),
        obj("Scroll", {"stretch": True, "offsetMin": [30, 40], "offsetMax": [-30, -160]},
            [image("dim", color="#FFFFFF00", raycast=True),
             {"type": "ScrollRect", "content": "#moreGamesContent", "viewport": "#moreGamesViewport",
              "horizontal": False, "vertical": True}], children=[
            obj("Viewport", STRETCH, [{"type": "RectMask2D"}], id="moreGamesViewport", children=[
                obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                    [{"type": "GridLayoutGroup", "cellSize": [800, 250], "spacing": [0, 24],
                      "padding": [0, 0, 10, 10], "constraint": 1, "constraintCount": 1, "childAlignment": 1},
                     {"type": "ContentSizeFitter", "verticalFit": 2}], id="moreGamesContent"),
            ]),
        ]),
        card,
    ])
    popup = obj("Popup", STRETCH, [image("dim", color="#FFFFFFB3", raycast=True)], id="moreGamesPanel",
                active=False, children=[window])
    c = canvas("More Games Canvas", [popup], order=55, id="moreGamesPopup")
    c["components"].append({"type": "MoreGamesPopupScript", "card": "#moreGameCard", "panel": "#moreGamesPanel",
                            "btClose": "#moreGamesClose", "moreGameParent": "#moreGamesContent"})
    return c


# --- the login calendar and MyWorld -----------------------------------------------------
MW = "#myWorldManager"
# The catalogue, tab by tab: (name, sprite, unlock type, price). Unlock types:
# 0 free, 1 gold, 2 rewarded ad. Option i of a tab carries the tab's prefix + i.
MW_ROOMS = [("Cozy", "mw_room_0", 1, 0), ("Mint", "mw_room_1", 1, 100), ("Lilac", "mw_room_2", 2, 0),
            ("Sunny", "mw_room_3", 1, 0), ("Sky", "mw_room_4", 1, 300), ("Rose", "mw_room_5", 2, 0)]
MW_BGS = [("Meadow", "mw_bg_0", 1, 0), ("Sunset", "mw_bg_1", 1, 100), ("Ocean", "mw_bg_2", 2, 0),
          ("Candy", "mw_bg_3", 1, 200), ("Night", "mw_bg_4", 2, 0), ("Forest", "mw_bg_5", 1, 300)]
MW_BIG = [("Sofa", "mw_big_0", 1, 0), ("Bed", "mw_big_1", 1, 60), ("Chair", "mw_big_2", 2, 0),
          ("Piano", "mw_big_3", 1, 150), ("TV", "mw_big_4", 1, 100), ("Bath", "mw_big_5", 2, 0),
          ("Door", "mw_big_6", 1, 80), ("Plant", "mw_big_7", 1, 40)]
MW_MASCOTS = [("Cat", "mw_mascot_0", 1, 0), ("Dog", "mw_mascot_1", 1, 50), ("Bunny", "mw_mascot_2", 2, 0),
              ("Panda", "mw_mascot_3", 1, 120), ("Fox", "mw_mascot_4", 1, 80), ("Bear", "mw_mascot_5", 2, 0),
              ("Frog", "mw_mascot_6", 1, 60), ("Penguin", "mw_mascot_7", 1, 100)]
MW_HANGING = [("Picture", "mw_hang_0", 1, 0), ("Clock", "mw_hang_1", 1, 40), ("Lantern", "mw_hang_2", 2, 0),
              ("Chime", "mw_hang_3", 1, 70), ("Disco Ball", "mw_hang_4", 1, 150), ("Kite", "mw_hang_5", 2, 0)]
MW_GROUPS = [("Garden", "mw_group_0"), ("Holiday", "mw_group_1"), ("Beach", "mw_group_2"), ("Space", "mw_group_3")]
MW_TABS = [("Rooms", "mw_tab_room"), ("Backgrounds", "mw_tab_bg"), ("Big Items", "mw_tab_big"),
           ("Mascots", "mw_tab_mascot"), ("Hanging", "mw_tab_hang"), ("Groups", "mw_tab_group")]
MW_PREFIXES = ["room-", "bg-", "big-", "mascot-", "hang-", "group-"]
# Option cards: four to a row, two rows show without scrolling.
MW_CARD = (230, 170)


def daily_day(d):
    """Day d + 1: child 0 its highlight, child 1 the reward picture that takes the
    sparkle, child 2 its claimed mark; then its number and what it pays."""
    rewards = [("icon_gold", "20"), ("icon_hint", "x1"), ("icon_gold", "50"), ("icon_freeze", "x1"),
               ("icon_gold", "70"), ("icon_magnet", "x1"), ("icon_gold", "100")]
    sprite, amount = rewards[d]
    x = (d % 4) * 200 - 300 if d < 4 else (d - 4) * 200 - 200
    y = 165 if d < 4 else -105
    # The seventh day pays its gold and the item group the preview below shows.
    reward_rect = at(-34, 15, 90, 90) if d == 6 else at(0, 15, 110, 110)
    kids = [
        obj("Highlight", STRETCH, [image("daily_highlight")], active=False),
        icon("Reward", sprite, reward_rect),
        obj("Claimed", STRETCH, [image("daily_claimed")], active=False, children=[
            icon("Tick", "icon_check", at(0, 15, 100, 100))]),
        label("Day", "daily_day_%d" % (d + 1), "Day %d" % (d + 1), anchored([0.5, 1], 0, -30, 170, 46), 34, INK),
        obj("Amount", anchored([0.5, 0], 0, 32, 170, 50), [text(amount, 38, INK, 4, True)]),
    ]
    if d == 6:
        kids.append(icon("Gift", "icon_gift", at(44, 15, 70, 70)))
    return obj("Day %d" % (d + 1), at(x, y, 180, 250), [image("room_plate", raycast=True), button()],
               id="dailyDay%d" % d, children=kids)


def daily_calendar():
    previews = [icon("Group %d" % i, sprite, at(230, 0, 110, 110), id="dailyGroup%d" % i, active=False)
                for i, (_, sprite) in enumerate(MW_GROUPS)]
    return canvas("Daily Canvas", id="daily", order=50, active=False, children=[
        dim(),
        popup_panel("Panel", (900, 1100), "daily_title", "Daily Rewards", children=[
            round_button("Close", "btn_round_coral", "icon_close", -10, -10, 110, anchor=[1, 1], id="closeDaily"),
            obj("Gold", anchored([0.5, 1], 0, -200, 300, 90), [image("pill_dark")], children=[
                icon("Coin", "icon_gold", anchored([0, 0.5], 45, 0, 80, 80)),
                obj("Amount", inset(90, 0, 20, 0), [text("0", 50, WHITE, 4, True)], id="goldDaily")]),
            obj("Days", at(0, 0, 860, 560), children=[daily_day(d) for d in range(7)]),
            # The item group the coming seventh day gives (or the one just won).
            obj("Group Preview", at(0, -320, 760, 130), [image("plate_soft")], id="dailyGroupArea", children=[
                label("Label", "daily_group_gift", "Day 7 gift:", at(-90, 0, 480, 100), 42, INK, align=5),
            ] + previews),
            label("Message", "daily_message", "Come back every day for a gift", at(0, -460, 780, 80), 40, INK_SOFT,
                  bold=False),
        ]),
    ])


def daily_manager():
    return obj("DailyManager", comps=[{"type": "DailyManager", "dailyButtons": ["#dailyDay%d" % d for d in range(7)],
                                       "mwUnlock": ["#dailyGroup%d" % i for i in range(len(MW_GROUPS))],
                                       "sparkleMat": "sparkle"}])


def mw_buy_button(unlock, price, calls, option_id):
    """A locked option's purchase button: its price in gold, free, or a rewarded ad."""
    if unlock == 2:
        kids = [icon("Ad", "icon_ad", STRETCH)]
        sprite = "btn_purple"
    elif price == 0:
        kids = [label("Label", "my_world_free", "Free", STRETCH, 34, WHITE)]
        sprite = "btn_green"
    else:
        # Ink on gold: white would not read on it.
        kids = [icon("Coin", "icon_gold", anchored([0, 0.5], 30, 0, 44, 44)),
                obj("Price", inset(52, 0, 10, 0), [text(str(price), 34, INK, 4, True)])]
        sprite = "btn_gold"
    return obj("Buy Btn", anchored([0.5, 0], 0, 34, 170, 60), [image(sprite, raycast=True), button(*calls)],
               id=option_id + "Buy", children=kids)


def mw_static_option(tab, i, entry):
    """A room or background: child 0 its picture (for a background, the picture
    in its frame), child 1 its tick, then its purchase button."""
    _, sprite, unlock, price = entry
    oid = "mw%s%d" % ("Room" if tab == 0 else "Bg", i)
    choose = call(MW, "MyWorldManager", "ChangeRoom" if tab == 0 else "ChangeBackground", i)
    picture = obj("Picture", at(0, 22, 190, 110), [image(sprite)])
    first = picture if tab == 0 else obj("Frame", at(0, 22, 190, 110), [image("plate")], children=[
        obj("Picture", inset(6, 6, 6, 6), [image(sprite)])])
    comps = [image("room_plate", raycast=True), button(choose),
             {"type": "StaticItemOption", "itemID": MW_PREFIXES[tab] + str(i), "itemButton": "#" + oid,
              "unlockType": unlock, "price": price, "purchaseButton": "#" + oid + "Buy"}]
    return obj(str(i), at(0, 0, *MW_CARD), comps, id=oid, children=[
        first,
        obj("Tick", anchored([1, 1], -28, -28, 56, 56), [image("icon_check", preserve=True)], active=False),
        mw_buy_button(unlock, price, [call(MW, "MyWorldManager", "PurchaseStaticItem", "#" + oid, "object")], oid),
    ])


def mw_item_option(tab, i, entry):
    """A decoration: tapped when unlocked, it places one more in the room."""
    _, sprite, unlock, price = entry
    oid = "mw%s%d" % (["", "", "Big", "Mascot", "Hang"][tab], i)
    comps = [image("room_plate", raycast=True), button(),
             {"type": "ItemOption", "itemID": MW_PREFIXES[tab] + str(i), "itemSprite": sprite,
              "itemButton": "#" + oid, "unlockType": unlock, "price": price, "purchaseButton": "#" + oid + "Buy"}]
    return obj(str(i), at(0, 0, *MW_CARD), comps, id=oid, children=[
        icon("Picture", sprite, at(0, 22, 110, 110)),
        mw_buy_button(unlock, price, [call("#" + oid, "ItemOption", "PurchaseItem")], oid),
    ])


def mw_group_option(i, entry):
    _, sprite = entry
    oid = "mwGroup%d" % i
    return obj(str(i), at(0, 0, *MW_CARD), [image("room_plate"),
                                            {"type": "ItemGroupOption", "groupID": "group-%d" % i,
                                             "lockGO": "#" + oid + "Lock"}], id=oid, children=[
        icon("Picture", sprite, at(0, 10, 130, 130)),
        obj("Lock", STRETCH, [image("room_plate_locked", color="#E9E4EEE0")], id=oid + "Lock", children=[
            icon("Lock", "icon_lock", at(0, 22, 70, 70)),
            label("Label", "my_world_group_lock", "Day 7 gift", anchored([0.5, 0], 0, 34, 210, 50), 30, INK_SOFT)]),
    ])


def mw_page(k, name, options):
    """A tab's page: its options in a grid inside a scroll view."""
    return obj(name, STRETCH, [image("dim", color="#FFFFFF00", raycast=True),
                               {"type": "ScrollRect", "content": "#mwContent%d" % k, "viewport": "#mwViewport%d" % k,
                                "horizontal": False, "vertical": True}], id="mwPage%d" % k, active=k == 0, children=[
        obj("Viewport", STRETCH, [{"type": "RectMask2D"}], id="mwViewport%d" % k, children=[
            obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                [{"type": "GridLayoutGroup", "cellSize": list(MW_CARD), "spacing": [20, 20],
                  "padding": [0, 0, 10, 10], "constraint": 1, "constraintCount": 4, "childAlignment": 1},
                 {"type": "ContentSizeFitter", "verticalFit": 2}], id="mwContent%d" % k, children=options),
        ]),
    ])


def mw_tab_header(k, name, sprite):
    """A tab's header: its selected look and its unselected look."""
    w = 160
    return obj(name, at(-425 + k * 170, 0, w, 100), [image("dim", color="#FFFFFF00", raycast=True),
                                                      button(call(MW, "MyWorldManager", "ToggleItemTab", k))],
               children=[
        obj("On", STRETCH, [image("btn_gold")], id="mwTabOn%d" % k, active=k == 0, children=[
            icon("Icon", sprite, at(0, 0, 70, 70))]),
        obj("Off", STRETCH, [image("btn_gray")], id="mwTabOff%d" % k, active=k != 0, children=[
            icon("Icon", sprite, at(0, 0, 62, 62))]),
    ])


def my_world_screen():
    pages = [
        mw_page(0, "Rooms", [mw_static_option(0, i, e) for i, e in enumerate(MW_ROOMS)]),
        mw_page(1, "Backgrounds", [mw_static_option(1, i, e) for i, e in enumerate(MW_BGS)]),
        mw_page(2, "Big Items", [mw_item_option(2, i, e) for i, e in enumerate(MW_BIG)]),
        mw_page(3, "Mascots", [mw_item_option(3, i, e) for i, e in enumerate(MW_MASCOTS)]),
        mw_page(4, "Hanging", [mw_item_option(4, i, e) for i, e in enumerate(MW_HANGING)]),
        mw_page(5, "Groups", [mw_group_option(i, e) for i, e in enumerate(MW_GROUPS)]),
    ]
    return canvas("MyWorld Canvas", id="myWorld", order=10, active=False, children=[
        obj("Safe Area", STRETCH, [{"type": "SafeAreaFilter"}], children=[
            obj("Header", anchored([0.5, 1], 0, -170, 1040, 150), [image("top_bar")], children=[
                round_button("Back", "btn_round_coral", "icon_home", 90, 0, 120, anchor=[0, 0.5], id="myWorldBack"),
                # Between the back button and the gold.
                label("Title", "my_world_title", "My World", at(-80, 0, 540, 110), 70),
                obj("Gold", anchored([1, 0.5], -170, 0, 280, 100), [image("pill_dark")], children=[
                    icon("Coin", "icon_gold", anchored([0, 0.5], 45, 0, 80, 80)),
                    obj("Amount", inset(90, 0, 20, 0), [text("0", 50, WHITE, 4, True)], id="goldMyWorld")]),
            ]),
            # Between the header and the catalogue: the room picture, and inside it
            # the decorations placed (moved by a drag, kept inside the picture).
            obj("Room Area", inset(20, 540, 20, 265), children=[
                obj("Room", at(0, 0, 880, 600), [image("mw_room_0")], id="mwRoomImage", children=[
                    obj("Floor", {"anchorMin": [0, 0], "anchorMax": [1, 0.28], "size": [0, 0]},
                        [image("mw_floor")]),
                    obj("Items", STRETCH, id="mwItems"),
                ]),
                obj("Tutorial", anchored([0.5, 1], 0, -10, 940, 130, pivot=[0.5, 1]), [image("plate")],
                    id="myWorldTutorial", active=False, children=[
                    obj("Text", inset(20, 0, 20, 0), [text("", 42, INK, 4, True), lang("my_world_tutorial_select")],
                        id="myWorldTutorialText")]),
            ]),
            obj("Catalogue", anchored([0.5, 0], 0, 20, 1040, 500, pivot=[0.5, 0]), [image("panel", raycast=True)],
                children=[
                obj("Tabs", anchored([0.5, 1], 0, -65, 1020, 100), children=[
                    mw_tab_header(k, n, sp) for k, (n, sp) in enumerate(MW_TABS)]),
                obj("Pages", inset(20, 15, 20, 125), children=pages),
            ]),
        ]),
        obj("Hand", at(300, -900, 150, 150), [image("icon_hand", preserve=True)], id="myWorldHand", active=False),
    ])


def my_world_manager():
    statics = lambda tab, n: ["#mw%s%d" % (tab, i) for i in range(n)]
    return obj("MyWorldManager", id="myWorldManager", comps=[{
        "type": "MyWorldManager",
        "itemTabONButtons": ["#mwTabOn%d" % k for k in range(6)],
        "itemTabOFFButtons": ["#mwTabOff%d" % k for k in range(6)],
        "itemTabs": ["#mwPage%d" % k for k in range(6)],
        "roomImage": "#mwRoomImage", "myWorldBG": "#bgMyWorld", "RoomGO": "#mwItems",
        "roomButtons": statics("Room", len(MW_ROOMS)), "bgButtons": statics("Bg", len(MW_BGS)),
        "bigButtons": statics("Big", len(MW_BIG)), "mascotButtons": statics("Mascot", len(MW_MASCOTS)),
        "hangButtons": statics("Hang", len(MW_HANGING)), "groupButtons": statics("Group", len(MW_GROUPS)),
        "placeableItemPrefab": "myworld/PlaceableItem",
        "handTutorial": "#myWorldHand", "tutorial": "#myWorldTutorial", "tutorialText": "#myWorldTutorialText"}])


def shells():
    # The phone stand-in's device keys, the frame rate and the end of the analytics session.
    device_keys = obj("ButtonMobile", comps=[{"type": "ButtonMobile"}])
    return [daily_calendar(), my_world_screen(), device_keys]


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
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1},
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
        my_world_manager(),
        # Before the screen controller: its creation asks the calendar for the badge.
        daily_manager(),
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
    objs.append(more_games_popup())
    objs += overlays()
    return objs


# --- ads: the direct network's unit ids and the native placeholders -----------------
AD_UNITS = {"adUnitAppOpen": "ca-app-pub-0000000000000000/1000000001",
            "adUnitBannerCollapse": "ca-app-pub-0000000000000000/1000000002",
            "interstitialAdUnitId": "ca-app-pub-0000000000000000/1000000003",
            "rewardedAdUnitId": "ca-app-pub-0000000000000000/1000000004",
            "adUnitNativeAd": "ca-app-pub-0000000000000000/1000000005"}


def ad_scene_data(objs):
    """Gives the ad controller its compiled unit ids and, in the Gameplay scene,
    lays out the native placeholders: one on the home view above the feature row,
    two in a level (above the room, below it above the power-ups; only a screen
    at least 1.95:1 takes them, so they are laid out for the tall profile)."""
    def walk(items):
        for o in items:
            yield o
            yield from walk(o.get("children", []))

    def by(key, value):
        return next((o for o in walk(objs) if o.get(key) == value), None)

    ads = by("name", "Advertisements")
    if ads:
        ads["components"][0].update(AD_UNITS)
    manager = by("name", "NativeAdsManager")
    home, front = by("id", "home"), by("id", "gameplay1")
    if not manager or not home or not front:
        return objs

    def card(name, rect, id_, height, active=True):
        # Child 0 the ad's layout (filled by the ad controller), child 1 the view shown while it fills.
        # The advertiser's texts are shown as they come: never read as markup.
        def ad_text(name_, r, size, color, align=3, bold=False):
            t = text("", size, color, align, bold)
            t["supportRichText"] = False
            return obj(name_, r, [t])
        icon_size = height - 30
        layout = obj("Layout", STRETCH, [image("plate", color="#FFFFFFF2")], active=False, children=[
            obj("Icon", anchored([0, 0.5], 15 + icon_size / 2, 0, icon_size, icon_size), [{"type": "RawImage"}]),
            obj("Ad Choices", anchored([1, 1], -22, -22, 36, 36), [{"type": "RawImage"}]),
            ad_text("Headline", inset(icon_size + 35, height / 2, 250, 8), 34, INK, bold=True),
            ad_text("Advertiser", inset(icon_size + 35, 8, 250, height - 42), 24, INK_SOFT),
            ad_text("Body", inset(icon_size + 35, 40, 250, height / 2), 26, INK_SOFT),
            icon("Badge", "icon_ad", anchored([0, 1], 24, -24, 40, 40)),
            obj("Call To Action", anchored([1, 0.5], -125, 0, 210, min(90, height - 40)), [image("btn_green")],
                children=[ad_text("Label", inset(10, 0, 10, 0), 30, WHITE, align=4, bold=True)]),
        ])
        filling = obj("Filling", STRETCH, [image("plate", color="#FFFFFFB0")], active=False)
        return obj(name, rect, [{"type": "NativeAdsGO"}], id=id_, active=active, children=[layout, filling])

    home["children"].append(card("Native Home", anchored([0.5, 0], 0, 505, 900, 150), "nativeHome0", 150))
    safe = next(o for o in front["children"] if o["name"] == "Safe Area")
    safe["children"].append(card("Native Top", anchored([0.5, 1], 0, -259, 960, 130), "nativeTop", 130,
                                 active=False))
    # Under the level's overlays (preview, first-play hint), above the power-ups' row.
    powerups = next(i for i, o in enumerate(front["children"]) if o["name"] == "Power Ups")
    front["children"].insert(powerups + 1, card("Native Bottom", anchored([0.5, 0], 0, 740, 960, 150),
                                                "nativeBottom", 150, active=False))
    manager["components"][0].update({"nativeAdsHomeList": ["#nativeHome0"], "nativeAdsShopList": [],
                                     "nativeAdsGameTop": "#nativeTop", "nativeAdsGameBottom": "#nativeBottom"})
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
    scenes = {"Loading.json": ad_scene_data(loading_scene()), "Gameplay.json": ad_scene_data(gameplay_scene())}
    os.makedirs(args.out, exist_ok=True)
    for name, objects in scenes.items():
        write(os.path.join(args.out, name), objects)
    print("wrote Loading.json and Gameplay.json to %s" % args.out)
