#pragma once

#include <QLineEdit>

// A one-line text input box whose maximum length counts bytes of CP932 (0: no limit). Characters
// CP932 cannot hold are not taken, and the field says so. Japanese input is on by default.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    int maxBytes() const;
    void setMaxBytes(int maxBytes);
};
