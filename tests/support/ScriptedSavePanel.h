#pragma once
// A save panel that records what it was shown and answers as the test told it to.

#include "SavePanel.h"

#include <QList>

class ScriptedSavePanel : public SavePanelPresenter {
public:
    struct Record {
        QList<SavePanelSpec> shown;
        QString answer;  // empty: the user cancels
    };
    // Installs a scripted panel as the shared one and returns its record; the record lives as long
    // as the panel stays installed.
    static Record& install()
    {
        static Record record;
        record = {};
        SavePanelPresenter::setShared(std::make_unique<ScriptedSavePanel>(record));
        return record;
    }
    explicit ScriptedSavePanel(Record& record) : record_(record) {}
    QString runModal(const SavePanelSpec& panel) override
    {
        record_.shown.append(panel);
        return record_.answer;
    }

private:
    Record& record_;
};
