// The batch window on the screen: sized and placed inside the work area like every window, each
// operation's two rows side by side where the area is too short for them one under the other.

#include "MultiResizeConvrtWC.h"

#include "WidgetFrames.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QGuiApplication>
#include <QScreen>

QList<QBoxLayout*> MultiResizeConvrtWC::operationRows() const
{
    return {ui->resizeLayout, ui->renameLayout, ui->cropLayout, ui->convertLayout};
}

bool MultiResizeConvrtWC::setOperationRowsSideBySide(bool sideBySide)
{
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    bool changed = false;
    for (QBoxLayout* rows : operationRows()) {
        if (rows->direction() == direction)
            continue;
        rows->setDirection(direction);
        // The group's size is asked anew, also while the window is hidden.
        rows->parentWidget()->updateGeometry();
        changed = true;
    }
    if (changed)
        layout()->invalidate();
    return changed;
}

QSize MultiResizeConvrtWC::minimumSizeWithOperationRowsSideBySide(bool sideBySide)
{
    setOperationRowsSideBySide(sideBySide);
    return layout()->totalMinimumSize();
}

void MultiResizeConvrtWC::measureLayouts()
{
    ensurePolished();
    const bool sideBySide = ui->resizeLayout->direction() == QBoxLayout::LeftToRight;
    const QSize compact = minimumSizeWithOperationRowsSideBySide(true);
    const QSize designed = minimumSizeWithOperationRowsSideBySide(false);
    setOperationRowsSideBySide(sideBySide);
    stackedMinimumHeight_ = designed.height();
    fit_.setMinimumSizes(designed, compact);
}

void MultiResizeConvrtWC::placeInside(const QRect& area)
{
    // Measured now, with the lists of the pop-ups filled.
    measureLayouts();
    placedArea_ = area;
    fit_.placeInside(area, true);
}

QRect MultiResizeConvrtWC::sheetArea() const
{
    if (placedArea_.isValid())
        return placedArea_;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect();
}

void MultiResizeConvrtWC::resizeEvent(QResizeEvent* event)
{
    if (setOperationRowsSideBySide(height() < stackedMinimumHeight_))
        layOutNow(this);
    QWidget::resizeEvent(event);
}
