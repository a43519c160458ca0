#include "ModalSession.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <vector>

namespace ModalSession {
namespace {

struct Session {
    QPointer<QWidget> window;
    QEventLoop* loop = nullptr;
    // A dialog that was already modal when the session began lies underneath it (a sheet the
    // panel is drawn in, for one) and must not take input around the session.
    QPointer<QWidget> modalUnderneath;
};

std::vector<Session>& sessions()
{
    static std::vector<Session> stack;
    return stack;
}

// Like QWidget::isAncestorOf, but across window boundaries, so pop-ups opened from inside the
// modal widget count as part of it.
bool liesWithin(const QWidget* widget, const QWidget* ancestor)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The window manager's close button is input too; closing from code stays possible.
        return event->spontaneous();
    default:
        return false;
    }
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (sessions().empty() || !receiver->isWidgetType() || !isUserInput(event))
            return false;
        const Session& session = sessions().back();
        const auto* widget = static_cast<QWidget*>(receiver);
        if (liesWithin(widget, session.window))
            return false;
        if (event->type() == QEvent::Close) {
            // Closing the window the session lies in ends the session with it; any other window
            // stays open, which a close event left accepted would not do.
            if (session.window && liesWithin(session.window, widget))
                return false;
            event->ignore();
            return true;
        }
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog != session.modalUnderneath && liesWithin(widget, dialog))
            return false;
        return true;
    }
};

InputFilter& inputFilter()
{
    static InputFilter filter;
    return filter;
}

} // namespace

void runModalForWindow(QWidget* window)
{
    if (!window)
        return;
    QEventLoop loop;
    if (sessions().empty())
        qApp->installEventFilter(&inputFilter());
    sessions().push_back({window, &loop, QApplication::activeModalWidget()});
    // A destroyed widget can never stop its own session.
    const auto connection = QObject::connect(window, &QObject::destroyed, &loop, [&loop] { loop.exit(); });
    loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(connection);
    auto& stack = sessions();
    std::erase_if(stack, [&loop](const Session& s) { return s.loop == &loop; });
    if (stack.empty())
        qApp->removeEventFilter(&inputFilter());
}

void stopModal()
{
    if (sessions().empty())
        return;
    Session& newest = sessions().back();
    newest.loop->exit();
    // The loop leaves only when control returns to it; the session is over for everyone now.
    newest.window = nullptr;
    newest.loop = nullptr;
    sessions().pop_back();
}

QWidget* modalWindow()
{
    return sessions().empty() ? nullptr : sessions().back().window.data();
}

} // namespace ModalSession
