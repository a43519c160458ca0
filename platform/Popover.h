#pragma once
// A pop-over: a frameless window hanging from a view, holding a content widget. It is closed
// only through close() (its owner decides when, or Escape in it), never by Qt's own pop-up rules.

#include "Geometry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QScrollArea;

class Popover : public QObject {
    Q_OBJECT
public:
    // Where the pop-over hangs, in the view's y-up coordinates: MinY is below the anchor.
    enum class Edge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

    Popover();
    ~Popover() override;

    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const { return content_; }
    void setAnimates(bool animates) { animates_ = animates; }
    bool animates() const { return animates_; }

    // Shows the pop-over next to `anchor` (a rectangle in `view`'s own y-up coordinates). Where
    // neither above nor below the anchor has room for all of the content, it takes the room on
    // the roomier side and its content scrolls.
    void showRelativeToRect(const Rect& anchor, QWidget* view, Edge edge);
    void close();
    bool isShown() const;
    QWidget* window() const { return window_.get(); }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> window_;
    QScrollArea* scroller_;
    QPointer<QWidget> content_;
    bool animates_ = true;
};
