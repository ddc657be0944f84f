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
        obj("KORM3rdLib", comps=[{"type": "KORM.KORM3rdLib", "_isDontDestroyOnLoad": True}], children=[
            obj("AdManager", comps=[{"type": "KORM.AdManager"}]),
            obj("FirebaseManager", comps=[{"type": "KORM.FirebaseManager"}]),
        ]),
    ]
    if audio:
        objs.append(obj("AudioManager", comps=[audio_manager()]))
    if settings:
        s = {"type": "SettingsManager"}
        s.update(settings_fields or {})
        objs.append(obj("SettingsManager", comps=[s]))
    return objs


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


if __name__ == "__main__":
    write(os.path.join(HERE, "Loading.json"), loading_scene())
    print("wrote Loading.json")
