#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

// Bytes that do not shrink, the same for the same seed.
inline QByteArray RandomBytes(qint64 length, quint32 seed = 11) {
    QByteArray bytes(length, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes) c = char(generator.generate() & 0xff);
    return bytes;
}

// Writes the file, making its folder first.
inline void WriteFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
