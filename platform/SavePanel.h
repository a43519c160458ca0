#pragma once
// The modal save panel. The presenter is replaceable so tests can script the user's choice.

#include <QString>
#include <QStringList>
#include <memory>

struct SavePanelSpec {
    QString directory;           // where the panel opens
    QString nameFieldValue;      // the suggested file name
    QStringList allowedFileTypes;  // extensions without the dot; empty allows any
    // A file whose replacement loses more than its old contents, and what the question to
    // replace it adds about that.
    QString cautionPath;
    QString cautionText;
};

// Asks before the chosen file at `path` is replaced, with the panel's caution when it is that
// file; true when the user lets it be replaced.
bool confirmReplacing(const QString& path, const SavePanelSpec& panel);

class SavePanelPresenter {
public:
    virtual ~SavePanelPresenter() = default;
    // Runs the panel; the chosen path, or empty when the user cancels. A chosen name whose
    // extension is not allowed gets the first allowed one appended.
    virtual QString runModal(const SavePanelSpec& panel) = 0;

    static SavePanelPresenter& shared();
    // Tests install a scripted presenter; nullptr restores the real one.
    static void setShared(std::unique_ptr<SavePanelPresenter> presenter);
};
