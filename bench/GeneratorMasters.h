#pragma once

#include "foundation/EraDate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class SqliteDatabase;

// What the data generator takes from the master database: eras, courts and their branches,
// persons in charge, sale results, case symbols, prefectures and municipalities, and the word
// lists of the entry screens. Masters that a fresh installation leaves empty (courts, branches,
// persons in charge, municipalities, zoning codes, building uses) are filled with a built-in set
// first, through the same reverse registration the screens use, so that the drop-down lists
// offer what the generated rows hold.

struct GeneratorTown {
    double code = 0;  // municipality code, as F_SIKU_CODE holds it
    QString name;
};

struct GeneratorStation {
    QString line;
    QString station;
};

struct GeneratorBranch {
    QString name;
    double priceFactor = 1;  // land prices of the branch's area against the court's level
    std::vector<GeneratorTown> towns;
    std::vector<GeneratorStation> stations;
};

struct GeneratorCourt {
    QString name;
    int prefectureCode = 0;
    QString prefecture;
    double residentialPrice = 0;  // typical residential land price in yen per square metre
    std::vector<GeneratorBranch> branches;
};

struct GeneratorCode {
    int code = 0;
    QString name;
};

struct GeneratorMasters {
    QList<EraRow> eras;
    std::vector<GeneratorCourt> courts;  // in master order; the first is the office's own court
    QStringList persons;
    QStringList saleResults;
    QStringList caseSymbols;
    QStringList groupNames;
    QStringList landCategories;   // 地目
    QStringList roadKinds;        // 道路の種類
    QStringList directions;       // 方位
    QStringList structures;       // 構造
    QStringList layouts;          // 間取り
    QStringList unitPositions;    // 専有部分位置
    QStringList siteRights;       // 敷地権の種類
    QStringList yesNo;            // 有無: first "有", then "無"
    QStringList buildingRoads;    // 建築基準道路
    QStringList marketItems;      // 市場性修正内訳
    QStringList buildingUses;     // 用途
    QStringList currentUses;      // 用途現況
    QStringList commonUseKinds;   // 供用種類
    QStringList commonUseStructures;
    std::vector<GeneratorCode> conditions;  // 要因条件
    std::vector<QStringList> factorItems;   // 要因項目 by condition code (index = code)
    std::vector<GeneratorCode> areaClasses; // 区域区分
    std::vector<GeneratorCode> useDistricts;
    std::vector<GeneratorCode> fireDistricts;
};

// Fills the empty masters (in one transaction) and reads every list. False, with the reason,
// when the master database has no eras or a list cannot be read or written.
bool LoadGeneratorMasters(SqliteDatabase &mst, GeneratorMasters *masters, QString *error);
