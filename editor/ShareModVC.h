#pragma once
// The share panel: one button per sharing service, each carrying the tag of its service (see
// ShareTags.h). A press hands the tag to the owner's completion; the panel shares nothing itself.
// Buttons of services this desktop does not have are disabled.

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class ShareModVC;
}

class ShareModVC : public QWidget {
    Q_OBJECT
public:
    explicit ShareModVC(QWidget* parent = nullptr);
    ~ShareModVC() override;

    using Completion = std::function<void(int tag)>;
    Completion shareImgCompletion() const { return shareImgCompletion_; }
    void setShareImgCompletion(Completion completion) { shareImgCompletion_ = std::move(completion); }

    // Calls the completion with the sender's tag.
    void shareImgVia(QWidget* sender);

private:
    std::unique_ptr<Ui::ShareModVC> ui;
    Completion shareImgCompletion_;
};
