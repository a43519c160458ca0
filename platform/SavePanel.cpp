/*
 * Runs the save panel through a presenter held behind a mutex, a QFileDialog one by default. Each
 * accepted choice is given the first allowed extension when its suffix is not allowed; an existing
 * file then goes through confirmReplacing, and declining reopens the dialog.
 */
#include "SavePanel.h"

#include "Alert.h"
#include "SameFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMutex>

namespace {

class DialogSavePanel : public SavePanelPresenter {
public:
    QString runModal(const SavePanelSpec& panel) override
    {
        QFileDialog dialog(nullptr, QString(), panel.directory);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The question to replace a file is asked here, where it can say what the panel's caution says.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(panel.nameFieldValue);
        if (!panel.allowedFileTypes.isEmpty()) {
            QStringList patterns;
            for (const QString& type : panel.allowedFileTypes)
                patterns << "*." + type;
            dialog.setNameFilter(patterns.join(' '));
            dialog.setDefaultSuffix(panel.allowedFileTypes.first());
        }
        // Declining to replace a file goes back to the panel, to choose another name.
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            QString path = dialog.selectedFiles().first();
            // For example "photo.txt" with allowed types jpg and png becomes "photo.txt.jpg"; the
            // suffix comparison is case-sensitive.
            if (!panel.allowedFileTypes.isEmpty() && !panel.allowedFileTypes.contains(QFileInfo(path).suffix()))
                path += "." + panel.allowedFileTypes.first();
            if (!QFileInfo::exists(path) || confirmReplacing(path, panel))
                return path;
        }
    }
};

QMutex installedMutex;
std::unique_ptr<SavePanelPresenter> installed;

} // namespace

bool confirmReplacing(const QString& path, const SavePanelSpec& panel)
{
    QString informative = QStringLiteral("A file with the same name already exists. Replacing it will overwrite its contents.");
    // isSameFile follows links, so a link to the caution file gets the caution too; an empty
    // cautionPath fails stat and adds nothing.
    if (isSameFile(path, panel.cautionPath) && !panel.cautionText.isEmpty())
        informative += QStringLiteral("\n\n") + panel.cautionText;
    const int answer = AlertPresenter::shared().runModal(
        {AlertSpec::Style::Warning,
         QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
         informative,
         {QStringLiteral("Cancel"), QStringLiteral("Replace")},
         0});
    // Only Replace, the second button, consents; any other answer keeps the file.
    return answer == AlertSecondButtonReturn;
}

SavePanelPresenter& SavePanelPresenter::shared()
{
    QMutexLocker lock(&installedMutex);
    // Built on first use under the lock, so after setShared(nullptr) the next call makes a fresh
    // dialog presenter.
    if (!installed)
        installed = std::make_unique<DialogSavePanel>();
    return *installed;
}

void SavePanelPresenter::setShared(std::unique_ptr<SavePanelPresenter> presenter)
{
    QMutexLocker lock(&installedMutex);
    installed = std::move(presenter);
}
