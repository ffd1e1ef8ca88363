/*
 * Loads Qt's qtbase translation for the locale from Qt's translations folder into a translator
 * that the application owns, then installs it.
 */
#include "toolkittranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installToolkitTranslations(QCoreApplication &application, const QLocale &locale)
{
    auto *translator = new QTranslator(&application);
    // qtbase holds the texts of the widgets' dialogs and buttons.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On failure the translator is deleted, so no empty translator is left as a child of the
        // application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
