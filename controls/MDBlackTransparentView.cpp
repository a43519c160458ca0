#include "MDBlackTransparentView.h"

#include <QPainter>

void MDBlackTransparentView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Always the whole panel: rounding only the part being repainted would put corners inside it.
    p.drawRoundedRect(QRectF(rect()), 6.0, 6.0);
}
