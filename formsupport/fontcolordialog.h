#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

// A font dialog that also offers the text colour, as the classic one did: face, style, size,
// underline, strike-out and one of the sixteen standard colours. It holds the font and colour
// last confirmed in it; a cancelled showing leaves both as they were, and so does a confirmed
// one in which the user changed nothing. A confirmed font keeps each part of the held one that
// the user did not change, a face the chooser cannot show included.
class FontColorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontColorDialog(QWidget *parent = nullptr);

    QFont heldFont() const { return m_font; }
    QColor heldColor() const { return m_color; }
    void setHeld(const QFont &font, const QColor &color);

    // Shows the dialog modally with the held font and colour; true when the user confirmed.
    bool choose();

    // The font and colour the controls show now, confirmed or not.
    QFont currentFont() const;
    QColor currentColor() const;
    void setCurrentColor(const QColor &color);

private:
    QFontDialog *m_fontChooser;
    QComboBox *m_colors;
    QFont m_font;
    QColor m_color;
};
