/*
 * Runs the rating dialogue as a three-step exchange whose only state is the text in the question
 * label. windowDidLoad shows the first question and wires both buttons. Each button action reads
 * the label and compares it with the three static questions. It then either moves to another
 * question through goTo, or opens a link and closes the window.
 */
#include "RateQZWC.h"

#include "TavrikAddresses.h"
#include "ui_RateQZWC.h"

const QString RateQZWC::firstQuestion = QStringLiteral("What do you think about Tavrik?");
const QString RateQZWC::reviewQuestion = QStringLiteral("Could you leave us a nice review? \n No better motivation to a developer.");
const QString RateQZWC::feedbackQuestion = QStringLiteral("Could you tell us how we can improve? \n Please :)");

RateQZWC::RateQZWC(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::RateQZWC>())
{
    ui->setupUi(this);
    windowDidLoad();
}

RateQZWC::~RateQZWC() = default;

void RateQZWC::windowDidLoad()
{
    goTo(firstQuestion, QStringLiteral("I love it!"), QStringLiteral("Could be better"));
    connect(ui->rateLeftBtn, &QPushButton::clicked, this, &RateQZWC::rateLeftBtnAction);
    connect(ui->rateRightBtn, &QPushButton::clicked, this, &RateQZWC::rateRightBtnAction);
}

QLabel* RateQZWC::rateQuestionLbl() const { return ui->rateQuestionLbl; }
MXButton* RateQZWC::rateLeftBtn() const { return ui->rateLeftBtn; }
MXButton* RateQZWC::rateRightBtn() const { return ui->rateRightBtn; }

void RateQZWC::goTo(const QString& question, const QString& left, const QString& right)
{
    ui->rateQuestionLbl->setText(question);
    ui->rateLeftBtn->setText(left);
    ui->rateRightBtn->setText(right);
}

void RateQZWC::goToReviewQuestion()
{
    goTo(reviewQuestion, QStringLiteral("Leave a review"), QStringLiteral("No, Thanks"));
}

void RateQZWC::goToFeedbackQuestion()
{
    goTo(feedbackQuestion, QStringLiteral("Send feedback"), QStringLiteral("No, Thanks"));
}

void RateQZWC::rateLeftBtnAction()
{
    // The label text is the state, so any text other than the three questions makes both buttons
    // do nothing. The text is compared exactly, so goTo must only ever be given one of the three
    // static strings.
    const QString state = ui->rateQuestionLbl->text();
    if (state == firstQuestion) {
        goToReviewQuestion();
    } else if (state == reviewQuestion) {
        TavrikAddresses::openLink(TavrikAddresses::storePage);
        close();
    } else if (state == feedbackQuestion) {
        TavrikAddresses::openLink(TavrikAddresses::feedbackMailLink());
        close();
    }
}

void RateQZWC::rateRightBtnAction()
{
    const QString state = ui->rateQuestionLbl->text();
    // Declining at the first question ("Could be better") and at the review question ("No,
    // Thanks") both lead to the same feedback question; declining there closes the window.
    if (state == firstQuestion || state == reviewQuestion)
        goToFeedbackQuestion();
    else if (state == feedbackQuestion)
        close();
}
