#include "SavePanel.h"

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
        dialog.selectFile(panel.nameFieldValue);
        if (!panel.allowedFileTypes.isEmpty()) {
            QStringList patterns;
            for (const QString& type : panel.allowedFileTypes)
                patterns << "*." + type;
            dialog.setNameFilter(patterns.join(' '));
            dialog.setDefaultSuffix(panel.allowedFileTypes.first());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        QString path = dialog.selectedFiles().first();
        if (!panel.allowedFileTypes.isEmpty() && !panel.allowedFileTypes.contains(QFileInfo(path).suffix()))
            path += "." + panel.allowedFileTypes.first();
        return path;
    }
};

QMutex installedMutex;
std::unique_ptr<SavePanelPresenter> installed;

} // namespace

SavePanelPresenter& SavePanelPresenter::shared()
{
    QMutexLocker lock(&installedMutex);
    if (!installed)
        installed = std::make_unique<DialogSavePanel>();
    return *installed;
}

void SavePanelPresenter::setShared(std::unique_ptr<SavePanelPresenter> presenter)
{
    QMutexLocker lock(&installedMutex);
    installed = std::move(presenter);
}
