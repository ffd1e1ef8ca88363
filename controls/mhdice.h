#pragma once

#include <QColor>
#include <QWidget>

// A die seen from above and to the right: the front face shows the pips of Value, the top
// and right sides show their own colours, and the left side colour shades the face's edge.
// AutoSize keeps the die square and centred in the widget; without it the die is stretched.
class MhDice : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor FillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(
        QColor TopSideColor READ topSideColor WRITE setTopSideColor NOTIFY topSideColorChanged)
    Q_PROPERTY(QColor RightSideColor READ rightSideColor WRITE setRightSideColor NOTIFY
            rightSideColorChanged)
    Q_PROPERTY(
        QColor LeftSideColor READ leftSideColor WRITE setLeftSideColor NOTIFY leftSideColorChanged)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)

public:
    explicit MhDice(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // A die has six faces; any other value is ignored and the shown face stays.
    void setValue(int value);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor topSideColor() const { return m_topSideColor; }
    void setTopSideColor(const QColor &color);
    QColor rightSideColor() const { return m_rightSideColor; }
    void setRightSideColor(const QColor &color);
    QColor leftSideColor() const { return m_leftSideColor; }
    void setLeftSideColor(const QColor &color);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);
    void fillColorChanged(const QColor &color);
    void backColorChanged(const QColor &color);
    void topSideColorChanged(const QColor &color);
    void rightSideColorChanged(const QColor &color);
    void leftSideColorChanged(const QColor &color);
    void autoSizeChanged(bool autoSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 1;
    QColor m_fillColor = Qt::white;
    QColor m_backColor = Qt::white;
    QColor m_topSideColor = Qt::white;
    QColor m_rightSideColor = Qt::white;
    QColor m_leftSideColor = QColor(192, 192, 192);
    bool m_autoSize = true;
};
