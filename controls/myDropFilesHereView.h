#pragma once
// A drop target that turns a drag of files, or of files another program promises to write, into
// a list of absolute paths for its delegate. What a drop means is the delegate's business.

#include "Pasteboard.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class myDropFilesHereView;
class undragTypesImgV;

class myDropFilesHereViewDelegate {
public:
    virtual ~myDropFilesHereViewDelegate() = default;
    // `paths` holds the promised files' paths; it is empty (nil) for every other drop, whose
    // file names the delegate reads from the pasteboard itself.
    virtual void mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView* view,
                                                                      const Pasteboard& pasteboard,
                                                                      const std::optional<QStringList>& paths) = 0;
};

class myDropFilesHereView : public QWidget {
    Q_OBJECT
public:
    // The constructor a window's interface file uses: it registers every kind of drag.
    explicit myDropFilesHereView(QWidget* parent = nullptr);

    void setDFHdelegate(myDropFilesHereViewDelegate* delegate) { delegate_ = delegate; }
    myDropFilesHereViewDelegate* DFHdelegate() const { return delegate_; }
    undragTypesImgV* dragNdropImgView() const { return dragNdropImgView_; }
    void setDragNdropImgView(undragTypesImgV* view);

    void registerForDraggedTypes(const QList<PasteboardType>& types) { draggedTypes_ = types; }
    QList<PasteboardType> registeredDraggedTypes() const { return draggedTypes_; }

    // The drop itself, on a snapshot of the drag; true when the drop is taken.
    bool performDragOperation(const Pasteboard& pasteboard);

protected:
    struct NoRegistration {};
    myDropFilesHereView(QWidget* parent, NoRegistration);

    void awakeFromNib();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showIcon(const char* name);
    bool offersRegisteredType(const Pasteboard& pasteboard) const;
    void handToDelegate(const Pasteboard& pasteboard, const std::optional<QStringList>& paths);
    // "Could not import data!" with the reason, once the drop is over.
    void alertAfterTheDrop(const QString& reason);

    myDropFilesHereViewDelegate* delegate_ = nullptr;
    undragTypesImgV* dragNdropImgView_ = nullptr;
    QList<PasteboardType> draggedTypes_;
};
