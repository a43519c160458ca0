#include "BatchReportText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace BatchReport {

namespace {

// A read-only destination fails every image for one reason: a few names tell it.
constexpr int namesPerReason = 10;

} // namespace

QString folderBody(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return QStringLiteral("..%1/%2").arg(QFileInfo(info.path()).fileName(), info.fileName());
}

QString failureMessage(int failed, int attempted)
{
    if (failed == attempted)
        return failed == 1 ? QStringLiteral("1 image was not written") : QStringLiteral("No image was written");
    return QStringLiteral("%1 of %2 images were not written").arg(failed).arg(attempted);
}

QString failureText(const QList<BatchFailure>& failures)
{
    QStringList reasons;
    QList<QStringList> namesByReason;
    for (const BatchFailure& failure : failures) {
        qsizetype at = reasons.indexOf(failure.reason);
        if (at < 0) {
            reasons << failure.reason;
            namesByReason.append(QStringList());
            at = reasons.size() - 1;
        }
        namesByReason[at] << QFileInfo(failure.path).fileName();
    }
    QStringList groups;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        const QStringList& names = namesByReason[i];
        QString reason = reasons[i];
        if (!reason.isEmpty())
            reason[0] = reason[0].toUpper();
        QString group = reason + ":\n" + names.mid(0, namesPerReason).join('\n');
        if (names.size() > namesPerReason)
            group += QStringLiteral("\n... and %1 more").arg(names.size() - namesPerReason);
        groups << group;
    }
    return groups.join(QStringLiteral("\n\n"));
}

} // namespace BatchReport
