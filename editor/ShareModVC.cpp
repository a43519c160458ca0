/*
 * Builds the share panel from its designed form and enables each push button by whether its tag
 * names a service available here. A press is forwarded to the owner's completion as that button's
 * tag.
 */
#include "ShareModVC.h"

#include "ShareTags.h"
#include "ViewTag.h"
#include "ui_ShareModVC.h"

#include <QPushButton>

ShareModVC::ShareModVC(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ShareModVC>())
{
    ui->setupUi(this);
    // The overlay stands the panel at its own width against the window's right edge.
    setFixedWidth(width());
    setAttribute(Qt::WA_StyledBackground);
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Availability is checked once, when the panel is made.
        button->setEnabled(isShareTagAvailable(viewTag(button)));
        connect(button, &QAbstractButton::clicked, this, [this, button] { shareImgVia(button); });
    }
}

ShareModVC::~ShareModVC() = default;

void ShareModVC::shareImgVia(QWidget* sender)
{
    if (shareImgCompletion_)
        shareImgCompletion_(viewTag(sender));
}
