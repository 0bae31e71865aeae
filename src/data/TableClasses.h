#pragma once

#include "data/TableClass.h"
#include "data/TableDefinitions.h"

// The table classes: each is the generic row over its table's definition.
#define QUORVEL_TABLE_CLASS(ClassName, Table)                                                   \
    class ClassName : public TableClass {                                                       \
    public:                                                                                     \
        ClassName() : TableClass(TableDefinitions::Table()) {}                                  \
    };

QUORVEL_TABLE_CLASS(ClsTJiken, T_JIKEN)
QUORVEL_TABLE_CLASS(ClsTBaikyaku, T_BAIKYAKU)
QUORVEL_TABLE_CLASS(ClsTBukken, T_BUKKEN)
QUORVEL_TABLE_CLASS(ClsTKobetu, T_KOBETU)
QUORVEL_TABLE_CLASS(ClsTKentiku, T_KENTIKU)
QUORVEL_TABLE_CLASS(ClsTShueki, T_SHUEKI)
QUORVEL_TABLE_CLASS(ClsTHyojun, T_HYOJUN)
QUORVEL_TABLE_CLASS(ClsTSikiti, T_SIKITI)
QUORVEL_TABLE_CLASS(ClsTOption, T_OPTION)
QUORVEL_TABLE_CLASS(ClsTTitle, T_TITLE)
QUORVEL_TABLE_CLASS(ClsTVer, T_VER)
QUORVEL_TABLE_CLASS(ClsTProp, T_PROPATY)

#undef QUORVEL_TABLE_CLASS

// A row of any master table; the table is named per object.
class ClsTMst : public TableClass {
public:
    ClsTMst() : TableClass(TableDefinitions::T_MST()) {}
    explicit ClsTMst(const QString &tableName) : ClsTMst() { SetTableName(tableName); }
};
