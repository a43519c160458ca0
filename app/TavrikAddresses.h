#pragma once
// Where Tavrik points people: its web and store pages, the maker's pages, the support address,
// the mail links and the recommendation text that the panel and the small windows share.

#include <QString>

class QWidget;

namespace TavrikAddresses {

// The program's web address as a recommendation quotes it, without a scheme.
inline const QString webAddress = QStringLiteral("velantori.com/tavrik");
inline const QString supportAddress = QStringLiteral("support@velantori.com");
inline const QString storePage = QStringLiteral("https://velantori.com/tavrik/review");
inline const QString lumbrastStorePage = QStringLiteral("https://velantori.com/lumbrast/download");
inline const QString lumbrastArticle = QStringLiteral("https://velantori.com/blog/meet-lumbrast");
inline const QString twitterPage = QStringLiteral("https://twitter.com/velantori");
inline const QString facebookPage = QStringLiteral("https://www.facebook.com/velantori");
inline const QString contactPage = QStringLiteral("https://velantori.com/contact");
inline const QString makerSite = QStringLiteral("https://velantori.com");

// Sharing services a recommendation can go through.
inline const QString twitterService = QStringLiteral("post-on-twitter");
inline const QString facebookService = QStringLiteral("post-on-facebook");
inline const QString sinaWeiboService = QStringLiteral("post-on-sina-weibo");

// "mailto:<address>?Subject=<subject>", and with an empty address and a body
// "mailto:?Subject=<subject>&body=<body>". Blanks and the characters that end a value become
// percent codes; "%0A" line breaks already in a text stay as they are.
QString mailLink(const QString& address, const QString& subject);
QString mailLink(const QString& address, const QString& subject, const QString& body);

QString tellAFriendMailLink();
QString contactSupportMailLink();
QString feedbackMailLink();

// A file among the application bundle's resources.
QString bundleResource(const QString& fileName);

// Opens a link or a mail link with the desktop; when it cannot, an alert says why.
void openLink(const QString& link);

// What a control that this desktop cannot serve says when the pointer rests on it.
inline const QString notAvailableHere = QStringLiteral("Not available on this desktop");

// A recommendation button for a sharing service: enabled when the desktop has the service,
// otherwise greyed out with a tooltip saying so.
void offerRecommendationVia(QWidget* button, const QString& serviceName);

// Hands the recommendation picture to a sharing service; one the desktop does not have logs and
// does nothing else (none of the networks a recommendation names has a counterpart here).
void recommendVia(const QString& serviceName);

} // namespace TavrikAddresses
