/*
 * Places the drop-here frame relative to the mouse. It also outputs a widget as a PDF file or to a
 * printer by scaling it to the page width and slicing it into page-high bands. Both outputs refuse
 * a null view or one less than a pixel in either dimension. The busy bar is centred as a child of
 * the view.
 */
#include "UtilsViewOutput.h"

#include "BitmapEncoding.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QWidget>
#include <cmath>

namespace Utils {

Rect getMeDropHereFrameFromDeltaX_y_mouseLoc(double deltaX, double deltaY, Point mouseLoc)
{
    // Frames are 80 by 80 and centred horizontally on the mouse. With no delta the frame starts at
    // the mouse's y, with a positive deltaY it starts 80 beyond it, and otherwise 180 before it.
    if (deltaX == 0 && deltaY == 0)
        return {mouseLoc.x - 40, mouseLoc.y, 80, 80};
    if (deltaY > 0)
        return {mouseLoc.x - 40, mouseLoc.y + 80, 80, 80};
    return {mouseLoc.x - 40, mouseLoc.y - 180, 80, 80};
}

namespace {

// Lays the view out at the page's width and as many pages down as it needs.
void renderViewOnPages(QWidget* view, QPagedPaintDevice& device, const QRect& page)
{
    QPainter painter(&device);
    // The scale fits the view's width to the page. A 400-wide view on a 560-pixel page gives 1.4,
    // and a 1000-high view then needs ceil(1000 / (800 / 1.4)) = 2 pages of 800 pixels.
    const double scale = double(page.width()) / view->width();
    const double pageHeightInView = page.height() / scale;
    const int pages = int(std::ceil(view->height() / pageHeightInView));
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        // Saving and restoring around each page keeps one page's scale and offset from adding to
        // the next.
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * pageHeightInView);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
    }
}

bool hasArea(const QWidget* view)
{
    return view && view->width() >= 1 && view->height() >= 1;
}

} // namespace

bool saveAsPDF_andDestPAth(QWidget* view, const QString& destPath)
{
    if (!hasArea(view))
        return false;
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        // At 72 dots per inch, one device pixel is one PDF point.
        writer.setResolution(72);
        renderViewOnPages(view, writer, writer.pageLayout().paintRectPixels(72));
    }
    return writeFileAtomically(destPath, document.data());
}

bool printFileToPath_withView(const QString& path, QWidget* view)
{
    if (!hasArea(view))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(path).fileName());
    QPrintDialog panel(&printer, view->window());
    // A cancelled dialog returns false and prints nothing.
    if (panel.exec() != QDialog::Accepted)
        return false;
    renderViewOnPages(view, printer, printer.pageLayout().paintRectPixels(printer.resolution()));
    return true;
}

void showProgressIndic_inView(QProgressBar* indicator, QWidget* view)
{
    if (!indicator || !view)
        return;
    indicator->setParent(view);
    indicator->setRange(0, 0);  // no range: the bar animates as busy
    const QSize own = indicator->size();
    // The bar is centred by its current size, so a bar larger than the view gets negative offsets.
    indicator->move((view->width() - own.width()) / 2, (view->height() - own.height()) / 2);
    indicator->show();
}

void showProgressIndic_inButton(QProgressBar* indicator, QWidget* button)
{
    showProgressIndic_inView(indicator, button);
}

} // namespace Utils
