/*
 * The default presenter builds a modal dialog that lists the spec's choices with the opening
 * directory preselected, and returns the chosen URL. A single process-wide slot holds whichever
 * presenter shared() hands out; it is created on first use and can be replaced through setShared.
 */
#include "AppSandboxFileAccessPanel.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class DialogAccessPanel : public AccessPanelPresenter {
public:
    QUrl runModal(const AccessPanelSpec& panel) override
    {
        QDialog dialog;
        dialog.setWindowTitle(panel.title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* message = new QLabel(panel.message);
        message->setWordWrap(true);
        layout->addWidget(message);
        auto* list = new QListWidget;
        for (const QUrl& choice : panel.choices) {
            auto* item = new QListWidgetItem(choice.toLocalFile(), list);
            // The URL itself rides in the item, since the shown text is only its local path.
            item->setData(Qt::UserRole, choice);
            if (choice == panel.directoryURL)
                list->setCurrentItem(item);
        }
        // When no choice equals the directory URL, the first and nearest choice is selected, so a
        // non-empty list always has a current item.
        if (!list->currentItem() && list->count() > 0)
            list->setCurrentRow(0);
        layout->addWidget(list);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons->button(QDialogButtonBox::Ok)->setText(panel.prompt);
        // With no choices only Cancel can close the dialog, so the answer is then an empty URL.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(list->count() > 0);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        layout->addWidget(buttons);
        // Brought in front of other programs once shown: the request may come while another has the focus.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.raise();
            dialog.activateWindow();
        });
        // Closing the window counts as a rejection and gives the same empty URL as Cancel.
        if (dialog.exec() != QDialog::Accepted || !list->currentItem())
            return {};
        return list->currentItem()->data(Qt::UserRole).toUrl();
    }
};

// A function-local static, created on first call and used by both shared() and setShared().
std::unique_ptr<AccessPanelPresenter>& sharedPresenter()
{
    static std::unique_ptr<AccessPanelPresenter> presenter;
    return presenter;
}

} // namespace

AccessPanelPresenter& AccessPanelPresenter::shared()
{
    // After setShared(nullptr) the slot is empty, so this call builds the dialog presenter again.
    if (!sharedPresenter())
        sharedPresenter() = std::make_unique<DialogAccessPanel>();
    return *sharedPresenter();
}

void AccessPanelPresenter::setShared(std::unique_ptr<AccessPanelPresenter> presenter)
{
    sharedPresenter() = std::move(presenter);
}
