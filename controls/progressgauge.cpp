/*
 * Holds the colours and percentage that progress gauges share. Each setter stores its value
 * through updateProperty, which repaints and emits a signal only on a real change.
 */
#include "progressgauge.h"

#include "propertyupdate.h"
#include "widgetaccessibility.h"

ProgressGauge::ProgressGauge(QWidget *parent)
    : QWidget(parent)
{
}

void ProgressGauge::setForeColor(const QColor &color)
{
    updateProperty(this, m_foreColor, color, &ProgressGauge::foreColorChanged);
}

void ProgressGauge::setBackColor(const QColor &color)
{
    updateProperty(this, m_backColor, color, &ProgressGauge::backColorChanged);
}

void ProgressGauge::setProgress(int progress)
{
    if (progress < 0 || progress > 100)
        return;
    // Only a real change is announced, so setting the same percentage again stays silent to a
    // screen reader.
    if (updateProperty(this, m_progress, progress, &ProgressGauge::progressChanged))
        announceValueChange(this);
}

QString ProgressGauge::percentText() const
{
    return QString::number(m_progress) + QLatin1Char('%');
}
