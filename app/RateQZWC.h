#pragma once
// The rating dialogue: a short exchange of questions that leads either to the store page or to a
// feedback mail. Its state is the question on show.

#include <QWidget>
#include <memory>

namespace Ui {
class RateQZWC;
}
class MXButton;
class QLabel;

class RateQZWC : public QWidget {
    Q_OBJECT
public:
    static const QString firstQuestion;
    static const QString reviewQuestion;
    static const QString feedbackQuestion;

    explicit RateQZWC(QWidget* parent = nullptr);
    ~RateQZWC() override;

    QLabel* rateQuestionLbl() const;
    MXButton* rateLeftBtn() const;
    MXButton* rateRightBtn() const;

    void rateLeftBtnAction();
    void rateRightBtnAction();

private:
    void windowDidLoad();
    void goTo(const QString& question, const QString& left, const QString& right);
    void goToReviewQuestion();
    void goToFeedbackQuestion();

    std::unique_ptr<Ui::RateQZWC> ui;
};
