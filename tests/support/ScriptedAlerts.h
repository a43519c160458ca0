#pragma once
// An alert presenter that answers from a script and remembers what it was shown.

#include "Alert.h"

#include <QList>
#include <functional>

class ScriptedAlerts : public AlertPresenter {
public:
    struct Record {
        QList<AlertSpec> shown;
        QList<int> answers;                 // taken in order; 0 once they run out
        std::function<void()> whileShown;   // runs inside each alert, before it answers
    };

    static Record& install()
    {
        static Record record;
        record = {};
        AlertPresenter::setShared(std::make_unique<ScriptedAlerts>(record));
        return record;
    }

    explicit ScriptedAlerts(Record& record) : record_(record) {}
    int runModal(const AlertSpec& alert) override
    {
        record_.shown.append(alert);
        if (record_.whileShown)
            record_.whileShown();
        return record_.answers.isEmpty() ? 0 : record_.answers.takeFirst();
    }

private:
    Record& record_;
};
