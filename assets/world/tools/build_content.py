#!/usr/bin/env python3
"""Builds the embedded world's content folder (assets/world/content): one bundle file per preload
tag, the catalog that names every address with its kind, bundle and labels, the catalog's SHA-256
text, and the bundle-size manifest ([{"group", "bundle", "size"}]) the client reads before it asks
the player to confirm a download; and the item-name and item-description files of each language
the client reads (assets/localization), so that every item of the item table has a name and a
description in each ("--item-names" writes only those).

Run it after changing the description below; the output is deterministic (pixels come from a
seeded generator), so an unchanged description rebuilds byte-identical files.
"""
import base64
import hashlib
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
R = "Assets/QvResources/"
# The room ids of VuduvAdido's house description (the client and the world read the same file).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Data", "GameData", "VuduvAdido",
                       "House.json"), encoding="utf-8") as house_file:
    VUDUVADIDO_ROOMS = [room["id"] for room in json.load(house_file)["rooms"]]
# The sticker books' cover pictures (the albums' coverImageId), drawn in the book's atlas.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "masterdata", "Static", "StickerBooks.json"),
          encoding="utf-8") as books_file:
    STICKER_BOOK_COVERS = sorted({book["coverImageId"] for book in json.load(books_file)["books"].values()})
# The interaction button's pictures the interactable objects name (the HUD's big button by a spot,
# a seat or a machine).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Data", "InteractableDatas.json"),
          encoding="utf-8") as interactables_file:
    INTERACTION_BUTTONS = sorted({path for path in re.findall(r'"InteractionButtonSpritePath":\s*"([^"]+)"',
                                                              interactables_file.read())})
# The consumables of the item table (their icons' atlas).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "masterdata", "Static", "ItemPrototypes.json"),
          encoding="utf-8") as items_file:
    ITEM_TABLE = json.load(items_file)
    CONSUMABLES = sorted(item for item in ITEM_TABLE if item.startswith("con"))
# The sources the item table names ("icon_source" and the source's number; 0 is none): the item
# detail shows each one's icon beside its name.
SOURCE_ICONS = sorted({"icon_source%03d" % item["masterItem"][field]
                       for item in ITEM_TABLE.values() for field in ("source1", "source2", "source3")
                       if item["masterItem"].get(field)})
# The notice banners' content pictures (the banners' bannerPath, "Notice/<name>").
BANNER_PICTURES = ["banner_welcome", "banner_stickerbook", "banner_package"]
# The event menu's page templates (factories the event folder registers under "SubEvent/<name>" and
# "SectionEvent/<name>") and the sections' banners ("EventBanner/<section>_banner.png").
EVENT_SUB_EVENTS = ["subevent00016", "subevent00044", "subevent00045",
                    "subevent00049", "subevent00050", "subevent00051", "subevent00052"]
EVENT_SECTIONS = ["sectionevent00002", "sectionevent00019", "sectionevent00028", "sectionevent00049",
                  "sectionevent00018", "sectionevent00032", "sectionevent00040", "sectionevent00041",
                  "sectionevent00042"]
EVENT_BANNERS = ["sectionevent00002", "sectionevent00019", "sectionevent00028", "sectionevent00049",
                 "sectionevent00018", "sectionevent00032", "sectionevent00040", "sectionevent00041"]

# The 26 preload tags in the client's order, each with the group label of its assets.
TAGS = [
    ("g_Data", "Data"), ("g_SpriteAtlas", "SpriteAtlas"), ("g_Frame", "Frame"), ("g_Scene", "Scene"),
    ("g_Prefabs", "Prefabs"), ("g_Audio", "Audio"), ("g_BuildModel", "Furniture"),
    ("g_BuildTexture", "Furniture"), ("g_FurnitureAniamtion", "Furniture"), ("g_Workboard", "Ui"),
    ("g_Npc", "Prefabs"), ("g_Map", "Graphic"), ("g_Cutscene", "Scene"), ("g_Vfx", "Prefabs"),
    ("g_Other", "Other"), ("g_Animation", "Avatar"), ("g_Store", "Graphic"), ("g_Partygame", "Scene"),
    ("g_Arcadegame", "Scene"), ("g_Boardgame", "Scene"), ("g_Manual", "Graphic"), ("g_Notice", "Graphic"),
    ("g_GachaDetail", "Graphic"), ("g_Event", "Graphic"), ("g_Avatar", "Avatar"), ("g_Profile", "Ui"),
]


def group_of(tag):
    """The manifest's group of a tag: "g_" removed, first character upper-cased."""
    rest = tag.replace("g_", "")
    return rest if len(rest) < 3 else rest[0].upper() + rest[1:]


def pixels(n, seed):
    """n random bytes in Base64, the same for the same seed: a file changes only when its own
    assets do, whatever is added elsewhere."""
    rng = random.Random("20240611:" + seed)
    return base64.b64encode(bytes(rng.getrandbits(8) for _ in range(n))).decode("ascii")


def sprite(name, w, h, x=0, y=0, extra_bytes=96):
    return {"name": name, "x": x, "y": y, "width": w, "height": h, "pixelsPerUnit": 100,
            "pixels": pixels(extra_bytes, "%s:%d:%d:%d:%d" % (name, w, h, x, y))}


def loose(address, w=128, h=128, size=900):
    return dict({"address": address, "type": "Sprite"}, **sprite(os.path.splitext(os.path.basename(address))[0], w, h,
                                                                   extra_bytes=size))


# The icons of the detail sheets: the VIP, popularity and gacha headers and the popularity steps.
# The duel's bubble over the avatars: the signs, the countdown's digits and their strokes, the results.
DUEL_SPRITES = (["icon_" + c for c in ("none", "rock", "paper", "scissors")]
                + ["char_number_0%d" % d for d in range(10)] + ["char_stroke_0%d" % d for d in range(10)]
                + ["label_" + r for r in ("win", "lose", "draw")])
DETAIL_ICONS = ["icon_vip", "icon_poppular_vote", "icon_gachapon"] + ["icon_pop_icon_%02d" % n for n in range(4)]


# The save-avatar frames: a band round the picture in the frame's colour, a light line inside it,
# a dot at each corner in its second colour, and a clear middle where the avatar stands.
AVATAR_FRAMES = {1: ("#F4EFE4", "#C9A66B"), 2: ("#F7B6C8", "#FFFFFF"), 3: ("#7FB8F0", "#FFE27A"),
                 4: ("#8CCB7E", "#F6F1D5")}


