/*
 * Checks that installing the toolkit's translations for a locale turns the Cancel button of a
 * QDialogButtonBox into that language. It also checks that a locale with no translations installs
 * nothing and leaves English. Each row installs translators into the application and removes them
 * again afterwards, since they would otherwise change the texts of every later case.
 */
#include "toolkittranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

// The toolkit's dialogs in the user's language.
class TestToolkitTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardButtonsSpeakTheLocale_data();
    void standardButtonsSpeakTheLocale();
    void aLocaleWithoutTranslationsKeepsEnglish();
};

void TestToolkitTranslations::standardButtonsSpeakTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cancel");

    QTest::newRow("German") << "de_DE"
                            << "Abbrechen";
    QTest::newRow("French") << "fr_FR"
                            << "Annuler";
}

void TestToolkitTranslations::standardButtonsSpeakTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, cancel);

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Only the language part of the locale name picks the file: "de_DE" looks for qtbase_de.qm in
    // Qt's translations folder. Without that file the row is skipped, not failed.
    if (!QFile::exists(
            folder + QStringLiteral("/qtbase_") + locale.left(2) + QStringLiteral(".qm")))
        QSKIP("the toolkit's translations (Debian qt6-translations-l10n) are not installed");

    QVERIFY(installToolkitTranslations(*qApp, QLocale(locale)));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    // The mnemonic marker '&' is stripped so the comparison does not depend on which letter a
    // translation underlines.
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
    // Every QTranslator child of the application is uninstalled and deleted, so the next row and
    // the English case start without it.
    const auto translators = qApp->findChildren<QTranslator *>();
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestToolkitTranslations::aLocaleWithoutTranslationsKeepsEnglish()
{
    // The C locale is expected to report false, meaning no translator was installed.
    QVERIFY(!installToolkitTranslations(*qApp, QLocale(QLocale::C)));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
        QStringLiteral("Cancel"));
}

QTEST_MAIN(TestToolkitTranslations)
#include "tst_toolkittranslations.moc"
