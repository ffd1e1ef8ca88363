#pragma once

#include "progressgauge.h"

// A horizontal bar filled from the left to Progress percent, the percentage written in the
// middle in the widget's font, readable over the filled and the empty part alike.
class BarGauge : public ProgressGauge
{
    Q_OBJECT

public:
    explicit BarGauge(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
