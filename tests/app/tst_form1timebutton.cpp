/*
 * Checks the form's time button: the time dialog exists hidden once the form is created, and each
 * click on Button2 opens it modally over the main window. Whether it is accepted or rejected, the
 * button's caption is then rewritten from the fake clock. The in-dialog checks are queued on a
 * zero-delay timer before the click, because the click does not return until the modal dialog
 * closes. After two showings the form must still hold what its one activation set up, and no error
 * box may have appeared.
 */
#include "formfixture.h"

#include "timeset/timeset.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWindow>

// The time button shows the time-setting dialog modally and then rewrites its own caption.
class TestForm1TimeButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogIsCreatedHidden();
    void captionIsRewrittenAfterEachShowing_data();
    void captionIsRewrittenAfterEachShowing();
};

void TestForm1TimeButton::dialogIsCreatedHidden()
{
    FormFixture fixture;
    fixture.create();
    auto *dialog = fixture.form->findChild<TTimeDialog *>();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(fixture.form->findChild<QObject *>(QStringLiteral("Dos1")));
}

void TestForm1TimeButton::captionIsRewrittenAfterEachShowing_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestForm1TimeButton::captionIsRewrittenAfterEachShowing()
{
    QFETCH(bool, confirm);
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    const QString month = fixture.caption("SpeedButton1");

    // Each showing moves the clock to its own second, so each caption differs from the one before.
    // Showing 2 sets 15:30:02, and the expected caption is "3:30:02 pm".
    for (int showing = 1; showing <= 2; ++showing) {
        fixture.clock.set(QDateTime(QDate(2024, 6, 15), QTime(15, 30, showing)));
        bool answered = false;
        // Queued before the click, this runs inside the dialog's own event loop while the dialog
        // is the active modal widget. It then closes the dialog, which lets the click return.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TTimeDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // On the main window: a compositor that places windows itself keeps it there.
            QVERIFY(dialog->windowHandle());
            QCOMPARE(dialog->windowHandle()->transientParent(), form.windowHandle());
            answered = true;
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(fixture.control("Button2"), Qt::LeftButton);
        // Proves the queued check ran at all; without it, a dialog that never opened would pass.
        QVERIFY(answered);
        QCOMPARE(fixture.caption("Button2"), QStringLiteral("3:30:0%1 pm").arg(showing));
    }
    // Activation did not run again.
    QCOMPARE(fixture.control<QListWidget>("ListBox1")->count(), 26);
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QVERIFY(form.isActivated());
    QVERIFY(fixture.errorBoxes.isEmpty());
}

QTEST_MAIN(TestForm1TimeButton)
#include "tst_form1timebutton.moc"
