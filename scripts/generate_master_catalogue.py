#!/usr/bin/env python3
"""Writes src/masters/MasterCatalogueEntries.cpp from the machine-readable table list (tables.json).

usage: scripts/generate_master_catalogue.py [TABLES_JSON]   (default: ../shared/tables.json)
Two catalogues: the masters of this system (from the "masters" list) and the masters of the
appraisal-report system, whose keys are listed below; an entry of the latter that is a master of
ours as well takes our table and columns. The output is committed; run this again only when a
catalogue changes.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "tables.json")
TARGET = os.path.join(ROOT, "src", "masters", "MasterCatalogueEntries.cpp")

# The appraisal-report system's catalogue, in its order.
HYOKA_KEYS = [
    "和暦", "裁判所", "資格", "担当者", "価格の種類文章", "所在", "地目", "家屋番号",
    "用途", "構造", "特記事項文章", "位置交通文章", "付近の状況", "区域区分", "用途地域", "防火地域",
    "画地条件文章", "接面道路文章", "土地の利用状況文章", "供給処理施設文章", "物件特記事項文章", "設備", "床面積現況文章", "品等文章",
    "保守管理の状態文章", "建物の利用状況", "評価条件", "県ｺｰﾄﾞ", "市区町村ｺｰﾄﾞ", "時点修正内容", "標準化補正内容", "地域格差内容",
    "土地補正率文章", "建物評価文章", "評価額決定文章", "位置", "供給処理施設", "接面街路", "地域の概要", "評価の方針文章",
    "積算価格判定文章", "収益価格判定文章", "収益算定内訳定文章", "土地評価文章", "利回り文章", "自然的条件文章", "敷地権の種類", "管理の形態文章",
    "間取り", "管理費等文章", "標準地番号", "基準地番号", "事件記号", "要因条件", "要因項目", "附属資料",
    "優劣３段階", "有無", "管理方式", "管理形態", "積立金種類", "市場性修正内訳", "収益評価文章", "参考価格文章",
    "仕様文章", "現況用途文章", "追記文章", "収益不採用文章", "公法上規制項目文章", "建物区分", "道路の種類", "上水道",
    "下水道", "ガス", "形状", "屋根", "外壁", "内壁", "天井", "床",
    "仕様その他", "比準評価文章", "建物品等内訳", "駐車場", "舗装", "用途現況", "約", "優劣５段階",
    "地勢", "高低差", "接面道路との関係", "敷地権割合", "良否", "返還義務", "占有権原", "更新の種別",
    "建築基準法", "登記簿種類文章", "敷地利用権の種類", "建築年月日種類", "現価率文章", "標準画地補正率文章", "方位", "整理記号",
    "内訳価格文章", "目的物件文章", "官報区域区分", "官報用途地域", "公租公課", "その他費用", "その他収入", "貸倒れ準費",
    "土壌汚染文章", "道路条件文章", "立木文章", "調整価格文章", "日照", "灌漑排水", "難易", "気温",
    "乾湿", "風", "傾斜", "傾斜位置", "地味", "搬出地点", "市場名", "集落名",
    "樹齢林令", "生長性", "立木形質", "撫育状況", "立木名", "賃貸借人文章", "占有者関係文章", "契約目的文章",
    "契約面積文章", "契約期間文章", "地代滞納文章", "特約文章", "農業委員会への届出文章", "登記の有無文章", "賃料区分", "賃貸借原因",
    "農振法上の規制", "森林法", "自然公園法", "保安林", "開発許可", "駅名", "DCF追記文章", "付加文章",
    "参考価格内訳文章", "想定賃料採用の理由文章", "供用種類", "供用構造", "供用箇数", "供用製作者名等", "供用記号番号", "供用その他",
    "供用評価文章", "供用概要文章", "供用現価率文章", "供用機械器具の区分", "供用管理及び利用状況文章", "立木評価文章", "立木内訳文章", "最寄り路線名",
    "距離区分", "単位", "最寄り駅その他", "試算価格の調整文章", "DCF文章", "評価額算出の過程文章", "バス停路線名", "バス停名",
    "滞納管理費内容", "加算管理費内容", "その他控除減価内容", "目的物件特記事項文章", "土地特記事項文章", "建物特記事項文章", "附属建物特記事項文章", "一棟建物特記事項文章",
    "マンション特記事項文章", "評価額算出特記事項文章",]

# Appraisal-system keys that name a master of ours under another key.
HYOKA_SAME_AS = {"市区町村ｺｰﾄﾞ": "市区町村"}

# Where the appraisal system keeps a shared master differently.
HYOKA_OVERRIDES = {
    "裁判所": {"table": "T_SAIBANSHO", "kbn_mst_code": -1, "cols": 1, "col_title": "文章", "col_length": "0"},
    "特記事項文章": {"table": "T_BUN_TOKKI_JIKO"},
}


def cstr(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def entry_line(e):
    return "        {%s, %s, %d, %d, %s, %s}," % (
        cstr(e["key"]), cstr(e["table"]), e["kbn_mst_code"], e["cols"], cstr(e["col_title"]), cstr(e["col_length"]))


def function(name, entries):
    out = ["const std::vector<MasterCatalogueEntry> &%s() {" % name,
           "    static const std::vector<MasterCatalogueEntry> entries{"]
    out += [entry_line(e) for e in entries]
    out += ["    };", "    return entries;", "}"]
    return "\n".join(out)


def own_catalogue(masters):
    entries = []
    for i, m in enumerate(masters, 1):
        assert m["no"] == i, m
        assert m["table"].startswith("T_") and m["table"].replace("_", "").isalnum(), m
        assert m["kbn_mst_code"] >= -2 and m["kbn_mst_code"] < i, m
        entries.append({k: m[k] for k in ("key", "table", "kbn_mst_code", "cols", "col_title", "col_length")})
    assert len({e["key"] for e in entries}) == len(entries)
    assert len({e["table"] for e in entries}) == len(entries)
    return entries


def hyoka_catalogue(own):
    assert len(set(HYOKA_KEYS)) == len(HYOKA_KEYS) == 186
    by_key = {e["key"]: e for e in own}
    position = {key: n for n, key in enumerate(HYOKA_KEYS, 1)}
    entries = []
    for key in HYOKA_KEYS:
        ours = by_key.get(HYOKA_SAME_AS.get(key, key))
        if ours is None:
            entries.append({"key": key, "table": "", "kbn_mst_code": 0, "cols": 0, "col_title": "", "col_length": ""})
            continue
        entry = dict(ours, key=key)
        if entry["kbn_mst_code"] > 0:
            parent = own[entry["kbn_mst_code"] - 1]["key"]
            entry["kbn_mst_code"] = position[next(k for k in HYOKA_KEYS if HYOKA_SAME_AS.get(k, k) == parent)]
        entry.update(HYOKA_OVERRIDES.get(key, {}))
        entries.append(entry)
    return entries


def main():
    data = json.load(open(SOURCE, encoding="utf-8"))
    own = own_catalogue(data["masters"])
    parts = ["// Generated by scripts/generate_master_catalogue.py from the table list; do not edit.",
             '#include "masters/MasterCatalogueEntries.h"', "",
             "// clang-format off",
             function("MasterCatalogueEntries", own), "",
             function("HyokaCatalogueEntries", hyoka_catalogue(own)),
             "// clang-format on"]
    with open(TARGET, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
