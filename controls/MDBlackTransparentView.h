#pragma once
// A white panel with rounded corners, painted behind the controls placed on it.

#include <QWidget>

class MDBlackTransparentView : public QWidget {
    Q_OBJECT
public:
    explicit MDBlackTransparentView(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
