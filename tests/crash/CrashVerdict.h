#pragma once

#include "crash/CrashFolderState.h"

#include <QSet>
#include <QStringList>

// What one killed run left, held against the states before and after the change: each unit must
// be wholly one or the other, each file one of its two contents, each database sound.
struct CrashVerdict {
    QStringList corrupt;      // a database that fails its check or cannot be read
    QStringList halfApplied;  // a unit that is neither its old nor its new self
    QStringList truncated;    // a file that is neither its old nor its new content (or is gone)
    QStringList leftovers;    // a file that neither state has

    bool sound() const { return corrupt.isEmpty() && halfApplied.isEmpty() && truncated.isEmpty(); }

    void judge(const QString &pass, const CrashFolderState &before, const CrashFolderState &after, const CrashFolderState &now) {
        for (auto it = now.integrity.begin(); it != now.integrity.end(); ++it)
            if (it.value() != QLatin1String("ok")) corrupt.append(pass + it.key() + QStringLiteral(": ") + it.value().left(300));
        for (const QString &problem : now.unreadable) corrupt.append(pass + problem);
        for (const QString &unit : keysOf(before.units, after.units, now.units)) {
            const QByteArray value = now.units.value(unit, kAbsent);
            if (value == before.units.value(unit, kAbsent) || value == after.units.value(unit, kAbsent)) continue;
            halfApplied.append(pass + unit + QStringLiteral(": now ") + QString::fromUtf8(value) + QStringLiteral("; before ") +
                               QString::fromUtf8(before.units.value(unit, kAbsent)) + QStringLiteral("; after ") +
                               QString::fromUtf8(after.units.value(unit, kAbsent)));
        }
        for (const QString &file : keysOf(before.files, after.files, now.files)) {
            const QByteArray value = now.files.value(file, kAbsent);
            if (value == before.files.value(file, kAbsent) || value == after.files.value(file, kAbsent)) continue;
            if (now.counters.contains(file) && counterFileWhole(now.counters.value(file), before.counters.value(file), after.counters.value(file)))
                continue;
            QString shown = pass + file + u' ' + QString::fromLatin1(value);
            if (now.counters.contains(file))
                shown += QStringLiteral(" [%1] before [%2] after [%3]")
                             .arg(QString::fromLatin1(now.counters.value(file).toPercentEncoding()),
                                  QString::fromLatin1(before.counters.value(file).toPercentEncoding()),
                                  QString::fromLatin1(after.counters.value(file).toPercentEncoding()));
            (before.files.contains(file) || after.files.contains(file) ? truncated : leftovers).append(shown);
        }
    }

private:
    // Whole: every line a section or a key with a number, ending in CR LF, and each key one that
    // the file has before or after the change.
    static bool counterFileWhole(const QByteArray &now, const QByteArray &before, const QByteArray &after) {
        if (!now.endsWith("\r\n")) return false;
        const QByteArray known = before + after;
        QList<QByteArray> lines = now.split('\n');
        lines.removeLast();  // after the last line end
        for (const QByteArray &line : std::as_const(lines)) {
            if (!line.endsWith('\r')) return false;
            const QByteArray text = line.chopped(1);
            if (text.startsWith('[') && text.endsWith(']') && known.contains(text + "\r\n")) continue;
            const qsizetype equals = text.indexOf('=');
            bool number = false;
            if (equals <= 0 || (text.mid(equals + 1).toLong(&number), !number)) return false;
            if (!known.startsWith(text.left(equals + 1)) && !known.contains("\n" + text.left(equals + 1))) return false;
        }
        return true;
    }

    inline static const QByteArray kAbsent = QByteArrayLiteral("(absent)");

    static QStringList keysOf(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b, const QMap<QString, QByteArray> &c) {
        QSet<QString> keys;
        for (const auto *map : {&a, &b, &c})
            for (auto it = map->begin(); it != map->end(); ++it) keys.insert(it.key());
        QStringList sorted(keys.begin(), keys.end());
        sorted.sort();
        return sorted;
    }
};
