#include "kstr1.h"
#include "ui_kstr1.h"

#include "calendar/calendarcaptions.h"
#include "controls/glyphicons.h"
#include "controls/listchoice.h"
#include "controls/radiogroup.h"
#include "controls/widgetaccessibility.h"
#include "dos/wdos.h"
#include "formsupport/handlerguard.h"
#include "formsupport/layoutfonts.h"
#include "formsupport/layoutpalette.h"
#include "formsupport/layoutstyle.h"
#include "platform/clock.h"
#include "sysinfo/cpuspeed.h"
#include "sysinfo/drivespacereport.h"
#include "timeset/timeset.h"

#include <QEvent>
#include <QLocale>
#include <QShortcut>
#include <QWindow>

namespace {
constexpr int Timer1Interval = 5000;

CalendarModel calendarShowing(QDate date)
{
    return CalendarModel::nearestTo(date.year(), date.month(), date.day());
}

} // namespace

TForm1::TForm1(const SystemServices &services, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TForm1>())
    , m_services(services)
    , m_systemDate(services.clock->now().date())
    , m_calendar(calendarShowing(m_systemDate))
    , m_timeFormat(LongTimeFormat::fromLocale(QLocale::system()))
    , Dos1(new TDos(services.dos, this))
{
    m_ui->setupUi(this);
    Dos1->setObjectName(QStringLiteral("Dos1"));
    // The layout fixes the window's colour and its captions' colours; the faces and texts
    // around them are fixed with them (the window colour itself comes from the layout).
    setPalette(layoutPalette(palette().color(QPalette::Window)));
    useLayoutStyle(*this);
    placeAtLayoutBounds();

    setFont(layoutFont());
    applyLayoutFonts(*this);

    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString glyph = button->property("glyph").toString();
        if (!glyph.isEmpty())
            button->setIcon(glyphIcon(glyph));
    }

    // The pie takes its font here rather than from a style sheet, which would fix its palette
    // and stop the rectangle around the disc from following the window colour.
    QFont pieFont(QStringLiteral("Arial"));
    pieFont.setPixelSize(19);
    pieFont.setBold(true);
    m_ui->Gauge4->setFont(pieFont);
    // Black on the pie's own colours, whatever the window's colour.
    QPalette pieText = m_ui->Gauge4->palette();
    pieText.setColor(QPalette::WindowText, Qt::black);
    m_ui->Gauge4->setPalette(pieText);

    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(Timer1Interval);
    connectHandlers();
    connectCalendar();
    connectShortcuts();
    Timer1.start();

    // Created hidden, after the window and its controls; shown by the time button. Its controls
    // wait for its first showing: the window's first frame does not need them.
    TimeDialog = new TTimeDialog(services.dos, this, TTimeDialog::Controls::AtFirstShowing);
}

TForm1::~TForm1() = default;

