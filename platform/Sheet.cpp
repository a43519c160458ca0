/*
 * Keeps each sheet's state in a SheetSession child, found by scanning the sheet's children, so it
 * dies with the sheet. endSheet marks it ended, hides the sheet and queues a copy of the handler
 * on the parent window.
 */
#include "Sheet.h"

#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace {

// What a begun sheet carries until it ends; a child of the sheet, so it goes with it.
class SheetSession : public QObject {
public:
    SheetSession(QWidget* sheet, QWidget* parentWindow, std::function<void(int)> handler)
        : QObject(sheet), parentWindow(parentWindow), handler(std::move(handler))
    {
    }
    QPointer<QWidget> parentWindow;
    std::function<void(int)> handler;
    bool ended = false;
};

SheetSession* sessionOf(const QWidget* sheet)
{
    if (sheet)
        for (QObject* child : sheet->children())
            if (auto* session = dynamic_cast<SheetSession*>(child))
                return session;
    return nullptr;
}

} // namespace

void placeSheet(QWidget* sheet, const QWidget* parentWindow)
{
    if (!parentWindow)
        return;
    const QRect over = parentWindow->geometry();
    const QRect screen = parentWindow->screen()->availableGeometry();
    // Centred, then kept on the available screen; a sheet wider than the screen starts at its left
    // edge: screen 0 to 1919, sheet 2000 wide, x is 0.
    const int x = std::clamp(over.x() + (over.width() - sheet->width()) / 2, screen.left(),
                             std::max(screen.left(), screen.right() + 1 - sheet->width()));
    sheet->move(x, over.y());
}

void beginSheet(QWidget* sheet, QWidget* parentWindow, std::function<void(int)> completionHandler)
{
    // Dropping an earlier session lets a sheet be begun again; otherwise its ended flag, found
    // first, would block endSheet.
    delete sessionOf(sheet);
    // Passing the sheet's own flags keeps it a separate window, which a plain setParent would
    // reset.
    sheet->setParent(parentWindow, sheet->windowFlags());
    sheet->setWindowModality(Qt::WindowModal);
    new SheetSession(sheet, parentWindow, std::move(completionHandler));
    placeSheet(sheet, parentWindow);
    sheet->show();
}

QWidget* sheetParent(const QWidget* sheet)
{
    const SheetSession* session = sessionOf(sheet);
    return session ? session->parentWindow.data() : nullptr;
}

bool endSheet(QWidget* sheet, int returnCode)
{
    SheetSession* session = sessionOf(sheet);
    if (!session || session->ended)
        return false;
    session->ended = true;
    sheet->hide();
    if (session->parentWindow && session->handler)
        QMetaObject::invokeMethod(
            session->parentWindow, [handler = session->handler, returnCode] { handler(returnCode); },
            Qt::QueuedConnection);
    return true;
}
