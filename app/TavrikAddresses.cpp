#include "TavrikAddresses.h"

#include "Bundle.h"
#include "Sharing.h"
#include "Utils.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

namespace TavrikAddresses {

namespace {

// A value inside a mail link. Left as is, "#" would end the link at "#freeDownload" and "&",
// "=" or "?" would start a new field, so the body would arrive cut short.
QString linkValue(QString text)
{
    text.replace(' ', QStringLiteral("%20"));
    text.replace('#', QStringLiteral("%23"));
    text.replace('&', QStringLiteral("%26"));
    text.replace('=', QStringLiteral("%3D"));
    text.replace('?', QStringLiteral("%3F"));
    return text;
}

const QString recommendationSubject = QStringLiteral("Tavrik - a great app to share and edit images");

} // namespace

QString mailLink(const QString& address, const QString& subject)
{
    return QStringLiteral("mailto:") + linkValue(address) + QStringLiteral("?Subject=") + linkValue(subject);
}

QString mailLink(const QString& address, const QString& subject, const QString& body)
{
    return mailLink(address, subject) + QStringLiteral("&body=") + linkValue(body);
}

QString tellAFriendMailLink()
{
    // Says "app" alone: Tavrik here is not for the platform the wording first named.
    const QString body = QStringLiteral("Hi, %0A I've recently come across this app called Tavrik. %0A It allows "
                                        "you to share, resize, crop and change image orientation really fast and "
                                        "easy! %0A You can download it here - ") +
                         webAddress + QStringLiteral(" #freeDownload :-) ");
    return mailLink({}, recommendationSubject, body);
}

QString contactSupportMailLink()
{
    return mailLink(supportAddress, QStringLiteral("Tavrik Contact us"));
}

QString feedbackMailLink()
{
    return mailLink(supportAddress, QStringLiteral("Tavrik Feedback"));
}

QString bundleResource(const QString& fileName)
{
    return Bundle::main().bundlePath() + QStringLiteral("/Contents/Resources/") + fileName;
}

void openLink(const QString& link)
{
    const QUrl url = QUrl::fromEncoded(link.toUtf8(), QUrl::StrictMode);
    const bool mail = url.scheme() == QLatin1String("mailto");
    // The application hears the answer: the window that asked may be gone by then.
    Workspace::shared().openURLThen(url, qApp, [mail](const QString& failure) {
        if (failure.isEmpty())
            return;
        Utils::showFailureAlertwithTitle_andInformText(
            QStringLiteral("The link could not be opened"),
            (mail ? QStringLiteral("No mail program could be opened: %1.") : QStringLiteral("No web browser could be opened: %1."))
                .arg(failure));
    });
}

void offerRecommendationVia(QWidget* button, const QString& serviceName)
{
    const bool available = Sharing::isServiceAvailable(serviceName);
    button->setEnabled(available);
    if (!available)
        button->setToolTip(notAvailableHere);
}

void recommendVia(const QString& serviceName)
{
    Sharing::performService(serviceName, {bundleResource(QStringLiteral("Tavrik_share.png"))});
}

} // namespace TavrikAddresses
