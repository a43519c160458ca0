#pragma once
// Lets a text field take only a short whole number: every edit that would leave anything else
// in the field is refused, with a beep when the text is not a number at all.

#include <QValidator>
#include <QVariant>

class OnlyIntegerValueFormatter : public QValidator {
    Q_OBJECT
public:
    explicit OnlyIntegerValueFormatter(QObject* parent = nullptr);

    // The most characters the field may hold.
    int maximumLength() const { return maxLength_; }
    void setMaximumLength(int length) { maxLength_ = length; }

    // The field's text is its value, unchanged both ways.
    QString stringForObjectValue(const QVariant& value) const { return value.toString(); }
    bool getObjectValue_forString_errorDescription(QVariant* value, const QString& string, QString* error) const;

    bool isPartialStringValid(const QString& partialString) const;
    State validate(QString& input, int& position) const override;

private:
    int maxLength_ = 4;
};
