#include "platform/shortstring.h"

#include <QTest>

class TestShortString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsAtTheMaximum();
};

void TestShortString::cutsAtTheMaximum()
{
    QCOMPARE(cutToShort(std::string(300, 'x')).size(), std::size_t(255));
    QCOMPARE(cutToShort("abcdef", 4), std::string("abcd"));
    QCOMPARE(cutToShort("abc", 4), std::string("abc"));
}

QTEST_GUILESS_MAIN(TestShortString)
#include "tst_shortstring.moc"
