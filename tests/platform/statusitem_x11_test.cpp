// Runs on a real X server with no window manager; the test plays the window manager's part by
// publishing the work area (what a top panel and a tray at the right leave free) on the root
// window. Positions are read back from the X server, in its own pixels, so the same checks hold
// when the program runs at scale 2 (the test then runs itself once more with that scale).

#include "StatusItem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

class WorkArea {
public:
    WorkArea() : c_(xcb_connect(nullptr, nullptr)), root_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root)
    {
        const char name[] = "_NET_WORKAREA";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
        atom_ = reply->atom;
        free(reply);
    }
    ~WorkArea()
    {
        xcb_delete_property(c_, root_, atom_);
        xcb_disconnect(c_);
    }

    // x, y, width, height in the X server's pixels.
    void publish(const QRect& area)
    {
        const std::array<uint32_t, 4> values{uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                                             uint32_t(area.height())};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom_, XCB_ATOM_CARDINAL, 32, 4, values.data());
        xcb_flush(c_);
    }

    QSize screenSize() const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        return {screen->width_in_pixels, screen->height_in_pixels};
    }

    // Where the window lies on the screen, as the X server has it.
    QRect placeOf(WId window) const
    {
        const auto id = xcb_window_t(window);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr);
        xcb_translate_coordinates_reply_t* origin =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, id, root_, 0, 0), nullptr);
        const QRect place(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        free(geometry);
        free(origin);
        return place;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t atom_ = XCB_NONE;
};

} // namespace

TEST(StatusItemPlacement, TheDropTargetSitsInTheTopRightOfTheWorkAreaAndFollowsIt)
{
    WorkArea workArea;
    const QSize screen = workArea.screenSize();
    // A top panel 60 pixels high and a tray 120 pixels wide down the right side.
    const QRect underPanel(0, 60, screen.width() - 120, screen.height() - 60);
    workArea.publish(underPanel);

    StatusItem item;
    QWidget view;
    view.resize(22, 22);
    item.setView(&view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(item.window()));
    const WId id = item.window()->winId();

    EXPECT_TRUE(QTest::qWaitFor([&] { return underPanel.contains(workArea.placeOf(id)); }, 5000))
        << "inside what the panel and the tray leave free";
    QRect place = workArea.placeOf(id);
    EXPECT_EQ(place.top(), underPanel.top()) << "against the panel's lower edge";
    EXPECT_GT(place.right(), underPanel.right() - 8 * 2 - place.width()) << "at the right of the work area";

    // The panel goes away: the item moves up to the screen's top right.
    const QRect whole(QPoint(0, 0), screen);
    workArea.publish(whole);
    EXPECT_TRUE(QTest::qWaitFor([&] { return workArea.placeOf(id).top() == 0; }, 5000));
    place = workArea.placeOf(id);
    EXPECT_GT(place.left(), underPanel.right()) << "now where the tray was";
    EXPECT_TRUE(whole.contains(place));

    // Once more with every window drawn at twice the size.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        QProcess scaled;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", "2");
        scaled.setProcessEnvironment(environment);
        scaled.setProcessChannelMode(QProcess::ForwardedChannels);
        scaled.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=StatusItemPlacement.TheDropTargetSitsInTheTopRightOfTheWorkAreaAndFollowsIt"});
        ASSERT_TRUE(scaled.waitForFinished(60000));
        EXPECT_EQ(scaled.exitCode(), 0) << "at scale 2";
    } else {
        EXPECT_EQ(place.width(), 44) << "the item is drawn at scale 2";
    }
}
