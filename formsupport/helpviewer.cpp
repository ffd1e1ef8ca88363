#include "helpviewer.h"

#include "layoutpalette.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include <algorithm>

namespace {

QPointer<HelpViewer> &viewerStorage()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    // Help left open must not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Help"));
    resize(560, 480);
    // Links are followed here: the topics are anchors in the one document.
    setOpenLinks(false);
    // A caret the arrow keys move, as in a read-only document: a screen reader reads the line,
    // word or letter it comes to, and reads on from it.
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    keepLinksReadable();
    // Closed from the keyboard as other help windows are.
    for (const QKeySequence &key :
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

QString HelpViewer::anchorOf(int context)
{
    return QStringLiteral("context%1").arg(context);
}

void HelpViewer::openAt(const QString &filePath, int context)
{
    m_filePath = filePath;
    m_context = context;
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile()) {
        showProblem(tr("The help file %1 cannot be found."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showProblem(tr("The help file %1 cannot be read."));
        return;
    }
    setHtml(QString::fromUtf8(file.readAll()));
    const QString title = documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Help") : title);
    // Before the window is shown this takes effect when it appears.
    scrollToAnchor(anchorOf(context));
}

void HelpViewer::showProblem(const QString &problem)
{
    setPlainText(problem.arg(QDir::toNativeSeparators(m_filePath)));
    setWindowTitle(tr("Help"));
}

void HelpViewer::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        keepLinksReadable();
}

void HelpViewer::keepLinksReadable()
{
    // Some desktops' dark palettes give links a blue that does not read on their own field.
    // The document takes its link colour as it is read: a help read after a change of palette
    // has links in the new one.
    const QColor link = readableColorOn(
        QApplication::palette(this).color(QPalette::Link), palette().color(QPalette::Base));
    const QString sheet = QStringLiteral("a { color: %1; }").arg(link.name());
    if (document()->defaultStyleSheet() != sheet)
        document()->setDefaultStyleSheet(sheet);
}

void HelpViewer::followLink(const QUrl &link)
{
    if (link.hasFragment() && link.path().isEmpty())
        scrollToAnchor(link.fragment());
}

namespace {

// Centres the window over another, kept on the other's screen.
void centreOver(QWidget *window, const QWidget *over)
{
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(over->frameGeometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    window->move(placed.topLeft());
}

} // namespace

void showHelp(const QString &filePath, int context, const QWidget *over)
{
    QPointer<HelpViewer> &viewer = viewerStorage();
    if (!viewer) {
        viewer = new HelpViewer;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
            viewer.data(), [] { delete viewerStorage().data(); });
    }
    viewer->openAt(filePath, context);
    if (over && !viewer->isVisible())
        centreOver(viewer, over);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

HelpViewer *helpViewer()
{
    return viewerStorage().data();
}
