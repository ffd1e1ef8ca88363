/*
 * Table tests for where the main window's client area goes when it is not maximised.
 * clientGeometry turns a saved frame, and an optional saved client size, into a client rectangle
 * inside the frame's margins. That rectangle is moved onto the screen's free area and held to at
 * least 160 x 100. standsAtBounds then says whether a live frame and client still match those
 * saved bounds. Each expected rectangle follows from subtracting the margins and shifting the
 * frame to fit, as traced beside the rows.
 */
#include "windowbounds.h"

#include <QTest>

// Where the main window goes when it is not maximised, kept on the screen's free area.
class TestWindowBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientGeometry_data();
    void clientGeometry();
    void standsAtBounds_data();
    void standsAtBounds();
};

void TestWindowBounds::clientGeometry_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<std::optional<QSize>>("clientSize"); // none: the frame's outer size
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");

    const std::optional<QSize> outer;
    // Openbox-like margins of 1 left and right, 20 top and 5 bottom: a frame loses 2 in width and
    // 25 in height to its client.
    const QMargins openbox(1, 20, 1, 5);
    const QRect screen(0, 0, 1280, 1024);
    // Worked case: (100, 50, 606, 488) minus the margins gives the client at (101, 70), sized 604
    // x 463.
    QTest::newRow("outer size inside the frame")
        << QRect(100, 50, 606, 488) << outer << openbox << screen << QRect(101, 70, 604, 463);
    // A saved client size is kept as it is and only placed one margin inside the frame's corner:
    // 99 + 1 and 30 + 20.
    QTest::newRow("client size beside the frame")
        << QRect(99, 30, 702, 525) << std::optional(QSize(700, 500)) << openbox << screen
        << QRect(100, 50, 700, 500);
    QTest::newRow("without a frame")
        << QRect(100, 50, 606, 488) << outer << QMargins() << screen << QRect(100, 50, 606, 488);
    // The layout's restored bounds reach past a 1280 wide screen.
    QTest::newRow("pulled in from the right")
        << QRect(721, 22, 606, 488) << outer << openbox << screen << QRect(675, 42, 604, 463);
    // The frame's right edge at 721 + 606 = 1327 is pulled back to x 674 above. Here (-50, 900,
    // 300, 200) moves to x 0 and y 1024 - 200 = 824, so its client lands at (1, 844).
    QTest::newRow("pulled in from the bottom left")
        << QRect(-50, 900, 300, 200) << outer << openbox << screen << QRect(1, 844, 298, 175);
    // A 600 x 400 client needs a 602 x 425 frame. Clamped into the screen, that frame stands at x
    // 1280 - 602 = 678 and y 0, giving the client (679, 20).
    QTest::newRow("far away") << QRect(30000, -30000, 600, 400) << std::optional(QSize(600, 400))
                              << openbox << screen << QRect(679, 20, 600, 400);
    // A client too large is cut to the area less the margins: 1280 - 2 = 1278 by 1024 - 25 = 999.
    QTest::newRow("larger than the area")
        << QRect(0, 0, 32767, 32767) << std::optional(QSize(32767, 32767)) << openbox << screen
        << QRect(1, 20, 1278, 999);
    // The area's top at 32 pushes the frame down from y 0, so the client starts at 32 + 20 = 52.
    QTest::newRow("area beside a panel") << QRect(0, 0, 606, 488) << outer << openbox
                                         << QRect(0, 32, 1280, 992) << QRect(1, 52, 604, 463);
    QTest::newRow("second screen") << QRect(1400, 100, 606, 488) << outer << openbox
                                   << QRect(1280, 0, 1920, 1080) << QRect(1401, 120, 604, 463);
    // Missing keys read -1 and a window of 1 x 1 could not be seen or grabbed.
    QTest::newRow("keys missing") << QRect(-1, -1, -1, -1) << std::optional(QSize(-1, -1))
                                  << openbox << screen << QRect(1, 20, 160, 100);
    // Whether the saved size is a 1 x 1 client or a 3 x 3 outer frame, the expected client grows
    // to 160 x 100 at the frame's corner plus the margins.
    QTest::newRow("tiny") << QRect(10, 10, 3, 3) << std::optional(QSize(1, 1)) << openbox << screen
                          << QRect(11, 30, 160, 100);
    QTest::newRow("tiny outer size")
        << QRect(10, 10, 3, 3) << outer << openbox << screen << QRect(11, 30, 160, 100);
    // The expected 160 x 100 is larger than the 120 x 80 area: the minimum size wins over the
    // area.
    QTest::newRow("area smaller than the minimum") << QRect(0, 0, 606, 488) << outer << QMargins()
                                                   << QRect(0, 0, 120, 80) << QRect(0, 0, 160, 100);
}

