#pragma once

#include <QPushButton>

// A push button that places its glyph and caption as the class library's bitmap button does:
// the glyph Margin pixels from the left edge, the caption Spacing pixels after the glyph (a
// negative Spacing overlaps them), both centred in height. A Margin of -1 centres glyph and
// caption together.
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
