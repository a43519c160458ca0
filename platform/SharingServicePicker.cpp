/*
 * Builds one menu action per available service, each handing the service and stored paths to
 * perform, by default Sharing::performService; the menu has no parent, so the destructor deletes
 * it.
 */
#include "SharingServicePicker.h"

#include "QtGeometry.h"
#include "Sharing.h"

#include <QMenu>
#include <QWidget>

SharingServicePicker::SharingServicePicker(QStringList paths, QObject* parent, Perform perform)
    : QObject(parent), paths_(std::move(paths)), menu_(new QMenu)
{
    if (!perform)
        perform = [](const QString& service, const QStringList& files) { Sharing::performService(service, files); };
    for (const QString& service : Sharing::availableServices())
        menu_->addAction(Sharing::serviceTitle(service), this, [this, service, perform] { perform(service, paths_); });
}

SharingServicePicker::~SharingServicePicker()
{
    delete menu_;
}

void SharingServicePicker::showRelativeToRect(const Rect& rect, QWidget* view)
{
    if (!view) {
        menu_->popup(QCursor::pos());
        return;
    }
    const QRectF anchor = toQtRect(rect, view->height());
    // The flipped rect's bottom-left is its lower edge on screen, so the menu opens below the
    // rect.
    menu_->popup(view->mapToGlobal(anchor.bottomLeft().toPoint()));
}
