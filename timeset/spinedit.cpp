/*
 * A spin box whose value lives only in its line edit's text: value() parses that text on each call
 * and falls back to the minimum. setValue clamps to the range, stepping clamps in a wider type,
 * and losing focus pulls an out-of-range typed number back into the range.
 */
#include "spinedit.h"

#include "platform/numbertext.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

std::optional<int> wholeNumberOf(const QString &text)
{
    // Text that does not parse gives nullopt, which the callers treat as having no number.
    const std::optional<std::int32_t> number = parseWholeNumber(text.toStdString());
    if (!number)
        return std::nullopt;
    return *number;
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // Fires on every text change, including partial typing and setValue, with the text's value as
    // parsed at that moment.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Q_EMIT valueChanged(value()); });
}

int SpinEdit::value() const
{
    return wholeNumberOf(lineEdit()->text()).value_or(m_minimum);
}

void SpinEdit::setValue(int value)
{
    // The upper bound std::max(m_minimum, m_maximum) keeps std::clamp's low bound no higher than
    // its high bound even when the maximum is set below the minimum.
    lineEdit()->setText(
        QString::number(std::clamp(value, m_minimum, std::max(m_minimum, m_maximum))));
}

int SpinEdit::maxLength() const
{
    return lineEdit()->maxLength();
}

void SpinEdit::setMaxLength(int characters)
{
    lineEdit()->setMaxLength(characters);
}

void SpinEdit::stepBy(int steps)
{
    // Widening to long long keeps value() + steps from overflowing int near its limits before the
    // result is clamped.
    const long long stepped = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(stepped, m_minimum, m_maximum)));
    selectAll();
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    const bool typeable = std::all_of(input.cbegin(), input.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('-');
    });
    // Any mix of digits and signs is accepted, so text such as "--" stays in the edit and value()
    // reads it through wholeNumberOf.
    return typeable ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int current = value();
    StepEnabled enabled = StepNone;
    if (current < m_maximum)
        enabled |= StepUpEnabled;
    if (current > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    const std::optional<int> typed = wholeNumberOf(lineEdit()->text());
    // Only a number that parses and lies outside the range is rewritten; empty or unparsable text
    // is left as typed.
    if (typed && (*typed < m_minimum || *typed > m_maximum))
        setValue(*typed);
}
