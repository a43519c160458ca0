#pragma once
// Modal alerts. The presenter is replaceable so tests can script the user's answers.

#include <QString>
#include <QStringList>
#include <memory>

struct AlertSpec {
    enum class Style { Warning, Informational, Critical, Question };
    Style style = Style::Warning;
    QString messageText;
    QString informativeText;
    QStringList buttons;  // first is the default; none means a single "OK"
    // The button Escape and closing the window answer with: the harmless one (Cancel, No, Back).
    int harmlessButton = 0;
};

// Return codes of runModal: the first button answers 1000, the second 1001, and so on.
constexpr int AlertFirstButtonReturn = 1000;
constexpr int AlertSecondButtonReturn = 1001;
constexpr int AlertThirdButtonReturn = 1002;

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert and returns when the user has answered.
    virtual int runModal(const AlertSpec& alert) = 0;

    static AlertPresenter& shared();
    // Tests install a scripted presenter; nullptr restores the real one.
    static void setShared(std::unique_ptr<AlertPresenter> presenter);
};
