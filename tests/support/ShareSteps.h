#pragma once
// Driving the share panel of an editing window from a test.

#include "ImageEditorBase.h"
#include "JMModalOverlay.h"
#include "ModalSession.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Presses the window's share button and, once the panel's modal session runs (a nested event
// loop), does `step` inside it; true when the overlay has closed after that, or has gone with
// its window (a step may close and delete the window).
inline bool shareAnd(ImageEditorBase& window, std::function<void()> step, int waitMs = 20000)
{
    const QPointer<ImageEditorBase> alive(&window);
    auto ran = std::make_shared<bool>(false);
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [ran, poll, step] {
        if (!ModalSession::modalWindow())
            return;
        poll->deleteLater();
        poll->stop();
        *ran = true;
        step();
    });
    poll->start(10);
    window.showShareMenu();
    return QTest::qWaitFor([&] { return *ran && (!alive || !alive->modalOverlay()->isShown()); }, waitMs);
}

// The picker of the desktop's services once it is on screen; null when none shows in time.
inline QMenu* waitForSharingPicker(int waitMs = 20000)
{
    QMenu* picker = nullptr;
    // A picker that never shows is answered with null, so the wait's own answer is not needed.
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                    picker = menu;
            return picker != nullptr;
        },
        waitMs);
    return picker;
}

// The file attached by the one xdg-email call a recording launcher saw; empty for anything else.
inline QString attachedByTheOneMail(const QList<QStringList>& launched)
{
    if (launched.size() != 1 || launched[0].size() != 3 || launched[0][0] != "xdg-email" || launched[0][1] != "--attach")
        return {};
    return launched[0][2];
}
