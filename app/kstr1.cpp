#include "kstr1.h"

#include "platform/widgets/glyphicons.h"
#include "platform/widgets/handlerguard.h"

#include <QEvent>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    m_ui.setupUi(this);

    QFont windowFont(QStringLiteral("System"));
    windowFont.setPixelSize(13);
    setFont(windowFont);

    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString glyph = button->property("glyph").toString();
        if (!glyph.isEmpty())
            button->setIcon(glyphIcon(glyph));
    }

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(5000);
    connectHandlers();
    m_timer1.start();
}

void TForm1::connectHandlers()
{
    connectHandler(&m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

bool TForm1::event(QEvent *event)
{
    // The activation routine runs once, when the window first gets the focus; coming back
    // from a modal window or another program does not run it again.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        runGuarded([this] { FormActivate(); });
    }
    return QWidget::event(event);
}

void TForm1::setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    // Labels size themselves to their text; a word-wrapped one keeps its width.
    if (label->wordWrap())
        label->resize(label->width(), label->heightForWidth(label->width()));
    else
        label->resize(label->sizeHint());
}

void TForm1::FormActivate()
{
    QFont windowFont = font();
    windowFont.setFamily(QStringLiteral("Arial"));
    setFont(windowFont);

    for (char letter = 'A'; letter <= 'Z'; ++letter)
        m_ui.ListBox1->addItem(QString(QLatin1Char(letter)));
    m_ui.ListBox1->setCurrentRow(2);
    m_ui.ListBox1->scrollToItem(m_ui.ListBox1->currentItem());

    m_state.LanguageOffset = 0;
    m_ui.BitBtn1->setVisible(true);
    m_ui.BitBtn1->setEnabled(true);

    m_state.CurrentDrive = 3;
    m_state.SpaceUnit = 2;
    setCaption(m_ui.Label3, QStringLiteral("Drive ") + QChar(64 + m_state.CurrentDrive));

    m_state.RollCount = 0;
    m_state.Bankroll = 500;
    setCaption(m_ui.Label8, QStringLiteral("EZ Craps Game"));
    setCaption(m_ui.Label9, QStringLiteral("Total ") + QString::number(m_state.Bankroll));
    m_state.BetAmount = 100;
}

void TForm1::Timer1Timer()
{
}
