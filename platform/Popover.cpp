#include "Popover.h"

#include "QtGeometry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWidgetItem>

namespace {

constexpr int gap = 2;
constexpr int fadeMilliseconds = 150;

// Asks for the room its content asks for, as if the content stood in the pop-over itself, so the
// pop-over keeps the size its content gives it; it scrolls only under a maximum height lower than
// the content's, and is then wider by its scroll bar.
class ContentScroller : public QScrollArea {
public:
    ContentScroller()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QSize sizeHint() const override { return widget() ? withScrollBar(QWidgetItem(widget()).sizeHint()) : QSize(); }
    QSize minimumSizeHint() const override
    {
        return widget() ? withScrollBar(QWidgetItem(widget()).minimumSize()) : QSize();
    }
    // Wrapped text is as tall as its width makes it.
    bool hasHeightForWidth() const override { return widget() && QWidgetItem(widget()).hasHeightForWidth(); }
    int heightForWidth(int width) const override { return widget() ? QWidgetItem(widget()).heightForWidth(width) : -1; }

private:
    QSize withScrollBar(QSize content) const
    {
        if (content.height() > maximumHeight())
            content.rwidth() += verticalScrollBar()->sizeHint().width();
        return content;
    }
};

} // namespace

Popover::Popover()
    : window_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)),
      scroller_(new ContentScroller)
{
    window_->setObjectName("popover");
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(scroller_);
    window_->setStyleSheet("#popover { border: 1px solid palette(mid); background: palette(window); }");
    window_->installEventFilter(this);
}

Popover::~Popover() = default;

void Popover::setContentWidget(QWidget* content)
{
    // An earlier content stays the pop-over's, out of sight, rather than deleted with its place.
    if (QWidget* earlier = scroller_->takeWidget())
        earlier->setParent(window_.get());
    content_ = content;
    // The pop-over grows with its content the way it would with the content in it directly.
    QWidgetItem item(content);
    QSizePolicy policy = content->sizePolicy();
    if (item.expandingDirections() & Qt::Horizontal)
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    if (item.expandingDirections() & Qt::Vertical)
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    scroller_->setSizePolicy(policy);
    scroller_->setWidget(content);
}

void Popover::showRelativeToRect(const Rect& anchor, QWidget* view, Edge edge)
{
    scroller_->setMaximumHeight(QWIDGETSIZE_MAX);
    // The content may ask for another size than at the last showing; the scroller does not hear of it.
    scroller_->updateGeometry();
    window_->adjustSize();
    const QRect a = toQtRect(anchor, view->height()).toAlignedRect().translated(view->mapToGlobal(QPoint(0, 0)));
    QSize size = window_->size();
    const auto placed = [&](Edge side) -> QPoint {
        switch (side) {
        case Edge::MinY: return {a.center().x() - size.width() / 2, a.bottom() + 1 + gap};
        case Edge::MaxY: return {a.center().x() - size.width() / 2, a.top() - gap - size.height()};
        case Edge::MinX: return {a.left() - gap - size.width(), a.center().y() - size.height() / 2};
        case Edge::MaxX: return {a.right() + 1 + gap, a.center().y() - size.height() / 2};
        }
        return {};
    };
    const QScreen* screen = QGuiApplication::screenAt(a.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    QPoint origin = placed(edge);
    // Like a pop-over at the screen's edge, it turns to the other side when its own has no room.
    const bool vertical = edge == Edge::MinY || edge == Edge::MaxY;
    const auto fits = [&](QPoint at) {
        return vertical ? at.y() >= area.top() && at.y() + size.height() <= area.bottom() + 1
                        : at.x() >= area.left() && at.x() + size.width() <= area.right() + 1;
    };
    const Edge opposite[] = {Edge::MaxX, Edge::MaxY, Edge::MinX, Edge::MinY};
    if (!fits(origin) && fits(placed(opposite[int(edge)])))
        origin = placed(opposite[int(edge)]);
    if (vertical && !fits(origin)) {
        // A tall panel under a status item on a small or scaled screen: cut to the room, scrolling,
        // rather than laid over its anchor.
        const int below = area.bottom() + 1 - (a.bottom() + 1 + gap), above = a.top() - gap - area.top();
        const Edge side = below >= above ? Edge::MinY : Edge::MaxY;
        const QMargins margins = window_->layout()->contentsMargins();
        scroller_->setMaximumHeight(std::max(0, std::max(below, above) - margins.top() - margins.bottom()));
        window_->adjustSize();
        size = window_->size();
        origin = placed(side);
    }
    // Keep the whole pop-over on the screen of its anchor.
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    window_->move(origin);
    if (animates_) {
        window_->setWindowOpacity(0.0);
        auto* fade = new QPropertyAnimation(window_.get(), "windowOpacity", window_.get());
        fade->setDuration(fadeMilliseconds);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        window_->setWindowOpacity(1.0);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Popover::close()
{
    if (!window_->isVisible())
        return;
    window_->hide();
    Q_EMIT closed();
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    // Escape closes it, as it does every pop-up on the desktop; keys its content leaves come here.
    if (watched == window_.get() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool Popover::isShown() const
{
    return window_->isVisible();
}
