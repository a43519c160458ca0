#pragma once
// The modal panel that picks one folder (folders may be made in it, files not chosen). The
// presenter is replaceable so tests can script the user's choice.

#include <QString>
#include <memory>

struct FolderPanelSpec {
    QString title;
    QString directory;  // where the panel opens
};

class FolderPanelPresenter {
public:
    virtual ~FolderPanelPresenter() = default;
    // The chosen folder, or empty when the user cancels.
    virtual QString runModal(const FolderPanelSpec& panel) = 0;

    static FolderPanelPresenter& shared();
    // Tests install a scripted presenter; nullptr restores the real one.
    static void setShared(std::unique_ptr<FolderPanelPresenter> presenter);
};
