/*
 * Keeps a database file locked from a second process. The child takes the lock, prints a word and
 * waits for a line; the class starts it, waits for that word and later sends the line. Check
 * isHeld() before relying on the lock.
 */
#pragma once

#include "data/SqliteDatabase.h"
#include "support/TestChildProcess.h"

#include <iostream>
#include <memory>
#include <string>

// Another program that holds a whole database file (BEGIN EXCLUSIVE: no reading either) from
// its start until released; it rolls back, so it changes nothing itself.
inline const TestChildRegistration heldDatabaseFileChild("hold-database-file", [](const QStringList &arguments) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(arguments.value(0), SqliteDatabase::Mode::ReadWrite);
    if (!db || !db->exec(QStringLiteral("BEGIN EXCLUSIVE"))) return 1;
    // endl flushes, without which the word could stay in the buffer while the parent waits.
    std::cout << "holding" << std::endl;
    std::string line;
    // Also returns at end of input, so the lock goes when the parent closes the channel.
    std::getline(std::cin, line);
    db->exec(QStringLiteral("ROLLBACK"));
    return 0;
});

class HeldDatabaseFile {
public:
    explicit HeldDatabaseFile(const QString &path) : other_(StartTestChild(QStringLiteral("hold-database-file"), {path})) {
        held_ = other_->waitForReadyRead(30000) && other_->readLine().trimmed() == QByteArray("holding");
    }
    ~HeldDatabaseFile() { release(); }
    HeldDatabaseFile(const HeldDatabaseFile &) = delete;
    HeldDatabaseFile &operator=(const HeldDatabaseFile &) = delete;

    bool isHeld() const { return held_; }
    void release() {
        // Makes a second call harmless, such as the destructor's after an explicit release.
        if (other_->state() == QProcess::NotRunning) return;
        other_->write("let go\n");
        other_->closeWriteChannel();
        other_->waitForFinished(30000);
    }

private:
    std::unique_ptr<QProcess> other_;
    bool held_ = false;
};
