#include "SharingServicePicker.h"

#include "QtGeometry.h"
#include "Sharing.h"

#include <QMenu>
#include <QWidget>

SharingServicePicker::SharingServicePicker(QStringList paths, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), menu_(new QMenu)
{
    for (const QString& service : Sharing::availableServices())
        menu_->addAction(Sharing::serviceTitle(service), this, [this, service] { Sharing::performService(service, paths_); });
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
    menu_->popup(view->mapToGlobal(anchor.bottomLeft().toPoint()));
}
