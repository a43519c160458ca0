#pragma once
// The tinted background of a modal overlay. A click on it, or Escape in the overlay, asks the
// overlay to close, when the overlay allows that.

#include <QColor>
#include <QPointer>
#include <QWidget>

class JMModalOverlay;

class JMOverlayView : public QWidget {
    Q_OBJECT
public:
    explicit JMOverlayView(QWidget* parent = nullptr) : QWidget(parent) {}

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    JMModalOverlay* modalOverlay() const { return modalOverlay_; }
    void setModalOverlay(JMModalOverlay* overlay) { modalOverlay_ = overlay; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor backgroundColor_;
    // The overlay owns this view, so the view only points back.
    QPointer<JMModalOverlay> modalOverlay_;
};
