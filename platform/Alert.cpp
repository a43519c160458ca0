/*
 * Shows modal alerts through a presenter held in one function-local static that can be replaced.
 * The default presenter builds a QMessageBox from an AlertSpec and turns the clicked button into a
 * return code.
 */
#include "Alert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

class MessageBoxPresenter final : public AlertPresenter {
public:
    int runModal(const AlertSpec& alert) override
    {
        QMessageBox box;
        box.setIcon(alert.style == AlertSpec::Style::Critical        ? QMessageBox::Critical
                    : alert.style == AlertSpec::Style::Informational ? QMessageBox::Information
                    : alert.style == AlertSpec::Style::Question      ? QMessageBox::Question
                                                                     : QMessageBox::Warning);
        box.setText(alert.messageText);
        box.setInformativeText(alert.informativeText);
        const QStringList titles = alert.buttons.isEmpty() ? QStringList{"OK"} : alert.buttons;
        // Keeps the index inside the list of buttons: 5 with two buttons becomes 1, and -1 becomes
        // 0.
        const int harmless = std::clamp(alert.harmlessButton, 0, int(titles.size()) - 1);
        QList<QAbstractButton*> buttons;
        for (const QString& title : titles)
            buttons.append(box.addButton(title, buttons.size() == harmless ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        // The first button stays the default even when it is not the harmless one.
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
        // Escape and the window's close button take the harmless answer, never the one that replaces or discards.
        box.setEscapeButton(buttons[harmless]);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        const qsizetype index = buttons.indexOf(box.clickedButton());
        // Clicking the second button gives 1001; when no clicked button is found among them, the
        // harmless button's code is returned.
        return AlertFirstButtonReturn + int(index < 0 ? harmless : index);
    }
};

std::unique_ptr<AlertPresenter>& presenter()
{
    static std::unique_ptr<AlertPresenter> instance = std::make_unique<MessageBoxPresenter>();
    return instance;
}

} // namespace

AlertPresenter& AlertPresenter::shared()
{
    return *presenter();
}

void AlertPresenter::setShared(std::unique_ptr<AlertPresenter> replacement)
{
    presenter() = replacement ? std::move(replacement) : std::make_unique<MessageBoxPresenter>();
}
