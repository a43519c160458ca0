#pragma once
// The desktop's sharing services for some files, offered as a menu hanging from a view. Only the
// services the desktop can perform are listed; choosing one hands it the files, or hands the
// service and the files to the owner's own way of performing it.

#include "Geometry.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

class SharingServicePicker : public QObject {
    Q_OBJECT
public:
    using Perform = std::function<void(const QString& service, const QStringList& paths)>;
    explicit SharingServicePicker(QStringList paths, QObject* parent = nullptr, Perform perform = {});
    ~SharingServicePicker() override;

    // Below `rect` (in `view`'s y-up coordinates); at the pointer without a view.
    void showRelativeToRect(const Rect& rect, QWidget* view);
    QMenu* menu() const { return menu_; }

private:
    QStringList paths_;
    QPointer<QMenu> menu_;
};