QFont TForm1::layoutFont()
{
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

void TForm1::connectHandlers()
{
    connectHandler(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connectHandler(m_ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectHandler(m_ui->SpinButton1, &SpinButton::upClicked, this, &TForm1::SpinButton1UpClick);
    connectHandler(
        m_ui->SpinButton1, &SpinButton::downClicked, this, &TForm1::SpinButton1DownClick);
    connectHandler(m_ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connectHandler(m_ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connectHandler(m_ui->SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connectHandler(m_ui->SpinButton2, &SpinButton::upClicked, this, &TForm1::SpinButton2UpClick);
    connectHandler(
        m_ui->SpinButton2, &SpinButton::downClicked, this, &TForm1::SpinButton2DownClick);
    connectHandler(m_ui->BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
    connectHandler(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectHandler(m_ui->BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connectHandler(m_ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connectHandler(m_ui->BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connectHandler(m_ui->BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
    connectHandler(m_ui->PieBtn, &QPushButton::clicked, this, &TForm1::PieBtnClick);
    connectHandler(m_ui->BitBtn14, &QPushButton::clicked, this, &TForm1::BitBtn14Click);
    connectHandler(m_ui->BitBtn12, &QPushButton::clicked, this, &TForm1::BitBtn12Click);
    connectHandler(m_ui->BitBtn13, &QPushButton::clicked, this, &TForm1::BitBtn13Click);
    connectHandler(m_ui->BitBtn11, &QPushButton::clicked, this, &TForm1::BitBtn11Click);
    // F1 anywhere in the window opens the help at the window's context, as the help button does.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connectHandler(help, &QShortcut::activated, this, &TForm1::BitBtn11Click);
    connectHandler(m_ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectHandler(m_ui->RadioButton1, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
    connectHandler(m_ui->RadioButton2, &QRadioButton::clicked, this, &TForm1::RadioButton2Click);
    connectHandler(m_ui->RadioButton3, &QRadioButton::clicked, this, &TForm1::RadioButton3Click);
    makeOneTabStop(m_ui->GroupBox1);
    // Every choice of a letter runs the handler once: a click, also on the selected letter, a
    // drag, the keys and the wheel.
    auto *driveChoice = new ListChoice(m_ui->ListBox1);
    connectHandler(driveChoice, &ListChoice::chosen, this, &TForm1::ListBox1Click);
}

bool TForm1::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!m_watchingWindow && windowHandle()) {
            m_watchingWindow = true;
            m_frameWhenShown = frameGeometry();
            windowHandle()->installEventFilter(this);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager's answers, not the window's own changes.
        if (event->spontaneous())
            continuePlacement();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed())
            appeared();
        // The window system's word on the window's state, which the window itself only hears
        // of when it did not ask for that state.
        else if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            continuePlacement();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::appeared()
{
    if (m_appeared)
        return;
    m_appeared = true;
    standInForWindowManager();
    // Shown as it is, the window now knows its frame.
    continuePlacement();
    // Just after the window has appeared, whether or not anything gives it the focus, and before
    // its first paint: the first frame shows what the activation fills in, and the window's
    // layout font, which the activation replaces, is never loaded for a frame nobody sees.
    activateOnce();
}

void TForm1::activateOnce()
{
    // The activation routine runs once; coming back from a modal window or another program does
    // not run it again.
    if (m_activated)
        return;
    m_activated = true;
    runGuarded([this] { FormActivate(); });
    Q_EMIT activationFinished();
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

void TForm1::setButtonCaption(QAbstractButton *button, const QString &text)
{
    const QKeySequence key = button->shortcut();
    button->setText(text);
    button->setShortcut(key);
}

QString TForm1::timeText() const
{
    const QTime now = m_services.clock->now().time();
    return longTimeText(now.hour(), now.minute(), now.second(), m_timeFormat);
}

void TForm1::setMonthCaption()
{
    setButtonCaption(m_ui->SpeedButton1, monthCaptionText(m_calendar, m_state.LanguageOffset));
}

void TForm1::RefreshCaptions()
{
    setMonthCaption();
    setButtonCaption(m_ui->SpeedButton2, yearCaptionText(m_calendar));
    m_ui->Button2->setText(timeText());
}

void TForm1::Timer1Timer()
{
    RefreshCaptions();
}

void TForm1::Button2Click()
{
    TimeDialog->exec();
    m_ui->Button2->setText(timeText());
    // The time button has the focus again and reads the new time; whether the clock changed
    // is heard after it.
    announceOutcome(this,
        TimeDialog->clockWasSet() ? QStringLiteral("Time set")
                                  : QStringLiteral("Time not changed"));
}

void TForm1::FormActivate()
{
    useArialWindowFont();
    takeStartDate();
    fillDriveList();
    m_state.LanguageOffset = 0;
    showDetailButton();
    ApplySettings();
    m_settingsApplied = true;
    setMonthCaption();
    showStartDrive();
    refreshProcessorMemoryAndResources();
    refreshPie();
    showCpuSpeedOnNeedle();
    startGame();
}

void TForm1::useArialWindowFont()
{
    // Controls that take the window's font follow it.
    QFont windowFont = font();
    windowFont.setFamily(QStringLiteral("Arial"));
    setFont(windowFont);
}
