/*
 * Tests the help window that showHelp opens and helpViewer returns. The fixture puts anchors
 * context1 and context2 at either end of 200 filler paragraphs, so only one can be in view. All
 * the tests share the one viewer, which showHelp reuses, so each calls showHelp first to set the
 * file and context it needs. They check scrolling to a context, links within the document, the
 * missing-file message, closing keys and the caret that accessibility tools read.
 */
#include "formsupport/documentanchors.h"
#include "formsupport/helpviewer.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Whether the first place of the text lies in the visible part of the viewer.
bool inView(HelpViewer *viewer, const QString &text)
{
    // Only the first match counts, and the centre of its cursor rectangle must lie in the
    // viewport; text that is not found counts as out of view.
    const QTextCursor found = viewer->document()->find(text);
    return !found.isNull()
        && viewer->viewport()->rect().contains(viewer->cursorRect(found).center());
}

int helpWindowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<HelpViewer *>(widget) != nullptr;
    return count;
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void opensAtTheContentsTopic();
    void opensAtAnotherContext();
    void followsLinksWithinTheDocument();
    void reportsAMissingFile();
    void oneWindowIsReused();
    void keysCloseTheWindow_data();
    void keysCloseTheWindow();
    void arrowKeysMoveACaretAReaderFollows();

private:
    QTemporaryDir m_dir;
    QString m_fixture;
};

void TestHelpViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString html = QStringLiteral("<html><head><title>Fixture Help</title></head><body>"
                                  "<h1><a name=\"context1\"></a>Contents</h1>");
    // The filler pushes the second topic well below the first screen, so what is in view shows
    // which anchor the viewer scrolled to.
    for (int paragraph = 0; paragraph < 200; ++paragraph)
        html += QStringLiteral("<p>Filler paragraph %1.</p>").arg(paragraph);
    html += QStringLiteral("<h2><a name=\"context2\"></a>Second topic</h2><p>The end.</p>"
                           "</body></html>");
    // Kept for every test; the folder goes when m_dir is destroyed with the test object.
    m_fixture = m_dir.filePath(QStringLiteral("FIXTURE.HLP"));
    QFile file(m_fixture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
}

void TestHelpViewer::cleanupTestCase()
{
    delete helpViewer();
}

void TestHelpViewer::opensAtTheContentsTopic()
{
    showHelp(m_fixture, 1);
    HelpViewer *viewer = helpViewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->filePath(), m_fixture);
    QCOMPARE(viewer->context(), 1);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fixture Help"));
    QVERIFY(anchorsOf(*viewer->document()).contains(QStringLiteral("context1")));
    QVERIFY(inView(viewer, QStringLiteral("Contents")));
    QVERIFY(!inView(viewer, QStringLiteral("Second topic")));
}

void TestHelpViewer::opensAtAnotherContext()
{
    showHelp(m_fixture, 2);
    HelpViewer *viewer = helpViewer();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->context(), 2);
    // Retried until true, as the scroll to the anchor may come after the window is exposed.
    QTRY_VERIFY(inView(viewer, QStringLiteral("Second topic")));
    QVERIFY(!inView(viewer, QStringLiteral("Contents")));

    // Going back to context 1 in the same file must scroll back up, not keep the current position.
    showHelp(m_fixture, 1);
    QTRY_VERIFY(inView(viewer, QStringLiteral("Contents")));
}

void TestHelpViewer::followsLinksWithinTheDocument()
{
    showHelp(m_fixture, 1);
    HelpViewer *viewer = helpViewer();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QVERIFY(inView(viewer, QStringLiteral("Contents")));
    // Emits the link signal directly, as a click on a link to #context2 would.
    Q_EMIT viewer->anchorClicked(QUrl(QStringLiteral("#context2")));
    QTRY_VERIFY(inView(viewer, QStringLiteral("Second topic")));
    // A link within the document keeps the same file.
    QCOMPARE(viewer->filePath(), m_fixture);
}

void TestHelpViewer::reportsAMissingFile()
{
    const QString missing = m_dir.filePath(QStringLiteral("MISSING.HLP"));
    // Even for a missing file the window is shown, with a message naming the path.
    showHelp(missing, 1);
    HelpViewer *viewer = helpViewer();
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(
        viewer->toPlainText(), QStringLiteral("The help file %1 cannot be found.").arg(missing));

    // The file may turn up later; the same window then shows it.
    showHelp(m_fixture, 1);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fixture Help"));
    QVERIFY(viewer->toPlainText().startsWith(QStringLiteral("Contents")));
}

void TestHelpViewer::oneWindowIsReused()
{
    showHelp(m_fixture, 1);
    HelpViewer *first = helpViewer();
    // After closing, the next showHelp must bring back this same object rather than make a new
    // one.
    first->close();
    showHelp(m_fixture, 2);
    QCOMPARE(helpViewer(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(helpWindowCount(), 1);
    // Without WA_QuitOnClose, closing the help window does not end the application when it is the
    // last window left.
    QVERIFY(!first->testAttribute(Qt::WA_QuitOnClose));
}

void TestHelpViewer::keysCloseTheWindow_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("escape") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("control w") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void TestHelpViewer::keysCloseTheWindow()
{
    QFETCH(QKeySequence, key);
    showHelp(m_fixture, 1);
    HelpViewer *viewer = helpViewer();
    viewer->activateWindow();
    // Key events go to the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTest::keySequence(viewer, key);
    QTRY_VERIFY(!viewer->isVisible());
}

void TestHelpViewer::arrowKeysMoveACaretAReaderFollows()
{
    showHelp(m_fixture, 1);
    HelpViewer *viewer = helpViewer();
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // The accessible text interface reports the caret a screen reader follows. The lambda returns
    // the trimmed line the caret is on.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(viewer)->textInterface();
    QVERIFY(text);
    const auto lineAtCaret = [text] {
        int start = 0;
        int end = 0;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .trimmed();
    };
    QCOMPARE(lineAtCaret(), QStringLiteral("Contents"));
    // Each filler paragraph is short enough for one line, so Down moves the caret one paragraph at
    // a time.
    QTest::keyClick(viewer, Qt::Key_Down);
    QCOMPARE(lineAtCaret(), QStringLiteral("Filler paragraph 0."));
    QTest::keyClick(viewer, Qt::Key_Down);
    QCOMPARE(lineAtCaret(), QStringLiteral("Filler paragraph 1."));
    // Read only: a typed letter changes nothing.
    QTest::keyClick(viewer, Qt::Key_X);
    // The fixture's body holds no x, so any x found would have been typed in.
    QVERIFY(!viewer->document()->toPlainText().contains(QLatin1Char('x')));
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
