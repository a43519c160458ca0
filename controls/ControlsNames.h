#pragma once
// The controls' shared names: the notifications they post, and the sides an overlay slides from.

#include <QString>

// Posted by the modal overlay with itself as object and no user info.
inline const QString JMModalOverlayWillShowNotification = QStringLiteral("JMModalOverlayWillShowNotification");
inline const QString JMModalOverlayDidShowNotification = QStringLiteral("JMModalOverlayDidShowNotification");
inline const QString JMModalOverlayWillCloseNotification = QStringLiteral("JMModalOverlayWillCloseNotification");
inline const QString JMModalOverlayDidCloseNotification = QStringLiteral("JMModalOverlayDidCloseNotification");

// Posted with no object when the status item's pop-over has opened.
inline const QString AXStatusItemPopupShownNotification = QStringLiteral("AXStatusItemPopupShown");

// Where an overlay's panel slides in from; any other value fades it.
enum OverlayDirection : int {
    OverlayFade = 0,
    OverlayFromTop = 1,
    OverlayFromBottom = 2,
    OverlayFromLeft = 3,
    OverlayFromRight = 4,
};
