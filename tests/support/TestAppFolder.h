#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary application folder for one test; the per-user settings store is redirected into
// it too, so that no test touches the user's own files.
class TestAppFolder {
public:
    TestAppFolder();

    bool isValid() const { return dir_.isValid(); }
    // Absolute, ending with "/".
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString &relative) const { return path() + relative; }

    void writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

private:
    QTemporaryDir dir_;
};

// Points the per-user settings store at a folder of its own (called once per test program).
void RedirectUserSettings(const QString &folder);
