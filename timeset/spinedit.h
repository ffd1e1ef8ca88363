#pragma once

#include <QAbstractSpinBox>

// The class library's spin edit: a whole number, typed or stepped with the arrows within a range.
// A typed number may lie outside the range until the focus leaves the control, which brings it
// back into the range.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // The text as a whole number, as typed; the minimum when the text is none.
    int value() const;
    // Brought into the range and shown in decimal.
    void setValue(int value);
    int minimum() const { return m_minimum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    // The most characters that can be typed.
    int maxLength() const;
    void setMaxLength(int characters);

    void stepBy(int steps) override;
    // Digits and signs only.
    QValidator::State validate(QString &input, int &position) const override;

Q_SIGNALS:
    // On every change of the text.
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_minimum = 0;
    int m_maximum = 99;
};
