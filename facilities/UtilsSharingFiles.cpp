/*
 * Hands several files, or one profile picture, to the sharing layer by fixed service names.
 * Mailing first checks that a mail program is known. Without one it shows an informational alert
 * with a single OK button and sends nothing.
 */
#include "UtilsSharingFiles.h"

#include "Alert.h"
#include "Sharing.h"

namespace Utils {

void emailMultiFilesViaDefaultMailApp(const QStringList& paths)
{
    // An empty name stands for no mail program, so the files go out only when one is set.
    if (!Sharing::mailingAppName().isEmpty()) {
        // No context or callback is passed, so the mail program's outcome is not reported here.
        Sharing::mailFiles(paths);
        return;
    }
    // The alert comes only when no mail program is set, so it has no program to launch: its
    // "Launch Mail.app" button is left out.
    AlertPresenter::shared().runModal(
        {AlertSpec::Style::Informational, QStringLiteral("Mail.app is not set up as your default email reader"),
         QStringLiteral("At the moment,\"emailing multiple files\" feature is only supported with Mail.app. You can "
                        "set Mail.app to be your default email reader by going to Mail.app > Mail > Preferences > "
                        "General > Default email reader. Set it to Mail.app and try sending again."),
         {QStringLiteral("OK")}});
}

void useAsFBPRofileImg(const QString& path)
{
    // The service name is a fixed string passed with a one-path list. The other profile helpers
    // differ only in that string.
    Sharing::performService(QStringLiteral("use-as-facebook-profile-image"), {path});
}

void useAsTwitterProfileImg(const QString& path)
{
    Sharing::performService(QStringLiteral("use-as-twitter-profile-image"), {path});
}

void useAsLinkedInProfileImg(const QString& path)
{
    Sharing::performService(QStringLiteral("use-as-linkedin-profile-image"), {path});
}

void sendMultipleFilesViaAirDrop(const QStringList& paths)
{
    // Unlike the profile services, the whole list is passed on unchanged, so an empty list is
    // handed over as well.
    Sharing::performService(QStringLiteral("send-via-airdrop"), paths);
}

} // namespace Utils
