#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A needle gauge: a half-circle scale from Min to Max with ticks and numbers, the caption,
// a readout of Value as a number, and the needle. A Value outside the scale pins the needle
// at the nearer end while the readout still shows it. The Inner margins frame the dial;
// Style 0 draws no frame, 1 a raised frame, 2 a raised frame around a sunken dial.
// AutoSize keeps the drawing's proportions; without it the drawing is stretched.
class MhGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int Min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(int Max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(int Value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int NeedleWidth READ needleWidth WRITE setNeedleWidth NOTIFY needleWidthChanged)
    Q_PROPERTY(int Style READ gaugeStyle WRITE setGaugeStyle NOTIFY gaugeStyleChanged)
    Q_PROPERTY(int InnerTop READ innerTop WRITE setInnerTop NOTIFY innerTopChanged)
    Q_PROPERTY(int InnerLeft READ innerLeft WRITE setInnerLeft NOTIFY innerLeftChanged)
    Q_PROPERTY(int InnerRight READ innerRight WRITE setInnerRight NOTIFY innerRightChanged)
    Q_PROPERTY(int InnerBottom READ innerBottom WRITE setInnerBottom NOTIFY innerBottomChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)

public:
    explicit MhGauge(QWidget *parent = nullptr);

    // Where the needle stands, 0.0 at Min to 1.0 at Max, pinned at the ends; an empty or
    // reversed scale keeps the needle at its start.
    static double needleFraction(int value, int min, int max);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    int value() const { return m_value; }
    void setValue(int value);
    int needleWidth() const { return m_needleWidth; }
    void setNeedleWidth(int width);
    // The look of the frame (see above). Named apart from QWidget::style(), the widget style.
    int gaugeStyle() const { return m_gaugeStyle; }
    void setGaugeStyle(int style);
    int innerTop() const { return m_innerTop; }
    void setInnerTop(int margin);
    int innerLeft() const { return m_innerLeft; }
    void setInnerLeft(int margin);
    int innerRight() const { return m_innerRight; }
    void setInnerRight(int margin);
    int innerBottom() const { return m_innerBottom; }
    void setInnerBottom(int margin);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    QSize sizeHint() const override;

Q_SIGNALS:
    void captionChanged(const QString &caption);
    void minChanged(int min);
    void maxChanged(int max);
    void valueChanged(int value);
    void needleWidthChanged(int width);
    void gaugeStyleChanged(int style);
    void innerTopChanged(int margin);
    void innerLeftChanged(int margin);
    void innerRightChanged(int margin);
    void innerBottomChanged(int margin);
    void backColorChanged(const QColor &color);
    void foreColorChanged(const QColor &color);
    void autoSizeChanged(bool autoSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF dialRect() const;
    void paintFrame(QPainter &painter) const;
    void paintDial(QPainter &painter) const;
    void paintScale(QPainter &painter, const QPointF &centre, qreal radius) const;
    void paintNeedle(QPainter &painter, const QPointF &centre, qreal radius) const;

    QString m_caption;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    int m_needleWidth = 3;
    int m_gaugeStyle = 2;
    int m_innerTop = 10;
    int m_innerLeft = 10;
    int m_innerRight = 10;
    int m_innerBottom = 10;
    QColor m_backColor = Qt::yellow;
    QColor m_foreColor = Qt::black;
    bool m_autoSize = true;
};
