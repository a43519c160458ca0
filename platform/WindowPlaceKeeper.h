#pragma once
// Keeps the toolkit's idea of where a top-level window stands true to where the window manager
// put it, after the window is mapped and after every move, on an X server.
//
// The toolkit learns where its window is from the window's own configure notices. For a real
// one it asks the server where the window is at the moment it handles the notice; when that
// moment falls while a reparenting window manager is placing the window (the window already in
// its frame, the frame not yet moved), it reads the frame's passing place, the screen's corner.
// A window manager that then moves only the frame, to where the window asked to be, says
// nothing more, and the window stays lost for the toolkit: drops land beside it, pop-overs
// hang from the wrong place. So the window and its frame are watched here, and after each of
// their changes the window is told where it truly stands, in the notice a window manager sends
// when it moves a window's frame alone.

#include <QObject>

#include <memory>

class QSocketNotifier;
class QWidget;
class X11Connection;

class WindowPlaceKeeper : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a top-level widget) for as long as it lives; does nothing off X11.
    explicit WindowPlaceKeeper(QWidget* window);
    ~WindowPlaceKeeper() override;

private:
    void watch(quint32 window);
    void readEvents();
    void tellTruePlace();

    std::unique_ptr<X11Connection> x_;
    quint32 window_ = 0;
    quint32 frame_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};
