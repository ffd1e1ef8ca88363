#pragma once

#include "progressgauge.h"

// A disc showing Progress percent as a slice clockwise from twelve o'clock, the percentage
// written in the middle in the widget's font. ForeColor paints the slice and the disc's
// outline, BackColor the rest of the disc, Color the rectangle around it. Color follows the
// window colour inherited from the parent until a different colour is set.
class PieGauge : public ProgressGauge
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit PieGauge(QWidget *parent = nullptr);

    QColor color() const;
    // Setting the colour already shown changes nothing, so the gauge keeps following.
    void setColor(const QColor &color);
    bool followsParentColor() const { return m_followsParentColor; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_followsParentColor = true;
};
