#pragma once

#include <QString>

// Short captions and list icons of the property kinds (F_BUKKEN_TYPE) in the entry screens.
QString BukkenKindCaption(int kind);
// Icon key of a kind's list entry; "ID_HYOKA" for kinds without one of their own.
QString BukkenKindIcon(int kind);
// The kind a caption stands for; "一棟" is a sale group, anything unknown 0.
int BukkenKindFromCaption(const QString &caption);
