/*
 * Checks the project's HTML help, KSTR.HLP. helpFilePath finds it, and showHelp opens it in the
 * viewer under its own title with its anchors. Every in-page link names an anchor the parsed
 * document keeps. A missing help file is still given an absolute path beside the data. Each hint,
 * message and title the help quotes must equal a text the form, the time dialog or the program's
 * messages really produce.
 */
#include "formfixture.h"
#include "helpfile.h"

#include "calendar/calendarmodel.h"
#include "formsupport/documentanchors.h"
#include "formsupport/helpviewer.h"
#include "platform/kestraerror.h"
#include "timeset/clocknotchanged.h"
#include "timeset/timeset.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

class TestHelpFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheProjectHelp();
    void projectHelpLinksResolve();
    void missingHelpIsLookedForBesideTheData();
    void namedTextsAreTheProgramsOwn();

private:
    // Yields an empty string when the file cannot be opened; namedTextsAreTheProgramsOwn fails on
    // that at once.
    static QString projectHelp()
    {
        QFile file(helpFilePath(QStringLiteral("KSTR.HLP")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void TestHelpFile::findsTheProjectHelp()
{
    const QString path = helpFilePath(QStringLiteral("KSTR.HLP"));
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    showHelp(path, 1);
    HelpViewer *viewer = helpViewer();
    // The title the help gives itself, with the program's version.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Kestra v1.1 Help"));
    QVERIFY(anchorsOf(*viewer->document()).contains(QStringLiteral("context1")));
}

void TestHelpFile::projectHelpLinksResolve()
{
    QFile file(helpFilePath(QStringLiteral("KSTR.HLP")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QTextDocument document;
    document.setHtml(html);
    // Anchors come from the document as Qt parses it, while links are searched in the raw HTML, so
    // a link whose target the parser drops fails here. For example, href="#context1" needs
    // context1 in this list.
    const QStringList anchors = anchorsOf(document);

    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (const QRegularExpressionMatch &match : link.globalMatch(html)) {
        QVERIFY2(anchors.contains(match.captured(1)), qPrintable(match.captured(1)));
        ++links;
    }
    // A pattern that matches nothing would otherwise pass without checking anything.
    QVERIFY(links > 0);
}

void TestHelpFile::missingHelpIsLookedForBesideTheData()
{
    const QString path = helpFilePath(QStringLiteral("NOHELP.HLP"));
    // A path is produced even for a file that does not exist.
    QVERIFY2(path.endsWith(QStringLiteral("/share/kestra/NOHELP.HLP")), qPrintable(path));
    QVERIFY(QFileInfo(path).isAbsolute());
}

void TestHelpFile::namedTextsAreTheProgramsOwn()
{
    const QString html = projectHelp();
    QVERIFY(!html.isEmpty());
    QTextDocument document;
    document.setHtml(html);
    // Collapsing runs of whitespace lets a quoted text that the HTML wraps across lines still
    // match in one piece.
    const QString text = document.toPlainText().simplified();

    // What the program itself shows: the controls' hints (some end in blanks that no reader
    // sees) and the windows' titles, and its messages.
    FormFixture fixture;
    fixture.create();
    // Built directly, never shown, only to read its title and its controls' hints.
    const TTimeDialog timeDialog(&fixture.dos);
    QStringList hints;
    QStringList titles {timeDialog.windowTitle()};
    for (const QWidget *window : {static_cast<const QWidget *>(fixture.form.get()),
             static_cast<const QWidget *>(&timeDialog)}) {
        for (const QWidget *control : window->findChildren<QWidget *>())
            hints << control->toolTip().trimmed();
    }
    ClockWriteOutcome unanswered;
    unanswered.result = ClockWriteOutcome::NoReply;
    QStringList messages {clockNotChangedMessage(), clockNotChangedHeadline(unanswered)};
    try {
        // Moving 29 February into a year without one throws, and the error's text becomes the
        // third message that the size check below counts on.
        CalendarModel leapDay(2024, 2, 29);
        leapDay.setYear(2025);
    } catch (const KestraError &error) {
        // The error box adds the full stop.
        messages << QString::fromUtf8(error.what()) + u'.';
    }
    QCOMPARE(messages.size(), 3);

    // Each first capture must be one of the program's own texts, and at least one match is
    // required, so a help text that stops quoting fails.
    const auto check = [](const QString &where, const QString &pattern, const QStringList &own) {
        int found = 0;
        for (const QRegularExpressionMatch &match :
            QRegularExpression(pattern).globalMatch(where)) {
            QVERIFY2(own.contains(match.captured(1)), qPrintable(match.captured(0)));
            ++found;
        }
        QVERIFY2(found > 0, qPrintable(pattern));
    };
    check(text, QStringLiteral("hint \"([^\"]+)\""), hints);
    check(text, QStringLiteral("message \"([^\"]+)\""), messages);
    // Titles are matched in the raw HTML, because the bold tags around them are gone from the
    // plain text.
    check(html, QStringLiteral("(?:titled|opens the) <b>([^<]+)</b>"), titles);
}

QTEST_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
