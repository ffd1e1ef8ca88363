#pragma once

#include <QGroupBox>

// A group box without a title, drawn as an etched rectangle in the window's own shades, as the
// group boxes of Windows 3.1 were. Drawn here rather than by the style: Fusion draws its frame
// from an image, and loading that image first loads every image-format plugin of the system.
class EtchedGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
