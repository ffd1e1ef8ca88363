#include "helpfile.h"

#include "formsupport/documentanchors.h"
#include "formsupport/helpviewer.h"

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
    const QStringList anchors = anchorsOf(document);

    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (const QRegularExpressionMatch &match : link.globalMatch(html)) {
        QVERIFY2(anchors.contains(match.captured(1)), qPrintable(match.captured(1)));
        ++links;
    }
    QVERIFY(links > 0);
}

void TestHelpFile::missingHelpIsLookedForBesideTheData()
{
    const QString path = helpFilePath(QStringLiteral("NOHELP.HLP"));
    QVERIFY2(path.endsWith(QStringLiteral("/share/kestra/NOHELP.HLP")), qPrintable(path));
    QVERIFY(QFileInfo(path).isAbsolute());
}

QTEST_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
