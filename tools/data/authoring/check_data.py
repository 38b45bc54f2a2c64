#!/usr/bin/env python3
"""Designer's quick check of the authored data (not part of CI).

Reads data/balance.json, data/localization.json and data/keys.manifest.json,
checks every value against its manifest shape and the cross-key rules the
game relies on (rank-up targets, chest ranges, level tables, bags, skins,
names). Prints every problem; exit code 1 when there is one.
"""

import json
import os
import re
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
problems = []


def bad(msg):
    problems.append(msg)


def load(name):
    folder = os.environ.get("GRUMBLE_DATA_DIR", os.path.join(ROOT, "data"))
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)


INT_RE = re.compile(r"^-?[0-9]+$")


def is_int(s):
    return isinstance(s, str) and bool(INT_RE.match(s)) and -2**31 <= int(s) < 2**31


def is_float(s):
    if not isinstance(s, str) or s.strip() != s or s == "":
        return False
    try:
        v = float(s)
    except ValueError:
        return False
    return v == v and abs(v) < 3.4e38


def check_scalar(kind, v, where):
    if kind == "int":
        ok = is_int(v) if isinstance(v, str) else (isinstance(v, int) and not isinstance(v, bool))
    elif kind in ("float", "double"):
        ok = is_float(v) if isinstance(v, str) else isinstance(v, (int, float)) and not isinstance(v, bool)
    elif kind == "text":
        ok = isinstance(v, str)
    elif kind == "int_text":
        ok = is_int(v)
    elif kind == "id":
        ok = isinstance(v, str) and bool(re.match(r"^([A-Za-z0-9]+_)?[0-9]+$", v))
    else:
        ok = False
        bad("%s: unknown scalar kind %s" % (where, kind))
    if not ok:
        bad("%s: %r is not %s" % (where, v, kind))


def check_shape(shape, v, where):
    if isinstance(shape, str):
        check_scalar(shape, v, where)
        return
    t = shape["shape"]
    if t in ("int", "float", "double"):
        check_scalar(t, v, where)
    elif t == "arr":
        if not isinstance(v, list) or not all(isinstance(x, str) for x in v):
            bad("%s: not an array of strings" % where)
            return
        if len(v) < shape["min"]:
            bad("%s: %d entries, needs %d" % (where, len(v), shape["min"]))
        if "of" in shape:
            for i, x in enumerate(v):
                check_scalar(shape["of"], x, "%s[%d]" % (where, i))
        for i, kind in shape.get("columns", {}).items():
            if int(i) < len(v):
                check_scalar(kind, v[int(i)], "%s[%s]" % (where, i))
    elif t == "arrarr":
        if not isinstance(v, list) or len(v) < shape["rows_min"]:
            bad("%s: needs %d rows" % (where, shape["rows_min"]))
            return
        for r, rowv in enumerate(v):
            check_shape(shape["row"], rowv, "%s[%d]" % (where, r))
    elif t == "obj":
        if not isinstance(v, dict):
            bad("%s: not an object" % where)
            return
        for f, fs in shape["fields"].items():
            if f not in v:
                bad("%s: member %s missing" % (where, f))
            else:
                check_shape(fs, v[f], "%s.%s" % (where, f))
    elif t == "objarr":
        if not isinstance(v, list) or len(v) < shape["min"]:
            bad("%s: needs %d objects" % (where, shape["min"]))
            return
        for i, o in enumerate(v):
            check_shape({"shape": "obj", "fields": shape["fields"]}, o, "%s[%d]" % (where, i))
    else:
        bad("%s: unknown shape %s" % (where, t))


