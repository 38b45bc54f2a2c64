#!/usr/bin/env python3
"""Authoring script for Grumbleball's built-in data sets.

Writes, from the tables below:
  data/balance.json        balance set source (version + key/value list)
  data/localization.json   localisation set source (English and Korean)
  data/keys.manifest.json  every key with the shape its reader expects

Run from anywhere:  python3 tools/data/authoring/make_data.py
The outputs are committed; edit this script, rerun it, commit both.
"""

import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DATA = os.path.join(ROOT, "data")

BALANCE_VERSION = 1
LOCALIZATION_VERSION = 1

# --------------------------------------------------------------------------
# helpers
# --------------------------------------------------------------------------


def num(x):
    """Number as the decimal text the readers parse (no exponent, no trailing zeros)."""
    if isinstance(x, bool):
        raise TypeError("bool is not a number")
    if isinstance(x, int):
        return str(x)
    x = round(float(x), 4)
    if x == int(x):
        return str(int(x))
    s = ("%.4f" % x).rstrip("0").rstrip(".")
    return s


def texts(values):
    return [v if isinstance(v, str) else num(v) for v in values]


def compact(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


balance = []          # list of (key, value text)
manifest = []         # list of manifest entries, same order
_seen = set()


def put(key, value, shape, note=""):
    """Add one balance key. value: int/float -> decimal text, str -> as is,
    list/dict -> compact JSON text."""
    if key in _seen:
        raise SystemExit("duplicate balance key " + key)
    _seen.add(key)
    if isinstance(value, (list, dict)):
        text = compact(value)
    elif isinstance(value, str):
        text = value
    else:
        text = num(value)
    balance.append((key, text))
    entry = {"key": key}
    entry.update(shape)
    if note:
        entry["note"] = note
    manifest.append(entry)


# shape constructors for the manifest
def S_int(least=None, most=None):
    s = {"shape": "int"}
    if least is not None:
        s["least"] = least
    if most is not None:
        s["most"] = most
    return s


def S_float():
    return {"shape": "float"}


def S_double():
    return {"shape": "double"}


def S_arr(n, of=None, columns=None):
    s = {"shape": "arr", "min": n}
    if of:
        s["of"] = of
    if columns:
        s["columns"] = columns
    return s


def S_obj(fields):
    return {"shape": "obj", "fields": fields}


ITEM_COLUMNS = {"0": "int", "1": "int", "2": "double", "3": "text", "4": "text",
                "5": "int", "6": "int", "7": "double", "8": "double"}
for _i in range(10):
    ITEM_COLUMNS[str(9 + 2 * _i)] = "float"     # stat i at level 1
    ITEM_COLUMNS[str(10 + 2 * _i)] = "float"    # gain of stat i per level


def S_item():
    s = S_arr(29, columns=ITEM_COLUMNS)
    s["record"] = "item"
    return s


STATUS_FIELDS = {"StartLv": "int", "MaxLv": "int", "BaseStatus": "float", "LvUpStatus": "float",
                 "Gold_Var0": "float", "Gold_Var1": "float", "Gold_Var2": "float", "Gold_Var3": "float"}

CHEST_SHAPE = {"shape": "obj", "record": "chest", "fields": {
    "chestBase": {"shape": "arr", "min": 4, "columns": {"0": "int", "3": "int"}},
    "appear": {"shape": "arrarr", "rows_min": 1, "row": {"shape": "arr", "min": 8, "columns": {
        "0": "float", "1": "int", "2": "int", "3": "int", "4": "double", "5": "double",
        "6": "int", "7": "int"}}}}}

CHESTPER_SHAPE = {"shape": "objarr", "min": 1, "fields": {"ChestID": "text", "CheckRate": "int_text"}}

GRADE_LETTER = ["D", "C", "B", "A"]

# --------------------------------------------------------------------------
# stat rows (upgrades bought with coins)
# cost of the next level from L: Var0 + (L/Var1)^Var2 / (L/Var1)^Var3
# --------------------------------------------------------------------------

STATUS = [
    # idx: (MaxLv, Base, LvUp, Var0, Var1, Var2, Var3)
    (100, 10, 1, 50, 0.25, 2, 0),        # 0 attack
    (100, 100, 10, 50, 0.25, 2, 0),      # 1 life
    (1, 5, 0.05, 50, 0.25, 2, 0),        # 2 move speed (no tab row)
    (20, 0, 0.05, 200, 0.1, 2, 0),       # 3 gold bonus (acts through LvUp only)
    (50, 1.5, 0.25, 100, 0.2, 2, 0),     # 4 offline gold per minute
    (100, 2, 0.5, 50, 0.25, 2, 0),       # 5 defence
    (1, 0, 0, 100, 0.2, 2, 0),           # 6 ignore defence (no effect)
    (1, 0, 0.01, 100, 0.2, 2, 0),        # 7 dash time (no tab row)
    (50, 0, 0.01, 80, 0.2, 2.2, 0),      # 8 healing
    (50, 0.5, 0.02, 80, 0.2, 2.2, 0),    # 9 dash attack
    (1, 0, 0, 100, 1, 2, 0),             # 10 reserved
    (1, 0, 0, 100, 1, 2, 0),             # 11 reserved
    (1, 0, 0, 100, 1, 2, 0),             # 12 reserved
    (1, 2, 0.5, 100, 1, 2, 0),           # 13 idle gold per 0.8 s tick
    (1, 0, 0, 100, 1, 2, 0),             # 14 reserved
]

# --------------------------------------------------------------------------
# equipment
# --------------------------------------------------------------------------

SKINS = list(range(80000, 80015))           # shop skins, grade 0
OFFERS = [82065, 82066]                      # fixed grade-2 offers
AURA_KINDS = list(range(1, 9))               # aura n = 10000*(g+1) + k
PART_KINDS = list(range(0, 6))               # part n = base + 10000*g + k
MATERIAL_KINDS = list(range(0, 5))           # material n = 10000 + 100*g + k
PART_BASE = {1: 400000, 2: 500000, 3: 600000}
PART_ART = {1: "A", 2: "B", 3: "C"}

SPIN_GRADE_MULT = [1.0, 1.6, 2.5, 4.0]
PART_GRADE_MULT = [1.0 + 0.5 * g for g in range(7)]

# level-up tables: count[k] copies and gold[k] coins raise level k+1 -> k+2 (cap 10)
GOLD_STEPS = [1, 1.5, 2.2, 3, 4, 5.5, 7, 9, 12]
SPIN_COUNT = [
    [1, 2, 3, 4, 5, 6, 8, 10, 12],
    [1, 2, 2, 3, 4, 5, 6, 7, 8],
    [1, 1, 2, 2, 3, 3, 4, 5, 6],
    [1, 1, 1, 2, 2, 3, 3, 4, 4],
]
SPIN_GOLD_BASE = [100, 300, 900, 2500]
AURA_GOLD_BASE = [80, 240, 720, 2000]
PART_COUNT = [
    [1, 2, 3, 4, 5, 6, 8, 10, 12],
    [1, 2, 3, 4, 5, 6, 7, 8, 10],
    [1, 2, 2, 3, 4, 5, 6, 7, 8],
    [1, 1, 2, 3, 3, 4, 5, 6, 7],
    [1, 1, 2, 2, 3, 3, 4, 5, 6],
    [1, 1, 1, 2, 2, 3, 3, 4, 5],
    [1, 1, 1, 2, 2, 2, 3, 3, 4],
]
PART_GOLD_BASE = {1: [50, 120, 300, 700, 1500, 3200, 7000],
                  2: [50, 120, 300, 700, 1500, 3200, 7000],
                  3: [60, 140, 350, 800, 1700, 3600, 8000]}

SPIN_RANKUP_GOLD = [2000, 6000, 20000, 60000]
PART_RANKUP_GOLD = {1: [500, 1200, 3000, 7000, 15000, 32000, 70000],
                    2: [500, 1200, 3000, 7000, 15000, 32000, 70000],
                    3: [600, 1400, 3500, 8000, 17000, 36000, 80000]}

SPIN_SELL = [50, 150, 500, 1500]
PART_SELL = {1: [20, 50, 120, 300, 700, 1600, 4000],
             2: [20, 50, 120, 300, 700, 1600, 4000],
             3: [25, 60, 140, 350, 800, 1800, 4500]}
MATERIAL_SELL = [20, 50, 120, 300, 800, 2000, 5000]


def gold_table(base):
    return [int(round(base * m / 10.0)) * 10 for m in GOLD_STEPS]


def chance_table(n_levels, base, step):
    """Entry at index (main level + sacrifice level - 1); both at level 6+,
    so the first index read is 11 and the last 2*cap-1."""
    length = 2 * n_levels
    return [max(0, min(100, base + step * (i - 11))) for i in range(length)]


def stats_row(pairs):
    """pairs: dict stat index -> (value at level 1, gain per level)"""
    out = []
    for i in range(10):
        b, u = pairs.get(i, (0, 0))
        out += [num(b), num(u)]
    return out


def item_record(kind_type, grade, sell, image, prefab, count_tab, gold_tab, rank_gold, pairs):
    rec = [str(kind_type), str(grade), num(sell), image, prefab,
           str(len(count_tab) + 1), str(count_tab[0]), num(gold_tab[0]), num(rank_gold)]
    rec += stats_row(pairs)
    assert len(rec) == 29
    return rec


def r3(x):
    return round(x, 3)


def spinner_pairs(style, tier, gm):
    """style 0 balanced, 1 attacker, 2 tank; tier 0..1 grows with the skin's opening level."""
    t = 1.0 + tier
    atk = {0: 1.0, 1: 1.4, 2: 0.8}[style]
    hp = {0: 1.0, 1: 0.8, 2: 1.4}[style]
    df = {0: 1.0, 1: 0.7, 2: 1.3}[style]
    sp = {0: 1.0, 1: 1.2, 2: 0.8}[style]
    return {
        0: (r3(2 * atk * t * gm), r3(0.4 * atk * t * gm)),
        1: (r3(20 * hp * t * gm), r3(4 * hp * t * gm)),
        2: (r3(0.1 * sp * t * gm), r3(0.02 * sp * t * gm)),
        5: (r3(1 * df * t * gm), r3(0.2 * df * t * gm)),
    }


def aura_pairs(k, gm):
    focus = k % 3
    p = {1: (r3(8 * gm), r3(1.5 * gm))}
    p[7] = (r3((0.06 if focus == 0 else 0.02) * gm), r3(0.005 * gm))
    p[8] = (r3((0.06 if focus == 1 else 0.02) * gm), r3(0.005 * gm))
    p[9] = (r3((0.08 if focus == 2 else 0.03) * gm), r3(0.008 * gm))
    return p


def part_pairs(kind, k, gm):
    f = (1.0 + 0.05 * k) * gm
    if kind == 1:
        return {0: (r3(1.5 * f), r3(0.3 * f)), 9: (r3(0.03 * f), r3(0.005 * f))}
    if kind == 2:
        return {1: (r3(15 * f), r3(3 * f)), 5: (r3(1 * f), r3(0.2 * f))}
    return {2: (r3(0.15 * f), r3(0.03 * f)), 8: (r3(0.03 * f), r3(0.005 * f)),
            3: (r3(0.02 * f), r3(0.005 * f))}


# --------------------------------------------------------------------------
# chests
# row: [weight or chance, type, grade min, grade bound (excl), count min, count bound, kind min, kind max]
# types: 0 jewels, 1 coins, 3 material, 5 aura, 6 spinner, 9/10/11 parts 1/2/3
# --------------------------------------------------------------------------

CASH, GOLD, MAT, AURA, SPIN, P1, P2, P3 = 0, 1, 3, 5, 6, 9, 10, 11


def row(w, t, g0, g1, c0, c1):
    return texts([w, t, g0, g1, c0, c1, 0, 0])


def chest(mode, minutes, rows, name):
    return {"chestBase": texts([mode, 0, 0, minutes]), "appear": rows}, name


CHESTS = {
    # ground chests, free-for-all
    1000: chest(1, 0, [row(5, GOLD, 0, 1, 60, 150), row(3, MAT, 0, 2, 1, 3),
                       row(1, P1, 0, 1, 1, 2), row(1, P2, 0, 1, 1, 2), row(1, P3, 0, 1, 1, 2),
                       row(1, CASH, 0, 1, 1, 4)], "Wooden chest"),
    1001: chest(1, 0, [row(4, GOLD, 0, 1, 150, 300), row(3, MAT, 0, 3, 1, 4),
                       row(1, P1, 0, 2, 1, 2), row(1, P2, 0, 2, 1, 2), row(1, P3, 0, 2, 1, 2),
                       row(1, CASH, 0, 1, 2, 6)], "Silver chest"),
    1002: chest(0, 0, [row(1, GOLD, 0, 1, 300, 600), row(1, MAT, 1, 3, 2, 4),
                       row(0.5, P1, 0, 3, 1, 2), row(0.5, P2, 0, 3, 1, 2), row(0.5, P3, 0, 3, 1, 2),
                       row(0.3, CASH, 0, 1, 5, 11)], "Golden chest"),
    # green shop offer
    1003: chest(0, 0, [row(1, GOLD, 0, 1, 400, 800), row(1, MAT, 0, 3, 2, 5),
                       row(0.6, P1, 0, 3, 1, 3), row(0.6, P2, 0, 3, 1, 3), row(0.6, P3, 0, 3, 1, 3)],
                "Green chest"),
    # plain chests (parts, materials, coins); slot chests carry an opening time
    1004: chest(0, 360, [row(1, GOLD, 0, 1, 1000, 2000), row(1, MAT, 1, 4, 3, 6),
                         row(1, P1, 1, 4, 1, 3), row(1, P2, 1, 4, 1, 3), row(1, P3, 1, 4, 1, 3),
                         row(0.3, CASH, 0, 1, 10, 21)], "Advanced chest"),
    1005: chest(0, 720, [row(1, GOLD, 0, 1, 2500, 5000), row(1, MAT, 2, 5, 4, 8),
                         row(1, P1, 2, 5, 2, 4), row(1, P2, 2, 5, 2, 4), row(1, P3, 2, 5, 2, 4),
                         row(0.5, CASH, 0, 1, 20, 41)], "Premium chest"),
    1006: chest(0, 1440, [row(1, GOLD, 0, 1, 6000, 12000), row(1, MAT, 3, 7, 5, 10),
                          row(1, P1, 3, 7, 2, 5), row(1, P2, 3, 7, 2, 5), row(1, P3, 3, 7, 2, 5),
                          row(1, CASH, 0, 1, 40, 81)], "Legendary chest"),
    1007: chest(0, 60, [row(1, GOLD, 0, 1, 300, 700), row(1, MAT, 0, 3, 2, 4),
                        row(0.5, P1, 0, 2, 1, 3), row(0.5, P2, 0, 2, 1, 3), row(0.5, P3, 0, 2, 1, 3)],
                "Bronze slot chest"),
    1008: chest(0, 180, [row(1, GOLD, 0, 1, 600, 1200), row(1, MAT, 1, 3, 2, 5),
                         row(0.7, P1, 0, 3, 1, 3), row(0.7, P2, 0, 3, 1, 3), row(0.7, P3, 0, 3, 1, 3),
                         row(0.2, CASH, 0, 1, 5, 11)], "Silver slot chest"),
    # free chest of the menu button
    1010: chest(0, 0, [row(1, GOLD, 0, 1, 200, 500), row(1, MAT, 0, 2, 1, 3),
                       row(0.4, P1, 0, 2, 1, 2), row(0.4, P2, 0, 2, 1, 2), row(0.4, P3, 0, 2, 1, 2),
                       row(0.2, SPIN, 0, 1, 1, 2), row(0.2, AURA, 0, 1, 1, 2)], "Free chest"),
    # character chests (spinners, auras), ground chests of 10 vs 10 first
    1100: chest(1, 0, [row(5, GOLD, 0, 1, 60, 150), row(2, SPIN, 0, 1, 1, 2),
                       row(2, AURA, 0, 1, 1, 2), row(1, CASH, 0, 1, 1, 4)], "Wooden character chest"),
    1101: chest(1, 0, [row(4, GOLD, 0, 1, 150, 300), row(2, SPIN, 0, 2, 1, 2),
                       row(2, AURA, 0, 2, 1, 2), row(1, CASH, 0, 1, 2, 6)], "Silver character chest"),
    1102: chest(0, 0, [row(1, GOLD, 0, 1, 300, 600), row(0.8, SPIN, 0, 2, 1, 3),
                       row(0.8, AURA, 0, 2, 1, 3), row(0.3, CASH, 0, 1, 5, 11)], "Golden character chest"),
    1103: chest(0, 0, [row(1, GOLD, 0, 1, 400, 800), row(1, SPIN, 0, 2, 1, 3),
                       row(1, AURA, 0, 2, 1, 3)], "Green character chest"),
    1104: chest(0, 360, [row(1, GOLD, 0, 1, 1000, 2000), row(1, SPIN, 0, 2, 2, 4),
                         row(1, AURA, 0, 2, 2, 4), row(0.25, SPIN, 2, 3, 1, 2),
                         row(0.3, CASH, 0, 1, 10, 21)], "Advanced character chest"),
    1105: chest(0, 720, [row(1, GOLD, 0, 1, 2500, 5000), row(1, SPIN, 1, 3, 2, 5),
                         row(1, AURA, 1, 3, 2, 5), row(0.1, SPIN, 3, 4, 1, 2),
                         row(0.1, AURA, 3, 4, 1, 2), row(0.5, CASH, 0, 1, 20, 41)], "Premium character chest"),
    1106: chest(0, 1440, [row(1, GOLD, 0, 1, 6000, 12000), row(1, SPIN, 2, 4, 2, 5),
                          row(1, AURA, 2, 4, 2, 5), row(1, CASH, 0, 1, 40, 81)], "Legendary character chest"),
    1107: chest(0, 60, [row(1, GOLD, 0, 1, 300, 700), row(1, SPIN, 0, 1, 1, 3),
                        row(0.6, AURA, 0, 1, 1, 3)], "Bronze character slot chest"),
    1108: chest(0, 180, [row(1, GOLD, 0, 1, 600, 1200), row(1, SPIN, 0, 2, 1, 3),
                         row(1, AURA, 0, 2, 1, 3), row(0.2, CASH, 0, 1, 5, 11)], "Silver character slot chest"),
}

SLOT_CHESTS = [1004, 1005, 1006, 1007, 1008, 1104, 1105, 1106, 1107, 1108]


def build_balance():
    # ---- typed cache, in load order -----------------------------------------
    put("Ads_Banner", 0, S_int(), "banner switch; 0 = off")
    put("Ads_Interstitial", 1, S_int(), "interstitial switch; 1 = on")
    put("ResultCoinBox", {"ResultCoinBox": texts([5, 10, 21])},
        S_obj({"ResultCoinBox": S_arr(3, of="int")}),
        "[0] honey per box, [1]..[2) box multiplier")
    put("JewelryCount", texts([20, 15, 10, 6, 3, 1]), S_arr(1, of="int"))
    put("JewelryGold", texts([1, 2, 5, 10, 20, 50]), S_arr(6, of="int"), "coins per jewel type 0..5")
    put("HealCount", 10, S_int())
    put("Heal", 20, S_int())
    put("StarPointCount", 60, S_int())
    death_lv = [10, 20, 35, 50, 75, 100]
    put("DeathLv", texts(death_lv), S_arr(1, of="int"), "ascending level thresholds")
    put("DeathJewelry", [texts(r) for r in [[3, 1, 0, 0, 0, 0], [4, 2, 1, 0, 0, 0], [5, 3, 1, 1, 0, 0],
                                             [6, 3, 2, 1, 1, 0], [6, 4, 2, 2, 1, 0], [8, 4, 3, 2, 1, 1]]],
        {"shape": "arrarr", "rows_min": len(death_lv), "row": S_arr(6, of="int")})
    put("PlayerCount", {"User": 6, "AI": 20}, S_obj({"User": "int", "AI": "int"}))
    put("AI_Level", 1.2, S_float())
    for i, (mx, base, up, v0, v1, v2, v3) in enumerate(STATUS):
        put("Status_%d" % i, {"StartLv": 1, "MaxLv": mx, "BaseStatus": base, "LvUpStatus": up,
                              "Gold_Var0": v0, "Gold_Var1": v1, "Gold_Var2": v2, "Gold_Var3": v3},
            dict(S_obj(STATUS_FIELDS), record="status"))
    put("MapSizePlayerDeath", texts([12, 10, 8, 6, 4, 2]), S_arr(1, of="int"))
    put("MapSizeChange", texts([1, 0.9, 0.8, 0.7, 0.6, 0.5]), S_arr(1, of="float"), "[0] normal map scale")
    put("OfflineGoldTimeMinut", 480, S_int())
    put("outRewardGoldRatio", 1.1, S_float(), "divisor of reward gold; read as 32-bit float")
    put("UserExp_Req", 100, S_int())
    put("UserExpSend_Status", 10, S_int())
    put("UserExpSend_Mvp", 50, S_int())
    put("clanCreateGold", 10000, S_int(1), "coin price of a new clan")
    put("LowLevelLimit", 5, S_int())
    put("LowLevelFindLimit", 10, S_int())
    put("FriendMaxUser", 50, S_int(1, 50), "friend and request limit; the friend header always says /50")
    put("FriendPlayerCount", 6, S_int())
    put("Team_Reward", 30, S_int())
    put("DashSpeed", 2.2, S_float())
    put("vs10_Time", 300, S_int())
    put("vs10_JewelryCount", texts([30, 20, 12, 8, 4, 2]), S_arr(1, of="int"))
    put("vs10_StarPointCount", 80, S_int())
    put("vs10_Heal", 25, S_int())
    put("vs10_HealCount", 12, S_int())
    put("HealCount_T2", 6, S_int())
    put("vs10_DashSpeed", 1.8, S_float())
    put("vs10_DashTime", 3, S_float())
    put("DeathStarPer", 0.5, S_float())
    put("MultiplayerBGTimeout", 10, S_int())
    put("Chest_Count", 2, S_int())
    put("Chest_CoolTime", 30, S_float())
    put("Chest_Per", [{"ChestID": "1000", "CheckRate": "70"}, {"ChestID": "1001", "CheckRate": "25"},
                      {"ChestID": "1002", "CheckRate": "5"}], CHESTPER_SHAPE)
    put("vs10_Chest_Count", 2, S_int())
    put("vs10_Chest_CoolTime", 40, S_float())
    put("vs10_Chest_Per", [{"ChestID": "1100", "CheckRate": "70"}, {"ChestID": "1101", "CheckRate": "25"},
                           {"ChestID": "1102", "CheckRate": "5"}], CHESTPER_SHAPE)
    put("LadderScore", {"NearbyScore": texts([100, 100]), "KillScore": texts([10, 20, 30]),
                        "DeathScore": texts([-30, -20, -10])},
        S_obj({"NearbyScore": S_arr(2, of="int"), "KillScore": S_arr(3, of="int"),
               "DeathScore": S_arr(3, of="int")}))
    cache_count = len(manifest)
    for e in manifest:
        e["cache"] = True

    # ---- start-up --------------------------------------------------------------
    put("defaultGold", 1000, S_int(), "coins of a first start")

    # ---- battle character --------------------------------------------------------
    put("PingLimit", 300, S_int(), "milliseconds")
    put("LavaZoneTime", 0.7, S_double())
    put("LavaZoneDamage", 0.05, S_float())
    put("TransformStatusUp", 1.2, S_float())
    orb_cols = {"1": "float", "2": "double"}
    put("Orb_1", texts([1, 1.5, 10]), S_arr(3, columns=orb_cols), "red: attack x1.5 for 10 s")
    put("Orb_2", texts([2, 1.5, 10]), S_arr(3, columns=orb_cols), "blue: defence x1.5 for 10 s")
    put("Orb_3", texts([3, 1.5, 10]), S_arr(3, columns=orb_cols), "green: life x1.5 for 10 s")

    # ---- battle world -------------------------------------------------------------
    put("OrbCount", texts([5]), S_arr(1, of="int"), "orb cap = 3 x [0]")
    caps = [4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 3, 3]
    put("CrashObjectCount", texts(caps), S_arr(20, of="int"))
    for i in range(20):
        tier = i // 4                     # 0..4
        energy = [2, 3, 4, 6, 8][tier]
        stars = [2, 3, 5, 7, 10][tier]
        jewels = [[2, 1, 0, 0, 0, 0], [3, 2, 1, 0, 0, 0], [3, 2, 2, 1, 0, 0],
                  [4, 3, 2, 1, 1, 0], [4, 3, 2, 2, 1, 1]][tier]
        if i >= 18:                      # the two kinds refilled while every area is flooded
            energy, stars, jewels = 3, 4, [3, 2, 1, 0, 0, 0]
        put("DestroyObjects_%d" % (1000 + i), texts([energy, 0, 0, stars] + jewels),
            S_arr(10, columns={"0": "float", "3": "int", "4": "int", "5": "int", "6": "int",
                               "7": "int", "8": "int", "9": "int"}))
    put("Orb_DestroyObjAtkPer", 2, S_int())

    # ---- match networking -------------------------------------------------------------
    put("JoinRoomScore", 200, S_int(), "largest ladder difference of a random room choice")
    put("LadderGroup", texts([300, 800, 1500, 2500, 4000, 6000, 100000]), S_arr(1, of="int"))
    put("PhotonProtocolForiOS", 999, S_int(), "iOS uses TCP only below this build code")
    put("ProhibitedAreaTime", 20, S_double(), "seconds per lava cycle")
    skin_open = [1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14]
    put("SkinOpenLv", texts(skin_open), S_arr(15, of="int"), "player level opening skin 80000+i")

    # ---- main menu ---------------------------------------------------------------------
    put("freeRewardGold", 500, S_int())
    put("movieAdsRewardGold", 100, S_float())
    put("movieAdsRewardCash", 5, S_int())
    put("LoginReward_Time", [texts([8, 10]), texts([12, 14]), texts([18, 20])],
        {"shape": "arrarr", "rows_min": 3, "row": S_arr(2, of="int")}, "local hours [start, end)")
    put("LoginReward_Gold", 150, S_float())
    week = [10, 10, 20, 10, 10, 20, 50]
    attendance = [v * (1 + w // 2) for w in range(4) for v in week]
    attendance[27] = 300
    put("Attendance", texts(attendance), S_arr(28, of="int"), "jewels of attendance day k+1")
    put("freeChestTime", 240, S_int(), "minutes")
    put("UserExpSend_ChestBox", 5, S_int())
    put("UserExpSend_ItemLvUp", 2, S_int())

    # characters of the menu carousel (plus the stored default 100 and the
    # old item selector shape under "Character")
    chars = [
        (100, "0", "0", ("10", "1", "100", "5", "2", "100", "100", "10", "100", "5", "0.05", "1",
                         "100", "1", "100", "0.8", "0", "1", "100", "2", "100", "5", "0.1", "100", "100", "10")),
        (10000, "0", "0", ("10", "1", "100", "5", "2", "100", "100", "10", "100", "5", "0.05", "1",
                           "100", "1", "100", "0.8", "0", "1", "100", "2", "100", "5", "0.1", "100", "100", "10")),
        (10100, "1", "3000", ("14", "1.4", "100", "4", "1.5", "100", "80", "8", "100", "5.5", "0.06", "1",
                              "110", "1.1", "100", "0.7", "0", "1", "90", "2", "100", "5", "0.1", "100", "150", "12")),
        (10200, "2", "8000", ("9", "0.9", "100", "8", "3", "100", "140", "14", "100", "4.5", "0.04", "1",
                              "90", "0.9", "100", "0.9", "0", "1", "120", "2", "100", "5", "0.1", "100", "200", "15")),
    ]
    base_fields = ["Grade", "OutGameMaxLv", "InGameMaxLv", "InLvExp1", "InLvExp2", "InLvExp3", "MOV_Start",
                   "MOV_Acceleration", "View_Range", "Attack_Angle", "Attack_Range", "Move_Delay",
                   "Attack_Push", "PrefabName", "BuyGold"]
    status_fields = ["Lv", "ATK_Base", "ATK_LvUp", "ATK_MaxLv", "DEF_Base", "DEF_LvUp", "DEF_MaxLv",
                     "HP_Base", "HP_LvUp", "HP_MaxLv", "MOV_Base", "MOV_LvUp", "MOV_MaxLv", "SPIN_Base",
                     "SPIN_LvUp", "SPIN_MaxLv", "Attack_Delay_Base", "Attack_Delay_LvUp",
                     "Attack_Delay_MaxLv", "DashGauge_Base", "DashGauge_LvUp", "DashGauge_MaxLv",
                     "DashRecovery_Base", "DashRecovery_LvUp", "DashRecovery_MaxLv", "LvUpGpld",
                     "GetUserLvExp"]
    for cid, grade, buy, st in chars:
        base_vals = [grade, "100", "30", "10", "20", "30", st[9], "0.5", "12", "90", "2.5", "0.1", "1.5",
                     "Character_%d" % cid, buy]
        put("Character_%d" % cid, {"Character_Base": dict(zip(base_fields, base_vals)),
                                   "Character": {"BuyGold": int(buy)}},
            S_obj({"Character_Base": S_obj({f: "text" for f in base_fields}),
                   "Character": S_obj({"BuyGold": "int"})}))
        put("Character_%d_1" % cid, {"Character_Status": [dict(zip(status_fields, ("1",) + st))]},
            S_obj({"Character_Status": {"shape": "objarr", "min": 1,
                                        "fields": {f: "text" for f in status_fields}}}))
    put("Symbol_200", {"Symbol": {"BuyGold": 0}}, S_obj({"Symbol": S_obj({"BuyGold": "int"})}),
        "stored default of the flag selector")
    put("MobSpawn", {"MobSpawn": [{"Mob_Key": "Mob_1", "RegenerationTime": 10.0, "Count": 3}]},
        S_obj({"MobSpawn": {"shape": "objarr", "min": 1,
                            "fields": {"Mob_Key": "text", "RegenerationTime": "float", "Count": "int"}}}))
    put("Mob_1", {"CountMin": 1, "CountMax": 3, "View_Range": 8.0, "Attack_Angle": 60, "Attack_Range": 2.0,
                  "Attack_Delay": 1.5, "Move_Delay": 0.2, "Attack_Push": 1.0, "ATK_Base": 5, "DEF_Base": 1,
                  "HP_Base": 40, "MOV_Base": 3.0, "SPIN_Base": 50, "GetExp": 5, "PrefabName": "Mob_1"},
        S_obj({"CountMin": "int", "CountMax": "int", "View_Range": "float", "Attack_Angle": "int",
               "Attack_Range": "float", "Attack_Delay": "double", "Move_Delay": "float",
               "Attack_Push": "float", "ATK_Base": "int", "DEF_Base": "int", "HP_Base": "int",
               "MOV_Base": "float", "SPIN_Base": "int", "GetExp": "int", "PrefabName": "text"}))
    put("MapItemSpawn", {"MapItemSpawn": [{"MapItem_Key": "MapItem_1", "RegenerationTime": 8.0, "Count": 5},
                                          {"MapItem_Key": "MapItem_2", "RegenerationTime": 15.0, "Count": 2}]},
        S_obj({"MapItemSpawn": {"shape": "objarr", "min": 1,
                                "fields": {"MapItem_Key": "text", "RegenerationTime": "float", "Count": "int"}}}))
    put("MapItem_1", {"PrefabName": "MapItem_Star", "Get_Point": 1, "HP_Heal": 0},
        S_obj({"PrefabName": "text", "Get_Point": "int", "HP_Heal": "int"}))
    put("MapItem_2", {"PrefabName": "MapItem_Heal", "Get_Point": 0, "HP_Heal": 20},
        S_obj({"PrefabName": "text", "Get_Point": "int", "HP_Heal": "int"}))
    put("Dash", {"DashSpeed": "2.2", "DashGauge_Down": "20", "DashOverHitTime": "0.5"},
        S_obj({"DashSpeed": "text", "DashGauge_Down": "text", "DashOverHitTime": "text"}))
    put("StartBuff", {"Shield": 3.0, "SpeedUp": 1.2}, S_obj({"Shield": "double", "SpeedUp": "float"}))
    put("inGameRewardGold", {"count": texts([10, 20, 30, 50, 80])}, S_obj({"count": S_arr(1, of="int")}))
    put("comboTime", 1.5, S_float())
    put("comboDamage", 1.2, S_float())

    # ---- equipment: level-up tables --------------------------------------------------------
    for g in range(4):
        L = GRADE_LETTER[g]
        put("Spinner_%s_LvUpCount" % L, texts(SPIN_COUNT[g]), S_arr(5, of="int"))
        put("Spinner_%s_LvUpGold" % L, texts(gold_table(SPIN_GOLD_BASE[g])), S_arr(len(SPIN_COUNT[g]), of="double"))
    for g in range(4):
        L = GRADE_LETTER[g]
        put("Aura_%s_LvUpCount" % L, texts(SPIN_COUNT[g]), S_arr(5, of="int"))
        put("Aura_%s_LvUpGold" % L, texts(gold_table(AURA_GOLD_BASE[g])), S_arr(len(SPIN_COUNT[g]), of="double"))
    for kind in (1, 2, 3):
        for g in range(7):
            put("Parts%d_%d_LvUpCount" % (kind, g), texts(PART_COUNT[g]), S_arr(5, of="int"))
            put("Parts%d_%d_LvUpGold" % (kind, g), texts(gold_table(PART_GOLD_BASE[kind][g])),
                S_arr(len(PART_COUNT[g]), of="double"))
    put("Spinner_MaxLv", texts([len(c) + 1 for c in SPIN_COUNT]), S_arr(4, of="int"))
    put("Parts1_MaxLv", texts([len(c) + 1 for c in PART_COUNT]), S_arr(7, of="int"))
    put("Parts2_MaxLv", texts([len(c) + 1 for c in PART_COUNT]), S_arr(7, of="int"))

    # ---- rank-up ---------------------------------------------------------------------------
    put("SpinnerRankUpGold", texts(SPIN_RANKUP_GOLD), S_arr(3, of="double"), "index grade, spinners and auras")
    for kind in (1, 2, 3):
        put("Parts%d_RankUpGold" % kind, texts(PART_RANKUP_GOLD[kind]), S_arr(6, of="double"))
    for prefix in ("Spinner", "Aura"):
        for g, (b, s) in enumerate([(40, 7), (30, 7), (20, 6)]):
            tab = chance_table(len(SPIN_COUNT[g]) + 1, b, s)
            put("%s_%s_RankUpPer" % (prefix, GRADE_LETTER[g]), texts(tab),
                S_arr(2 * (len(SPIN_COUNT[g]) + 1), of="int"), "percent by main level + sacrifice level - 1")
    for g in range(6):
        tab = chance_table(len(PART_COUNT[g]) + 1, 50 - 5 * g, 6)
        put("Parts1_%d_RankUpPer" % g, texts(tab), S_arr(2 * (len(PART_COUNT[g]) + 1), of="int"))
    # Shells rank up as blades do, a little harder.
    for g in range(6):
        tab = chance_table(len(PART_COUNT[g]) + 1, 45 - 5 * g, 6)
        put("Parts2_%d_RankUpPer" % g, texts(tab), S_arr(2 * (len(PART_COUNT[g]) + 1), of="int"))

    # ---- item records --------------------------------------------------------------------
    item_ids = []

    def add_item(key, rec):
        put(key, rec, S_item())
        item_ids.append(key)

    for g in range(4):
        for s, skin in enumerate(SKINS):
            pairs = spinner_pairs(s % 3, 0.04 * s, SPIN_GRADE_MULT[g])
            add_item("Spinner_%d" % (skin + 1000 * g),
                     item_record(SPIN, g, SPIN_SELL[g], "Icon_Skin_%d" % skin, "Skin_%d" % skin,
                                 SPIN_COUNT[g], gold_table(SPIN_GOLD_BASE[g]), SPIN_RANKUP_GOLD[g], pairs))
    for g in (2, 3):
        for n, offer in enumerate(OFFERS):
            pairs = spinner_pairs(1 + n, 0.6, SPIN_GRADE_MULT[g])
            pairs[9] = (r3(0.05 * SPIN_GRADE_MULT[g]), r3(0.005 * SPIN_GRADE_MULT[g]))
            add_item("Spinner_%d" % (offer + 1000 * (g - 2)),
                     item_record(SPIN, g, SPIN_SELL[g], "Shop_Item_Icon_%d" % (offer - 81900),
                                 "Skin_%d" % offer, SPIN_COUNT[g], gold_table(SPIN_GOLD_BASE[g]),
                                 SPIN_RANKUP_GOLD[g], pairs))
    for g in range(4):
        for k in AURA_KINDS:
            add_item("Aura_%d" % (10000 * (g + 1) + k),
                     item_record(AURA, g, SPIN_SELL[g], "Icon_Aura_%d" % (6000 + k), "Aura_%d" % (6000 + k),
                                 SPIN_COUNT[g], gold_table(AURA_GOLD_BASE[g]), SPIN_RANKUP_GOLD[g],
                                 aura_pairs(k, SPIN_GRADE_MULT[g])))
    for kind in (1, 2, 3):
        ptype = {1: P1, 2: P2, 3: P3}[kind]
        art = PART_ART[kind]
        for g in range(7):
            for k in PART_KINDS:
                add_item("Parts%d_%d" % (kind, PART_BASE[kind] + 10000 * g + k),
                         item_record(ptype, g, PART_SELL[kind][g], "Icon_Parts_%s_%02d" % (art, k),
                                     "Parts_%s_%02d" % (art, k), PART_COUNT[g],
                                     gold_table(PART_GOLD_BASE[kind][g]), PART_RANKUP_GOLD[kind][g],
                                     part_pairs(kind, k, PART_GRADE_MULT[g])))
    material_ids = []
    for g in range(7):
        for k in MATERIAL_KINDS:
            mid = 10000 + 100 * g + k
            put("Material_%d" % mid, texts([MAT, g, MATERIAL_SELL[g], "Icon_Material_%d_%d" % (g, k)]),
                dict(S_arr(4, columns={"2": "double", "3": "text"}), record="material"))
            material_ids.append("Material_%d" % mid)

    # ---- chest item ranges ---------------------------------------------------------------
    for g in range(7):
        put("Material_Grade_%d" % g, ["Material_%d" % (10000 + 100 * g), "Material_%d" % (10000 + 100 * g + MATERIAL_KINDS[-1])],
            dict(S_arr(2, of="id"), prefix="Material_"))
    for g in range(4):
        put("AuraGrade_%s" % GRADE_LETTER[g], ["Aura_%d" % (10000 * (g + 1) + AURA_KINDS[0]),
                                               "Aura_%d" % (10000 * (g + 1) + AURA_KINDS[-1])],
            dict(S_arr(2, of="id"), prefix="Aura_"))
    for g in range(4):
        put("SpinnerGrade_%s" % GRADE_LETTER[g], [str(SKINS[0] + 1000 * g), str(SKINS[-1] + 1000 * g)],
            dict(S_arr(2, of="id"), prefix="Spinner_"))
    for kind in (1, 2, 3):
        for g in range(7):
            first = PART_BASE[kind] + 10000 * g
            put("Parts%d_Grade_%d" % (kind, g), ["Parts%d_%d" % (kind, first), "Parts%d_%d" % (kind, first + PART_KINDS[-1])],
                dict(S_arr(2, of="id"), prefix="Parts%d_" % kind))

    # ---- chests and the present box ---------------------------------------------------------
    for cid in sorted(CHESTS):
        rec, name = CHESTS[cid]
        put("Chest_%d" % cid, rec, CHEST_SHAPE, name)
    put("GameBoxOpenCount", 10, S_int())
    put("GameBox_Great_Max", 30, S_int())
    put("GameBox_Great_ID", ["Chest_1004", "Chest_1104", "Chest_1005", "Chest_1105", "Chest_1006", "Chest_1106"],
        S_arr(1, of="text"))
    put("GameBox_Great_Cou", texts([2, 2, 1, 1, 1, 1]), S_arr(6, of="int"))
    put("GameBox_Normal_Max", 8, S_int())
    put("GameBox_Normal_ID", ["Chest_1007", "Chest_1107", "Chest_1008", "Chest_1108"], S_arr(1, of="text"))
    put("GameBox_Normal_Cou", texts([3, 3, 1, 1]), S_arr(4, of="int"))

    # ---- selling --------------------------------------------------------------------------------
    put("ItemSell_x2_Crystal", 50, S_int(), "jewels for the doubled bulk sale")

    # ---- shop and ads -------------------------------------------------------------------------
    shop5 = S_arr(5, columns={"2": "int", "3": "int", "4": "int"})
    shop4 = S_arr(4, columns={"2": "int", "3": "int"})
    put("Shop_Chest_1", texts([1, 1003, 100, 1, 3]), shop5, "green chest x1")
    put("Shop_Chest_2", texts([2, 1003, 450, 5, 2]), shop5, "green chest x5")
    put("Shop_Chest_3", texts([3, 1003, 1200, 15, 1]), shop5, "green chest x15")
    put("Shop_Chest_4", texts([4, 1004, 250, 1]), shop4, "Advanced")
    put("Shop_Chest_5", texts([5, 1005, 600, 1]), shop4, "Premium")
    put("Shop_Chest_6", texts([6, 1006, 3000, 3]), shop4, "Legendary x3")
    put("Shop_Chest_7", texts([7, 1104, 300, 1]), shop4, "Character Advanced")
    put("Shop_Chest_8", texts([8, 1105, 700, 1]), shop4, "Character Premium")
    put("Shop_Chest_9", texts([9, 1106, 3300, 3]), shop4, "Character Legendary x3")
    put("Shop_ChangeName", 200, S_int())
    put("Shop_ResetStatus", 500, S_int())
    buy_type = ["1", "1", "1", "0", "1", "0", "1", "0", "1", "0", "0", "1", "0", "0", "0"]
    buy_price = [0, 3000, 5000, 150, 12000, 250, 20000, 400, 35000, 600, 800, 60000, 1000, 1300, 1600]
    put("SkinBuyType", buy_type, S_arr(15, of="int"), "0 jewels, 1 coins; index skin - 80000")
    put("SkinBuyPrice", texts(buy_price), S_arr(15, of="int"))
    shop_spinner = ["0"] * 64 + ["1200", "1500"]
    put("Shop_Spinner", shop_spinner, S_arr(66, columns={"64": "int", "65": "int"}),
        "[64] Spinner_82065, [65] Spinner_82066; other slots hold no offer")
    put("Interstitial", {"min": 2, "max": 4}, S_obj({"min": "int", "max": "int"}))
    put("movieAds", {"movieAdsControl": texts([1, 4, 30])}, S_obj({"movieAdsControl": S_arr(3, of="int")}))

    return cache_count, item_ids, material_ids


# --------------------------------------------------------------------------
# localisation
# --------------------------------------------------------------------------

FONT_EN, FONT_KO = 0, 1
loc = []          # (key, english, korean, size)
_loc_seen = set()


def text(key, en, ko, size=30):
    if key in _loc_seen:
        raise SystemExit("duplicate localisation key " + key)
    _loc_seen.add(key)
    loc.append((key, en, ko, size))


SKIN_NAMES = [
    ("Pebble", "조약돌"), ("Acorn", "도토리"), ("Bolt", "볼트"), ("Marble", "구슬"),
    ("Thorn", "가시"), ("Anvil", "모루"), ("Comet", "혜성"), ("Razor", "면도날"),
    ("Boulder", "바위"), ("Cyclone", "회오리"), ("Fang", "송곳니"), ("Fortress", "요새"),
    ("Nova", "노바"), ("Tempest", "폭풍"), ("Titan", "타이탄"),
]


def build_localization():
    text("UserJoinRoom", "{0} joined the battle!", "{0}님이 전투에 참가했습니다!", 26)
    text("UserKill", "{0} defeated {1}", "{0}님이 {1}님을 쓰러뜨렸습니다", 26)
    text("Message_000", "Smash the others and grab the stars!", "상대를 부수고 별을 모으세요!")
    text("Message_001", "The lava is rising! The arena is shrinking!", "용암이 차오릅니다! 경기장이 좁아집니다!")
    text("Message_002", "You turned into a golem!", "골렘으로 변신했습니다!")
    text("Message_003", "Red combo! Attack up!", "레드 콤보! 공격력 상승!")
    text("Message_004", "Blue combo! Defence up!", "블루 콤보! 방어력 상승!")
    text("Message_005", "Green combo! Life up!", "그린 콤보! 체력 상승!")
    text("TeamBattle_Text_Resurrection", "Back in {0} s", "{0}초 후 부활", 40)
    text("TeamBattle_Text_Start", "Collect {0} crowns to win!", "왕관 {0}개를 모으면 승리!", 40)
    text("TeamBattle_Text_BoosterTime", "Booster time! Damage up!", "부스터 타임! 공격력 증가!", 40)
    text("TeamBattle_Text_RemainingTime", "{0} s left!", "{0}초 남았습니다!", 40)
    text("TeamBattle_Text_AdditionalTime", "Overtime! {0} s more!", "연장전! {0}초 추가!", 40)
    text("vs10_Text_Start", "10 vs 10 start! You'll be warned {0} s before the end.",
         "10 대 10 시작! 종료 {0}초 전에 알려 드립니다.", 40)
    text("vs10_Text_End", "{0} s left!", "{0}초 남았습니다!", 40)
    text("SearchingPlayers_Text_Normal", "Searching for players... {0}/{1}", "플레이어 찾는 중... {0}/{1}")
    text("LocalPushTitle", "Grumbleball", "그럼블볼")
    push = {
        1004: ("Advanced chest", "고급 상자"), 1005: ("Premium chest", "프리미엄 상자"),
        1006: ("Legendary chest", "전설 상자"), 1007: ("Bronze chest", "동 상자"),
        1008: ("Silver chest", "은 상자"), 1104: ("Advanced character chest", "고급 캐릭터 상자"),
        1105: ("Premium character chest", "프리미엄 캐릭터 상자"),
        1106: ("Legendary character chest", "전설 캐릭터 상자"),
        1107: ("Bronze character chest", "동 캐릭터 상자"), 1108: ("Silver character chest", "은 캐릭터 상자"),
    }
    for cid in SLOT_CHESTS:
        en, ko = push[cid]
        text("LocalPushChest_%d" % cid, "Your %s is ready to open!" % en, "%s를 열 수 있습니다!" % ko)
    text("Mail_RewardGold_Text_Title", "Mail reward", "우편 보상")
    text("RewardCash_Normal", "Here are your attendance jewels!", "출석 보상 보석을 받았습니다!")
    text("RewardCash_Title", "Attendance reward", "출석 보상")
    comments = {
        100: ("A steady all-rounder.", "균형 잡힌 만능형입니다."),
        10000: ("A steady all-rounder.", "균형 잡힌 만능형입니다."),
        10100: ("Hits hard, breaks easily.", "강하게 치지만 쉽게 부서집니다."),
        10200: ("Slow, sturdy and hard to knock over.", "느리지만 튼튼하고 잘 밀리지 않습니다."),
    }
    for cid, (en, ko) in comments.items():
        text("Character_Comment_%d" % cid, en, ko, 24)
    text("Bottom_Panel_UpGrade_Item_Text_Level", "Lv. {0}", "Lv. {0}", 24)
    text("Bottom_Panel_UpGrade_Item_Text_LevelUp", "+{0}", "+{0}", 22)
    stat_names = {
        0: ("Attack", "공격력", "{0}"), 5: ("Defence", "방어력", "{0}"), 1: ("Life", "체력", "{0}"),
        8: ("Healing", "회복력", "{0}%"), 9: ("Dash Attack", "대시 공격", "{0}%"),
        3: ("Gold Bonus", "골드 보너스", "{0}%"), 4: ("Offline Gold", "오프라인 골드", "{0}"),
    }
    for i in (0, 5, 1, 8, 9, 3, 4):
        en, ko, fmt = stat_names[i]
        text("Status_%d_Text_Name" % i, en, ko, 26)
        if i == 4:
            text("Status_4_Text_Normal", "{0} / min", "분당 {0}", 24)
        else:
            text("Status_%d_Text_Normal" % i, fmt, fmt, 24)
    # The captions of the stats with no upgrade row (the item popups name all ten).
    for i, en, ko in ((2, "Move Speed", "이동 속도"), (6, "Ignore Defence", "방어 무시"), (7, "Dash Time", "대시 시간")):
        text("Status_%d_Text_Name" % i, en, ko, 26)
    text("Equip_Text_RankUpInfo", "Rank up with a second item of the same grade at level 6 or more.",
         "같은 등급의 6레벨 이상 아이템이 하나 더 있어야 승급할 수 있습니다.", 24)
    text("Equip_Text_RankUpFail", "The rank-up failed. Both items are back at level 1.",
         "승급에 실패했습니다. 두 아이템 모두 1레벨이 되었습니다.", 24)
    text("Equip_Text_FreeGold", "Free gold", "무료 골드", 24)
    text("Equip_Text_BuySkin", "Buy skins", "스킨 구매", 24)
    text("T_M_ChestWaitTime", "{0}h", "{0}시간", 24)
    text("Text_SkinOpenLv", "Opens at Lv. {0}", "Lv. {0}에 열림", 22)
    text("Msg_Text_CreatedRoom", "A friend invited you to a room!", "친구가 방에 초대했습니다!")
    text("Text_FriendState", "Online", "온라인", 22)
    text("Text_FriendState_1", "Offline", "오프라인", 22)
    text("Text_FriendState_2", "In a game", "게임 중", 22)
    # The social screens' fixed texts.
    text("Social_Text_Friends", "Friends", "친구", 24)
    text("Social_Text_Clan", "Clan", "클랜", 24)
    text("Social_Text_Requests", "Requests", "친구 요청", 24)
    text("Social_Text_RecentPlayers", "Recent players", "최근 플레이어", 24)
    text("Social_Text_AddFriend", "Add friend", "친구 추가", 22)
    text("Social_Text_Message", "Message", "메시지", 22)
    text("Social_Text_Info", "Info", "정보", 22)
    text("Social_Text_Join", "Join", "참가", 22)
    text("Social_Text_NoRoom", "No room", "방 없음", 22)
    text("Social_Text_Accept", "Accept", "수락", 22)
    text("Social_Text_Decline", "Decline", "거절", 22)
    text("Social_Text_AddByNickname", "Add a friend by nickname", "닉네임으로 친구 추가")
    text("Social_Text_SendRequest", "Send request", "요청 보내기", 24)
    text("Social_Text_NoneNickname", "No player has that nickname.", "그 닉네임의 플레이어가 없습니다.", 24)
    text("Social_Text_RemoveFriend", "Remove friend", "친구 삭제", 24)
    text("Social_Text_FriendFail", "The friend list is full.", "친구 목록이 가득 찼습니다.")
    text("Social_Text_MatchPlayers", "Players of this match", "이번 경기의 플레이어")
    text("Social_Text_Guide", "Add friends by nickname, accept requests, and join a friend's room while the invite is fresh.",
         "닉네임으로 친구를 추가하고, 요청을 수락하고, 초대가 유효한 동안 친구의 방에 참가하세요.", 22)
    text("Social_Text_Close", "Close", "닫기", 24)
    text("Social_Text_OK", "OK", "확인", 24)
    text("ClanForcedExpulsion_Normal", "Remove {0} from the clan?", "{0}님을 클랜에서 추방하시겠습니까?")
    # The clan screens' fixed texts and warnings.
    text("Clan_Text_CreateTitle", "Create a clan", "클랜 만들기", 24)
    text("Clan_Text_JoinTitle", "Join a clan", "클랜 가입", 24)
    text("Clan_Text_NamePlaceholder", "Clan name", "클랜 이름", 22)
    text("Clan_Text_Create", "Create", "만들기", 24)
    text("Clan_Text_Join", "Join", "가입", 24)
    text("Clan_Text_DuplicateClanName", "That clan name is taken.", "이미 있는 클랜 이름입니다.", 22)
    text("Clan_Text_WarningPhrase", "Clan names use letters, digits and _ only.", "클랜 이름에는 문자, 숫자, _만 쓸 수 있습니다.", 22)
    text("Clan_Text_NotClan", "No clan has that name.", "그 이름의 클랜이 없습니다.", 22)
    text("Clan_Text_NotGold", "Not enough coins to create a clan.", "클랜을 만들 코인이 부족합니다.", 22)
    text("Clan_Text_ClanJoinLimit", "That clan is full.", "클랜 인원이 가득 찼습니다.", 22)
    text("Clan_Text_ClanJoinBlacklist", "You were expelled from that clan.", "그 클랜에서 추방되었습니다.", 22)
    text("Clan_Text_Master", "Master", "마스터", 20)
    text("Clan_Text_Write", "Write", "쓰기", 22)
    text("Clan_Text_Leave", "Leave clan", "클랜 탈퇴", 22)
    text("Clan_Text_Expel", "Expel", "추방", 22)
    text("Clan_Text_LeaveQuestion", "Leave the clan?", "클랜을 탈퇴하시겠습니까?")
    text("Clan_Text_LeaveMaster", "You are the clan's master. Leave the clan?", "클랜 마스터입니다. 클랜을 탈퇴하시겠습니까?")
    text("Clan_Text_Yes", "Yes", "예", 24)
    text("Clan_Text_No", "No", "아니요", 24)
    # spinner names
    for s, skin in enumerate(SKINS):
        en, ko = SKIN_NAMES[s]
        text("Skin_%d_Name" % skin, en, ko, 28)
    text("Skin_82065_Name", "Inferno", "인페르노", 28)
    text("Skin_82066_Name", "Glacier", "글레이셔", 28)
    # labels whose key the scenes set
    text("Result_Text_Best", "Best {0}", "최고 {0}", 26)
    text("Share_Text_Score", "I scored {0}!", "{0}점을 얻었어요!", 30)
    text("Share_Text_Title", "Grumbleball", "그럼블볼", 30)
    text("Share_Text_Bottom", "Can you beat me?", "저를 이길 수 있나요?", 24)
    text("Main_Text_Best", "Best {0}", "최고 {0}", 26)
    text("Shop_Text_Days", "{0} days", "{0}일", 22)
    text("Shop_Text_DaysLeft", "{0} days left", "{0}일 남음", 22)
    text("Leaderboard_Text_Kill", "{0} defeated {1}", "{0}님이 {1}님을 쓰러뜨렸습니다", 24)
    text("InGameLvUp_Text_SkillPoint", "Skill points", "스킬 포인트", 22)
    text("InGameLvUp_Text_Level", "Level", "레벨", 22)
    # common plain labels
    plain = [
        ("Common_Text_OK", "OK", "확인"), ("Common_Text_Cancel", "Cancel", "취소"),
        ("Common_Text_Close", "Close", "닫기"), ("Common_Text_Yes", "Yes", "예"), ("Common_Text_No", "No", "아니요"),
        ("Common_Text_Buy", "Buy", "구매"), ("Common_Text_Sell", "Sell", "판매"), ("Common_Text_Open", "Open", "열기"),
        ("Sell_Text_MaterialTitle", "Material", "재료"), ("Sell_Text_Making", "Make", "제작"),
        ("Sell_Text_Question", "Sell this stack?", "이 재료를 판매하시겠습니까?"),
        ("Sell_Text_SelectMaterial", "Sell materials by grade", "등급별 재료 판매"),
        ("Sell_Text_SelectParts1", "Sell blades by grade", "등급별 블레이드 판매"),
        ("Sell_Text_SelectParts2", "Sell shells by grade", "등급별 쉘 판매"),
        ("Sell_Text_SelectParts3", "Sell cores by grade", "등급별 코어 판매"),
        ("Sell_Text_Double", "Sell for double", "두 배로 판매"),
        ("Common_Text_Equip", "Equip", "장착"), ("Common_Text_Equipped", "Equipped", "장착됨"),
        ("Common_Text_LevelUp", "Level up", "레벨 업"), ("Common_Text_RankUp", "Rank up", "등급 업"),
        ("Common_Text_Max", "MAX", "MAX"), ("Common_Text_Loading", "Loading...", "불러오는 중..."),
        ("Common_Text_LongLoading", "Preparing game data. This may take a moment.",
         "게임 데이터를 준비하고 있습니다. 잠시만 기다려 주세요."),
        ("Common_Text_Retry", "Retry", "다시 시도"),
        ("Main_Text_Start", "Battle!", "전투 시작!"), ("Main_Text_Shop", "Shop", "상점"),
        ("Main_Text_Upgrade", "Upgrade", "강화"), ("Main_Text_Social", "Friends", "친구"),
        ("Main_Text_Ranking", "Ranking", "랭킹"), ("Main_Text_Settings", "Settings", "설정"),
        ("Mode_Text_FreeForAll", "Free for all", "개인전"), ("Mode_Text_10vs10", "10 vs 10", "10 대 10"),
        ("Mode_Text_3vs3", "3 vs 3", "3 대 3"),
        ("Upgrade_Tab_Status", "Status", "능력치"), ("Upgrade_Tab_Spinner", "Spinners", "스피너"),
        ("Upgrade_Tab_Aura", "Auras", "오라"), ("Upgrade_Tab_Parts1", "Blades", "블레이드"),
        ("Upgrade_Tab_Parts2", "Shells", "쉘"), ("Upgrade_Tab_Parts3", "Cores", "코어"),
        ("Upgrade_Tab_Material", "Materials", "재료"),
        ("Shop_Tab_Normal", "Chests", "상자"), ("Shop_Tab_Jewel", "Jewels", "보석"),
        ("Shop_Tab_Ticket", "Tickets", "이용권"), ("Shop_Tab_Skin", "Skins", "스킨"),
        ("Popup_Text_NotEnoughGold", "Not enough coins.", "코인이 부족합니다."),
        ("Popup_Text_NotEnoughJewel", "Not enough jewels.", "보석이 부족합니다."),
        ("Popup_Text_NetworkError", "Network error. Please try again.", "네트워크 오류입니다. 다시 시도해 주세요."),
        ("Popup_Text_ServerError", "The server is not answering. Please try again later.",
         "서버가 응답하지 않습니다. 잠시 후 다시 시도해 주세요."),
        ("Popup_Text_Update", "A new version is available. Please update the game.",
         "새 버전이 있습니다. 게임을 업데이트해 주세요."),
        ("Popup_Text_Ban", "This account has been suspended.", "이 계정은 이용이 정지되었습니다."),
        ("Popup_Text_SlotFull", "All chest slots are full.", "상자 슬롯이 모두 찼습니다."),
        ("Popup_Text_LogOut", "Log out?", "로그아웃 하시겠습니까?"),
        ("Result_Text_Title", "Result", "결과"), ("Result_Text_Victory", "Victory!", "승리!"),
        ("Result_Text_Defeat", "Defeat", "패배"), ("Result_Text_Kills", "Kills", "처치"),
        ("Result_Text_Honey", "Honey", "꿀"),
        # rankings, nickname, settings, stages and characters
        ("Rank_Tab_Top", "Top ranks", "순위"), ("Rank_Tab_HallOfFame", "Hall of fame", "명예의 전당"),
        ("Rank_Text_Name", "Name", "이름"), ("Rank_Text_Score", "Score", "점수"),
        ("Rank_Text_NoRank", "No rank", "순위 없음"),
        ("NickName_Text_Title", "Choose your nickname", "닉네임을 정해 주세요"),
        ("NickName_Text_Refused", "This nickname cannot be used.", "사용할 수 없는 닉네임입니다."),
        ("NickName_Text_Taken", "This nickname is already taken.", "이미 사용 중인 닉네임입니다."),
        ("Settings_Text_Music", "Music", "배경음"), ("Settings_Text_Sound", "Sound", "효과음"),
        ("Settings_Text_Credits", "Credits", "만든 사람들"), ("Settings_Text_Help", "Help", "도움말"),
        ("Settings_Text_SocialPage", "Our page", "공식 페이지"), ("Settings_Text_Community", "Community", "카페"),
        ("Settings_Text_MoreGames", "More games", "다른 게임"), ("Settings_Text_Rate", "Rate", "평가하기"),
        ("Settings_Text_Share", "Share", "공유하기"), ("Settings_Text_Picture", "Picture", "프로필 사진"),
        ("Stage_Text_Title", "Stages", "스테이지"), ("Main_Text_Characters", "Characters", "캐릭터"),
    ]
    for key, en, ko in plain:
        text(key, en, ko, 28)
    shop_texts()
    free_gold_texts()


def shop_texts():
    """The shop page's fixed texts."""
    shop = [
        ("Shop_Text_GreenChest", "Green chest", "초록 상자"),
        ("Shop_Text_AdvancedChest", "Advanced chest", "고급 상자"),
        ("Shop_Text_PremiumChest", "Premium chest", "프리미엄 상자"),
        ("Shop_Text_LegendaryChest", "Legendary chest", "전설 상자"),
        ("Shop_Text_CharacterAdvancedChest", "Advanced spinner chest", "고급 스피너 상자"),
        ("Shop_Text_CharacterPremiumChest", "Premium spinner chest", "프리미엄 스피너 상자"),
        ("Shop_Text_CharacterLegendaryChest", "Legendary spinner chest", "전설 스피너 상자"),
        ("Shop_Text_SoldOut", "Sold out today", "오늘 매진"),
        ("Shop_Text_FreeGold", "Free gold", "무료 골드"),
        ("Shop_Text_VideoGold", "Gold for a video", "영상 보고 골드"),
        ("Shop_Text_VideoJewel", "Jewels for a video", "영상 보고 보석"),
        ("Shop_Text_ChangeName", "Change nickname", "닉네임 변경"),
        ("Shop_Text_ResetStatus", "Reset stats", "능력치 초기화"),
        ("Shop_Text_BuyQuestion", "Buy this for jewels?", "보석으로 구매하시겠습니까?"),
        ("Shop_Text_Owned", "Owned", "보유 중"),
        ("Shop_Text_Info", "Info", "정보"),
        ("Shop_Text_CashInfo", "About payments", "결제 안내"),
        ("Shop_Text_TicketHelp", "Tickets run for the days shown from the day of purchase.",
         "이용권은 구매한 날부터 표시된 기간 동안 유지됩니다."),
        ("Shop_Text_Ticket_AdEarningGold_x2", "Double video gold", "영상 골드 2배"),
        ("Shop_Text_Ticket_AdEarningGold_x3", "Triple video gold", "영상 골드 3배"),
        ("Shop_Text_Ticket_RemoveVideo", "No videos", "영상 없음"),
        ("Shop_Text_Ticket_Cash_Day7", "Daily jewels, 7 days", "매일 보석 7일"),
        ("Shop_Text_Ticket_Cash_Day30", "Daily jewels, 30 days", "매일 보석 30일"),
        ("Shop_Text_Ticket_RemoveInterstitialAds", "No adverts", "광고 제거"),
        ("Shop_Text_JewelPack_0", "A pouch of jewels", "보석 주머니"),
        ("Shop_Text_JewelPack_1", "A bag of jewels", "보석 가방"),
        ("Shop_Text_JewelPack_2", "A box of jewels", "보석 상자"),
        ("Shop_Text_JewelPack_3", "A chest of jewels", "보석 궤짝"),
        ("Shop_Text_JewelPack_4", "A cart of jewels", "보석 수레"),
        ("Shop_Text_JewelPack_5", "A vault of jewels", "보석 금고"),
    ]
    for key, en, ko in shop:
        text(key, en, ko, 26)


def free_gold_texts():
    """The free-gold block's captions (one per look of its buttons) and the purchase-error popup."""
    block = [
        ("FreeGold_Text_Free", "Free gold", "무료 골드"),
        ("FreeGold_Text_FreeCoolTime", "Next free gold in", "다음 무료 골드까지"),
        ("FreeGold_Text_Video", "Watch a video", "영상 보기"),
        ("FreeGold_Text_VideoCoolTime", "Next video in", "다음 영상까지"),
        ("FreeGold_Text_Sellout", "No video right now", "지금은 볼 영상이 없습니다"),
        ("FreeGold_Text_CountOut", "No more videos today", "오늘의 영상을 모두 봤습니다"),
    ]
    for key, en, ko in block:
        text(key, en, ko, 24)
    text("InAppBuyError_Text_Normal", "The purchase could not be completed.", "구매를 완료하지 못했습니다.", 28)


def write_json(path, obj_text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(obj_text)


def main():
    cache_count, item_ids, material_ids = build_balance()
    build_localization()
    os.makedirs(DATA, exist_ok=True)

    # balance.json: one entry per line
    lines = []
    for k, v in balance:
        lines.append("    " + json.dumps({"KeyData": k, "ValueData": v}, ensure_ascii=False))
    out = ('{\n  "BalanceDataVersion": %d,\n  "BalanceDataList": [\n%s\n  ]\n}\n'
           % (BALANCE_VERSION, ",\n".join(lines)))
    json.loads(out)
    write_json(os.path.join(DATA, "balance.json"), out)

    lines = []
    for key, en, ko, size in loc:
        for lang, t, font in (("English", en, FONT_EN), ("Korean", ko, FONT_KO)):
            lines.append("    " + json.dumps({"Language": lang, "Localization_Key": key,
                                              "Localization_Data": t, "Localization_Size": size,
                                              "Localization_FontIndex": font}, ensure_ascii=False))
    out = ('{\n  "LocalizationDataVersion": %d,\n  "LocalizationDataList": [\n%s\n  ]\n}\n'
           % (LOCALIZATION_VERSION, ",\n".join(lines)))
    json.loads(out)
    write_json(os.path.join(DATA, "localization.json"), out)

    def placeholders(s):
        return [p for p in ("{0}", "{1}") if p in s]

    man = {
        "about": "Every key of the built-in data sets with the shape its reader expects. "
                 "Shapes: int/float/double = whole value is a decimal text (an int may name its 'least' "
                 "and 'most' value); arr = JSON array of "
                 "strings with at least 'min' entries, every entry typed 'of' or the listed 'columns' "
                 "(index -> int/float/double/text/id); arrarr = JSON array of 'row' arrays, at least "
                 "'rows_min'; obj = JSON object, 'fields' name -> int/float/double/text (JSON number "
                 "or string) or a nested shape; objarr = JSON array of objects with 'fields' "
                 "(int_text = a string holding a decimal integer); 'cache' marks the keys the typed "
                 "cache loads, in load order; 'record' names the shared record layouts (item, status, "
                 "chest, material); 'id' entries name an item id with or without the 'prefix'.",
        "balance_version": BALANCE_VERSION,
        "localization_version": LOCALIZATION_VERSION,
        "languages": ["English", "Korean"],
        "balance": manifest,
        "localization": [{"key": key, "placeholders": placeholders(en)} for key, en, _, _ in loc],
    }
    write_json(os.path.join(DATA, "keys.manifest.json"),
               json.dumps(man, ensure_ascii=False, indent=1) + "\n")

    print("balance keys: %d (typed cache %d), item records: %d, material records: %d, "
          "localisation keys: %d (%d items)"
          % (len(balance), cache_count, len(item_ids), len(material_ids), len(loc), 2 * len(loc)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
