#include "timeset.h"

#include "ui_timeset.h"

#include "clocknotchanged.h"

#include "controls/glyphicons.h"
#include "controls/repeatedrowsmodel.h"
#include "dos/wholenumberconversion.h"
#include "formsupport/boxcolors.h"
#include "formsupport/handlerguard.h"
#include "formsupport/labelsizes.h"
#include "formsupport/layoutpalette.h"
#include "formsupport/layoutstyle.h"
#include "platform/clockwait.h"
#include "platform/numbertext.h"
#include "platform/shortstring.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

std::string TTimeDialog::HourText;
std::string TTimeDialog::MinuteText;

namespace {

// The decimal text of a spin edit's value cut to two characters, with "0" before a lone digit.
std::string twoDigitText(int value)
{
    std::string text = cutToShort(integerText(value), 2);
    if (text.size() == 1)
        text.insert(0, 1, '0');
    return text;
}

// How often, and for how long, a showing looks for the window manager's frame.
constexpr int FrameCheckInterval = 25;
constexpr int FrameChecks = 20;

// The system may first ask for the administrator's password; the wait shows.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TTimeDialog::TTimeDialog(DosServices *dos, QWidget *parent, Controls controls)
    : QDialog(parent)
    , m_dos(dos)
    , Dos1(new TDos(dos, this))
{
    setObjectName(QStringLiteral("TimeDialog"));
    m_frameCheck.setInterval(FrameCheckInterval);
    connect(&m_frameCheck, &QTimer::timeout, this, &TTimeDialog::followFrame);
    Dos1->setObjectName(QStringLiteral("Dos1"));
    if (controls == Controls::Now)
        buildControls();
}

TTimeDialog::~TTimeDialog() = default;

void TTimeDialog::setVisible(bool visible)
{
    if (visible && !m_ui)
        buildControls();
    QDialog::setVisible(visible);
}

void TTimeDialog::buildControls()
{
    m_ui = std::make_unique<Ui::TTimeDialog>();
    m_ui->setupUi(this);
    useLayoutStyle(*this);
    // The layout's captions are fixed colours; the faces behind them are the layout's too.
    // Once the layout's style sheet has polished the controls, which would give the desktop's
    // palette back.
    ensurePolished();
    const QPalette layout = layoutPalette(QColor(192, 192, 192));
    setPalette(layout);
    // The style sheet gave each control the desktop's faces; the layout's replace them, and
    // the style sheet's text colours stay.
    const auto controls = findChildren<QWidget *>();
    for (QWidget *control : controls) {
        QPalette faces = control->palette();
        for (const QPalette::ColorRole role :
            {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase,
                QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
                QPalette::Shadow, QPalette::Highlight, QPalette::HighlightedText}) {
            for (const QPalette::ColorGroup group :
                {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                faces.setColor(group, role, layout.color(group, role));
        }
        control->setPalette(faces);
    }
    growLabelsToTheirText(*this);
    m_pathRows = new RepeatedRowsModel(this);
    m_ui->ListBox1->setModel(m_pathRows);

    // Glyphs of our own: the style's standard ones go through a slow icon-theme lookup.
    m_ui->OKBtn->setIcon(glyphIcon(QStringLiteral("ok")));
    m_ui->CancelBtn->setIcon(glyphIcon(QStringLiteral("cancel")));
    m_ui->OKBtn->setFocus();

    // The handler runs first; the button's modal result then ends the showing, even after an
    // error that the guard has shown.
    connectHandler(m_ui->OKBtn, &QPushButton::clicked, this, &TTimeDialog::OKBtnClick);
    connect(m_ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connectHandler(m_ui->CancelBtn, &QPushButton::clicked, this, &TTimeDialog::CancelBtnClick);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TTimeDialog::reject);
}

void TTimeDialog::reject()
{
    // The close command comes here too: the dialog must not vanish while OK still waits in it.
    if (m_waitingForClock) {
        ClockWait::stop();
        return;
    }
    QDialog::reject();
}

void TTimeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window coming back from the task bar, not a new showing.
    if (event->spontaneous())
        return;
    m_clockSet = false;
    centreOnScreen(frameMargins());
    m_frameChecksLeft = FrameChecks;
    m_frameCheck.start();
    m_ui->OKBtn->setFocus();
    runGuarded([this] { FormActivate(); });
}

void TTimeDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc clicks Cancel, so its handler runs as for a click.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_ui->CancelBtn->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QMargins TTimeDialog::frameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

void TTimeDialog::centreOnScreen(const QMargins &frameMargins)
{
    const QScreen *place = parentWidget() ? parentWidget()->screen() : screen();
    if (!place)
        return;
    m_centredWithFrame = frameMargins;
    QRect frame = geometry().marginsAdded(frameMargins);
    frame.moveCenter(place->geometry().center());
    setGeometry(frame.marginsRemoved(frameMargins));
}

void TTimeDialog::followFrame()
{
    // A window manager gives the dialog its frame only after the first showing has begun, and
    // says so without moving it: once the frame is known the dialog is centred again by it, so
    // that it sits where later showings do.
    if (!isVisible() || !windowHandle() || --m_frameChecksLeft <= 0)
        m_frameCheck.stop();
    if (!isVisible() || !windowHandle())
        return;
    const QMargins known = windowHandle()->frameMargins();
    if (known != m_centredWithFrame) {
        centreOnScreen(known);
        m_frameCheck.stop();
    }
}

void TTimeDialog::FormActivate()
{
    // One reading for both: two could straddle the turn of an hour.
    const QString time = Dos1->DOSTime();
    const QString hourText = time.mid(0, 2);
    const QString minuteText = time.mid(3, 2);
    m_ui->SpinEdit1->setValue(convertWholeNumber(hourText.toStdString()));
    m_ui->SpinEdit2->setValue(convertWholeNumber(minuteText.toStdString()));

    // Every piece before a ";" is one entry; the added " ;" ends the last one. The list keeps
    // what earlier showings added; the same entries again only count one more repetition.
    const QString path = Dos1->Path() + QStringLiteral(" ;");
    QStringList entries = path.split(QLatin1Char(';'));
    entries.removeLast();
    m_pathRows->appendRows(entries);
    const QModelIndex first = m_pathRows->index(0, 0);
    m_ui->ListBox1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    m_ui->ListBox1->scrollTo(first);
}

void TTimeDialog::OKBtnClick()
{
    HourText = twoDigitText(m_ui->SpinEdit1->value());
    MinuteText = twoDigitText(m_ui->SpinEdit2->value());
    {
        const WaitCursor waiting;
        m_waitingForClock = true;
        m_ui->OKBtn->setEnabled(false);
        Dos1->setDOSTime(QString::fromStdString(HourText + ":" + MinuteText + ":00.00"));
        m_ui->OKBtn->setEnabled(true);
        m_waitingForClock = false;
    }
    m_clockSet = m_dos->lastClockWrite().result == ClockWriteOutcome::Set;
    // The component drops a refused time silently, as DOS did; the user hears of it here.
    reportClockNotChanged();
}

void TTimeDialog::reportClockNotChanged()
{
    const ClockWriteOutcome outcome = m_dos->lastClockWrite();
    const QString reason = clockNotChangedReason(outcome);
    if (reason.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, windowTitle(), clockNotChangedHeadline(outcome),
        QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ClockNotChangedBox"));
    box.setInformativeText(reason);
    useDesktopColors(box);
    box.exec();
}

void TTimeDialog::CancelBtnClick()
{
    // While OK waits, the dialog stays; reject() stops the wait.
    if (!m_waitingForClock)
        hide();
}
