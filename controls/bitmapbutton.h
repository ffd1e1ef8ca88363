#pragma once

#include <QPushButton>

// Where a bitmap button puts its glyph and caption across its width: the glyph's left edge and
// the gap between glyph and caption.
struct BitmapButtonLayout
{
    int glyphLeft = 0;
    int gap = 0;
};

// The class library's placing of glyph and caption: the glyph Margin pixels from the left edge
// and the caption Spacing pixels after it. A Spacing of -1 centres the caption between the
// glyph and the far edge; a Margin of -1 centres glyph and caption together, and with a Spacing
// of -1 as well spreads the free room evenly before, between and after them.
BitmapButtonLayout bitmapButtonLayout(
    int buttonWidth, int glyphWidth, int captionWidth, int margin, int spacing);

// A push button that places its glyph and caption as the class library's bitmap button does
// (bitmapButtonLayout), both centred in height.
class BitmapButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int Margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(int Spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit BitmapButton(QWidget *parent = nullptr);

    int margin() const { return m_margin; }
    void setMargin(int pixels);
    int spacing() const { return m_spacing; }
    void setSpacing(int pixels);

Q_SIGNALS:
    void marginChanged(int pixels);
    void spacingChanged(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_margin = -1;
    int m_spacing = 4;
};
