#pragma once
// The batch window, for now a list of the dropped images with the controls the application
// fills when it opens the window; the batch operations come with the batch window's own work.

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class MultiResizeConvrtWC;
}
class ITSwitch;

class MultiResizeConvrtWC : public QWidget {
    Q_OBJECT
public:
    explicit MultiResizeConvrtWC(QWidget* parent = nullptr);
    ~MultiResizeConvrtWC() override;

    QStringList imgsToResConvrt() const { return imgsToResConvrt_; }
    void setImgsToResConvrt(const QStringList& paths);

    QLabel* comprFactorLbl() const;
    QSlider* compressFactorSlider() const;
    ITSwitch* saveImgsToPicsSwitch() const;
    QLabel* emptyContviewLbl() const;
    QComboBox* multiResizePopUpBtn() const;
    QComboBox* cropFrameAllignmentPopBtn() const;

private:
    std::unique_ptr<Ui::MultiResizeConvrtWC> ui;
    QStringList imgsToResConvrt_;
};
