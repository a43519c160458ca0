#include "BatchReportText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace BatchReport {

namespace {

// A read-only destination fails every image for one reason: a few names tell it.
constexpr int namesPerReason = 10;

// The reasons speak of one image ("it is a folder"); said of several they speak of them all. The
// longer beginnings come first; a reason that tells no image apart reads the same for several.
const std::pair<QString, QString> severalWording[] = {
    {"it could not be read as an image", "they could not be read as images"},
    {"it is a folder", "they are folders"},
    {"it is not a regular file", "they are not regular files"},
    {"it is ", "they are "},
    {"it ", "they "},
    {"its name is ", "their names are "},
    {"its ", "their "},
    {"no permission to change its ", "no permission to change their "},
    {"no permission to read it", "no permission to read them"},
    {"reading it ", "reading them "},
    {"resized, it ", "resized, they "},
    {"the file is missing", "the files are missing"},
    {"the file could not be read", "the files could not be read"},
    {"the file written cannot be read back", "the files written cannot be read back"},
    {"the name is too long", "the names are too long"},
    // What follows is again the reason of the files themselves.
    {"the original could not be removed: ", "the originals could not be removed: "},
};

QString saidOfSeveral(const QString& reason)
{
    for (const auto& [one, several] : severalWording) {
        if (reason.startsWith(one)) {
            const QString rest = reason.mid(one.size());
            return several + (one.endsWith(": ") ? saidOfSeveral(rest) : rest);
        }
    }
    return reason;
}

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
        QString reason = names.size() > 1 ? saidOfSeveral(reasons[i]) : reasons[i];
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
