/*
 * Paints the group box as one sunken, one-pixel shaded rectangle from the palette.
 */
#include "etchedgroupbox.h"

#include <QPainter>
#include <qdrawutil.h>

void EtchedGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), /*sunken=*/true, /*lineWidth=*/1);
}
