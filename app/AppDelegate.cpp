#include "AppDelegate.h"

#include "AXStatusItemPopup.h"
#include "AppNames.h"
#include "Alert.h"
#include "BatchQuit.h"
#include "Defaults.h"
#include "Dispatch.h"
#include "EditorNames.h"
#include "Log.h"
#include "MXButton.h"
#include "MultiResizeConvrtWC.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "PopMenuContentViewController.h"
#include "TavrikIntroSliderWC.h"
#include "TellaFriendWC.h"
#include "UpdateAndFeedback.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "Workspace.h"
#include "ui_AppDelegate.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>

AppDelegate::AppDelegate() : progressUi_(std::make_unique<Ui::AppDelegate>()), progrPopOver_(std::make_unique<Popover>())
{
    popContView_ = new QWidget;
    progressUi_->setupUi(popContView_);
    progrPopOver_->setContentWidget(popContView_);
    connect(progressUi_->cancelImportBtn, &QPushButton::clicked, this,
            &AppDelegate::cancelAllPromisedImportOperations);
}

AppDelegate::~AppDelegate()
{
    NotificationCenter::defaultCenter().removeObserver(this, CropWindowClosedNotification);
    NotificationCenter::defaultCenter().removeObserver(this, TavrikIntroSliderShowNotification);
    NotificationCenter::workspaceCenter().removeObserver(this, WorkspaceDidWakeNotification);
    if (UserNotificationCenter::defaultCenter().delegate() == this)
        UserNotificationCenter::defaultCenter().setDelegate(nullptr);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // A run that was killed never emptied its work folder; only one copy runs, so nothing in it is in use.
    Utils::cleanUPTepmFileOperationsFolder();
    // Images mailed in an earlier run: their mail program has had them since then.
    Utils::removeMailedImages();
    UpdateAndFeedback::sendTrackingReport();
    UpdateAndFeedback::setupIssuesController(true);
    launchAtLogInAlertIfNeeded();
    // There are no services to offer the desktop: the delegate provides none.

    auto* panel = new PopMenuContentViewController;
    MXButton* callToAction = panel->freeDownloadBtn();
    callToAction->setHighlightColor(QColor::fromRgbF(0.0f, 0.8f, 0.3f, 0.7f));
    callToAction->setBackgroundColor(QColor::fromRgbF(0.5f, 0.8f, 0.0f, 0.9f));
    callToAction->setTextColor(QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.7f));
    callToAction->setCornerRadius(7.0);

    statusItemPopup_ = std::make_unique<AXStatusItemPopup>(panel);
    // A text drag is not offered to the status item.
    statusItemPopup_->registerForDraggedTypes({PasteboardType::FileNames, PasteboardType::URL, PasteboardType::TIFF,
                                               PasteboardType::FilePromise});
    statusItemPopup_->setDFHdelegate(this);
    panel->setStatusItemPopup(statusItemPopup_.get());

    UserNotificationCenter::defaultCenter().setDelegate(this);
    NotificationCenter::defaultCenter().addObserver(this, CropWindowClosedNotification, [this](const Notification&) {
        cropWindowClosed();
    });
    // The desktop workspace watches for the wake as soon as it exists.
    Workspace::shared();
    NotificationCenter::workspaceCenter().addObserver(this, WorkspaceDidWakeNotification, [this](const Notification&) {
        receiveWakeNotif();
    });
    NotificationCenter::defaultCenter().addObserver(this, TavrikIntroSliderShowNotification, [this](const Notification&) {
        showSliderTutorial();
    });
    showSliderTutorial();
}

void AppDelegate::applicationWillTerminate()
{
    // A quit (from the panel, or a logout's SIGTERM) in the middle of a batch run or a save lets it
    // write what it has under way before the work folder is emptied and the program ends. A run
    // starts no new image from here on: the images not begun are named in the log as not written,
    // so that a long list on a stalled network folder does not keep the quit waiting for minutes.
    BatchQuit::setBegun(true);
    dispatch::finishGlobalWork();
    Utils::cleanUPTepmFileOperationsFolder();
}

void AppDelegate::application_openFiles(const QStringList& files)
{
    logLine("OPEN FILES > %lu", static_cast<unsigned long>(files.size()));
}

bool AppDelegate::userNotificationCenter_shouldPresentNotification(UserNotificationCenter&, const UserNotification&)
{
    return true;
}

void AppDelegate::userNotificationCenter_didActivateNotification(UserNotificationCenter& center,
                                                                 const UserNotification& notification)
{
    if (notification.activationType == UserNotification::ActivationType::ActionButtonClicked) {
        const QStringList paths = notification.userInfo.value(Utils::filePathsInfoKey).toStringList();
        if (!paths.isEmpty())
            Utils::revealMultiFilesInFinder(paths);
        if (notification.userInfo.value(Utils::tellFriendInfoKey).toString() == Utils::tellFriendInfoKey)
            showTellaFriendWindow();
    }
    center.removeDeliveredNotification(notification);
}


void AppDelegate::cropWindowClosed()
{
    // The editor posts this from inside its own close handling: it is let go once that returns.
    if (cropRotateWC_)
        cropRotateWC_->deleteLater();
    cropRotateWC_ = nullptr;
}

void AppDelegate::receiveWakeNotif()
{
    // A batch may be running across the sleep: its staged outputs not yet placed stay.
    Utils::cleanUPTepmFileOperationsFolderKeepingHeldFiles();
}

void AppDelegate::showSliderTutorial()
{
    if (dontshowIntroSlides())
        return;
    if (!introSliderTutWC_)
        introSliderTutWC_ = std::make_unique<TavrikIntroSliderWC>();
    introSliderTutWC_->show();
    introSliderTutWC_->raise();
    introSliderTutWC_->activateWindow();
}

bool AppDelegate::dontshowIntroSlides() const
{
    return Defaults::standard().boolForKey(dontShowIntroSliderKey);
}

bool AppDelegate::dontShowTutSlideAtStartUp() const
{
    return Defaults::standard().boolForKey(showSliderTutorialKey);
}

void AppDelegate::launchAtLogInAlertIfNeeded()
{
    if (Utils::isLogInAtLaunch())
        return;
    if (Utils::showLoginAtLaunchUserDefaultsValue())
        return;
    // A question, not a warning; and this desktop is not the platform the wording first named.
    // Tavrik's icon sits in the desktop's panel here: there is no menu bar to point at.
    const int answer = AlertPresenter::shared().runModal(
        {AlertSpec::Style::Question, "Launch Tavrik at LogIn? (recommended)",
         "The app will appear in your panel as login or restart your computer. \n You can always change this in "
         "Tavrik's Preferences",
         {"YES", "No"},
         1});
    if (answer == AlertFirstButtonReturn)
        Utils::setLogInAtLaunch(true);
    else if (answer == AlertSecondButtonReturn)
        Utils::showLoginAtLaunchSetUserDefVal(true);
}

void AppDelegate::showTellaFriendWindow()
{
    if (!tellfriendWC_) {
        tellfriendWC_ = std::make_unique<TellaFriendWC>();
        // Centred: left to itself it would open at the screen's corner.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            keepWindowInside(tellfriendWC_.get(), screen->availableGeometry(), true);
    }
    tellfriendWC_->show();
    tellfriendWC_->raise();
    tellfriendWC_->activateWindow();
}