def avatar_frame(number, w=54, h=96, band=4):
    main, accent = AVATAR_FRAMES[number]
    colour = tuple(int(main[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    dot = tuple(int(accent[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    line = tuple(min(255, c + 40) for c in colour[:3]) + (255,)
    raw = bytearray()
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            corner = min(x, w - 1 - x) < band and min(y, h - 1 - y) < band
            if corner and (min(x, w - 1 - x) - band // 2) ** 2 + (min(y, h - 1 - y) - band // 2) ** 2 <= (band // 2) ** 2:
                px = dot
            elif edge < band - 2:
                px = colour
            elif edge < band:
                px = line
            else:
                px = (0, 0, 0, 0)
            raw += bytes(px)
    name = "frame_avatar_%02d" % number
    return {"address": "frame_avatar/%s.png" % name, "type": "Sprite", "name": name, "x": 0, "y": 0, "width": w,
            "height": h, "pixelsPerUnit": 100, "pixels": base64.b64encode(bytes(raw)).decode("ascii")}


def atlas(address, names, w=64, h=64):
    sprites = [sprite(n, w, h, x=(i % 8) * w, y=(i // 8) * h) for i, n in enumerate(names)]
    return {"address": address, "type": "SpriteAtlas", "name": address, "sprites": sprites}


def detail_pages():
    """The detail-image popup's pictures: three pages of a gacha machine, and the title picture and
    icon atlas of a hair gacha's scrolling page."""
    pages = [loose("gacha59moon%d" % n, 640, 360, 600) for n in (1, 2, 3)] + [loose("gacha19moon1", 640, 360, 600)]
    pages += [loose("gachaHairBoyB1Title", 640, 120, 300),
              atlas("gachaHairBoyB1", ["chr00001__", "chr00002__", "cht00001__", "cht10001__", "cht20002_ff6699_"])]
    return pages


def text(address, value):
    record = {"address": address, "type": "TextAsset"}
    if isinstance(value, str):
        record["text"] = value
    else:
        record["json"] = value
    return record


def data(address, datas):
    return {"address": address, "type": "DataAsset", "value": {"Datas": datas}}


def rgba_sprite(address, w, h, rgba):
    """A loose picture whose pixels are real: w x h RGBA pixels of one colour, rows bottom up."""
    name = os.path.splitext(os.path.basename(address))[0]
    return {"address": address, "type": "Sprite", "name": name, "x": 0, "y": 0, "width": w, "height": h,
            "pixelsPerUnit": 100, "pixels": base64.b64encode(bytes(rgba) * (w * h)).decode("ascii")}


def skeleton_data(address, doc):
    return {"address": address, "type": "SkeletonData", "skeleton": doc}


# The avatar skeleton: the slots the skin builder fills, each with one template attachment of the
# slot's name, plus the point slots that effects and functional skins follow.
AVATAR_SLOTS = {
    "skin": ["skn_head", "skn_ear", "skn_neck", "skn_hand_r", "skn_arm_lower_r", "skn_arm_upper_r", "skn_shoulder_r",
             "skn_body_mid", "skn_body_upper", "skn_shoulder_l", "skn_arm_upper_l", "skn_arm_lower_l", "skn_hand_l",
             "skn_foot_r", "skn_leg_lower_r", "skn_leg_upper_r", "skn_lower", "skn_foot_l", "skn_leg_lower_l",
             "skn_leg_upper_l"],
    "appearance": ["app_hair_01", "app_hair_02", "app_hair_03", "app_hairback", "app_eyes_r", "app_eyes_l",
                   "app_eyelash_r", "app_eyelash_l", "app_eyeswhite_l", "app_eyeswhite_r", "app_eyebrow_r",
                   "app_eyebrow_l", "app_eyeshadow_r", "app_eyeshadow_l", "app_eyeliner_r", "app_eyeliner_l",
                   "app_brush_l", "app_brush_r", "app_nose", "app_mouth", "app_mustache"],
    "costume": ["cos_hat", "cos_shirt_upper", "cos_hand_r", "cos_arm_lower_r", "cos_arm_upper_r", "cos_shoulder_r",
                "cos_shirt_mid", "cos_shoulder_l", "cos_arm_upper_l", "cos_arm_lower_l", "cos_hand_l", "cos_lower",
                "cos_leg_lower_r", "cos_leg_upper_r", "cos_leg_lower_l", "cos_leg_upper_l", "cos_shoes_r",
                "cos_shoes_l", "cos_glasses", "cos_earring", "cos_face_low", "cos_necklace", "cos_tool_r",
                "cos_tool_l", "cos_ring_r", "cos_ring_l", "cos_wing_r", "cos_wing_l", "cos_tail", "cos_bag",
                "cos_flag", "cos_spirit"],
}
AVATAR_POINTS = ["point_wing_m", "point_tail", "point_tool_r", "vfx_aura", "vfx_earring"]
# The body's animations by the names the client plays: the avatar animation table (idles, walks,
# runs, sits, sleeps, the gathering spots' and party games' looks, the reactions to a round's
# reward), the work board's action, the action emotes of the master data (named by their master
# item ids), and the NPCs' and cutscenes' plain "idle" and "walk".
AVATAR_ANIMATIONS = ["idle_front", "idle_back", "walk_front", "walk_back", "eca00123_front", "eca00123_back", "work",
                     "fishing", "eca00045", "eca00059", "eca00116", "eca00117", "eca00001", "eca00002", "eca00003",
                     # The gathering spots' animations and the reactions to a round's reward.
                     "mining", "insect_catching", "bird_watching", "sea_fishing", "stargazing", "fight_pirate",
                     "splashing", "sweep_leaves", "loykratong", "loykratong_start", "happy", "sad",
                     "idle", "walk", "work_loop", "run_front", "run_back", "run_naruto_front", "run_naruto_back",
                     "sit_front", "sit_back", "sleep_front", "sleep_back", "pray_front", "balloon", "cheer", "dead",
                     "draw", "repair", "resurrect", "search"]

# The body's bones: (name, parent, x, y) with the place relative to the parent, in units. The hips
# carry the trunk and the legs, the trunk the neck, head and shoulders; each arm hangs from its
# shoulder in upper arm, forearm and hand, each leg from the hips in thigh, shin and foot. The held
# tools sit in the hands; "rotate" turns the held objects with the body.
AVATAR_BONES = [("root", None, 0, 0), ("body", "root", 0, 0), ("hips", "body", 0, 0.62), ("trunk", "hips", 0, 0.12),
                ("neck", "trunk", 0, 0.40), ("head", "neck", 0, 0.10)]
for _side, _sx in (("r", -1), ("l", 1)):
    AVATAR_BONES += [("shoulder_" + _side, "trunk", 0.21 * _sx, 0.31), ("arm_upper_" + _side, "shoulder_" + _side, 0.02 * _sx, 0),
                     ("arm_lower_" + _side, "arm_upper_" + _side, 0, -0.22), ("hand_" + _side, "arm_lower_" + _side, 0, -0.20),
                     ("tool_" + _side, "hand_" + _side, 0, -0.05),
                     ("leg_upper_" + _side, "hips", 0.09 * _sx, -0.04), ("leg_lower_" + _side, "leg_upper_" + _side, 0, -0.22),
                     ("foot_" + _side, "leg_lower_" + _side, 0.01 * _sx, -0.26)]
AVATAR_BONES.append(("rotate", "trunk", 0, 0.26))


def avatar_bone_of(slot):
    """The bone a slot of the body hangs on, by the body part its name ends with."""
    for part in ("arm_upper", "arm_lower", "hand", "leg_upper", "leg_lower"):
        for side in "rl":
            if slot.endswith(part + "_" + side):
                return part + "_" + side
    for side in "rl":
        if slot.endswith(("foot_" + side, "shoes_" + side)):
            return "foot_" + side
        if slot.endswith(("tool_" + side, "ring_" + side)):
            return "hand_" + side
    if slot.startswith("app_") or slot in ("skn_head", "skn_ear", "cos_hat", "cos_glasses", "cos_earring", "cos_face_low",
                                            "vfx_earring", "vfx_aura"):
        return "head"
    if slot in ("skn_lower", "cos_lower", "cos_tail", "point_tail"):
        return "hips"
    return "trunk"


def avatar_bone_places():
    """Each bone's place in the skeleton's setup pose (no bone is turned there)."""
    places = {}
    for name, parent, x, y in AVATAR_BONES:
        px, py = places[parent] if parent else (0, 0)
        places[name] = (px + x, py + y)
    return places


def _wave(period, amplitude, offset=0.0, phase=0.0, steps=8):
    """Keys of a sine over one period: offset + amplitude * sin(2 pi (t / period + phase))."""
    import math
    return [(round(period * i / steps, 4), round(offset + amplitude * math.sin(2 * math.pi * (i / steps + phase)), 3))
            for i in range(steps + 1)]


def _rotate(keys):
    return {"rotate": [{"time": t, "angle": v} for t, v in keys]}


def _translate_y(keys):
    return {"translate": [{"time": t, "x": 0, "y": v} for t, v in keys]}


def _hold(duration, value):
    return [(0, value), (duration, value)]


def _animation(name, duration, bones, events=()):
    timelines = []
    for bone, parts in bones.items():
        timeline = {"bone": bone}
        for part in parts:
            timeline.update(part)
        timelines.append(timeline)
    out = {"name": name, "duration": duration, "bones": timelines}
    if events:
        out["events"] = [{"time": t, "name": e} for t, e in events]
    return out


def _gait(name, period, swing, bob, arms=None):
    """A walk or a run: the legs swing against each other, the knees bend on the way forward, the
    arms swing against the legs (or hold `arms` degrees out), the hips bob twice a stride, and each
    foot's landing is an event."""
    bones = {
        "leg_upper_r": [_rotate(_wave(period, swing))], "leg_upper_l": [_rotate(_wave(period, -swing))],
        "leg_lower_r": [_rotate(_wave(period, swing * 0.6, -swing * 0.6, 0.25))],
        "leg_lower_l": [_rotate(_wave(period, -swing * 0.6, swing * 0.6, 0.25))],
        "hips": [_translate_y(_wave(period / 2, bob, bob, 0.25, 4))],
        "head": [_rotate(_wave(period, 2))],
    }
    if arms is None:
        bones["arm_upper_r"] = [_rotate(_wave(period, -swing * 0.8))]
        bones["arm_upper_l"] = [_rotate(_wave(period, swing * 0.8))]
    else:
        bones["arm_upper_r"] = [_rotate(_hold(period, -arms))]
        bones["arm_upper_l"] = [_rotate(_hold(period, arms))]
    return _animation(name, period, bones, [(0, "footstep"), (period / 2, "footstep")])


def _idle(name):
    return _animation(name, 2.0, {"trunk": [{"scale": [{"time": t, "x": 1, "y": v} for t, v in _wave(2.0, 0.015, 1.0, 0, 4)]}],
                                  "arm_upper_r": [_rotate(_wave(2.0, 2, -3))], "arm_upper_l": [_rotate(_wave(2.0, -2, 3))],
                                  "head": [_rotate(_wave(2.0, 1.5, 0, 0.25, 4))]})


def _sit(name, lie=False):
    """Seated: the hips lower, the thighs come up level and the shins hang; lying down also lays the
    head over."""
    bones = {"hips": [_translate_y(_hold(1.0, -0.12))],
             "leg_upper_r": [_rotate(_hold(1.0, -70))], "leg_upper_l": [_rotate(_hold(1.0, 70))],
             "leg_lower_r": [_rotate(_hold(1.0, 70))], "leg_lower_l": [_rotate(_hold(1.0, -70))],
             "arm_upper_r": [_rotate(_hold(1.0, -10))], "arm_upper_l": [_rotate(_hold(1.0, 10))],
             "trunk": [{"scale": [{"time": t, "x": 1, "y": v} for t, v in _wave(1.0, 0.01, 1.0, 0, 4)]}]}
    if lie:
        bones["head"] = [_rotate(_wave(2.0, 2, 18, 0, 4))]
        return _animation(name, 2.0, {k: v for k, v in bones.items()})
    return _animation(name, 1.0, bones)


def _gesture(name, duration, right, left=None, extra=None):
    """An arm gesture: the right upper arm's and forearm's angles as (upper, lower) keys over the
    duration, the left arm mirrored unless given its own."""
    bones = {"arm_upper_r": [_rotate([(t, u) for t, u, _ in right])],
             "arm_lower_r": [_rotate([(t, l) for t, _, l in right])]}
    left = left if left is not None else [(t, -u, -l) for t, u, l in right]
    bones["arm_upper_l"] = [_rotate([(t, u) for t, u, _ in left])]
    bones["arm_lower_l"] = [_rotate([(t, l) for t, _, l in left])]
    bones.update(extra or {})
    return _animation(name, duration, bones)


def _swing_tool(name, duration, up, down):
    """Both hands swing a tool over the head and down again (mining, sweeping, repairing)."""
    keys = [(0, up, -20), (duration * 0.45, up, -40), (duration * 0.6, down, 10), (duration, up, -20)]
    return _gesture(name, duration, keys, [(t, -u * 0.8, -l) for t, u, l in keys],
                    {"trunk": [_rotate([(0, 0), (duration * 0.45, 4), (duration * 0.6, -6), (duration, 0)])]})


def avatar_animations():
    out = []
    for name in AVATAR_ANIMATIONS:
        if name.startswith("idle"):
            out.append(_idle(name))
        elif name.startswith("walk"):
            out.append(_gait(name, 0.8, 22, 0.02))
        elif name.startswith("run_naruto"):
            out.append(_gait(name, 0.45, 38, 0.035, arms=-60))
        elif name.startswith("run"):
            out.append(_gait(name, 0.5, 36, 0.035))
        elif name.startswith(("sit", "eca00123", "pray")):
            out.append(_sit(name))
        elif name.startswith("sleep"):
            out.append(_sit(name, lie=True))
        elif name in ("happy", "cheer", "eca00002", "eca00116"):
            # Both arms up, waving, with a hop.
            out.append(_gesture(name, 1.0, [(0, -150, -10), (0.25, -165, 20), (0.5, -150, -10), (0.75, -165, 20), (1.0, -150, -10)],
                                extra={"hips": [_translate_y([(0, 0), (0.25, 0.05), (0.5, 0), (0.75, 0.05), (1.0, 0)])]}))
        elif name in ("eca00001", "eca00045", "balloon"):
            # One arm raised, the hand waving.
            out.append(_gesture(name, 1.2, [(0, -140, 0), (0.3, -140, 35), (0.6, -140, -25), (0.9, -140, 35), (1.2, -140, 0)],
                                [(0, 8, 0), (1.2, 8, 0)]))
        elif name in ("sad", "eca00003", "dead"):
            # The head drops and the arms hang in; the dead fall over.
            extra = {"head": [_rotate([(0, 0), (0.4, -12), (1.5, -12)])], "trunk": [_rotate([(0, 0), (0.4, -5), (1.5, -5)])]}
            if name == "dead":
                extra["body"] = [_rotate([(0, 0), (0.5, 85), (1.5, 85)]), _translate_y([(0, 0), (0.5, 0.15), (1.5, 0.15)])]
            out.append(_gesture(name, 1.5, [(0, -5, 0), (0.4, 6, 10), (1.5, 6, 10)], extra=extra))
        elif name == "resurrect":
            out.append(_gesture(name, 1.0, [(0, -60, 0), (0.7, -120, -20), (1.0, -5, 0)],
                                extra={"body": [_rotate([(0, 85), (0.7, 0), (1.0, 0)])]}))
        elif name in ("mining", "repair", "fight_pirate"):
            out.append(_swing_tool(name, 0.9, -160, -40))
        elif name in ("sweep_leaves", "splashing", "work", "work_loop", "draw"):
            # The hands go side to side before the body.
            out.append(_gesture(name, 1.0, [(0, -30, -40), (0.5, -5, -70), (1.0, -30, -40)],
                                [(0, -5, 70), (0.5, 30, 40), (1.0, -5, 70)],
                                {"trunk": [_rotate(_wave(1.0, 4))]}))
        elif name in ("fishing", "sea_fishing"):
            # The rod held out, twitching now and then.
            out.append(_gesture(name, 2.0, [(0, -70, -30), (1.6, -70, -30), (1.7, -85, -45), (2.0, -70, -30)], [(0, 20, 0), (2.0, 20, 0)]))
        elif name in ("stargazing", "bird_watching"):
            # Hands to the eyes, the head tipped back, turning slowly.
            out.append(_gesture(name, 3.0, [(0, -120, -110), (3.0, -120, -110)],
                                extra={"head": [_rotate(_wave(3.0, 6, 0, 0, 4))], "neck": [_rotate(_hold(3.0, 5))]}))
        elif name in ("insect_catching", "search", "eca00059", "eca00117"):
            # Bending to look and reaching out.
            out.append(_gesture(name, 1.6, [(0, -20, 0), (0.8, -80, -20), (1.6, -20, 0)],
                                extra={"trunk": [_rotate([(0, 0), (0.8, -8), (1.6, 0)])],
                                       "head": [_rotate([(0, 0), (0.8, -10), (1.6, 0)])]}))
        elif name.startswith("loykratong"):
            # Kneeling with the float held out in both hands.
            sit = _sit(name)
            sit["bones"] = [b for b in sit["bones"] if not b["bone"].startswith("arm_")] + [
                {"bone": "arm_upper_r", "rotate": [{"time": 0, "angle": -45}, {"time": 1.0, "angle": -45}]},
                {"bone": "arm_upper_l", "rotate": [{"time": 0, "angle": 45}, {"time": 1.0, "angle": 45}]},
                {"bone": "arm_lower_r", "rotate": [{"time": 0, "angle": 35}, {"time": 1.0, "angle": 35}]},
                {"bone": "arm_lower_l", "rotate": [{"time": 0, "angle": -35}, {"time": 1.0, "angle": -35}]}]
            out.append(sit)
        else:
            raise ValueError("no motion for the avatar animation " + name)
    return out


# The face's animations: the face emotes of the master data (named by their master item ids) and
# the NPCs' "smile"; each pulses the face a little.
FACE_ANIMATIONS = [("emo_smile", 1.0), ("emo_cry", 2.0), ("ece00001", 1.0), ("ece00002", 1.0), ("ece00003", 1.5),
                   ("smile", 1.0)]


def face_skeleton():
    """The face-emotion skeleton drawn over the body."""
    slots = [{"name": n, "bone": "root", "attachment": n} for n in ("face_eyes", "face_mouth")]
    # Sized by the pictures of an emote's face; nothing is drawn over the body's own face without one.
    attachments = [{"slot": n["name"], "name": n["name"], "y": 1.36, "width": 0, "height": 0} for n in slots]
    return {"name": "AvatarFace", "bones": [{"name": "root"}], "slots": slots,
            "skins": [{"name": "default", "attachments": attachments}],
            # The face emotes of the master data, named by their master item ids.
            "animations": [_animation(n, d, {"root": [{"scale": [{"time": t, "x": v, "y": v} for t, v in _wave(d, 0.03, 1.0, 0, 4)]}]})
                           for n, d in FACE_ANIMATIONS]}


# Effect points of world avatars (skeleton slot and point) and the placements of interface effects.
AVATAR_VFX = {"AvatarVfxComponents": [
    {"EffectSubFeature": "AuraWing", "SlotName": "point_wing_m", "PointName": "point_wing_m",
     "Transform": {"IsSetPosition": True, "LocalPosition": {"x": 0, "y": 0.2, "z": 0}},
     "ItemTransforms": [{"ItemId": "cwg00001__", "Transform": {"IsSetScale": True, "LocalScale": {"x": 1.2, "y": 1.2, "z": 1}}}]},
    {"EffectSubFeature": "AuraHat", "SlotName": "vfx_aura", "PointName": "vfx_aura", "IsFollowSkeletonZPosition": False},
    {"EffectSubFeature": "AuraEarring", "SlotName": "vfx_earring", "PointName": "vfx_earring"},
    {"EffectSubFeature": "AuraEarringBack", "SlotName": "vfx_earring", "PointName": "vfx_earring"},
    {"EffectSubFeature": "AuraRightHand", "SlotName": "point_tool_r", "PointName": "point_tool_r"},
    {"EffectSubFeature": "AuraTail", "SlotName": "point_tail", "PointName": "point_tail"},
    {"EffectSubFeature": "AuraWingLeft", "SlotName": "point_wing_m", "PointName": "point_wing_m"},
    {"EffectSubFeature": "AuraWingRight", "SlotName": "point_wing_m", "PointName": "point_wing_m"},
]}
AVATAR_UI_VFX = {"avatarVfxUIComponents": [
    {"EffectSubFeature": "AuraNecklace", "vfxTransforms": [
        {"ItemId": "cnl00001__",
         "ForwardRightTransform": {"IsSetPosition": True, "LocalPosition": {"x": -0.2, "y": 2.6, "z": 0}},
         "ForwardLeftTransform": {"IsSetPosition": True, "LocalPosition": {"x": 0.2, "y": 2.6, "z": 0}},
         "BackwardRightTransform": {"IsSetPosition": True, "LocalPosition": {"x": -0.2, "y": 2.5, "z": 0}},
         "BackwardLeftTransform": {"IsSetPosition": True, "LocalPosition": {"x": 0.2, "y": 2.5, "z": 0}}}]},
]}

# Templates the client registers (avatar/avatar_templates.cpp): the skin loader, the world and
# interface avatars, the item icon skeletons, the functional skins of the world's functional items.
AVATAR_TEMPLATES = ["Prefabs/UI/MainGameUi/AvatarSkinBuilder", "Prefabs/Avatar/AvatarUi"] + [
    "Prefabs/UI/SpineIcon/" + n for n in ("Icon_cos_hat", "Icon_cos_upper", "Icon_cos_lower", "Icon_cos_shoes", "Icon_cos_wing",
                                          "Icon_app_hair", "Icon_app_eyes")]
FUNCTIONAL_SKINS = [("wing", "cwg00002"), ("flag", "cfg00001")]
TOOL_SPRITES = ["tool_fishing_rod", "item_krathong", "tool_pompom", "tool_pickaxe", "tool_microphone", "tool_petal"]
AURAS = ["vfx_feather", "vfx_feather_left", "vfx_feather_right", "vfx_sparkle", "vfx_sparkle_back"]


def avatar_templates():
    out = [prefab(R + a + ".prefab", a) for a in AVATAR_TEMPLATES]
    for subtype, master in FUNCTIONAL_SKINS:
        for use in ("mesh", "ui"):
            out.append(prefab("%sGraphic/avatar/costume/%s/spine/%s/%s__.prefab" % (R, subtype, use, master),
                              "Avatar/Functional/%s/%s" % (master, use)))
    out += [rgba_sprite(R + "Graphic/avatar/tools/%s.png" % t, 8, 8, (120, 90, 40, 255)) for t in TOOL_SPRITES]
    out.append(skeleton_data(R + "Graphic/avatar/skeleton/AvatarFace.json", face_skeleton()))
    out.append({"address": "AvatarVfx", "type": "DataAsset", "value": AVATAR_VFX})
    out.append({"address": "AvatarUIVfx", "type": "DataAsset", "value": AVATAR_UI_VFX})
    return out


# Where each part of the body sits: its centre (x, y in units above the feet, x towards the figure's
# left as the camera sees it from the front) and its size in pixels at 100 pixels a unit. A figure
# is about 1.7 units tall: head, neck, a trunk of chest, waist and hips, arms of shoulder, upper arm,
# forearm and hand, legs of thigh, shin and foot; the face's parts lie on the head, clothes over the
# parts they cover, a little larger. Parts without a place here (tools, rings, bags, flags) are
# points of size zero.
def _pair(right, left, x, y, w, h):
    return {right: (-x, y, w, h), left: (x, y, w, h)}


AVATAR_LAYOUT = dict(
    skn_head=(0, 1.40, 44, 44), skn_ear=(0, 1.39, 52, 12), skn_neck=(0, 1.15, 12, 10),
    skn_body_upper=(0, 0.98, 36, 26), skn_body_mid=(0, 0.78, 32, 16), skn_lower=(0, 0.64, 34, 14),
    app_hairback=(0, 1.38, 52, 50), app_hair_01=(0, 1.60, 50, 16), app_nose=(0, 1.35, 4, 4),
    app_mouth=(0, 1.28, 12, 3), app_mustache=(0, 1.31, 14, 3),
    cos_hat=(0, 1.67, 56, 18), cos_shirt_upper=(0, 0.98, 40, 28), cos_shirt_mid=(0, 0.78, 36, 18),
    cos_lower=(0, 0.63, 38, 16), cos_glasses=(0, 1.40, 36, 8), cos_necklace=(0, 1.09, 18, 4),
    cos_face_low=(0, 1.27, 30, 10), cos_wing_r=(-0.22, 1.0, 30, 44), cos_wing_l=(0.22, 1.0, 30, 44),
    cos_tail=(0.1, 0.62, 12, 30), cos_earring=(0.25, 1.32, 4, 6),
    **_pair("skn_shoulder_r", "skn_shoulder_l", 0.21, 1.05, 12, 12),
    **_pair("skn_arm_upper_r", "skn_arm_upper_l", 0.23, 0.93, 10, 22),
    **_pair("skn_arm_lower_r", "skn_arm_lower_l", 0.23, 0.73, 9, 20),
    **_pair("skn_hand_r", "skn_hand_l", 0.23, 0.58, 11, 10),
    **_pair("skn_leg_upper_r", "skn_leg_upper_l", 0.09, 0.47, 14, 22),
    **_pair("skn_leg_lower_r", "skn_leg_lower_l", 0.09, 0.25, 12, 24),
    **_pair("skn_foot_r", "skn_foot_l", 0.10, 0.06, 16, 10),
    **_pair("app_hair_02", "app_hair_03", 0.22, 1.44, 10, 30),
    **_pair("app_eyeswhite_r", "app_eyeswhite_l", 0.09, 1.40, 10, 10),
    **_pair("app_eyes_r", "app_eyes_l", 0.09, 1.40, 6, 8),
    **_pair("app_eyelash_r", "app_eyelash_l", 0.09, 1.445, 11, 2),
    **_pair("app_eyeliner_r", "app_eyeliner_l", 0.09, 1.44, 10, 1),
    **_pair("app_eyeshadow_r", "app_eyeshadow_l", 0.09, 1.455, 10, 2),
    **_pair("app_eyebrow_r", "app_eyebrow_l", 0.09, 1.48, 11, 3),
    **_pair("app_brush_r", "app_brush_l", 0.15, 1.32, 8, 4),
    **_pair("cos_shoulder_r", "cos_shoulder_l", 0.21, 1.05, 14, 14),
    **_pair("cos_arm_upper_r", "cos_arm_upper_l", 0.23, 0.93, 12, 23),
    **_pair("cos_arm_lower_r", "cos_arm_lower_l", 0.23, 0.73, 11, 21),
    **_pair("cos_hand_r", "cos_hand_l", 0.23, 0.58, 12, 11),
    **_pair("cos_leg_upper_r", "cos_leg_upper_l", 0.09, 0.47, 16, 23),
    **_pair("cos_leg_lower_r", "cos_leg_lower_l", 0.09, 0.25, 14, 25),
    **_pair("cos_shoes_r", "cos_shoes_l", 0.10, 0.06, 18, 11),
)
# The slots drawn first stand behind the others: the back hair and the wings and tail behind the
# body, the ears behind the head, the whites of the eyes under the eyes.
AVATAR_BEHIND = ["app_hairback", "cos_wing_r", "cos_wing_l", "cos_tail", "skn_ear"]
AVATAR_BEFORE = {"app_eyes_r": "app_eyeswhite_r", "app_eyes_l": "app_eyeswhite_l"}


def avatar_slot_order():
    """The slots in draw order: the slots behind the body, then the slot table's order with the
    whites of the eyes moved before the eyes."""
    names = [n for names in AVATAR_SLOTS.values() for n in names]
    order = list(AVATAR_BEHIND)
    for n in names:
        if n in AVATAR_BEHIND or n in AVATAR_BEFORE.values():
            continue
        if n in AVATAR_BEFORE:
            order.append(AVATAR_BEFORE[n])
        order.append(n)
    return order


# The body's own colour, under the skin colour a player picks (which tints it).
SKIN_TONE = "F2CBA6"


def avatar_skeleton():
    slots, attachments = [], []
    places = avatar_bone_places()
    for n in avatar_slot_order():
        x, y, w, h = AVATAR_LAYOUT.get(n, (0, 1.0, 0, 0))
        bone = avatar_bone_of(n)
        # The part's place on its bone.
        x, y = round(x - places[bone][0], 4), round(y - places[bone][1], 4)
        slots.append({"name": n, "bone": bone, "attachment": n})
        if n in AVATAR_SLOTS["skin"]:
            attachments.append({"slot": n, "name": n, "x": x, "y": y, "width": w, "height": h, "color": SKIN_TONE})
        else:
            # Shown only once an item's picture fills it, at that picture's size.
            attachments.append({"slot": n, "name": n, "x": x, "y": y, "width": 0, "height": 0})
    for n in AVATAR_POINTS:
        bone = avatar_bone_of(n)
        slots.append({"name": n, "bone": bone, "attachment": n})
        # A held tool's point lies in the hand; the others where they were on the body.
        x, y = (0, -0.05) if n.startswith("point_tool") else (round(-places[bone][0], 4), round(1 - places[bone][1], 4))
        attachments.append({"slot": n, "name": n, "type": "point", "x": x, "y": y})
    animations = avatar_animations()
    bones = [dict({"name": name, "x": x, "y": y}, **({"parent": parent} if parent else {}))
             for name, parent, x, y in AVATAR_BONES]
    return {"name": "Avatar", "bones": bones,
            "slots": slots, "skins": [{"name": "default", "attachments": []},
                                      {"name": "template", "attachments": attachments}],
            "animations": animations}


# Part pictures of the items of the new players' looks and of a few more (path rules of the skin
# builder), each the size of its slot's part unless the item gives its own; the first hat has a
# colour mask and a pattern.
def avatar_parts():
    hair = ["app_hair_01", "app_hair_02", "app_hair_03"]
    items = [("costume", "hat", "cht10001", ["cos_hat"], (200, 60, 60, 255), {}),
             ("costume", "hat", "cht20002", ["cos_hat"], (255, 102, 153, 255), {}),
             ("costume", "upper", "csh10001", AVATAR_SLOTS["costume"][1:11], (60, 160, 220, 255), {}),
             ("costume", "upper", "csh00001", AVATAR_SLOTS["costume"][1:11], (240, 240, 236, 255), {}),
             ("costume", "upper", "csh10002", AVATAR_SLOTS["costume"][1:11], (70, 110, 170, 255), {}),
             ("costume", "lower", "clw10001", AVATAR_SLOTS["costume"][11:16], (40, 40, 120, 255), {}),
             ("costume", "lower", "clw00001", AVATAR_SLOTS["costume"][11:16], (50, 75, 150, 255), {}),
             ("costume", "shoes", "cse10001", ["cos_shoes_r", "cos_shoes_l"], (90, 60, 30, 255), {}),
             ("costume", "shoes", "cse00001", ["cos_shoes_r", "cos_shoes_l"], (200, 70, 60, 255), {}),
             ("appearance", "hair", "ahr10001", hair, (120, 80, 45, 255), {}),
             # Long waves: the side locks fall to the shoulders.
             ("appearance", "hair", "ahr20001", hair, (70, 45, 30, 255), {"app_hair_02": (14, 52), "app_hair_03": (14, 52)}),
             ("appearance", "hairback", "ahb20001", ["app_hairback"], (60, 40, 28, 255), {"app_hairback": (58, 66)}),
             ("appearance", "eyes", "aey10001", AVATAR_SLOTS["appearance"][4:10], (30, 30, 30, 255), {}),
             ("appearance", "eyes", "aey00001", AVATAR_SLOTS["appearance"][4:10], (50, 35, 25, 255), {}),
             ("appearance", "eyebrow", "aeb00001", ["app_eyebrow_r", "app_eyebrow_l"], (60, 40, 30, 255), {}),
             ("appearance", "nose", "ano00001", ["app_nose"], (215, 150, 120, 255), {}),
             ("appearance", "mouth", "amo00001", ["app_mouth"], (190, 70, 70, 255), {})]
    out = []
    for kind, subtype, master, slots, colour, sizes in items:
        for slot in slots:
            w, h = sizes.get(slot, AVATAR_LAYOUT.get(slot, (0, 0, 8, 8))[2:])
            tint = (250, 250, 250, 255) if slot.startswith("app_eyeswhite") else colour
            out.append(rgba_sprite("%sGraphic/avatar/%s/%s/%s_%s.png" % (R, kind, subtype, master, slot),
                                   max(w, 1), max(h, 1), tint))
    _, _, w, h = AVATAR_LAYOUT["cos_hat"]
    out.append(rgba_sprite(R + "Graphic/avatar/costume/hat/cht10001_cos_hat_color.png", w, h, (0, 0, 255, 255)))
    out.append(rgba_sprite(R + "Graphic/avatar/pattern/cos_hat_p01.png", w, h, (250, 220, 40, 255)))
    return out


def prefab(address, factory):
    return {"address": address, "type": "Prefab", "prefab": factory}


# The cutscenes: each a template built by the factory "Cutscene/<id>" from its description beside it.
# The sample quest's mayor tells of the town: the player, the marriage office's NPC of the stage and
# the priest brought in for the scene; the second stretch waits for the conversation's next line.
CUTSCENE_MAYOR_INTRO = {
    "zoneId": "zone_town01",
    "scenes": [{
        "id": "scene01", "wrap": "None", "skipButton": True,
        "tracks": [
            {"name": "player_active", "type": "Activation", "clips": [{"start": 0, "duration": 6}]},
            {"name": "player_spine_animation", "type": "SkeletalAnimation",
             "clips": [{"start": 0, "duration": 3, "name": "idle"}, {"start": 3, "duration": 3, "name": "walk"}]},
            {"name": "player_spine_flip", "type": "SkeletalFlip", "clips": [{"start": 3, "duration": 3}]},
            {"name": "npc_0003_transform", "type": "Animation", "clips": [{"start": 0, "duration": 6, "name": "idle"}]},
            {"name": "npc_0003_signal_receiver", "type": "Signal",
             "markers": [{"time": 0.5, "emitOnce": True,
                          "face": {"command": "Play", "animation": "smile", "duration": 1.5}}]},
            {"name": "npc_0049_active", "type": "Activation", "clips": [{"start": 1, "duration": 5}]},
            {"name": "npc_0049_spine_animation", "type": "SkeletalAnimation",
             "clips": [{"start": 1, "duration": 5, "name": "idle"}]},
            {"name": "cinemachine_brain", "type": "Camera", "clips": [{"start": 0, "duration": 6, "name": "wide"}]},
            {"name": "DialogYield", "type": "DialogYield",
             "clips": [{"start": 2, "duration": 1, "dialogId": "qss0001_accept02"}]},
            {"name": "sound_signal_receiver", "type": "Signal",
             "markers": [{"time": 0.2, "emitOnce": True, "sound": {"audio": "SFX", "clip": "notification"}},
                         {"time": 3.2, "emitOnce": True, "sound": {"audio": "SFX", "clip": "success"}}]},
            {"name": "Markers", "type": "Signal", "markers": [{"time": 5.8}]},
        ]}]}
CUTSCENES = [prefab(R + "Cutscene/cs_mayor_intro.prefab", "Cutscene/cs_mayor_intro"),
             text(R + "Cutscene/cs_mayor_intro.json", CUTSCENE_MAYOR_INTRO)]


# The navigator's panels: each built by the factory of its own address below the panel folder.
NAVIGATOR_PANELS = ["Setting", "NoticeBanner", "DailyTarot", "WorkBoard", "CommonDetail", "RewardNotify",
                    "SaveAvatar", "Community", "Gift", "CharacterData", "RoomEditor", "ConfirmShop",
                    "InAppPurchaseStore", "CraftMachine", "AdvanceCraftMachine", "Costume", "Emotional",
                    "CameraMode", "Radio", "ReviewGame", "Leaderboard", "NpcDialog",
                    "NPCRelationship", "Mails",
                    "Shop", "Quest", "Career",
                    "PrivateGameBoard", "ArcadeGameLauncher", "Bag", "Craft",
                    "WeddingRegistration",
                    "BoardGameCollection",
                    "WeddingLobbyBrowse", "WeddingInvitations", "WeddingCeremony",
                    "Fishing", "Mining", "InsectCatching", "BirdWatching", "Loykratong", "SeaFishing",
                    "SweepLeaves", "Songkran", "Stargazing", "FightPirate",
                    "ExchangeShop", "FusionShop",
                    "ClubCreate", "RenamePlayer", "RenameClub",
                    "LoginReward", "GuaranteeDetail", "GuaranteeTargetNotice"]


# The farming furniture's spot templates, each built by the factory of its own address.
FARMING_TEMPLATES = ["PlotFarmingFurniturePrefab", "PlotSystemFarmingFurniturePrefab", "SheepFarmingFurniturePrefab",
                     "CoconutFurniturePrefab", "DefaultSystemFurniturePrefab", "EasterEggFurniturePrefab",
                     "PineAppleFurniturePrefab", "ChefPlantFurniturePrefab", "SweepLeavesPrefab"]


def navigator_panel(name):
    address = "Prefabs/SceneNavigator/Panel/" + name
    return prefab(R + address + ".prefab", address)


def scene(address, name):
    return {"address": address, "type": "Scene", "scene": name}


# The effect templates the client registers (ui/effects/vfx_templates.cpp): the common effects,
# the tap effect and the floating currency readout under the effect folder, the click effect
# under the UI effects.
EFFECT_TEMPLATES = ["Graphic/vfx/vfx_prefabs/" + name for name in [
    "001_bomb_01", "001_bomb_02", "002_charge_01", "003_firefly_01", "004_move_cursor", "004_move_finish",
    "006_light_tail", "007_emeraldl_tail", "009_level_up", "010_warp01", "011_sakura", "012_steam",
    "086_play_song", "43_tap_screen_overUI", "UpdateCurrency"]] + ["Prefabs/Particles/UIClick"]
# The profile's value fields and buttons: the icons of the careers, orientations and relationship
# states in the Profile atlas, the twelve zodiac signs of the birth date, the follow button's two
# faces, the popularity badges, and the selection popup's templates (factories the profile registers).
PROFILE_VALUE_ICONS = (["icon_infor_following", "icon_infor_unfollow", "icon_pop_gm", "icon_pop_cs", "icon_pop_00"] +
                       ["icon_pop_icon_%02d" % n for n in range(4)] +["icon_car_%04d" % n for n in range(1, 7)] +
                       ["icon_gender_" + v for v in ["female", "male", "asexual", "bisexual_1", "bisexual_2", "gay",
                                                     "hetero", "lasbian", "transgender"]] +
                       ["icon_status_" + v for v in ["single", "looking", "seeingsomeone", "inrelationship", "engaged",
                                                     "married", "thirdparty"]] +
                       ["icon_" + v for v in ["capricorn", "aquarius", "pisces", "aries", "taurus", "gemini", "cancer",
                                              "leo", "virgo", "libra", "scorpio", "sagittarius"]])
# The profile's look: the default avatar background and a level frame in the Profile atlas, an avatar
# frame, and the front and back layers of the default background and of two skinned ones.
PROFILE_LOOK_SPRITES = ["eba00000__BackgroundAvatar", "eba00001__BackgroundAvatar", "efl00001__FrameLevel",
                        "efl00002__FrameLevel"]
PROFILE_LOOK_IMAGES = ([loose("FrameAvatar/%s__FrameAvatar.png" % frame, 64, 64, 300)
                        for frame in ["efa00001", "efa00002"]] +
                       [loose("BackgroundProfile/%s%s_backgroundprofile.png" % (bg, layer), 108, 192, 400)
                        for bg in ["ebf00000__", "ebf00001__", "skin_default", "skin_sakura"] for layer in "fb"])
# The profile-frame effects over the profile's avatar (social/profile/profile_avatar.cpp).
PROFILE_FRAME_VFX = ["vfx_profile_frame01"]
# The profile editor: its three templates, the menu's icons (the Subtype atlas) and the grid's item
# icons (the atlas of each profile item subtype).
PROFILE_EDITOR_TEMPLATES = ["Profile_ProfileEditor", "Profile_EditMenuButton", "Profile_EditNode"]
# The emote panel's tabs: the favourites, then one by the subtype of the emotes it lists.
EMOTE_TAB_ICONS = ["icon_etc_unknown_all"] + ["icon_etc_chat_" + s for s in ["action", "emoticon", "sticker", "symbol"]]
PROFILE_EDITOR_MENU_ICONS = ["icon_etc_profile_" + s for s in ["framelevel", "frameavatar", "backgroundavatar",
                                                               "backgroundprofile", "fontColor", "barColor"]]
# The item screens' subtype tabs of the avatar (character creation, the wardrobe, the bag) and of the
# room editor's furniture: an icon "icon_{category}_{type}_{subtype}" in the Subtype atlas for every
# tab of the tab-layout files.
SUBTYPE_TAB_LAYOUTS = ["CategoryUIData", "AppearanceUIData", "DevCategoryUIData"]


def subtype_tab_icons():
    names = []
    for layout in SUBTYPE_TAB_LAYOUTS:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Data", "Item",
                               "Category", layout + ".json"), encoding="utf-8") as layout_file:
            layout_data = json.load(layout_file)
        for category in ["avatar", "furniture"]:
            for type_name, subtypes in layout_data.get(category, {}).items():
                for subtype in subtypes:
                    name = "icon_%s_%s_%s" % (category, type_name, subtype)
                    if name not in names:
                        names.append(name)
    # Character creation adds the mustache tab to the appearance tabs of every gender but female.
    if "icon_avatar_appearance_mustache" not in names:
        names.append("icon_avatar_appearance_mustache")
    return names


SUBTYPE_TAB_ICONS = subtype_tab_icons()
# The status components: the VIP tier icons and the six level-band backgrounds.
PROFILE_VIP_ICONS = ["icon_vip%03d" % n for n in range(0, 17)]
LEVEL_BACKGROUNDS = ["Level%02d" % n for n in range(6)]
PROFILE_SELECTION_TEMPLATES = ["Profile_SelectionPopup", "Profile_SelectionValue", "Profile_SelectionValueNode",
                               "Profile_SelectionSnap", "Profile_SelectionScrollSnap", "Profile_SelectionSnapNode",
                               "Profile_SelectionNode", "Profile_ItemSelection", "Profile_TrophySelection",
                               "Profile_CloseFriendSelection", "Profile_PopularSelection", "Profile_PopularNode"]


# The game's sounds are synthesised by SoX into short OGG Vorbis files, mono at SOUND_RATE, and each
# clip record carries its file's bytes. SoX's repeatable mode (-R) and the sounds' parameters, all
# taken from their names, make the same bytes on every run.
SOUND_RATE = 11025
MUSIC_BAR_SECONDS = 2.0
MUSIC_BARS = 4
SOX = shutil.which("sox")


def name_number(name, salt=""):
    return int(hashlib.sha256(("%s:%s" % (salt, name)).encode()).hexdigest()[:8], 16)


def sox(out, seconds, tones, effects, voices=1):
    """Runs SoX's synthesiser: `voices` channels at 44.1 kHz (its pluck asks for that rate), each one
    of the tones, mixed down to one channel at SOUND_RATE."""
    subprocess.run([SOX, "-R", "-r", "44100", "-c", str(voices), "-n", "-r", str(SOUND_RATE), "-c", "1", "-C", "-1",
                    out, "synth", "%.3f" % seconds] + tones + effects, check=True)


# Effects by the kind their name tells: a rising chirp for a good outcome, a falling one for a bad
# one, a burst of noise for a hit or a blast, a bell for a call, and otherwise a pluck.
EFFECT_KINDS = [
    ("noise", ("explosion", "gunfire", "shoot", "slash", "smoke", "broken", "lightning", "hitbush", "water",
               "splash", "shuffle", "searching", "fishing", "camera", "scream", "hit")),
    ("fall", ("cancel", "fail", "negative", "voteout", "delete", "lightoff")),
    ("rise", ("confirm", "success", "reward", "levelup", "positive", "goodnoti", "revive", "found", "place",
              "finish", "lighton", "crafting", "useconsumable", "usemystic", "repair")),
    ("bell", ("bell", "notification", "alert", "endround", "knock", "spawn")),
]


def effect_kind(name):
    lower = name.lower()
    for kind, words in EFFECT_KINDS:
        if any(w in lower for w in words):
            return kind
    return "pluck"


def synth_effect(out, name, seconds):
    f = 330 + (name_number(name) % 9) * 55
    fade = ["fade", "q", "0.01", "%.3f" % seconds, "%.3f" % (seconds * 0.6)]
    kind = effect_kind(name)
    if kind == "rise":
        sox(out, seconds, ["sine", "%d:%d" % (f, f * 2)], fade + ["vol", "0.5"])
    elif kind == "fall":
        sox(out, seconds, ["triangle", "%d:%d" % (f, f // 2)], fade + ["vol", "0.5"])
    elif kind == "noise":
        sox(out, seconds, ["pinknoise"], ["lowpass", str(600 + f * 3)] + fade + ["vol", "0.6"])
    elif kind == "bell":
        sox(out, seconds, ["sine", str(f * 2), "sine", "%.1f" % (f * 5.4)], fade + ["vol", "0.5"], voices=2)
    else:
        sox(out, seconds, ["pluck", str(f)], fade + ["vol", "0.6"])


# A music is four bars of a chord each (I, vi, IV, V of a key its name chooses) over a bass, looped.
MAJOR_STEPS = [0, 2, 4, 5, 7, 9, 11]


def synth_music(out, name, folder):
    root = 196.0 * 2 ** ((name_number(name, "key") % 7) / 12.0)
    bars = []
    for i, degree in enumerate([0, 5, 3, 4]):
        def note(step):
            octave, index = divmod(degree + step, 7)
            return root * 2 ** (octave + MAJOR_STEPS[index] / 12.0)
        bar = os.path.join(folder, "bar%d.wav" % i)
        tones = ["pluck", "%.2f" % note(0), "pluck", "%.2f" % note(2), "pluck", "%.2f" % note(4),
                 "sine", "%.2f" % (note(0) / 4)]
        subprocess.run([SOX, "-R", "-r", "44100", "-c", "4", "-n", "-r", str(SOUND_RATE), "-c", "1", bar,
                        "synth", "%.3f" % MUSIC_BAR_SECONDS] + tones +
                       ["fade", "q", "0.02", "%.3f" % MUSIC_BAR_SECONDS, "0.3", "vol", "0.45"], check=True)
        bars.append(bar)
    subprocess.run([SOX, "-R"] + bars + ["-C", "-1", out], check=True)


def sound_bytes(kind, name, seconds):
    """The OGG file of a sound, synthesised in a folder of its own."""
    if SOX is None:
        raise SystemExit("The content's sounds are made with SoX: install the package sox.")
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, name + ".ogg")
        if kind == "music":
            synth_music(out, name, folder)
        else:
            synth_effect(out, name, seconds)
        with open(out, "rb") as f:
            return f.read()


def clip(address, kind, name, seconds):
    """A clip record with its synthesised sound: a music's length is its loop's."""
    if kind == "music":
        seconds = MUSIC_BAR_SECONDS * MUSIC_BARS
    return {"address": address, "type": "AudioClip", "length": seconds, "channels": 1, "frequency": SOUND_RATE,
            "sound": base64.b64encode(sound_bytes(kind, name, seconds)).decode("ascii")}


def mixer(address, parameters, groups, volumes):
    return {"address": address, "type": "AudioMixer", "parameters": parameters, "groups": groups,
            "volumes": volumes}


def box_mesh(long_, width, height):
    """A box over a footprint of long_ x width cells, height half units tall, in the model's frame
    (x from 0 to long_, z from -width to 0): eight corners and twelve triangles."""
    h = max(height, 1) * 0.5
    xs, zs = (0, long_), (-width, 0)
    vertices = [c for x in xs for y in (0, h) for z in zs for c in (x, y, z)]
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    triangles = [i for a, b, c, d in quads for i in (a, b, c, a, c, d)]
    return vertices, triangles


def boxes_mesh(boxes):
    """One mesh of several boxes, each (x0, y0, z0, x1, y1, z1): four corners and two triangles a
    face, each face's texture coordinates its two free axes in world units (a texture repeats once
    a unit)."""
    vertices, triangles, uv = [], [], []
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for x0, y0, z0, x1, y1, z1 in boxes:
        corners = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
        for quad in quads:
            # The axis whose bit all four corners share is the face's normal; the others span it.
            fixed = next(bit for bit in (4, 2, 1) if len({i & bit for i in quad}) == 1)
            axes = {4: (2, 1), 2: (0, 2), 1: (0, 1)}[fixed]
            base = len(vertices) // 3
            for i in quad:
                vertices += [round(c, 4) for c in corners[i]]
                uv += [round(corners[i][a], 4) for a in axes]
            triangles += [base + i for i in (0, 1, 2, 0, 2, 3)]
    return vertices, triangles, uv


# The look of a furniture piece by the subtype of its category: a shape over its footprint and a
# colour. The footprint runs x from 0 to long, z from -width to 0 (the back edge at z = -width).
FURNITURE_COLORS = {"table": "#B5835A", "seat": "#5B8DD6", "decor": "#D9A441", "plant": "#5DAA55",
                    "interactive": "#9B6FD0", "floor": "#C9B79C", "wallpaper": "#E8DCC8", "etc": "#8E9AA6",
                    "background": "#7FA7C9", "walkingarea": "#CDBFA6"}


def furniture_shape(subtype, long_, width, height):
    """The boxes of a piece: a table is a top on four legs, a seat a seat with a back, a plant a pot
    under its leaves, a floor a flat tile, a wallpaper or background a panel along the back edge,
    anything else a box over its footprint. Each fills its footprint and height (the floor and the
    panels excepted), so the piece's bounds are its footprint's."""
    h = max(height, 1) * 0.5
    x1, z0 = float(long_), -float(width)
    leg = 0.12
    if subtype == "table":
        top = [(0, h * 0.85, z0, x1, h, 0)]
        legs = [(x, 0, z, x + leg, h * 0.85, z + leg) for x in (0, x1 - leg) for z in (z0, -leg)]
        return top + legs
    if subtype == "seat":
        return [(0, 0, z0, x1, h * 0.45, 0), (0, h * 0.45, z0, x1, h, z0 + 0.2)]
    if subtype == "plant":
        return [(x1 * 0.3, 0, z0 * 0.7, x1 * 0.7, h * 0.35, z0 * 0.3), (0, h * 0.35, z0, x1, h, 0)]
    if subtype == "floor":
        return [(0, 0, z0, x1, 0.05, 0)]
    if subtype in ("wallpaper", "background"):
        return [(0, 0, z0, x1, h, z0 + 0.1)]
    if subtype == "rock":
        return [(0, 0, z0, x1, h * 0.6, 0), (x1 * 0.2, h * 0.6, z0 * 0.8, x1 * 0.75, h, z0 * 0.25)]
    if subtype == "pier":
        posts = [(x, 0, z, x + leg, 0.3, z + leg) for x in (0, x1 - leg) for z in (z0, -leg)]
        return [(0, 0.3, z0, x1, 0.4, 0)] + posts
    if subtype == "pad":
        return [(0.1, 0, z0 + 0.1, x1 - 0.1, 0.06, -0.1)]
    if subtype == "bed":
        # A raised bed of soil inside a low wooden rim.
        rim = 0.1
        return [(0, 0, z0, x1, 0.25, z0 + rim), (0, 0, -rim, x1, 0.25, 0), (0, 0, z0, rim, 0.25, 0),
                (x1 - rim, 0, z0, x1, 0.25, 0), (rim, 0, z0 + rim, x1 - rim, 0.18, -rim)]
    return [(0, 0, z0, x1, h, 0)]


# The pieces that stand in the world as something to see rather than by their category's shape:
# item id -> (shape, colour). The own room's carrot plots are beds of soil.
PIECE_LOOKS = {"foe00013__": ("pier", "#9C7A54"), "foe00014__": ("rock", "#7E828C"),
               "foi00002__": ("pad", "#E0B85A"), "foi00004__": ("pad", "#6FC3D9"),
               "fip00002__": ("bed", "#7A5536")}


def model(address, long_, width, height, slots, subtype="etc", color=None):
    vertices, triangles, uv = boxes_mesh(furniture_shape(subtype, long_, width, height))
    return {"address": address, "type": "Model", "vertices": vertices, "triangles": triangles, "uv": uv,
            "materialSlots": slots, "color": color or FURNITURE_COLORS.get(subtype, FURNITURE_COLORS["etc"])}


def onsen_water():
    """The hot spring's water: the trigger volume of a 3 x 3 pool, half a unit deep, in the frame of
    the piece's first child (the model's)."""
    vertices, triangles = box_mesh(3, 3, 1)
    return {"address": R + "Graphic/furniture/indoor/table/etc/fit00062_simplifiedmesh2.mesh", "type": "Mesh",
            "vertices": vertices, "triangles": triangles}


def furniture_texel(subtype, x, y, n, rng):
    """The grey (0..255) of a furniture texture's pixel at (x, y) of n x n, rows bottom up: light
    patterns the model's colour tints, one a subtype: wood grain, woven cloth, leaves, stripes,
    planks, a papered wall, or a fine speckle."""
    grain = rng.randint(-6, 6)
    if subtype == "table":
        ring = (y * 5 + (3 if (x // 8) % 2 else 0)) % n
        return 228 + grain - (34 if ring < 3 else 0) - (12 if y % (n // 4) == 0 else 0)
    if subtype == "seat":
        stitch = (x % 4 == 0) != (y % 4 == 0)
        return 236 + grain - (26 if stitch else 0)
    if subtype == "plant":
        vein = (x + y) % 8 == 0 or (x - y) % 8 == 0
        return 222 + grain - (40 if vein else 0)
    if subtype in ("decor", "interactive"):
        return 240 + grain - (30 if (x + 2 * y) % 12 < 2 else 0)
    if subtype == "floor":
        seam = y % (n // 4) == 0 or (x + (y // (n // 4)) * 5) % n == 0
        return 230 + grain - (50 if seam else 0)
    if subtype in ("wallpaper", "background"):
        return 242 + grain - (22 if x % 8 < 2 else 0) - (18 if (x % 8 == 5 and y % 8 == 4) else 0)
    return 236 + grain - (20 if rng.random() < 0.12 else 0)


def texture(address, w=64, h=64, subtype="etc"):
    """A texture with real pixels: a pattern of its subtype, n x n at a side of at most 32, in the
    record's size only when that is smaller."""
    n_w, n_h = min(w, 32), min(h, 32)
    rng = random.Random("20240611:" + address)
    grey = [max(0, min(255, furniture_texel(subtype, x, y, n_w, rng))) for y in range(n_h) for x in range(n_w)]
    rgba = bytes(c for g in grey for c in (g, g, g, 255))
    return {"address": address, "type": "Texture", "width": n_w, "height": n_h,
            "pixels": base64.b64encode(rgba).decode("ascii")}


def material(address, shader, ints=None):
    record = {"address": address, "type": "Material", "shader": shader}
    if ints:
        record["ints"] = ints
    return record


def controller(address, states):
    return {"address": address, "type": "AnimatorController", "states": states}


# The states a piece's animation controller holds: the ones the pieces play (at rest and in use)
# and the craft machine's steps.
FURNITURE_STATES = ["Idle", "Action", "Input", "Process", "Reward", "Dirty"]


# The walking areas' floors (x0, z0, x1, z1 in world units): the room floor of the own rooms.
WALKING_AREAS = {"fow00001_model": (-5, -4, 5, 4)}


def furniture_assets():
    """The models, textures and animation controllers of the furniture with a 3D asset record
    (masterdata Static/Asset3Ds), at Graphic/furniture/<type>/<subtype>/model|texture/<id> by the
    category of each id's three-letter code, sized by the item's furniture data."""
    static = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "masterdata", "Static")
    with open(os.path.join(static, "Categories.json")) as f:
        categories = json.load(f)
    with open(os.path.join(static, "Asset3Ds.json")) as f:
        assets = json.load(f)
    with open(os.path.join(static, "ItemPrototypes.json")) as f:
        items = json.load(f)
    slots = {"fid00001_model": 4, "fii00001_model": 2}

    def folder(asset_id, kind):
        c = categories[asset_id[:3]]
        return R + "Graphic/furniture/%s/%s/%s/%s" % (c["type"], c["subtype"], kind, asset_id)

    models, textures, controllers = [], [], []
    for item_id, record in assets.items():
        if categories[item_id[:3]]["subtype"] == "walkingarea":
            # A walking area is a flat floor, at the outdoor walking-area folder the room loads it from.
            x0, z0, x1, z1 = WALKING_AREAS[record["model"]]
            vertices = [x0, 0, z0, x0, 0, z1, x1, 0, z1, x1, 0, z0]
            models.append({"address": R + "Graphic/furniture/outdoor/walkingarea/model/%s.fbx" % record["model"],
                           "type": "Model", "vertices": vertices, "triangles": [0, 1, 2, 0, 2, 3],
                           "uv": [x0, z0, x0, z1, x1, z1, x1, z0],
                           "materialSlots": 1, "color": FURNITURE_COLORS["walkingarea"]})
            continue
        size = items[item_id]["masterItem"].get("furniture") or {}
        shape, color = PIECE_LOOKS.get(item_id, (categories[item_id[:3]]["subtype"], None))
        model_address = folder(record["model"], "model") + ".fbx"
        # Pieces that share a model (another item on the same shape) list it once.
        if all(m["address"] != model_address for m in models):
            models.append(model(model_address, size.get("sizeLong", 1), size.get("sizeWidth", 1),
                                size.get("sizeHeight", 1), slots.get(record["model"], 1), shape, color))
        for entry in record["texture"].split(","):
            fields = entry.split(":")
            for texture_id in (fields[0], fields[2] if len(fields) > 2 else ""):
                address = folder(texture_id, "texture") + ".png" if texture_id else ""
                if address and all(t["address"] != address for t in textures):
                    textures.append(texture(address, subtype=shape))
        family = record["model"].split("_")[0]
        controller_address = R + "Furniture/Animation/%s/AnimState.controller" % family
        if all(c["address"] != controller_address for c in controllers):
            controllers.append(controller(controller_address, FURNITURE_STATES))
    return models, textures, controllers


FURNITURE_MODELS, FURNITURE_TEXTURES, FURNITURE_CONTROLLERS = furniture_assets()


def christmas_tree_assets():
    """The Christmas tree's three growth levels (decor models 2 x 2 cells, 3 units tall) and the
    textures their texture data names; the tree piece swaps its model for its level's."""
    folder = R + "Graphic/furniture/indoor/decor/"
    models = [model(folder + "model/%s.fbx" % m, 2, 2, 6, 1, "plant") for m in ("fid00375_model", "fid00376_model", "fid00362_model")]
    textures = [texture(folder + "texture/%s.png" % t, subtype="plant") for t in ("fid00362_tex", "fid00362_tex01", "fid00362_tex02")]
    # A piece loads the animation of the model it shows: each level's model has one, as the pieces'
    # own models have theirs.
    controllers = [controller(R + "Furniture/Animation/%s/AnimState.controller" % family, FURNITURE_STATES)
                   for family in ("fid00375", "fid00376", "fid00362")
                   if all(c["address"] != R + "Furniture/Animation/%s/AnimState.controller" % family
                          for c in FURNITURE_CONTROLLERS)]
    return models, textures, controllers


CHRISTMAS_TREE_MODELS, CHRISTMAS_TREE_TEXTURES, CHRISTMAS_TREE_CONTROLLERS = christmas_tree_assets()


# The music: the towns and the onsen by map and zone, the title, the party, board and arcade games.
MUSIC = [("title", 96), ("map_town01", 120), ("map_town02", 110), ("map_onsen01", 100), ("zone_town01", 118),
         ("zone_town_event", 90), ("KKR_Lobby_BGM", 75), ("KKR_Playing_BGM", 80), ("ubutu_lobby", 70),
         ("ubutu_gameplay", 85), ("SpyBGM", 95), ("Playtime-Loop", 60), ("funny-plays", 64),
         # The private places' and the onsen's music (an area plays its zone's clip, else its map's).
         ("map_myroom", 92), ("map_myclub", 98), ("map_coupleroom", 88), ("zone_onsen01", 104),
         # Every zone the world's areas name (assets/world/server/areas.json) has a clip of its own,
         # so an area's first try, its zone's clip, finds one: the rooms, the clubs, the couple's room
         # and the towns.
         ("zone_myroom01", 92), ("zone_myroom02", 92), ("zone_myroom03", 92), ("zone_myroom04", 92),
         ("zone_myclub01", 98), ("zone_myclub02", 98), ("zone_coupleroom01", 88), ("zone_town02", 110),
         ("zone_sugarcandytown01", 112), ("zone_fashionmall01", 108), ("zone_mypark01", 100), ("zone_mypark02", 100),
         # The church: the wedding and its party.
         ("zone_church02", 96), ("zone_church03", 102)]

# Every clip the sound-effect table names (SfxData), once each, with its length in seconds.
EFFECTS = [(n, 0.4 + (i % 7) * 0.2) for i, n in enumerate([
    "confirm", "cancel", "openMenu", "menuTab", "deleteItem", "click2walk", "camera", "fishing", "flipAvatarUi",
    "levelUp", "notification", "reward", "rotateItem", "selectItem", "tabSlide", "buySuccess", "sellSuccess",
    "placeItem", "success", "fail", "crafting", "wheelTick", "cardShuffle", "kindTouch", "foundItem", "lightOff",
    "lightOn", "repairGenerator", "revived", "searching", "babyGhostSpawn", "doorKnock_v3", "swordSlash", "gunfire",
    "useConsumableItem", "useMysticItem", "code_success", "code_fail", "voting", "VoteOut", "Pop", "Positive_9",
    "Negative_9", "Negative_6", "Positive_5", "GoodNoti", "Countdown", "CountdownTick", "CountdownFinish", "Shoot",
    "DuckHIt", "BalloonHit", "MetalHit", "Explosion", "SlideOpen", "BrokenStick", "StepOnWater", "CardFlip",
    "transform_smoke", "partygame_alert_01", "partygame_alert_02", "partygame_endround", "partygame_hitbush",
    "partygame_lightning", "partygame_revive", "partygame_scan", "partygame_scream", "bellring", "UIClick"])] + [
    # The splash of water a profile's visitor and a notice of it play.
    ("watersplash", 0.8)]

# The named colours of the game, as HTML colour codes, group by group in the record's order.
IN_GAME_COLORS = {
    "uiColor": {
        "Active": "#84FF6E", "InActive": "#8A8A8A", "Block": "#4A4A4A", "GachaBoy1FB": "#BFE3FF",
        "GachaBoy2B": "#9CCBFF", "GachaBoy2F": "#7DB6F5", "GachaGirl1FB": "#FFD1E8", "GachaGirl2B": "#FFB3D6",
        "GachaGirl2F": "#F59AC4", "ScratchCardBingo": "#FFE066", "QuestFloatLabelBgMain": "#FFB23F",
        "QuestFloatLabelBgSide": "#5FB8FF", "QuestFloatLabelBgComplete": "#6EDB6E", "DialogLabelQuest": "#FFC94D",
        "DialogLabelOtherFeature": "#7EC8FF", "DialogLabelSpecial": "#D59BFF", "DialogLabelExchangeShop": "#FF9E6E",
        "DialogLabelSendGift": "#FF7FA8", "DialogMessageNpcTalk": "#FFFFFF", "DialogMessagePlayerTalk": "#FFF4D6",
        "OverlayUI": "#000000B4", "LogVisitText": "#3A9BDC", "LogComplimentText": "#E0559A",
        "StargazingUIColor": "#FFF27A"},
    "chatColor": {
        "GameMaster": "#FF4D4D", "CustomerService": "#FF9F1C", "System": "#FFE14D", "Zone": "#FFFFFF",
        "World": "#7FDBFF", "Club": "#9BE564", "Direct": "#F78FFF", "Self": "#C8F7C5", "Other": "#E8E8E8"},
    "bubbleChatColor": {
        "GameMaster": "#FFD6D6", "CustomerService": "#FFE9C7", "Npc": "#FFF8E1", "Self": "#E3FCE0",
        "Other": "#FFFFFF"},
    "nameColor": {
        "GameMaster": "#FF4D4D", "CustomerService": "#FF9F1C", "Npc": "#FFE14D", "Self": "#84FF6E",
        "Other": "#FFFFFF"},
    "levelColor": {"Colors": ["#B0B0B0", "#8BD17C", "#5FB8FF", "#B38BFF", "#FFB23F", "#FF6E6E"]},
}

# The profile screen's skins and header colours (first entry: the one a profile without a choice gets).
PROFILE_SKINS = [
    {"id": "skin_default", "infoFrame": "#FFFFFF", "selectionFrame": "#84FF6E", "introductionBg": "#F4F4F4",
     "buttonBg": "#5FB8FF", "clubBarBg": "#E8F4FF", "barBg": "#DADADA"},
    {"id": "skin_sakura", "infoFrame": "#FFE4EF", "selectionFrame": "#FF7FA8", "introductionBg": "#FFF2F7",
     "buttonBg": "#F59AC4", "clubBarBg": "#FFE9F2", "barBg": "#F7C6D9"},
    {"id": "ebf00001__", "infoFrame": "#FFE4EF", "selectionFrame": "#FF7FA8", "introductionBg": "#FFF2F7",
     "buttonBg": "#F59AC4", "clubBarBg": "#FFE9F2", "barBg": "#F7C6D9"},
    {"id": "skin_night", "infoFrame": "#2B2F48", "selectionFrame": "#FFF27A", "introductionBg": "#373C5C",
     "buttonBg": "#5A61A8", "clubBarBg": "#42476B", "barBg": "#1E2136"},
]
PROFILE_COLORS = [
    {"id": "color_default", "color01": "#5FB8FF", "color02": "#3A9BDC", "fontColor": "#FFFFFF"},
    {"id": "color_sunset", "color01": "#FFB23F", "color02": "#FF6E6E", "fontColor": "#2B2B2B"},
    {"id": "color_forest", "color01": "#6EDB6E", "color02": "#2E8B57", "fontColor": "#FFFFFF"},
    # No second bar colour: a text colour only.
    {"id": "color_ink", "color01": "#F4F4F4", "color02": "", "fontColor": "#1E2136"},
]


CURRENCIES = ["icon_cur_currency%02d" % i for i in range(1, 10)]
# A quest's status as the NPC's bubble, the conversation's quest rows and the quest tracker show it
# ("icon_Quest_" and the status's name): every status a quest can be in.
QUEST_STATUS_ICONS = ["icon_Quest_" + s for s in ("Locked", "Unlocked", "Active", "Completed", "Rewarded")]
GENDERS = ["icon_gender_all", "icon_gender_male", "icon_gender_female"]
# The buttons' backgrounds, plain tiles without a glyph: the sub-menu tabs' (the chosen tab light, its
# icon drawn in the tabs' blue, the others in that blue, their icons white) and the work board's end
# button (red under its white label).
TAB_BACKGROUND_TINTS = {"button_type_01": "#F4F8FC", "button_type_02": "#3988AF", "button_03": "#E0564B"}

# The work board's running job: the covers of the career tiers (tier 1 is "wb_cover_0000"), one
# glyph and tint each, and the auto-worker's look, a worker in a red cap.
WORK_BOARD_COVERS = [("\U0001F3A3", "#CFEFFF"), ("\U0001F33E", "#E8F5C8"), ("\U0001F528", "#FFE2C2"),
                     ("\U0001F4BC", "#E3DBFF"), ("\U0001F451", "#FFF1A8")]
BOT_WORKING_AVATAR = {"costumes": {"hat": "cht10001__", "upper": "csh10002__", "lower": "clw10001__",
                                   "shoes": "cse10001__"},
                      "info": {"gender": "male"},
                      "appearances": {"hair": "ahr10001__", "eyes": "aey10001__", "eyebrow": "aeb00001__",
                                      "nose": "ano00001__", "mouth": "amo00001__"},
                      "skin": "shd00001__"}

ASSETS = {
    "g_Data": [
        text(R + "Data/Sample/Greeting.json", {"greeting": "Sawasdee", "from": "Lumaville"}),
        text(R + "Data/Item/Category/RoomEditorUIData.json", {"3": [30, 31, 32], "4": [37, 39]}),
        {"address": "InGameColor", "type": "DataAsset", "value": {"InGameColorData": IN_GAME_COLORS}},
        # Where the boards are drawn on their pieces (board id, local position, Euler angles, scale).
        {"address": "GraphicBoardTransform", "type": "DataAsset", "value": {"GraphicBoardDatas": [
            {"Id": "board_town_01", "Position": {"x": 0, "y": 1.6, "z": 0.1}, "Euler": {"x": 0, "y": 0, "z": 0},
             "Scale": {"x": 1.8, "y": 1.0, "z": 1}},
            {"Id": "board_town_02", "Position": {"x": 0, "y": 1.8, "z": 0.1}, "Euler": {"x": 0, "y": 0, "z": 0},
             "Scale": {"x": 1.6, "y": 0.9, "z": 1}},
        ]}},
        text("ProfileSkinColorData", PROFILE_SKINS),
        text("ProfileColor", PROFILE_COLORS),
        text(R + "BotWorkingAvatarData.json", BOT_WORKING_AVATAR),
        data(R + "Data/Item/ItemCategoryData.asset",
             [{"categoryId": "cht", "category": 2, "type": 2, "subtype": 13},
              {"categoryId": "csh", "category": 2, "type": 2, "subtype": 14},
              {"categoryId": "fid", "category": 3, "type": 3, "subtype": 32},
              {"categoryId": "con", "category": 4, "type": 5, "subtype": 40}]),
    ],
    "g_SpriteAtlas": [
        # (the stamina icon: the HUD's side button of a minigame that costs stamina)
        atlas("UI", CURRENCIES + GENDERS + ["icon_main_menu", "icon_close"] + DETAIL_ICONS + LEVEL_BACKGROUNDS + DUEL_SPRITES +
              list(TAB_BACKGROUND_TINTS) + ["icon_cur_stamina", "icon_cur_exp", "icon_cur_jobexp", "tarot_card_back"] +
              INTERACTION_BUTTONS),
        atlas("Hat", ["cht00001__", "cht00002__", "cht10003__"]),
        atlas("Decor", ["fid00001__", "fid00002__"]),
        # Every consumable of the item table, so that a price or counter in one shows its icon.
        atlas("Consume", CONSUMABLES),
        atlas("Effect", ["icon_effect000", "icon_effect001"]),
        atlas("Wallpaper", ["fiw00001__", "cht00001__"]),
        atlas("Career", ["icon_car_000%d" % n for n in range(1, 7)]),
        atlas("QuestStatus", QUEST_STATUS_ICONS),
        atlas("Source", SOURCE_ICONS),
        # The mailbox's cards: a mail read and one still unread.
        atlas("Mail", ["icon_mail_read", "icon_mail_idle"]),
        # The community panel's subtype tabs.
        atlas("Community", ["icon_social_" + s for s in ("friend", "pending", "request", "block", "following",
                                                         "follower", "search", "personality", "facebook")]),
        # The chat stickers' icons: the sticker picker of the photo mode shows them.
        atlas("Sticker", ["ecs00001__", "ecs00002__", "ecs00003__"], 128, 128),
        # The emote panel's action and face buttons show their emotes' icons.
        atlas("Action", ["eca00001__", "eca00002__", "eca00003__", "eca00123__"], 128, 128),
        atlas("Emoticon", ["ece00001__", "ece00002__", "ece00003__"], 128, 128),
        # The sticker books' covers: the album browser and the book's own page show them.
        atlas("StickerBook", STICKER_BOOK_COVERS, 256, 256),
        # The minigames' equipment and baits: the HUD's side buttons and their item panels show them.
        atlas("Equipment", ["ctr00000__", "ctr00001__", "ccf00001__", "ccf00002__"]),
    ] + [
        # The pictures the minigame spots' reward popups drop: one atlas per minigame node, of the
        # rewards of its record (the sweep's pile gives mat00001__).
        atlas(node, ["mat00001__", "mat00002__", "mat00003__", "mat00378__", "eiq00001__"], 96, 96)
        for node in ("Fishing", "Loykratong", "Mining", "BirdWatching", "InsectCatching", "SeaFishing", "Stargazing",
                     "SweepLeaves", "Selfie")
    ] + [
        # The harvests' pictures over the farming spots: one atlas per spot's growth group (mostly
        # named after its plant), of the plants' results.
        atlas(group, ["mat00001__", "mat00003__"], 96, 96)
        for group in ("fip00001__", "fip00002__", "fip00022__", "DefaultPlant", "System", "Sheep")
    ] + [
        # What the club's craft machines make, dropped over the machine at a claim.
        atlas("AdvanceCraftMachine", ["fis00001__", "fit00001__"], 96, 96),
    ],
    "g_Frame": [atlas("FrameAvatar", ["frame_avatar_001", "frame_avatar_002", "efa00000__", "efa00001__", "efa00002__"]),
                atlas("FrameLevel", ["frame_level_001", "efl00000__", "efl00001__", "efl00002__"])] +
               # The photo mode's frames, one picture each under "frame/" + the frame id + ".png".
               [loose("frame/frame_photo_%02d.png" % n, 256, 144, 400) for n in (1, 2, 3)] +
               # The save-avatar panel's four frames, drawn over the whole 1080 x 1920 picture.
               [avatar_frame(n) for n in (1, 2, 3, 4)],
    "g_Scene": [scene("StartGame", "StartGame"), scene("MainGame", "MainGame"),
                scene("SceneNavigator/Minigame.scene", "Minigame"),
                scene("SceneNavigator/CreateCharacter.scene", "CreateCharacter"),
                scene("SceneNavigator/FriendSuggestion.scene", "FriendSuggestion"),
                scene("SceneNavigator/MultiverseTravel.scene", "MultiverseTravel"),
                scene("SceneNavigator/UserProfile.scene", "UserProfile"),
                scene("SceneNavigator/RingBell.scene", "RingBell"),
                scene("SceneNavigator/Manual.scene", "Manual"),
                scene("SceneNavigator/StickerBook.scene", "StickerBook"),
                scene("SceneNavigator/EventMenu.scene", "EventMenu"),
                scene("SceneNavigator/TarnSecurityHouse.scene", "TarnSecurityHouse"),
                scene("SceneNavigator/Index.scene", "Index"),
                scene("SceneNavigator/Club.scene", "Club"),
                scene("SceneNavigator/GachaClub.scene", "GachaClub"),
                scene("SceneNavigator/DailyMission.scene", "DailyMission"),
                scene("SceneNavigator/HalloweenDailyMission.scene", "HalloweenDailyMission")],
    "g_Prefabs": [prefab(R + "Prefabs/Audio/bgmSource.prefab", "Prefabs/Audio/bgmSource"),
                  prefab(R + "Prefabs/Audio/sfxSource.prefab", "Prefabs/Audio/sfxSource"),
                  mixer(R + "Prefabs/Audio/MainMixer.mixer", {"bgmVol": 0, "sfxVol": 0}, ["Master/BGM", "Master/SFX"],
                        {"Master/BGM": "bgmVol", "Master/SFX": "sfxVol"}),
                  prefab(R + "Prefabs/SceneNavigator/Canvas.prefab", "Prefabs/SceneNavigator/Canvas")] +
                 [navigator_panel(name) for name in NAVIGATOR_PANELS] + [
                  # The avatar colour palette's swatch.
                  prefab(R + "Prefabs/Avatar/AvatarColorButton.prefab", "Prefabs/Avatar/AvatarColorButton"),
                  # The save-avatar panel's capture avatar: the world avatar with its animator alone.
                  prefab(R + "Prefabs/CharacterAnimator/CustomSkeletonCapture.prefab",
                         "Prefabs/CharacterAnimator/CustomSkeletonCapture"),
                  prefab(R + "Prefabs/CameraFollow.prefab", "Prefabs/CameraFollow"),
                  # The main character's joystick and the pointer on an interaction's target.
                  prefab(R + "Prefabs/UI/Floating Joystick.prefab", "Prefabs/UI/Floating Joystick"),
                  prefab(R + "Prefabs/Furniture/InteractPointer.prefab", "Prefabs/Furniture/InteractPointer"),
                  # The reward popups dropped over the minigame spots and the fishing spots' rod.
                  ] + [prefab(R + "Prefabs/Minigame/%s.prefab" % name, "Prefabs/Minigame/" + name)
                       for name in ("MinigameRewardPopup", "Fishing/FishingPopup", "Loykratong/LoykratongPopup",
                                    "Fishing/SpotFishingAnimation")] + [
                  # The item button of a gathering spot's side panels (its equipment and baits).
                  prefab(R + "Prefabs/UI/Minigames/SubInteractionItemButton.prefab",
                         "Prefabs/UI/Minigames/SubInteractionItemButton"),
                  # The world's segment and character templates (factories the world registers).
                  prefab(R + "DefaultSegment.prefab", "DefaultSegment"),
                  prefab(R + "Prefabs/CharacterBase/PlayerV2.prefab", "Prefabs/CharacterBase/PlayerV2"),
                  prefab(R + "Prefabs/CharacterBase/OnlinePlayerV2.prefab", "Prefabs/CharacterBase/OnlinePlayerV2"),
                  prefab(R + "Prefabs/CharacterBase/NpcPlayer.prefab", "Prefabs/CharacterBase/NpcPlayer"),
                  prefab(R + "Prefabs/UI/ItemDisplay/ItemDisplay.prefab", "Prefabs/UI/ItemDisplay/ItemDisplay"),
                  text(R + "Prefabs/UI/Layout.json", {"columns": 4, "spacing": 12}),
                  # The room's templates: the grid cell and the furniture objects by seat count.
                  prefab(R + "Prefabs/Furniture/Grid.prefab", "Prefabs/Furniture/Grid"),
                  prefab(R + "Prefabs/Furniture/FurniturePrefab.prefab", "Prefabs/Furniture/FurniturePrefab"),
                  prefab(R + "Prefabs/Furniture/FurnitureSeat2Prefab.prefab", "Prefabs/Furniture/FurnitureSeat2Prefab"),
                  prefab(R + "Prefabs/Furniture/FurnitureSeat3Prefab.prefab", "Prefabs/Furniture/FurnitureSeat3Prefab"),
                  prefab(R + "Prefabs/Furniture/FunctionFurniture/FunctionFurniturePrefab.prefab",
                         "Prefabs/Furniture/FunctionFurniture/FunctionFurniturePrefab"),
                  ] + [prefab(R + "Prefabs/Furniture/FunctionFurniture/%s.prefab" % name,
                              "Prefabs/Furniture/FunctionFurniture/" + name) for name in FARMING_TEMPLATES] + [
                  material(R + "FurnitureDefaultMaterial.mat", "Shader Graphs/FurnitureDefault"),
                  material(R + "FurnitureShadowMaterial.mat", "Shader Graphs/Shadow")],
    "g_Audio": [clip(R + "Audio/bgm/%s.mp3" % name, "music", name, seconds) for name, seconds in MUSIC] +
               [clip(R + "Audio/sfx/%s.mp3" % name, "effect", name, seconds) for name, seconds in EFFECTS],
    "g_BuildModel": [prefab(R + "Furniture/Model/fid00001__.prefab", "Furniture/Model/fid00001__"),
                     prefab(R + "Furniture/Model/fit00001__.prefab", "Furniture/Model/fit00001__"),
                     onsen_water()] + FURNITURE_MODELS + CHRISTMAS_TREE_MODELS,
    "g_BuildTexture": [loose(R + "Furniture/Texture/fiw00001__.png"),
                       loose(R + "Furniture/Texture/fif00001__.png")] + FURNITURE_TEXTURES + CHRISTMAS_TREE_TEXTURES,
    "g_FurnitureAniamtion": [text(R + "Furniture/Animation/fii00001__.controller", {"states": FURNITURE_STATES})] +
                            FURNITURE_CONTROLLERS + CHRISTMAS_TREE_CONTROLLERS,
    "g_Workboard": [atlas("Workboard", ["work_fishing", "work_mining", "work_farming"])] +
                   [loose("wb_cover_%04d" % n, 640, 360, 600) for n in range(len(WORK_BOARD_COVERS))],
    "g_Npc": [prefab(R + "Prefabs/Npc/npc_mayor.prefab", "Prefabs/Npc/npc_mayor")],
    "g_Map": [loose("map/zone_town01.png", 256, 256, 1400), loose("map/zone_beach01.png", 256, 256, 1400)],
    "g_Cutscene": [scene("Cutscene/Opening.scene", "Cutscene/Opening")] + CUTSCENES,
    "g_Vfx": [prefab(R + "Prefabs/Vfx/009_level_up.prefab", "Prefabs/Vfx/009_level_up")] +
             [prefab(R + address + ".prefab", address) for address in EFFECT_TEMPLATES] +
             [prefab(R + "Graphic/vfx/vfx_prefabs/%s.prefab" % a, "Graphic/vfx/vfx_prefabs/" + a) for a in AURAS] +
             [prefab(R + "Graphic/vfx/vfx_prefabs/vip/profile/%s.prefab" % a, "Graphic/vfx/vfx_prefabs/vip/profile/" + a)
              for a in PROFILE_FRAME_VFX],
    "g_Other": [text(R + "Font/NotoSansThai.json", {"font": "Noto Sans Thai", "sizes": [24, 32, 48]}),
                loose(R + "Graphic/stat/unknown/stat00001.png", 64, 64, 600)],
    "g_Animation": [text(R + "Animation/Avatar/avatar_base.controller", {"layers": ["base", "face"]})],
    "g_Store": [loose("store/pack001.png", 512, 256, 1500), loose("store/pack002.png", 512, 256, 1500)],
    "g_Partygame": [scene("PartyGame/Ravov Udoru.scene", "PartyGame/Ravov Udoru"),
                    scene("PartyGame/RuDiruDivove.scene", "PartyGame/RuDiruDivove")] +
                   # VuduvAdido's characters: the local player's and the other players'.
                   [prefab(R + "Partygames/VuduvAdido/Prefabs/Characters/%s.prefab" % name,
                           "Partygames/VuduvAdido/Prefabs/Characters/" + name)
                    for name in ["VuduvAdidoLocalPlayer", "VuduvAdidoOnlinePlayer"]] +
                   # VuduvAdido's room templates, one per room of the house description, and the HUD's rows.
                   [prefab(R + "Partygames/VuduvAdido/Prefabs/Rooms/Room%s.prefab" % room,
                           "Partygames/VuduvAdido/Prefabs/Rooms/Room" + room) for room in VUDUVADIDO_ROOMS] +
                   [prefab(R + "Partygames/VuduvAdido/Prefabs/HUD/%s.prefab" % name,
                           "Partygames/VuduvAdido/Prefabs/HUD/" + name)
                    for name in ["LocalPlayerHUD", "OnlinePlayerHUD"]] +
                   # RuDiruDivove's characters and the bush break effect.
                   [prefab(R + "Partygames/MTF/Prefabs/Characters/%s.prefab" % name,
                           "Partygames/MTF/Prefabs/Characters/" + name)
                    for name in ["MTF_LocalPlayer", "MTF_OnlinePlayer"]] +
                   [prefab(R + "Partygames/MTF/Prefabs/Effects/BushBreak.prefab", "Partygames/MTF/Prefabs/Effects/BushBreak")] +
                   # RuDiruDivove's tiles, ranking rows, announcement lines, reward rows and cards.
                   [prefab(R + "Partygames/MTF/Prefabs/UI/%s.prefab" % name, "Partygames/MTF/Prefabs/UI/" + name)
                    for name in ["MTFPlayerDisplaySlot", "MTFPlayerRankingSlot", "MTFAnnouncementSlot",
                                 "MTFRewardOwnerSlot", "MTFRewardPlayerSlot", "MTFRewardSlot"]],
    "g_Arcadegame": [scene("ArcadeMinigame/%s.scene" % name, "ArcadeMinigame/" + name) for name in
                     ["Vedav Azu", "Dazida Duv Eva", "Reva Da Vo", "Redi Zav Udidi", "Didoruzeru Zevudavu",
                      "Duz Uda Vireva"]],
    "g_Boardgame": [scene("BoardGame/SpyfallTextMode.scene", "BoardGame/SpyfallTextMode"),
                    scene("BoardGame/SpyfallVoiceMode.scene", "BoardGame/SpyfallVoiceMode")],
    # Every page of the manual (manual000 to manual056): the manual panel shows each topic's page
    # and the loading screen one of its pages at random.
    "g_Manual": [loose("manual/manual%03d.png" % n, 640, 360, 1500) for n in range(57)],
    "g_Notice": [loose("notice/notice001.png", 640, 360, 1500)] +
                [loose("Notice/%s.png" % name, 1024, 512, 1500) for name in BANNER_PICTURES],
    "g_GachaDetail": [loose("gacha/detail001.png", 640, 360, 1500)] + detail_pages(),
    "g_Event": [atlas("Event", ["event_songkran", "event_loykratong", "event_newyear"] +
                      # The event games: the scratch card's symbols and covers, the dice nodes and costume icons.
                      ["card_pattern_%02d" % n for n in range(10)] + ["cover%d" % n for n in range(6)] +
                      ["checkin01", "checkin02", "icon_costume", "sectionevent00049_costume"])] +
               [prefab("SubEvent/%s.prefab" % name, "SubEvent/" + name) for name in EVENT_SUB_EVENTS] +
               [prefab("SectionEvent/%s.prefab" % name, "SectionEvent/" + name) for name in EVENT_SECTIONS] +
               [loose("EventBanner/%s_banner.png" % name, 512, 128, 900) for name in EVENT_BANNERS],
    "g_Avatar": [atlas("Wing", ["cwg00001__", "cwg00002__"]), atlas("Bag", ["cbg00001__"]),
                 prefab(R + "Prefabs/Avatar/AvatarRoot.prefab", "Prefabs/Avatar/AvatarRoot"),
                 skeleton_data(R + "Graphic/avatar/skeleton/Avatar.json", avatar_skeleton())] + avatar_parts() +
                avatar_templates(),
    "g_Profile": [atlas("Profile", ["profile_badge_001", "icon_lover_level",
                             "trp00101", "trp00201", "trp00301", "trp00302"] + PROFILE_VALUE_ICONS +
                             PROFILE_LOOK_SPRITES + PROFILE_VIP_ICONS),
                  atlas("BackgroundProfile", ["bgp00001__", "ebf00000__", "ebf00001__"]),
                  atlas("BackgroundAvatar", ["eba00000__", "eba00001__"]),
                  atlas("Subtype", PROFILE_EDITOR_MENU_ICONS + SUBTYPE_TAB_ICONS + EMOTE_TAB_ICONS),
                  atlas("FrameAvatarProfile", ["fap00001__"]),
                  atlas("Trophy", ["trp00401", "trp00402"])] +
                 [prefab(address, address) for address in PROFILE_SELECTION_TEMPLATES + PROFILE_EDITOR_TEMPLATES] +
                 PROFILE_LOOK_IMAGES,
}

# The event menu's milestone, pirate-fight, progress and Songkran pages with the frames of their
# sub-events and the sections' banners.
EVENT_TRACK_SUB_EVENTS = ["subevent00001", "subevent00039", "subevent00040", "subevent00041"]
EVENT_TRACK_SECTIONS = ["sectionevent00006", "sectionevent00015", "sectionevent00027", "sectionevent00039", "sectionevent00047",
                        "sectionevent00048", "sectionevent00050", "sectionevent00051", "sectionevent00052",
                        "sectionevent00053", "sectionevent00054", "sectionevent00055", "sectionevent00056",
                        "sectionevent00057"]
ASSETS["g_Event"] += ([prefab("SubEvent/%s.prefab" % name, "SubEvent/" + name) for name in EVENT_TRACK_SUB_EVENTS] +
                      [prefab("SectionEvent/%s.prefab" % name, "SectionEvent/" + name) for name in EVENT_TRACK_SECTIONS] +
                      [loose("EventBanner/%s_banner.png" % name, 512, 128, 900) for name in EVENT_TRACK_SECTIONS])

# The wonderland and detective pages (the event mission boards, the case board, the collections)
# with the frames of their sub-events and the sections' banners.
EVENT_COLLECTION_SUB_EVENTS = ["subevent00054", "subevent00055"]
EVENT_COLLECTION_SECTIONS = ["sectionevent00035", "sectionevent00036", "sectionevent00037", "sectionevent00038", "sectionevent00044",
                             "sectionevent00046"]
ASSETS["g_Event"] += ([prefab("SubEvent/%s.prefab" % name, "SubEvent/" + name) for name in EVENT_COLLECTION_SUB_EVENTS] +
                      [prefab("SectionEvent/%s.prefab" % name, "SectionEvent/" + name) for name in EVENT_COLLECTION_SECTIONS] +
                      [loose("EventBanner/%s_banner.png" % name, 512, 128, 900) for name in EVENT_COLLECTION_SECTIONS])


# The scratch card's ten symbols, each its own glyph on its own tint, so that a line of three alike
# is seen among the others.
SCRATCH_SYMBOLS = [("\U0001F352", "#FFD6D6"), ("\U0001F34B", "#FFF5BF"), ("\U0001F347", "#E8D9FF"),
                   ("\U0001F349", "#D8F5D0"), ("\u2B50", "#FFF1A8"), ("\U0001F48E", "#CFEFFF"),
                   ("\U0001F514", "#FFE6B8"), ("\U0001F340", "#D4F2D4"), ("\U0001F319", "#D6DEFF"),
                   ("\U0001F451", "#FFE3A6")]

# The icons of the sprites: a glyph (from the emoji and symbol fonts the view draws with) and a tile
# colour, by the first pattern that matches the sprite's name. The view draws each icon when it is
# first shown; a sprite that no pattern matches is drawn as a tile tinted by its name.
ICON_GLYPHS = [
    # The notice banners' content pictures.
    (r"^banner_", "\U0001F4E2", "#FFE9C7"),
    # The event pages' banners, the scratch card's symbols and covers, the dice board's pictures.
    (r"^sectionevent\d+_banner$", "\U0001F389", "#FFE3F1"),
] + [(r"^card_pattern_%02d$" % n, glyph, tint) for n, (glyph, tint) in enumerate(SCRATCH_SYMBOLS)] + [
    # The interaction button's pictures.
    (r"btn_fishing$", "\U0001F3A3", "#CFEFFF"), (r"btn_craft$", "\U0001F528", "#FFE2C2"),
    (r"btn_harvest$", "\U0001F33E", "#E8F5C8"), (r"btn_sit$", "\U0001FA91", "#EBDFD0"),
    (r"btn_sleep$", "\U0001F6CF", "#DDEBFF"), (r"btn_water$", "\U0001F4A7", "#CFF0FF"),
    # The daily tarot's card back.
    (r"^tarot_card_back$", "\U0001F52E", "#4B3A78"),
    (r"^cover\d+$", "\u2753", "#D9E4F5"), (r"^checkin\d+$", "\U0001F4C5", "#E4F5D9"),
    (r"^icon_costume$", "\U0001F457", "#F5E1FF"), (r"^sectionevent\d+_costume$", "\U0001F457", "#F5E1FF"),
    # Currencies, the HUD's menu and close buttons, genders.
    (r"icon_cur_currency01$", "\U0001FA99", "#FFE08A"), (r"icon_cur_currency02$", "\U0001F319", "#C9D8FF"),
    (r"icon_cur_currency03$", "\U0001F48E", "#BFF0FF"), (r"icon_cur_currency04$", "\u2B50", "#FFF1A8"),
    (r"icon_cur_currency05$", "\U0001F39F", "#FFD1DC"), (r"icon_cur_currency06$", "\u2764", "#FFC2C2"),
    (r"icon_cur_currency07$", "\U0001F340", "#CDEFC4"), (r"icon_cur_currency08$", "\u26A1", "#FFE7A3"),
    (r"icon_cur_currency\d+$", "\U0001FA99", "#FFE08A"), (r"icon_cur_stamina$", "\u26A1", "#D4F7C5"),
    # The experience rewards: the player's and the career's.
    (r"icon_cur_exp$", "\u2728", "#FFF3C4"), (r"icon_cur_jobexp$", "\U0001F4BC", "#E2D9F7"),
    (r"icon_main_menu$", "\u2630", "#D7E3F4"), (r"icon_close$", "\u2716", "#F4D7D7"),
    (r"icon_gender_male$", "\u2642", "#BFDFFF"), (r"icon_gender_female$", "\u2640", "#FFD0E6"),
    (r"icon_gender_", "\u26A5", "#E3D6FF"),
    # The duel's signs, countdown digits (a stroke is the digit's ring) and results.
    (r"icon_none$", "\u2754", "#F0F0F0"), (r"icon_rock$", "\u270A", "#F3E3D3"), (r"icon_paper$", "\u270B", "#F3E3D3"),
    (r"icon_scissors$", "\u270C", "#F3E3D3"),
] + [(r"char_number_0%d$" % d, str(d), "#FFFFFF") for d in range(10)] + [
    (r"char_stroke_0\d$", "\u25CB", "#404040"),
    (r"label_win$", "\U0001F3C6", "#FFE9B0"), (r"label_lose$", "\U0001F622", "#D8E0F0"),
    (r"label_draw$", "\U0001F91D", "#E6F2D8"),
    # The detail sheets' headers and the popularity steps.
    (r"icon_vip", "\U0001F451", "#FFE9A8"), (r"icon_poppular_vote$", "\U0001F5F3", "#E0F0FF"),
    (r"icon_gachapon$", "\U0001F3B0", "#FFD9B3"), (r"icon_pop_", "\U0001F525", "#FFD6B8"),
    # The profile: follow, careers, relationship states, zodiac signs, badges and trophies.
    (r"icon_infor_following$", "\u2714", "#CFF3D0"), (r"icon_infor_unfollow$", "\u2795", "#E0E8F0"),
    (r"icon_car_0001$", "\U0001F3A3", "#CFE8FF"), (r"icon_car_0002$", "\u26CF", "#E3DCD2"),
    (r"icon_car_0003$", "\U0001F33D", "#E4F5C8"), (r"icon_car_0004$", "\U0001F373", "#FFE6C7"),
    (r"icon_car_0005$", "\U0001F3A8", "#F3DDF7"), (r"icon_car_0006$", "\U0001FA7A", "#D9F2EE"),
    (r"icon_car_", "\U0001F4BC", "#E6DCCF"), (r"icon_status_married$", "\U0001F48D", "#FFE0EC"),
    (r"icon_status_", "\U0001F49E", "#FFE0EC"),
    (r"icon_capricorn$", "\u2651", "#E7DDFB"), (r"icon_aquarius$", "\u2652", "#E7DDFB"),
    (r"icon_pisces$", "\u2653", "#E7DDFB"), (r"icon_aries$", "\u2648", "#E7DDFB"),
    (r"icon_taurus$", "\u2649", "#E7DDFB"), (r"icon_gemini$", "\u264A", "#E7DDFB"),
    (r"icon_cancer$", "\u264B", "#E7DDFB"), (r"icon_leo$", "\u264C", "#E7DDFB"),
    (r"icon_virgo$", "\u264D", "#E7DDFB"), (r"icon_libra$", "\u264E", "#E7DDFB"),
    (r"icon_scorpio$", "\u264F", "#E7DDFB"), (r"icon_sagittarius$", "\u2650", "#E7DDFB"),
    (r"profile_badge_", "\U0001F3C5", "#FFE9B0"), (r"icon_lover_level$", "\U0001F495", "#FFD6E5"),
    (r"trp\d+", "\U0001F3C6", "#FFE9B0"), (r"icon_etc_profile_", "\U0001F3A8", "#E0ECFF"),
    (r"icon_etc_unknown_all$", "\u2B50", "#FFF2C0"), (r"icon_etc_chat_action$", "\U0001F483", "#E0ECFF"),
    (r"icon_etc_chat_emoticon$", "\U0001F60A", "#FFE9B0"), (r"icon_etc_chat_sticker$", "\U0001F5BC", "#E6F2D8"),
    (r"icon_etc_chat_symbol$", "\u2764", "#FFD8D8"),
    # The avatar's subtype tabs, by the subtype that ends the name.
] + [(r"^icon_avatar_[a-z]+_%s$" % subtype, glyph, "#E0ECFF") for subtype, glyph in [
    ("head", "\U0001F642"), ("hair", "\U0001F487"), ("hairback", "\U0001F471"), ("eyes", "\U0001F441"),
    ("eyebrow", "\U0001F928"), ("nose", "\U0001F443"), ("mouth", "\U0001F444"), ("mustache", "\U0001F978"), ("hat", "\U0001F3A9"),
    ("upper", "\U0001F455"), ("lower", "\U0001F456"), ("shoes", "\U0001F45F"), ("glasses", "\U0001F453"),
    ("wing", "\U0001FABD"), ("toolR", "\U0001F9F0"), ("bag", "\U0001F45C"), ("flag", "\U0001F6A9"),
    ("tail", "\U0001F98A")]] + [
    # The room editor's furniture tabs, by the subtype that ends the name.
] + [(r"^icon_furniture_[a-z]+_%s$" % subtype, glyph, "#F3E6D3") for subtype, glyph in [
    ("table", "\U0001FA91"), ("seat", "\U0001F6CB"), ("decor", "\U0001F3FA"), ("interactive", "\U0001F579"),
    ("plant", "\U0001FAB4"), ("wallpaper", "\U0001F5BC"), ("floor", "\U0001F7EB")]] + [
    # The community tabs.
    (r"icon_social_friend$", "\U0001F46B", "#D8F0FF"), (r"icon_social_pending$", "\u23F3", "#FFF0C8"),
    (r"icon_social_request$", "\U0001F4E8", "#E6F2D8"), (r"icon_social_block$", "\U0001F6AB", "#FFD8D8"),
    (r"icon_social_following$", "\u27A1", "#D8E8FF"), (r"icon_social_follower$", "\u2B05", "#D8E8FF"),
    (r"icon_social_search$", "\U0001F50D", "#EAEAEA"), (r"icon_social_personality$", "\U0001F3AD", "#F0DFFF"),
    (r"icon_social_facebook$", "\U0001F4D8", "#D6E4FF"),
    # A mail read (the open letter, dimmed) and one not read yet (the sealed letter, lit).
    (r"^icon_mail_read$", "\U0001F4C3", "#D8DCE4"), (r"^icon_mail_idle$", "\u2709", "#FFE9A8"),
    # The quest statuses: locked, offered, running, ready to hand in, done.
    (r"^icon_Quest_Locked$", "\U0001F512", "#D8D8D8"), (r"^icon_Quest_Unlocked$", "\u2757", "#FFE066"),
    (r"^icon_Quest_Active$", "\u23F3", "#D8E8FF"), (r"^icon_Quest_Completed$", "\u2753", "#FFD24D"),
    (r"^icon_Quest_Rewarded$", "\u2705", "#D8F5D0"),
    # Where an item comes from: a shop, gathering, crafting, an event, the gacha, any other place.
    (r"^icon_source001$", "\U0001F6CD", "#FFE3EC"), (r"^icon_source002$", "\u26CF", "#E4DCD2"),
    (r"^icon_source003$", "\U0001F528", "#EBDFD0"), (r"^icon_source004$", "\U0001F389", "#FFF2C2"),
    (r"^icon_source005$", "\U0001F3B0", "#FFD9B3"), (r"^icon_source\d+$", "\U0001F4CD", "#E0ECF8"),
    # Effects, work, events.
    (r"icon_effect", "\u2728", "#FFF3C4"), (r"work_fishing$", "\U0001F3A3", "#CFEFFF"),
    (r"work_mining$", "\u26CF", "#E4DCD2"), (r"work_farming$", "\U0001F33E", "#E8F5C8"),
] + [(r"^wb_cover_%04d$" % n, glyph, tint) for n, (glyph, tint) in enumerate(WORK_BOARD_COVERS)] + [
    (r"event_songkran$", "\U0001F4A6", "#CFF0FF"), (r"event_loykratong$", "\U0001F3EE", "#FFE0C2"),
    (r"event_newyear$", "\U0001F386", "#E3DBFF"),
    # The arcade machines' tokens as tickets (the coin is the mint's), the golden machines' in gold,
    # before the other materials.
    (r"^mat00277__$", "\U0001F39F", "#DCE6F2"), (r"^mat00443__$", "\U0001F39F", "#FFE08A"),
    # Items by the three letters of their category.
    (r"cht\d", "\U0001F3A9", "#F2D9D9"), (r"csh\d", "\U0001F455", "#D6EBFA"), (r"clw\d", "\U0001F456", "#D3D8F0"),
    (r"cse\d", "\U0001F45F", "#EADFD3"), (r"cwg\d", "\U0001FABD", "#F0F4FF"), (r"cbg\d", "\U0001F45C", "#F4E3D0"),
    (r"cfg\d", "\U0001F6A9", "#FFE0E0"), (r"cnl\d", "\U0001F4FF", "#F5E6FF"), (r"ahr\d|chr\d", "\U0001F487", "#F1E4D8"),
    (r"aey\d", "\U0001F441", "#E0F0F0"), (r"fid\d", "\U0001FAB4", "#DDF2DA"), (r"fiw\d", "\U0001F5BC", "#EFE8DA"),
    (r"fif\d", "\U0001F7EB", "#EBDFD0"), (r"fit\d", "\U0001FA91", "#EBDFD0"), (r"fis\d", "\U0001F6CB", "#E6DAF0"),
    (r"con\d|ccf\d", "\U0001F9EA", "#E0F5E8"), (r"mat\d", "\U0001FAB5", "#E8DCCB"),
    (r"ecs00001", "\U0001F600", "#FFF2C2"), (r"ecs00002", "\U0001F63A", "#FFF2C2"), (r"ecs\d", "\U0001F389", "#FFF2C2"),
    (r"shd\d", "\U0001F642", "#F5E3D3"), (r"ahb\d", "\U0001F471", "#F1E4D8"), (r"aeb\d", "\U0001F928", "#E0F0F0"),
    (r"ano\d", "\U0001F443", "#F5E3D3"), (r"amo\d", "\U0001F444", "#FFE0E6"), (r"cer\d|crr\d|crl\d", "\U0001F48D", "#F5E6FF"),
    (r"cgs\d", "\U0001F453", "#E0ECFF"), (r"cfl\d", "\U0001F637", "#E0F0F0"), (r"ctr\d|ctl\d", "\U0001F9F0", "#E8E8E8"),
    (r"cta\d", "\U0001F98A", "#FFE3CC"), (r"csp\d", "\U0001F47B", "#EDE7F6"),
    (r"fii\d|foi\d", "\U0001F579", "#E6DAF0"), (r"fip\d", "\U0001FAB4", "#DDF2DA"), (r"foe\d", "\U0001F4E6", "#EBDFD0"),
    (r"fow\d", "\U0001F7EB", "#EBDFD0"), (r"fob\d", "\U0001F304", "#DDEBFF"),
    # The emotes, each by what it plays, then any other of its kind.
    (r"eca00001", "\U0001F44B", "#FFF2C2"), (r"eca00003", "\U0001F647", "#FFF2C2"), (r"eca00123", "\U0001F9CE", "#FFF2C2"),
    (r"ece00002", "\U0001F622", "#FFF2C2"), (r"ece00003", "\U0001F609", "#FFF2C2"),
    (r"eca\d", "\U0001F483", "#FFF2C2"), (r"ece\d", "\U0001F60A", "#FFF2C2"), (r"ecy\d", "\U0001F4AC", "#FFF2C2"),
    (r"eiq\d", "\U0001F4DC", "#F3E9D2"), (r"eis\d", "\U0001F3AB", "#FFE3EC"),
    (r"sti\d", "\U0001F4D4", "#FFE9B0"),
    # Frames and backgrounds of the profile, the photo mode and the save-avatar panel.
    (r"frame_photo_|frame_avatar_\d\d$", "\U0001F4F7", "#EDE7F6"), (r"frame_|efa\d|efl\d|fap\d", "\U0001F5BC", "#EDE7F6"),
    (r"bgp\d|eba\d|ebf\d|skin_", "\U0001F304", "#DDEBFF"),
    # Pictures of the loose sprites: maps, store packs, manuals, notices, gacha pages, stats, tools.
    (r"zone_", "\U0001F5FA", "#DCEFD8"), (r"pack\d", "\U0001F6CD", "#FFE3EC"), (r"manual\d", "\U0001F4D6", "#EFE6D8"),
    (r"notice\d", "\U0001F4E2", "#FFEFD0"), (r"gacha|detail\d", "\U0001F3B0", "#FFD9B3"), (r"stat\d", "\U0001F4CA", "#E0ECF8"),
    (r"tool_fishing_rod$", "\U0001F3A3", "#CFEFFF"), (r"tool_pickaxe$", "\u26CF", "#E4DCD2"),
    (r"tool_microphone$", "\U0001F3A4", "#F0E0FF"), (r"item_krathong$", "\U0001F3EE", "#FFE0C2"),
    (r"tool_", "\U0001F9F0", "#E8E8E8"),
]
# The labels of the buttons that have neither a sprite nor a text (the view draws the icon of the
# button's object name): the HUD's, the panels' and the popups'.
BUTTON_GLYPHS = {
    "Profile": ("\U0001F464", "#CFE8FF"), "OpenMenu": ("\u2630", "#D7E3F4"), "CloseMenu": ("\u2716", "#F4D7D7"),
    "CloseMenuInPanel": ("\u2716", "#F4D7D7"), "RoomEditor": ("\U0001F528", "#FFE2C2"),
    "ToggleFloor": ("\U0001F3E2", "#E3DBFF"), "ManualButton": ("\U0001F4D6", "#EFE6D8"),
    "RingBellButton": ("\U0001F514", "#FFF0B3"), "Send": ("\U0001F4E8", "#D8F0FF"), "Show": ("\U0001F4E2", "#FFEFD0"),
    "Hide": ("\u2796", "#E8E8E8"), "OpenChat": ("\U0001F4AC", "#E3F6E3"), "CloseChatWindow": ("\u2716", "#F4D7D7"),
    "Emotion": ("\U0001F60A", "#FFF2C2"), "EmotionButton": ("\U0001F60A", "#FFF2C2"),
    "EmotionalButton": ("\U0001F60A", "#FFF2C2"), "Tournament": ("\U0001F3C6", "#FFE9B0"),
    "Accept": ("\u2714", "#CFF3D0"), "Confirm": ("\u2714", "#CFF3D0"), "Done": ("\u2714", "#CFF3D0"),
    "Submit": ("\u2714", "#CFF3D0"), "Cancel": ("\u2716", "#F4D7D7"), "Close": ("\u2716", "#F4D7D7"),
    "CloseButton": ("\u2716", "#F4D7D7"), "ClosePopup": ("\u2716", "#F4D7D7"), "CloseEditButton": ("\u2716", "#F4D7D7"),
    "ClosePhotoFrameUIButton": ("\u2716", "#F4D7D7"), "CloseCharacterSelection": ("\u2716", "#F4D7D7"),
    "Next": ("\u25B6", "#E0ECFF"), "Previous": ("\u25C0", "#E0ECFF"), "RightFrameButton": ("\u25B6", "#E0ECFF"),
    "LeftFrameButton": ("\u25C0", "#E0ECFF"), "Rotate": ("\U0001F504", "#E0ECFF"), "RotateLeft": ("\u21BA", "#E0ECFF"),
    "RotateRight": ("\u21BB", "#E0ECFF"), "CameraButton": ("\U0001F4F7", "#EDE7F6"), "CaptureButton": ("\U0001F4F8", "#EDE7F6"),
    "FrameButton": ("\U0001F5BC", "#EDE7F6"), "StickerButton": ("\U0001F389", "#FFF2C2"), "SaveButton": ("\U0001F4BE", "#E0ECFF"),
    "ShareAvatar": ("\U0001F4E4", "#E0ECFF"), "HideNameButton": ("\U0001F648", "#FFF2C2"), "Info": ("\u2139", "#D8F0FF"),
    "GuideBook": ("\U0001F4D6", "#EFE6D8"), "Recipe": ("\U0001F4DC", "#EFE6D8"), "StartCraft": ("\U0001F528", "#FFE2C2"),
    "Purchase": ("\U0001F6D2", "#FFE3EC"), "Sort": ("\u21C5", "#E8E8E8"), "Star": ("\u2B50", "#FFF1A8"),
    "NewMessage": ("\u2709", "#D8F0FF"), "CopyId": ("\U0001F4CB", "#E8E8E8"), "Logout": ("\U0001F6AA", "#F4D7D7"),
    "CustomerService": ("\U0001F6DF", "#D8F0FF"), "ShowPanel": ("\u2795", "#E8E8E8"), "HidePanel": ("\u2796", "#E8E8E8"),
    "Piece": ("\U0001F9E9", "#FFF1C9"), "NextPage": ("\u25B6", "#E0ECFF"), "PreviousPage": ("\u25C0", "#E0ECFF"),
    "EventMenuButton": ("\U0001F3AA", "#D8F5E6"), "IapRecommend": ("\U0001F6CD", "#FFE3EC"),
    "OpenArcade": ("\U0001F579", "#E6DAF0"), "StarButton": ("\u2B50", "#FFF1A8"),
    # Blank pictures named after their objects: a currency's icon not known yet, a tier's border
    # without a tier (nothing to frame).
    "Currency": ("\U0001FA99", "#FFF1C2"), "TierBorder": ("", "#00000000"), "Border": ("", "#00000000"),
    "TierBackground": ("", "#00000000"), "Icon": ("", "#00000000"), "NoItem": ("\U0001F4ED", "#EEEEEE"),
    "SortIcon": ("\u21C5", "#E8E8E8"), "ScrollUp": ("\u25B2", "#E0ECFF"), "ScrollDown": ("\u25BC", "#E0ECFF"),
    "ReturnToInventory": ("\U0001F4E5", "#FFE2C2"), "Help": ("\u2753", "#D8F0FF"),
    "Add": ("\u2795", "#CFF3D0"), "Background": ("", "#F4EBDD"), "GenderButton": ("\u26A5", "#E0ECFF"), "SwapButton": ("\U0001F504", "#E0ECFF"),
}
# The figures of the arcade games' own scenes (their sprites have no pixels): a glyph alone, without
# a tile ("#00000000").
ARCADE_GLYPHS = {
    "arcade_meow": "\U0001F431", "arcade_bo": "\U0001F436", "arcade_bone": "\U0001F9B4", "arcade_fish": "\U0001F41F",
    "arcade_runner": "\U0001F938", "arcade_podium": "\U0001F3C6", "arcade_flower": "\U0001F338",
    "arcade_fire": "\U0001F525", "arcade_hoop": "\u2B55", "arcade_coin": "\U0001FA99", "arcade_goose": "\U0001FABF",
    "arcade_spring": "\U0001F300", "arcade_haystack": "\U0001F33E", "arcade_berry": "\U0001F353",
    "arcade_goldfish": "\U0001F420", "arcade_guppy": "\U0001F41F", "arcade_scoop": "\u26AA",
    "arcade_target": "\U0001F3AF", "arcade_duck": "\U0001F424", "arcade_white_duck": "\U0001F9A2",
    "arcade_shot": "\U0001F4A5", "arcade_splash": "\U0001F4A6", "arcade_bunny": "\U0001F430",
    "arcade_carrot": "\U0001F955", "arcade_wheel": "\U0001F3AF",
}
# The pictures of the board-game collection's boxes: the game and its modes.
BOARD_GAME_GLYPHS = {
    "boardgame_spyfall": ("\U0001F575", "#DCD3F5"), "boardgame_spyfall_text": ("\U0001F4AC", "#D8F0FF"),
    "boardgame_spyfall_voice": ("\U0001F3A4", "#F0E0FF"),
}
# The level bands of the HUD's experience bar: plain tiles in the level colours.
LEVEL_BAND_TINTS = ["#B0B0B0", "#8BD17C", "#5FB8FF", "#B38BFF", "#FFB23F", "#FF6E6E"]


# VuduvAdido's HUD: the buttons named for what they do (the interact button, the quick-chat wheel's
# opener, the settings), the marks of the match's ghosts, and the items of the shared bag: the
# mystic items, the four keys, the three potions and the cipher's ten digits.
VUDUVADIDO_GLYPHS = {
    "Interact": ("\u270B", "#FFE6C7"), "QuickChat": ("\U0001F4AC", "#E3F6E3"), "Setting": ("\u2699", "#D7E3F4"),
    # A player's slot: the marks of an escaped and of a down player over the face.
    "Escape": ("\U0001F3C3", "#CFF3D0"), "Dead": ("\U0001F480", "#E0E0E0"),
    **{ghost: ("\U0001F47B", "#E6DAF0") for ghost in (
        "ghost_001", "ghost_002", "ghost_003", "ghost_005", "ghost_010", "ghost_014", "ghost_022", "ghost_023",
        "ghost_026", "ghost_027", "ghost_028", "ghost_029", "ghost_030")},
    **{"item%03d" % n: ("\U0001F52E", "#E7DDFB") for n in range(1, 11)},
    **{"item%03d" % n: ("\U0001F5DD", "#FFF1C2") for n in range(11, 15)},
    "item015": ("\U0001F9EA", "#D8F0FF"), "item016": ("\U0001F9EA", "#CFF3D0"), "item017": ("\U0001F9EA", "#FFD8D8"),
    **{"item%03d" % (30 + d): ("%d\uFE0F\u20E3" % d, "#E8E8E8") for d in range(10)},
    # The result screen's pictures: the rank won (f: the mission failed), the ghost met, and the
    # play logs' activities.
    **{"Partygames/KKR/UI/Singles/ranks/" + rank: (glyph, "#FFF1C2") for rank, glyph in (
        ("s", "\U0001F3C6"), ("a", "\U0001F947"), ("b", "\U0001F948"), ("c", "\U0001F949"), ("d", "\U0001F396"),
        ("f", "\u274C"))},
    **{"Partygames/KKR/UI/Singles/ghosts/ghost_%03d" % n: ("\U0001F47B", "#E6DAF0") for n in (
        1, 2, 3, 5, 10, 14, 22, 23, 26, 27, 28, 29, 30)},
    **{"Partygames/KKR/UI/Singles/image/" + activity: (glyph, "#E0ECFF") for activity, glyph in (
        ("EXPOLOER", "\U0001F50D"), ("ENGINEER", "\U0001F527"), ("CONSUMER", "\U0001F9EA"), ("SAINT", "\U0001F607"),
        ("SLEEPER", "\U0001F4A4"))},
}


# RuDiruDivove's skills on their buttons: the hiders' block, dash and spray, the seekers' scan,
# sprint and camera.
RUDIRUDIVOVE_GLYPHS = {"Partygames/MTF/Sprite/UI/Singles/" + skill: (glyph, tint) for skill, glyph, tint in (
    ("skill0001", "\U0001F6E1", "#D7E3F4"), ("skill0002", "\U0001F4A8", "#E0F4FF"), ("skill0003", "\U0001F4A6", "#D8F0FF"),
    ("skill0004", "\U0001F4E1", "#FFF1C2"), ("skill0005", "\U0001F3C3", "#CFF3D0"), ("skill0006", "\U0001F4F7", "#EDE7F6"))}


# Spyfall's card marks: the player's own card and the voted-out player's cross.
SPYFALL_GLYPHS = {"Owner": ("\U0001F464", "#CFE8FF"), "Outcast": ("\u274C", "#F4D7D7")}


def sprite_icons(assets):
    """The icon table ("SpriteIcons"): for every sprite of the content a pattern of ICON_GLYPHS
    knows, its glyph and tint; the level bands and the tabs' backgrounds as tiles without a glyph; the buttons' labels; the
    arcade scenes' figures; the board-game collection's pictures."""
    names = []
    for bundle_assets in assets.values():
        for a in bundle_assets:
            if a["type"] == "SpriteAtlas":
                names += [s["name"] for s in a["sprites"]]
            elif a["type"] == "Sprite":
                names.append(a["name"])
    table = {}
    for name in names:
        band = re.fullmatch(r"Level(\d\d)", name)
        if band:
            table[name] = {"glyph": "", "tint": LEVEL_BAND_TINTS[int(band.group(1)) % len(LEVEL_BAND_TINTS)]}
            continue
        if name in TAB_BACKGROUND_TINTS:
            table[name] = {"glyph": "", "tint": TAB_BACKGROUND_TINTS[name]}
            continue
        for pattern, glyph, tint in ICON_GLYPHS:
            if re.search(pattern, name):
                table[name] = {"glyph": glyph, "tint": tint}
                break
    # Every item of the master data by its id: an item the content has no picture of is asked for
    # in its atlas group ("Material[mat00378__]"), and the view looks its id up here.
    static = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "masterdata", "Static")
    with open(os.path.join(static, "ItemPrototypes.json")) as f:
        item_ids = sorted(json.load(f))
    for name in item_ids:
        if name in table:
            continue
        for pattern, glyph, tint in ICON_GLYPHS:
            if re.search(pattern, name):
                table[name] = {"glyph": glyph, "tint": tint}
                break
    for name, (glyph, tint) in BUTTON_GLYPHS.items():
        table.setdefault(name, {"glyph": glyph, "tint": tint})
    for name, glyph in ARCADE_GLYPHS.items():
        table.setdefault(name, {"glyph": glyph, "tint": "#00000000"})
    for name, (glyph, tint) in BOARD_GAME_GLYPHS.items():
        table.setdefault(name, {"glyph": glyph, "tint": tint})
    for name, (glyph, tint) in {**VUDUVADIDO_GLYPHS, **RUDIRUDIVOVE_GLYPHS, **SPYFALL_GLYPHS}.items():
        table.setdefault(name, {"glyph": glyph, "tint": tint})
    return {"address": "SpriteIcons", "type": "DataAsset", "value": {"Icons": dict(sorted(table.items()))}}


def bundle_body(name, assets):
    """The bundle file; a payload member (ignored by readers) brings it to a few kilobytes, like a
    real bundle."""
    doc = {"bundle": name, "assets": assets}
    body = json.dumps(doc, separators=(",", ":"), sort_keys=True)
    if len(body) < 2048:
        doc["payload"] = pixels((2048 - len(body)) * 3 // 4 + 16, name)
        body = json.dumps(doc, separators=(",", ":"), sort_keys=True)
    return body.encode()


# The town's notice board shows a picture the world serves (assets/world/server/boards): a poster
# drawn here, a sky band over the square's plaza with a sun, a headline bar and lines of notices.
BOARDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "boards")


def png_bytes(width, height, rows):
    """An RGBA PNG of rows (top row first), each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def hex_rgba(value):
    return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


def notice_poster(width=160, height=90):
    """The notice board's poster: a framed sheet with a blue headline band, a sun, and grey lines."""
    frame, paper, band, sun, ink = (hex_rgba(c) for c in ("#6B4A2B", "#FFF6DF", "#3C7DD9", "#FFC83D", "#8A8275"))
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = paper
            if x < 5 or y < 5 or x >= width - 5 or y >= height - 5:
                colour = frame
            elif 10 <= y < 30 and 10 <= x < width - 10:
                colour = band
                if (x - 28) ** 2 + (y - 20) ** 2 <= 49:
                    colour = sun
            elif 38 <= y < height - 10 and (y - 38) % 10 < 5 and 14 <= x < width - 14 - ((y - 38) // 10 % 3) * 18:
                colour = ink
            row.append(colour)
        rows.append(row)
    return png_bytes(width, height, rows)


# The banners' web pictures the world serves below "banners/" of its content host.
BANNERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "banners")


def banner_poster(colour, width=256, height=128):
    """A web banner's picture: the colour, lighter towards the top, with a light band across its
    middle (the banner's words stand on a dark band of their own at its foot)."""
    band, light = hex_rgba(colour), hex_rgba("#FFFFFF")
    rows = []
    for y in range(height):
        shade = 0.35 * (1 - y / height)
        if height // 3 <= y < height // 3 + 10:
            shade = 0.55
        rows.append([tuple(int(c + (l - c) * shade) for c, l in zip(band[:3], light[:3])) + (255,)] * width)
    return png_bytes(width, height, rows)


def write_if_changed(path, body):
    try:
        with open(path, "rb") as f:
            if f.read() == body:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(body)


# The item names the client shows, one file a language (assets/localization/<Language>ItemName
# LocalizationData.json): every item of the item table has its name in each. English takes the
# table's own name; the other languages their name below, or the English one where they have none.
LOCALIZATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "localization")
ITEM_NAME_LANGUAGES = ("English", "Thai")
ITEM_NAMES = {
    "Thai": {
        "fis00002__": "เตียงคู่", "fii00004__": "หุ่นยนต์เก็บเกี่ยว", "fii00005__": "หุ่นยนต์รดน้ำ",
        "con00010__": "โทรโข่ง", "foe00002__": "จุดเกิดในเมือง", "foi00002__": "ประตูวาร์ปในเมือง",
        "foi00003__": "ประตูวาร์ปที่พัง", "foe00003__": "จุดประจำของนายกเทศมนตรี",
        "foe00004__": "จุดประจำของเจ้าของร้าน", "foe00005__": "ประตูสวนสาธารณะ", "foe00006__": "ที่ว่างเติมพื้นที่",
        "foe00007__": "เครื่องหมายพื้นที่", "foe00008__": "กำแพงหิน", "foe00009__": "เรือโจรสลัด",
        "foe00010__": "รูปปั้นผู้นำทาง", "foe00011__": "ต้นคริสต์มาสประจำเมือง",
        "foe00012__": "รูปปั้นผู้เล่นอันดับหนึ่ง", "foe00013__": "ท่าตกปลา", "foe00014__": "สายแร่",
        "foe00015__": "โซนสาดน้ำ", "foe00016__": "จุดถ่ายเซลฟี่", "foe00017__": "จุดต่อสู้โจรสลัด",
        "foe00018__": "ซุ้มดูนก", "foe00019__": "แปลงดอกไม้", "foe00020__": "ลานดูดาว",
        "foe00021__": "ท่าเรือริมทะเล", "foe00022__": "จุดปล่อยกระทง", "foe00023__": "แปลงสวน",
        "foe00024__": "จุดถ่ายเซลฟี่ภารกิจ", "foe00025__": "เคาน์เตอร์ร้านค้า VIP",
        "foe00026__": "สำนักงานทะเบียนสมรส", "foe00027__": "โต๊ะโบสถ์", "foe00028__": "แท่นพิธี",
        "foe00029__": "บ่อน้ำพุร้อน", "foi00004__": "ประตูวาร์ปบ่อน้ำพุร้อน",
        "foi00027__": "กระดานภารกิจห้างสรรพสินค้า", "foi00043__": "ท่าน้ำริมสระ",
        "fii00006__": "กระดานประกาศประจำเมือง", "fii00007__": "จอลานกลางเมือง", "eis00054__": "ตั๋วปาร์ตี้เกม",
        "mat00277__": "เหรียญอาร์เคด", "mat00443__": "เหรียญอาร์เคดสีทอง", "fii00008__": "ตู้อาร์เคด Vedav Azu",
        "fii00009__": "ตู้อาร์เคด Dazida Duv Eva", "fii00010__": "ตู้อาร์เคด Reva Da Vo",
        "fii00011__": "ตู้อาร์เคด Redi Zav Udidi", "fii00012__": "ตู้อาร์เคด Didoruzeru Zevudavu",
        "fii00013__": "ตู้อาร์เคด Duz Uda Vireva", "mat00440__": "ดาวคริสต์มาส", "mat00553__": "ลูกบอลคริสต์มาส",
    },
}


def item_names():
    """Writes each language's item-name and item-description files: their texts kept, and every
    item of the item table without one given its own there (the table's name and description, or
    the language's name below), in the table's order."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "masterdata", "Static",
                           "ItemPrototypes.json"), encoding="utf-8") as items_file:
        items = json.load(items_file)
    for stem, field, own_texts in (("ItemName", "name", ITEM_NAMES), ("ItemDescription", "description", {})):
        for language in ITEM_NAME_LANGUAGES:
            path = os.path.join(LOCALIZATION, "%s%sLocalizationData.json" % (language, stem))
            with open(path, encoding="utf-8") as texts_file:
                entries = json.load(texts_file)
            given = {entry["key"] for entry in entries if entry.get("content")}
            entries = [entry for entry in entries if entry.get("content")]
            own = own_texts.get(language, {})
            for item_id, item in items.items():
                if item_id in given:
                    continue
                text = own.get(item_id) or item["masterItem"][field]
                if text:
                    entries.append({"key": item_id, "content": text})
            body = (json.dumps(entries, indent=2, ensure_ascii=False) + "\n").encode("utf-8")
            write_if_changed(path, body)


def main():
    item_names()
    ASSETS["g_SpriteAtlas"].append(sprite_icons(ASSETS))
    write_if_changed(os.path.join(BOARDS, "town.png"), notice_poster())
    os.makedirs(BANNERS, exist_ok=True)
    for name, colour in (("club.png", "#3C7DD9"), ("sale.png", "#D94C3C"), ("news.png", "#3CB371")):
        write_if_changed(os.path.join(BANNERS, name), banner_poster(colour))
    os.makedirs(os.path.join(ROOT, "bundles"), exist_ok=True)
    bundles, entries, manifest = [], [], []
    for tag, group_label in TAGS:
        name = tag[2:].lower()
        assets = ASSETS[tag]
        body = bundle_body(name, assets)
        file = "bundles/%s.bundle" % name
        with open(os.path.join(ROOT, file), "wb") as f:
            f.write(body)
        bundles.append({"name": name, "file": file, "size": len(body), "hash": hashlib.sha256(body).hexdigest(),
                        "dependencies": []})
        manifest.append({"group": group_of(tag), "bundle": name + ".bundle", "size": len(body)})
        for a in assets:
            entry = {"address": a["address"], "type": a["type"], "bundle": name, "labels": [tag, group_label]}
            if a["type"] == "SpriteAtlas":
                entry["subObjects"] = [s["name"] for s in a["sprites"]]
            entries.append(entry)
    # The avatar prefab's bundle needs the avatar atlases of its own bundle and the frames.
    for b in bundles:
        if b["name"] == "avatar":
            b["dependencies"] = ["frame"]
    catalog = {"name": "lumaville-content", "version": "1.0.0", "bundles": bundles, "assets": entries}
    catalog_text = json.dumps(catalog, indent=1, sort_keys=False).encode()
    with open(os.path.join(ROOT, "catalog.json"), "wb") as f:
        f.write(catalog_text)
    with open(os.path.join(ROOT, "catalog.hash"), "w") as f:
        f.write(hashlib.sha256(catalog_text).hexdigest())
    with open(os.path.join(ROOT, "bundle_sizes.json"), "w") as f:
        json.dump(manifest, f, indent=1)


if __name__ == "__main__":
    if sys.argv[1:] == ["--item-names"]:
        item_names()
    else:
        main()