void TestWindowBounds::clientGeometry()
{
    QFETCH(QRect, frame);
    QFETCH(std::optional<QSize>, clientSize);
    QFETCH(QMargins, margins);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // The global function is named with :: because the slot of the same name hides it inside the
    // class.
    QCOMPARE(::clientGeometry({frame, clientSize}, margins, area), expected);
}

void TestWindowBounds::standsAtBounds_data()
{
    QTest::addColumn<QRect>("savedFrame");
    QTest::addColumn<std::optional<QSize>>("savedClient");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("stands");

    const QMargins openbox(1, 20, 1, 5);
    // A Wayland-style decoration: the frame (-3, -30, 1280, 992) holds a client of 1280 - 6 = 1274
    // by 992 - 33 = 959 at (0, 0).
    const QMargins decoration(3, 30, 3, 3);
    const QRect underPanel(0, 32, 1280, 992);
    const QRect output(0, 0, 1280, 1024);
    // Maximised under openbox below a panel, as saved.
    QTest::newRow("maximised, as saved")
        << QRect(0, 32, 1280, 992) << std::optional(QSize(1278, 967)) << QRect(0, 32, 1280, 992)
        << QRect(1, 52, 1278, 967) << openbox << underPanel << true;
    // Saved bounds that differ from the current maximised frame do not count as standing there.
    QTest::newRow("saved elsewhere")
        << QRect(100, 50, 606, 488) << std::optional(QSize(604, 463)) << QRect(0, 32, 1280, 992)
        << QRect(1, 52, 1278, 967) << openbox << underPanel << false;
    // Under weston the client stands at 0, 0 and the frame of its decoration reaches past it;
    // the whole output is the area, the compositor's panel unknown to the client.
    QTest::newRow("Wayland maximised, as saved")
        << QRect(-3, -30, 1280, 992) << std::optional(QSize(1274, 959)) << QRect(-3, -30, 1280, 992)
        << QRect(0, 0, 1274, 959) << decoration << output << true;
    // With no saved client size the outer frame alone still matches, and the test expects it to
    // count.
    QTest::newRow("Wayland, saved with its outer size")
        << QRect(-3, -30, 1280, 992) << std::optional<QSize>() << QRect(-3, -30, 1280, 992)
        << QRect(0, 0, 1274, 959) << decoration << output << true;
    QTest::newRow("Wayland, saved smaller")
        << QRect(0, 0, 606, 488) << std::optional(QSize(600, 455)) << QRect(-3, -30, 1280, 992)
        << QRect(0, 0, 1274, 959) << decoration << output << false;
    // A saved client width of 1200 against the live 1274 is enough to fail, though the frames are
    // equal.
    QTest::newRow("Wayland, saved with another client")
        << QRect(-3, -30, 1280, 992) << std::optional(QSize(1200, 959)) << QRect(-3, -30, 1280, 992)
        << QRect(0, 0, 1274, 959) << decoration << output << false;
}

void TestWindowBounds::standsAtBounds()
{
    QFETCH(QRect, savedFrame);
    QFETCH(std::optional<QSize>, savedClient);
    QFETCH(QRect, frame);
    QFETCH(QRect, client);
    QFETCH(QMargins, margins);
    QFETCH(QRect, area);
    QFETCH(bool, stands);
    const WindowBounds bounds {savedFrame, savedClient};
    // The placement passed in is what clientGeometry computes from the same saved bounds, margins
    // and area. The live frame and client are judged against both the saved bounds and that
    // placement.
    QCOMPARE(
        ::standsAtBounds(bounds, frame, client, ::clientGeometry(bounds, margins, area)), stands);
}

QTEST_GUILESS_MAIN(TestWindowBounds)
#include "tst_windowbounds.moc"
