#pragma once
// How every window of Tavrik's is sized and placed on a screen: with the frame its window manager
// draws (title bar included) inside the screen's work area. Its minimum is the designed one where
// the area has room for it, else what the area leaves, never less than its compact layout needs;
// it is placed inside the area, and fitted again once the window manager has framed it, whose
// frame may differ from the one asked for or remembered. The window compacts its own layout
// when it gets less than its designed minimum.

#include <QRect>
#include <QtGlobal>
#include <QSize>

class QWidget;

class WindowFit {
public:
    explicit WindowFit(QWidget* window) : window_(window) {}

    // `designedMinimum`: the least the window asks for where there is room; `compact`: the least
    // its controls need with its layout compacted.
    void setMinimumSizes(QSize designedMinimum, QSize compact);

    void fitMinimumSizeTo(const QRect& area);
    // The window at most as large as the area leaves room for and inside it: centred in it when
    // `centre`, else moved only as far as needed; fitted again once framed.
    void placeInside(const QRect& area, bool centre);

    QSize designedMinimum() const { return designedMinimum_; }

private:
    QWidget* window_;
    QSize designedMinimum_;
    QSize compact_;
    quint64 placements_ = 0;
};
