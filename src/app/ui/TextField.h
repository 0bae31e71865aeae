#pragma once

#include <QLineEdit>

// A one-line text input box whose maximum length counts bytes of CP932 (0: no limit). Japanese
// input is on by default.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    int maxBytes() const;
    void setMaxBytes(int maxBytes);
};
