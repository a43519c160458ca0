#include "Popover.h"

#include "QtGeometry.h"
#include "WindowPlaceKeeper.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int gap = 2;
constexpr int fadeMilliseconds = 150;

} // namespace

Popover::Popover()
    : window_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
{
    window_->setObjectName("popover");
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(1, 1, 1, 1);
    window_->setStyleSheet("#popover { border: 1px solid palette(mid); background: palette(window); }");
    window_->installEventFilter(this);
    // Menus of its content open where the toolkit believes the pop-over stands.
    new WindowPlaceKeeper(window_.get());
}

Popover::~Popover() = default;

void Popover::setContentWidget(QWidget* content)
{
    if (content_)
        window_->layout()->removeWidget(content_);
    content_ = content;
    window_->layout()->addWidget(content);
}

void Popover::showRelativeToRect(const Rect& anchor, QWidget* view, Edge edge)
{
    window_->adjustSize();
    const QRect a = toQtRect(anchor, view->height()).toAlignedRect().translated(view->mapToGlobal(QPoint(0, 0)));
    const QSize size = window_->size();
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
