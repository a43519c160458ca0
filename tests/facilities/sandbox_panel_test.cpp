// The real permission panel: it lists only what may be confirmed, opens on the nearest existing
// item, and answers with the user's pick or nothing.

#include "AppSandboxFileAccessPanel.h"
#include "TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs `whileShown` inside the panel once it is up; the panel's answer is returned.
QUrl runPanel(const AccessPanelSpec& spec, std::function<void(QDialog&)> whileShown)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        whileShown(*dialog);
        // A failed expectation inside must not leave the panel waiting for a user.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    return AccessPanelPresenter::shared().runModal(spec);
}

const AccessPanelSpec spec{"Allow Access",
                           "Tavrik needs to access this path to continue. Click Allow to continue.",
                           "Allow",
                           QUrl("file:///home/ann/"),
                           {QUrl("file:///home/ann/"), QUrl("file:///home/"), QUrl("file:///")}};

} // namespace

TEST(SandboxPanel, OffersTheChoicesAndAnswersThePick)
{
    const QUrl picked = runPanel(spec, [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        EXPECT_EQ(shown, (QStringList{"/home/ann/", "/home/", "/"}));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(dialog.windowTitle(), "Allow Access");
        auto* allow = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_EQ(allow->text(), "Allow");
        list->setCurrentRow(1);
        allow->click();
    });
    EXPECT_EQ(picked, QUrl("file:///home/"));

    EXPECT_TRUE(runPanel(spec, [](QDialog& dialog) { dialog.reject(); }).isEmpty());
}
