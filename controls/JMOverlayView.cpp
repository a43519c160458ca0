/*
 * Paints the overlay's tint and turns a background click or a bare Escape into a close request on
 * the owning overlay, but only while that overlay allows closing from its background; otherwise
 * the event gets QWidget's default handling.
 */
#include "JMOverlayView.h"

#include "JMModalOverlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

void JMOverlayView::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void JMOverlayView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Only the damaged rectangle is filled, and SourceOver blends the translucent tint over what
    // lies beneath.
    p.fillRect(event->rect(), backgroundColor_);
}

void JMOverlayView::mousePressEvent(QMouseEvent* event)
{
    // modalOverlay_ is a QPointer, so once the overlay is destroyed it reads as null and the press
    // falls through.
    if (modalOverlay_ && modalOverlay_->shouldCloseWhenClickOnBackground())
        modalOverlay_->performClose(this);
    else
        QWidget::mousePressEvent(event);
}

void JMOverlayView::keyPressEvent(QKeyEvent* event)
{
    // Escape dismisses the overlay as a click beside its panel does: keys the panel leaves come here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && modalOverlay_
        && modalOverlay_->shouldCloseWhenClickOnBackground())
        modalOverlay_->performClose(this);
    else
        QWidget::keyPressEvent(event);
}
