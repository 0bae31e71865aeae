#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of its own for one test: a disk that fills up, or that is made read-only while
// files stand on it. Mounting needs root; without it isMounted() is false and why() says so, for
// the test to skip. Unmounted (lazily, so an open file cannot keep it) when the object goes, also
// after a failed assertion.
class ScratchMount {
public:
    explicit ScratchMount(qint64 bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return mounted_; }
    QString why() const { return why_; }
    // Absolute, ending with "/".
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString &relative) const { return path() + relative; }

    // Writes or forbids writing from now on; false (with why()) when the remount fails.
    bool setReadOnly(bool readOnly);
    // Takes the free room down to at most `leave` bytes with a filler file; the room left.
    qint64 fill(qint64 leave);
    // Gives the filler's room back.
    void unfill();
    qint64 freeBytes() const;

private:
    QTemporaryDir dir_;
    qint64 bytes_ = 0;
    bool mounted_ = false;
    QString why_;
};
