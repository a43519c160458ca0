/*
 * Accepts drags of files, URLs, images and file promises, switches the companion image view
 * between its idle and drop-here icons, and hands each accepted drop to the delegate.
 * performDragOperation lets the first type found in dropTypesInOrder decide. Promised files are
 * written into a fresh folder under the temporary work folder and passed on as paths; anything
 * else goes on without paths. Failure alerts are queued until the drag has finished.
 */
#include "myDropFilesHereView.h"

#include "Log.h"
#include "StatusIcons.h"
#include "Utils.h"
#include "undragTypesImgV.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QUuid>

namespace {

// String is registered for dragging but is missing here, so a text-only drag shows the drop icon
// yet its drop is refused.
const QList<PasteboardType> dropTypesInOrder = {PasteboardType::FileNames, PasteboardType::URL,
                                                PasteboardType::TIFF, PasteboardType::FilePromise};

// A promised name must stay inside the drop's folder: one path component, nothing else.
bool isSinglePathComponent(const QString& name)
{
    // Example: "a/b", "." and ".." are all rejected, so no promised name can leave the drop
    // folder.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

} // namespace

myDropFilesHereView::myDropFilesHereView(QWidget* parent) : myDropFilesHereView(parent, NoRegistration{})
{
    // Only this constructor registers dragged types; the NoRegistration one leaves registration to
    // its caller.
    awakeFromNib();
}

myDropFilesHereView::myDropFilesHereView(QWidget* parent, NoRegistration) : QWidget(parent)
{
    setAcceptDrops(true);
    // Clicking gives the view focus, and the focus handlers repaint it.
    setFocusPolicy(Qt::ClickFocus);
}

void myDropFilesHereView::awakeFromNib()
{
    registerForDraggedTypes({PasteboardType::FileNames, PasteboardType::URL, PasteboardType::String,
                             PasteboardType::TIFF, PasteboardType::FilePromise});
}

void myDropFilesHereView::setDragNdropImgView(undragTypesImgV* view)
{
    dragNdropImgView_ = view;
}

bool myDropFilesHereView::offersRegisteredType(const Pasteboard& pasteboard) const
{
    for (PasteboardType type : draggedTypes_)
        if (pasteboard.hasType(type))
            return true;
    return false;
}

void myDropFilesHereView::showIcon(const char* name)
{
    if (dragNdropImgView_)
        dragNdropImgView_->setTemplateImage(StatusIcons::image(name));
}

void myDropFilesHereView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag offering none of the registered types is ignored, so no drop is offered and the icon
    // stays unchanged.
    if (!offersRegisteredType(Pasteboard::fromMimeData(*event->mimeData()))) {
        event->ignore();
        return;
    }
    // Set at once rather than queued, so a quick exit can never leave the hover icon behind.
    showIcon("mb_dropHere");
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void myDropFilesHereView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void myDropFilesHereView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showIcon("mb_icon");
    event->accept();
}

void myDropFilesHereView::dropEvent(QDropEvent* event)
{
    // The idle icon returns before any work, so it is restored even when the drop fails.
    showIcon("mb_icon");
    if (performDragOperation(Pasteboard::fromMimeData(*event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool myDropFilesHereView::performDragOperation(const Pasteboard& pasteboard)
{
    const auto firstType = pasteboard.availableTypeFromArray(dropTypesInOrder);
    if (!firstType)
        return false;
    // A URL chosen ahead of file names must also carry something canInitImage accepts, or the drop
    // is refused.
    if (*firstType == PasteboardType::URL && !pasteboard.canInitImage())
        return false;

    if (pasteboard.hasType(PasteboardType::FilePromise)) {
        const QString workFolder = Utils::createTempFileOperationsFolderIfneeded();
        // A new uppercase UUID names each drop's own folder, so promises from separate drops never
        // share a folder.
        const QString dropFolder = workFolder + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (workFolder.isEmpty() || !QDir().mkdir(dropFolder)) {
            logLine("could not create temp folder for prom files!");
            alertAfterTheDrop("Tavrik could not import data, either there's no free disk space left to operate or the "
                              "source application refused access. \nPlease try again.");
            return false;
        }
        // The files are usually not written yet, so the links are resolved on the folder.
        const QString resolvedFolder = QFileInfo(dropFolder).canonicalFilePath();
        QStringList paths;
        // Names that fail isSinglePathComponent are dropped silently; the rest become full paths
        // under the resolved folder.
        for (const QString& name : pasteboard.namesOfPromisedFilesDroppedAtDestination(dropFolder)) {
            if (isSinglePathComponent(name))
                paths.append(resolvedFolder + "/" + name);
        }
        if (!paths.isEmpty()) {
            // Received promised files win; the drag's other types are not passed on as paths.
            handToDelegate(pasteboard, paths);
            return true;
        }
        // The source could not write its file (it answered with an error): unless the drag brings
        // the image another way, nothing arrives, and the user must hear why.
        if (!pasteboard.hasType(PasteboardType::URL) && !pasteboard.hasType(PasteboardType::TIFF)
            && pasteboard.fileNames().isEmpty()) {
            alertAfterTheDrop("The file could not be received: the application it was dragged from could not save "
                              "it. \nPlease try again.");
            return false;
        }
    }

    // A promise that yielded no files falls through here when the image comes another way. A
    // file-name list that is empty is still refused.
    if (pasteboard.hasType(PasteboardType::FileNames) && pasteboard.fileNames().isEmpty())
        return false;
    // No paths: the delegate reads what it needs from the pasteboard itself.
    handToDelegate(pasteboard, std::nullopt);
    return true;
}

// The reason is captured by value, because the queued call runs after this call has returned.
void myDropFilesHereView::alertAfterTheDrop(const QString& reason)
{
    // The alert waits for the drag to be over: a modal loop inside a drop stalls the source.
    QMetaObject::invokeMethod(
        this, [reason] { Utils::showBasicAlertwithTitle_andInformText("Could not import data!", reason); },
        Qt::QueuedConnection);
}

void myDropFilesHereView::handToDelegate(const Pasteboard& pasteboard, const std::optional<QStringList>& paths)
{
    // Without a delegate the data goes nowhere, though performDragOperation still answers true.
    if (delegate_)
        delegate_->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(this, pasteboard, paths);
}

void myDropFilesHereView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void myDropFilesHereView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void myDropFilesHereView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (dragNdropImgView_)
        dragNdropImgView_->setGeometry(rect());
}
