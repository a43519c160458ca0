/*
 * Holds one process-wide folder presenter in a function-local slot; shared() fills it with the Qt
 * directory dialog on first use unless setShared has already installed another.
 */
#include "FolderPanel.h"

#include <QApplication>
#include <QFileDialog>

namespace {

class DialogFolderPanel : public FolderPanelPresenter {
public:
    QString runModal(const FolderPanelSpec& panel) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), panel.title, panel.directory);
    }
};

std::unique_ptr<FolderPanelPresenter>& installed()
{
    static std::unique_ptr<FolderPanelPresenter> presenter;
    return presenter;
}

} // namespace

FolderPanelPresenter& FolderPanelPresenter::shared()
{
    // An empty slot, at start or after setShared(nullptr), gets a fresh dialog presenter here.
    if (!installed())
        installed() = std::make_unique<DialogFolderPanel>();
    return *installed();
}

void FolderPanelPresenter::setShared(std::unique_ptr<FolderPanelPresenter> presenter)
{
    installed() = std::move(presenter);
}
