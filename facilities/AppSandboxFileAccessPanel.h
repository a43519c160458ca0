#pragma once
// The panel in which the user grants access to a location. It offers only the locations the
// asking component allows; the presenter is replaceable so tests can script the answer.

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

struct AccessPanelSpec {
    QString title;
    QString message;
    QString prompt;        // the confirm button's text
    QUrl directoryURL;     // where the panel opens: the nearest existing item
    QList<QUrl> choices;   // what may be confirmed, nearest first
};

class AccessPanelPresenter {
public:
    virtual ~AccessPanelPresenter() = default;
    // The confirmed location, or an empty URL when the user cancels.
    virtual QUrl runModal(const AccessPanelSpec& panel) = 0;

    static AccessPanelPresenter& shared();
    // Tests install a scripted presenter; nullptr restores the real one.
    static void setShared(std::unique_ptr<AccessPanelPresenter> presenter);
};
