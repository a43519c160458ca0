#pragma once
// The application shell's shared names: the settings keys of the intro slides and the
// notification that asks for them.

#include <QString>

inline const QString dontShowIntroSliderKey = QStringLiteral("kDontShowIntroSlider");
inline const QString showSliderTutorialKey = QStringLiteral("showSliderTutorial");

// Posted (no object) to show the intro slides again.
inline const QString TavrikIntroSliderShowNotification = QStringLiteral("TavrikIntroSliderShow");