def f32(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def main():
    bal = load("balance.json")
    locs = load("localization.json")
    man = load("keys.manifest.json")
    items = bal["BalanceDataList"]
    keys = [i["KeyData"] for i in items]
    if len(keys) != len(set(keys)):
        bad("duplicate balance keys")
    B = {i["KeyData"]: i["ValueData"] for i in items}
    if not all(isinstance(v, str) for v in B.values()):
        bad("a ValueData is not a string")

    def val(k):
        v = B[k]
        return json.loads(v) if v[:1] in "[{" else v

    mkeys = [e["key"] for e in man["balance"]]
    if mkeys != keys:
        bad("manifest and balance set list different keys")
    for e in man["balance"]:
        if e["key"] in B:
            check_shape(e, val(e["key"]), e["key"])
    if sum(1 for e in man["balance"] if e.get("cache")) != 58:
        bad("typed cache must have 58 keys")

    ints = lambda k: [int(x) for x in val(k)]
    L = ["D", "C", "B", "A"]

    # level and rank-up tables
    tables = [("Spinner_%s" % L[g], g, g < 3) for g in range(4)] + \
             [("Aura_%s" % L[g], g, g < 3) for g in range(4)] + \
             [("Parts%d_%d" % (k, g), g, k == 1 and g < 6) for k in (1, 2, 3) for g in range(7)]
    for stem, g, ranks in tables:
        n = len(val(stem + "_LvUpCount"))
        if len(val(stem + "_LvUpGold")) < n:
            bad(stem + ": gold table shorter than count table")
        if ranks:
            if n < 5:
                bad(stem + ": count table too short for a rank-up at level 6")
            per = val(stem + "_RankUpPer")
            if len(per) < 2 * (n + 1):
                bad(stem + "_RankUpPer: too short")
            if any(not 0 <= int(x) <= 100 for x in per):
                bad(stem + "_RankUpPer: outside 0..100")
    if len(val("SpinnerRankUpGold")) < 3 or len(val("Parts1_RankUpGold")) < 6:
        bad("rank-up gold tables do not cover every grade that ranks up")

    # item records and rank-up closure
    item_keys = [k for k in B if re.match(r"^(Spinner|Aura|Parts[123])_[0-9]+$", k)]
    for k in item_keys:
        r = val(k)
        if len(r) < 29:
            bad(k + ": record shorter than 29")
            continue
        prefix, n = k.rsplit("_", 1)
        g = int(r[1])
        step, top = {"Spinner": (1000, 3), "Aura": (10000, 3), "Parts1": (10000, 6)}.get(prefix, (0, 6))
        if step and g < top:
            t = "%s_%d" % (prefix, int(n) + step)
            if t not in B:
                bad(k + ": rank-up target " + t + " missing")
            elif val(t)[3:5] != r[3:5] or int(val(t)[1]) != g + 1:
                bad(t + ": image/name or grade differ from its source " + k)
        if prefix == "Spinner" and not re.match(r"^Skin_[0-9]+$", r[4]):
            bad(k + ": element 4 must be Skin_<n>")
    for s in range(80000, 80015):
        r = val("Spinner_%d" % s)
        if r[3] != "Icon_Skin_%d" % s or r[4] != "Skin_%d" % s or r[1] != "0":
            bad("Spinner_%d: shop skin record" % s)
    for s in (82065, 82066):
        if val("Spinner_%d" % s)[1] != "2":
            bad("Spinner_%d: offer must be grade 2" % s)

    # ranges
    ranges = [("Material_Grade_%d" % g, "Material_", g) for g in range(7)] + \
             [("AuraGrade_%s" % L[g], "Aura_", g) for g in range(4)] + \
             [("SpinnerGrade_%s" % L[g], "Spinner_", g) for g in range(4)] + \
             [("Parts%d_Grade_%d" % (k, g), "Parts%d_" % k, g) for k in (1, 2, 3) for g in range(7)]
    for rk, prefix, g in ranges:
        a, b = [int(x[len(prefix):] if x.startswith(prefix) else x) for x in val(rk)]
        if b < a:
            bad(rk + ": last below first")
        for n in range(a, b + 1):
            key = prefix + str(n)
            if key not in B:
                bad(rk + ": " + key + " missing")
            elif int(val(key)[1]) != g:
                bad(key + ": grade differs from " + rk)
    for g in range(7):
        for k in ("Material_10%d00" % g, "Parts1_4%d0000" % g, "Parts2_5%d0000" % g, "Parts3_6%d0000" % g):
            if k not in B:
                bad("grade price key " + k + " missing")

    # chests
    types = {0: None, 1: None, 3: "Material_Grade_%d", 5: "AuraGrade_%s", 6: "SpinnerGrade_%s",
             9: "Parts1_Grade_%d", 10: "Parts2_Grade_%d", 11: "Parts3_Grade_%d"}
    chest_ids = [int(k[6:]) for k in B if re.match(r"^Chest_[0-9]+$", k)]
    for cid in chest_ids:
        c = val("Chest_%d" % cid)
        mode = int(c["chestBase"][0])
        if mode not in (0, 1) or not c["appear"]:
            bad("Chest_%d: mode or rows" % cid)
        for r in c["appear"]:
            t = int(r[1])
            if t not in types:
                bad("Chest_%d: reward type %d gives nothing" % (cid, t))
                continue
            if float(r[5]) <= float(r[4]) and t != 1:
                bad("Chest_%d: count bound not above minimum" % cid)
            if types[t]:
                g0, g1 = int(r[2]), int(r[3])
                if g1 <= g0:
                    bad("Chest_%d: grade bound not above minimum" % cid)
                for g in range(g0, g1):
                    key = types[t] % (L[g] if "%s" in types[t] else g) if (g < 4 or "%s" not in types[t]) else None
                    if key is None or key not in B:
                        bad("Chest_%d: no range key for type %d grade %d" % (cid, t, g))
    need = {1000, 1003, 1004, 1005, 1006, 1104, 1105, 1106, 1010}
    need |= {int(r["ChestID"]) for r in val("Chest_Per") + val("vs10_Chest_Per")}
    slot = set()
    for bag in ("Great", "Normal"):
        ids = val("GameBox_%s_ID" % bag)
        cou = ints("GameBox_%s_Cou" % bag)
        if len(ids) != len(cou):
            bad("GameBox_%s: ids and counts differ in length" % bag)
        slot |= {int(i[6:]) for i in ids}
    if sum(ints("GameBox_Normal_Cou")) < int(B["GameBox_Normal_Max"]):
        bad("normal bag counts add up to less than its draws")
    if sum(ints("GameBox_Great_Cou")) > int(B["GameBox_Great_Max"]):
        bad("great bag counts exceed its draws")
    if not slot <= set(range(1004, 1009)) | set(range(1104, 1109)):
        bad("a bag id has no slot look")
    for cid in need | slot:
        if cid not in chest_ids:
            bad("Chest_%d missing" % cid)
    for cid in slot:
        if int(val("Chest_%d" % cid)["chestBase"][3]) <= 0:
            bad("Chest_%d: slot chest without opening time" % cid)

    # scalars and divisors
    if f32(B["outRewardGoldRatio"]) == 0 or int(val("ResultCoinBox")["ResultCoinBox"][0]) == 0 \
            or int(B["UserExp_Req"]) == 0:
        bad("a divisor is zero")
    rcb = [int(x) for x in val("ResultCoinBox")["ResultCoinBox"]]
    if rcb[1] > rcb[2]:
        bad("ResultCoinBox bounds")
    for i in range(15):
        st = val("Status_%d" % i)
        if st["Gold_Var1"] == 0:
            bad("Status_%d: Gold_Var1 is zero" % i)
        if i in (2, 6, 7, 10, 11, 12, 13, 14) and not (st["MaxLv"] != -1 and st["MaxLv"] <= 1):
            bad("Status_%d: a row without a tab row must be capped at level 1" % i)
    if val("Status_3")["BaseStatus"] != 0:
        bad("Status_3: BaseStatus should be 0")
    if float(B["ProhibitedAreaTime"]) < 10 or int(B["vs10_Time"]) <= 30:
        bad("match clocks too short")
    if not 0 < val("PlayerCount")["User"] <= 255 or not 0 < int(B["FriendPlayerCount"]) <= 255:
        bad("room sizes must fit a byte")
    dl = ints("DeathLv")
    if dl != sorted(dl) or len(val("DeathJewelry")) < len(dl):
        bad("DeathLv / DeathJewelry")
    lg = ints("LadderGroup")
    if lg != sorted(lg):
        bad("LadderGroup not ascending")
    caps = ints("CrashObjectCount")
    for i, c in enumerate(caps):
        if c > 0 and "DestroyObjects_%d" % (1000 + i) not in B:
            bad("DestroyObjects_%d missing" % (1000 + i))
    so = ints("SkinOpenLv")
    if so != sorted(so) or so[0] > 1:
        bad("SkinOpenLv must ascend from level 1")
    if any(x not in ("0", "1") for x in val("SkinBuyType")):
        bad("SkinBuyType entries must be 0 or 1")
    inter = val("Interstitial")
    if not 1 <= inter["min"] <= inter["max"]:
        bad("Interstitial range")
    if int(val("movieAds")["movieAdsControl"][1]) < 1:
        bad("movieAds batch size")
    w = [[int(x) for x in r] for r in val("LoginReward_Time")]
    if any(not (0 <= a < b <= 24) for a, b in w) or not (w[0][0] < w[1][0] < w[2][0]):
        bad("LoginReward_Time windows")
    if len(val("Attendance")) > 28:
        bad("Attendance longer than 28 days")
    if int(B["freeChestTime"]) <= 0:
        bad("freeChestTime")
    for k in ("Shop_Chest_%d" % i for i in range(1, 10)):
        if int(val(k)[3]) < 1:
            bad(k + ": grants no chest")

    # localisation
    L10 = locs["LocalizationDataList"]
    by = {}
    for it in L10:
        by.setdefault(it["Localization_Key"], {})[it["Language"]] = it
        for f, t in (("Language", str), ("Localization_Key", str), ("Localization_Data", str),
                     ("Localization_Size", int), ("Localization_FontIndex", int)):
            if not isinstance(it.get(f), t):
                bad("localisation item %r: %s" % (it.get("Localization_Key"), f))
    for k, langs in by.items():
        if set(langs) != {"English", "Korean"}:
            bad("localisation key %s lacks a language" % k)
            continue
        pe = set(re.findall(r"\{[0-9]\}", langs["English"]["Localization_Data"]))
        pk = set(re.findall(r"\{[0-9]\}", langs["Korean"]["Localization_Data"]))
        if pe != pk:
            bad("localisation key %s: placeholders differ between languages" % k)
    mloc = {e["key"]: e["placeholders"] for e in man["localization"]}
    if set(mloc) != set(by):
        bad("manifest and localisation set list different keys")
    for k in item_keys:
        if k.startswith("Spinner_") and val(k)[4] + "_Name" not in by:
            bad(k + ": no name text " + val(k)[4] + "_Name")

    for p in problems:
        print("problem:", p)
    print("%d balance keys, %d localisation keys, %d problems" % (len(B), len(by), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
