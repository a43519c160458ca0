#pragma once
// Waiting until the source of a promised drop has finished writing a file: the file is complete
// once two readings of its modification date and size, half a second apart, agree.

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace Utils {

// One wait in progress. Dropping the handle does not stop it; cancel() does.
class PromisedFileWait : public std::enable_shared_from_this<PromisedFileWait> {
public:
    PromisedFileWait(QString path, std::function<void(bool)> completion);
    ~PromisedFileWait();

    void start();
    // Stops the wait without calling the completion.
    void cancel();
    bool isWaiting() const { return context_ != nullptr; }

private:
    struct Reading;
    void checkAfterDelay(const Reading& kept);

    const QString path_;
    std::function<void(bool)> completion_;
    QObject* context_ = nullptr;  // pending checks die with it
};

// Polls on the main queue every 0.5 s, with no time-out, and calls the completion there with
// true once the file has settled. A file that is missing never counts as settled; the wait ends
// without a call when the folder that holds the file is removed. Main thread only.
std::shared_ptr<PromisedFileWait> checkPromisedFilePathComplete_andCompletion(const QString& path,
                                                                             std::function<void(bool)> completion);

} // namespace Utils
