#pragma once
// An editor window opened on a generated image, filled the way the application fills it.

#include "AKPaintView.h"
#include "CropImgWC.h"
#include "CropView.h"
#include "Image.h"
#include "ImageView.h"
#include "TestHome.h"
#include "Utils.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <vips/vips8>

namespace cropimgwc {

// A grey image file of the given pixel size and resolution. JPEG records the resolution
// exactly; PNG rounds it to whole pixels per metre.
inline QString makeImageFile(const TestHome& home, const QString& name, int width, int height, double dpi)
{
    const QString path = home.filePath(name);
    vips::VImage image = (vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + 128)
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(vips::VImage::option()->set("xres", dpi / 25.4)->set("yres", dpi / 25.4));
    image.write_to_file(path.toUtf8().constData());
    return path;
}

// A landscape photograph as a JPEG: a sky turning from blue to warm near the horizon, a green
// hill, film grain.
inline QString makePhoto(const TestHome& home, int w, int h)
{
    const vips::VImage xy = vips::VImage::xyz(w, h);
    const vips::VImage x = xy[0] / double(w);
    const vips::VImage y = xy[1] / double(h);
    const vips::VImage hill = y > ((x - 0.5) * (x - 0.5) * 0.8 + 0.55);
    const vips::VImage sky = (y * 150.0 + 40.0).bandjoin(y * 100.0 + 95.0).bandjoin(215.0 - y * 40.0);
    const vips::VImage grass = (x * 40.0 + 45.0).bandjoin(125.0 - y * 50.0).bandjoin(x * 15.0 + 30.0);
    const vips::VImage noise = vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("mean", 0.0)->set("sigma", 9.0));
    const QString path = home.filePath("landscape.jpg");
    (hill.ifthenelse(grass, sky) + noise.bandjoin(noise).bandjoin(noise))
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_file(path.toUtf8().constData());
    return path;
}

// Opens a file as a drop from the file manager does.
inline void openImage(CropImgWC& editor, const QString& path)
{
    editor.openImage(path, Image::fromFile(path), {}, {});
}

// A left-button press, drag and release on `widget`, in its Qt coordinates.
inline void drag(QWidget* widget, QPointF from, QPointF to, int steps = 8)
{
    auto send = [widget](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Types over a field's text the way a user does: focus, select all, then keys; an empty text
// deletes the selection.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

}  // namespace cropimgwc
