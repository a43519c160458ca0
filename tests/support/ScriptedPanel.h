#pragma once
// A panel presenter (save panel, folder panel, …) that answers from a script and remembers what
// it was shown. Presenter is the panel's interface, Spec what it is shown.

#include <QList>
#include <QString>
#include <memory>

template <typename Presenter, typename Spec>
class ScriptedPanel : public Presenter {
public:
    struct Record {
        QList<Spec> shown;
        QString answer;  // empty: the user cancels
    };

    // Installs a scripted panel as the shared one and returns what it records.
    static Record& install()
    {
        static Record record;
        record = {};
        Presenter::setShared(std::make_unique<ScriptedPanel>(record));
        return record;
    }

    explicit ScriptedPanel(Record& record) : record_(record) {}
    QString runModal(const Spec& panel) override
    {
        record_.shown.append(panel);
        return record_.answer;
    }

private:
    Record& record_;
};
