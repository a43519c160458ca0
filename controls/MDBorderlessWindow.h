#pragma once
// A window without a title bar or frame, very slightly see-through. It is moved by dragging any
// free point of its background and resized from its edges, and it becomes active like any
// other window.

#include <QWidget>

class MDBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    explicit MDBorderlessWindow(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Edges edgesAt(const QPointF& position) const;
};
