/*
 * Tests that showApplicationTitle names the program as a whole. The display name and icon text
 * carry the full title, while the main window's own title stays short. Dialogs keep whatever
 * titles they set themselves.
 */
#include "applicationtitle.h"

#include "formfixture.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

class TestApplicationTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesTheProgram();
    void windowTitlesStayTheirOwn();
};

void TestApplicationTitle::namesTheProgram()
{
    FormFixture fixture;
    TForm1 &form = fixture.create();
    showApplicationTitle(form, QStringLiteral("Kestra v1.1"));
    form.show();
    QCOMPARE(applicationTitle(), QStringLiteral("Kestra v1.1"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Kestra v1.1"));
    QCOMPARE(form.windowIconText(), QStringLiteral("Kestra v1.1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestra"));
    // The native window, which exists once the form is shown, must carry the short title as well
    // as the widget.
    QCOMPARE(form.windowHandle()->title(), QStringLiteral("Kestra"));
}

void TestApplicationTitle::windowTitlesStayTheirOwn()
{
    FormFixture fixture;
    TForm1 &form = fixture.create();
    showApplicationTitle(form, QStringLiteral("Kestra v1.1"));
    QDialog dialog(&form);
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.show();
    // The title is changed after the dialog is shown, so the native window must follow the later
    // title rather than keep "Font".
    dialog.setWindowTitle(QStringLiteral("Help"));
    QCOMPARE(dialog.windowHandle()->title(), QStringLiteral("Help"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Kestra v1.1"));
}

QTEST_MAIN(TestApplicationTitle)
#include "tst_applicationtitle.moc"
