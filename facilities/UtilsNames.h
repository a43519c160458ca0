#pragma once
// The toolbox's shared strings: the settings keys it reads and writes, and the user-info keys of
// its completion reports. Stored values depend on these spellings; never change them.

#include <QString>

namespace Utils {

// On/off switches, read by the switch getters and written by the panels' switches.
inline const QString enableUserNotifWhenDoneSwitchKey = QStringLiteral("enableUserNotifWhenDoneSwitch");
inline const QString revealImgsInFinderSwitchKey = QStringLiteral("revealImgsInFinderSwitch");
inline const QString saveImgsToPicsKey = QStringLiteral("saveImgsToPics");
inline const QString dontEnlargeImagesWhenResizeSwitchKey = QStringLiteral("dontEnlargeImagesWhenResizeSwitchValue");
inline const QString closeShareSwitchKey = QStringLiteral("closeWindafterSaveCheckbox");

// The saved-images count; the milestone report carries it under the same key.
inline const QString totalImgsSavedKey = QStringLiteral("totalImgsSaved");
inline const QString lastSavePanelKey = QStringLiteral("lastSavePaneUrlKEY");
inline const QString lastOpenPanelKey = QStringLiteral("lastOpenPaneUrlKEY");
inline const QString showLoginAtLaunchKey = QStringLiteral("showLoginAtLaunchBoolKey");
inline const QString loginAtLaunchKey = QStringLiteral("loginAtLaunchBoolKey");

// User info of the completion reports: the written paths, and the milestone's marker.
inline const QString filePathsInfoKey = QStringLiteral("filePaths");
inline const QString tellFriendInfoKey = QStringLiteral("Tellfriend");

// Stored flags of the further facilities.
inline const QString exclAllButFinderKey = QStringLiteral("kExclAllButFinder");
inline const QString someMDHAactionHappenedKey = QStringLiteral("someMDHAactionHappened");
inline const QString futureDevHappyAlertDateKey = QStringLiteral("futureDevHappyAlertDateForNewUser");
inline const QString savefutureDateKey = QStringLiteral("savefutureDate");
inline const QString lumbrastIsOffKey = QStringLiteral("kLumbrastIsOffKey");
inline const QString startEditingOnceCreatedKey = QStringLiteral("kStartEditingOnceCreated");

// Posted when a window should stay open a little longer; the user info tells whether it may close.
inline const QString shouldNotCloseYetNotification = QStringLiteral("shouldNotCloseYetNotif");
inline const QString closeYetInfoKey = QStringLiteral("closeYet");

// Keys of the desktop-picture history and of the time-saved statistics.
inline const QString currentWallpaperKey = QStringLiteral("curWP");
inline const QString oldWallpaper1Key = QStringLiteral("oldWP1");
inline const QString oldWallpaper2Key = QStringLiteral("oldWP2");
inline const QString totalSecSavedKey = QStringLiteral("totalSecSaved");
inline const QString weeklySecSavedKey = QStringLiteral("weeklySecSaved");
inline const QString weeklyLastSaveDateKey = QStringLiteral("weeklyLastSaveDate");

} // namespace Utils
