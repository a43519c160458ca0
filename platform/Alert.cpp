#include "Alert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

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
        QList<QAbstractButton*> buttons;
        for (const QString& title : titles)
            buttons.append(box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        const qsizetype index = buttons.indexOf(box.clickedButton());
        // Closing the alert without a button answers like no button at all.
        return index < 0 ? 0 : AlertFirstButtonReturn + int(index);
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
