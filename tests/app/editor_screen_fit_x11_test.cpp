// The editor window on the screen it opens on, on a real X server. The test runs on several
// screens (1280×800, 1920×1080, 1366×768, and 1920×1080 at twice the scale): whatever the
// photo's shape, the window lies inside the screen's available area, every control lies inside
// the window without being squeezed or covering another, and the image area takes the rest.
// A grab of the screen with a landscape photo open, and one of the window at its smallest, are
// left in the temporary folder (tavrik_editor_<screen>_scale<factor>[_smallest].png) for a
// person to look at.

#include "StartedAppTest.h"

#include "AXStatusItemPopup.h"
#include "CropImgWC.h"
#include "CropSuper.h"
#include "CropView.h"
#include "WindowControls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>
#include <vips/vips8>

namespace {

class EditorScreenFit : public StartedAppTest {
protected:
    // A photo of that size: a sky over a green hill under film grain; `turned` stores it on its
    // side with the orientation tag that stands it up again.
    QString writePhoto(const QString& name, int w, int h, bool turned = false)
    {
        const vips::VImage xy = vips::VImage::xyz(w, h);
        const vips::VImage x = xy[0] / double(w), y = xy[1] / double(h);
        const vips::VImage hill = y > ((x - 0.5) * (x - 0.5) * 0.8 + 0.55);
        const vips::VImage sky = (y * 150.0 + 40.0).bandjoin(y * 100.0 + 95.0).bandjoin(215.0 - y * 40.0);
        const vips::VImage grass = (x * 40.0 + 45.0).bandjoin(125.0 - y * 50.0).bandjoin(x * 15.0 + 30.0);
        const vips::VImage noise = vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("mean", 0.0)->set("sigma", 9.0));
        vips::VImage photo = (hill.ifthenelse(grass, sky) + noise.bandjoin(noise).bandjoin(noise)).cast(VIPS_FORMAT_UCHAR);
        if (turned) {
            photo = photo.rot(VIPS_ANGLE_D270).copy();
            photo.set(VIPS_META_ORIENTATION, 6);
        }
        const QString path = home.filePath(name);
        photo.write_to_file(path.toUtf8().constData());
        return path;
    }
    CropImgWC* open(const QString& path)
    {
        CropImgWC* editor = dropIntoEditor(path);
        if (editor)
            QTest::qWait(300);  // the window manager's placement, the layout's last pass
        return editor;
    }
};

// Every control lies inside the window, at its full size, covering no other; the image area
// takes what the bars leave: the whole width, and most of the height.
void expectEveryControlInReach(CropImgWC* editor)
{
    const QRect inside = editor->rect();
    const QList<QWidget*> controls = controlsOf(editor);
    ASSERT_GT(controls.size(), 20);
    for (QWidget* control : controls) {
        const QRect at = rectInWindow(control);
        EXPECT_TRUE(inside.contains(at)) << qPrintable(control->objectName()) << " is cut off";
        EXPECT_FALSE(isSqueezed(control)) << qPrintable(control->objectName()) << " is squeezed";
        for (QWidget* other : controls) {
            if (other != control && !other->isAncestorOf(control) && !control->isAncestorOf(other)) {
                EXPECT_FALSE(at.intersects(rectInWindow(other)))
                    << qPrintable(control->objectName()) << " covers " << qPrintable(other->objectName());
            }
        }
    }
    const QRect imageArea = rectInWindow(editor->windBckgrView());
    EXPECT_EQ(imageArea.width(), inside.width());
    EXPECT_GT(imageArea.height(), inside.height() / 2);
}

} // namespace

TEST_F(EditorScreenFit, TheWindowAndEveryControlFitTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QString screenName = QStringLiteral("%1x%2_scale%3")
                                   .arg(screen->geometry().width() * screen->devicePixelRatio())
                                   .arg(screen->geometry().height() * screen->devicePixelRatio())
                                   .arg(screen->devicePixelRatio());
    SCOPED_TRACE(qPrintable(screenName));
    const struct {
        const char* name;
        int w, h;
        bool turned;
    } photos[] = {{"tall.jpg", 3000, 4500, true}, {"tiny.png", 40, 30, false}, {"panorama.jpg", 8000, 2000, false},
                  {"landscape.jpg", 6000, 4000, false}};
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.name);
        CropImgWC* editor = open(writePhoto(photo.name, photo.w, photo.h, photo.turned));
        ASSERT_NE(editor, nullptr);
        const QRect frame = editor->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                               << "x" << frame.height() << " outside " << available.width() << "x"
                                               << available.height();

        expectEveryControlInReach(editor);
    }

    // At the smallest it is let shrink to, on a screen too small for it, the window still has
    // every control in reach, each bar on two rows.
    CropImgWC* editor = delegate->cropRotateWC();
    const QSize shown = editor->size();
    editor->fitMinimumSizeTo(QRect(0, 0, 640, 400));
    editor->resize(editor->minimumSize());
    QTest::qWait(300);
    {
        SCOPED_TRACE("smallest");
        expectEveryControlInReach(editor);
        const QString smallest = QDir::temp().filePath(QStringLiteral("tavrik_editor_%1_smallest.png").arg(screenName));
        EXPECT_TRUE(editor->grab().save(smallest));
    }
    editor->fitMinimumSizeTo(available);
    editor->resize(shown);

    QTest::qWait(300);
    const QString file = QDir::temp().filePath(QStringLiteral("tavrik_editor_%1.png").arg(screenName));
    EXPECT_TRUE(screen->grabWindow(0).save(file));
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
}
