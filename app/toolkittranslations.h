#pragma once

#include <QLocale>

class QCoreApplication;

// Loads the toolkit's own translations (its dialogs and standard buttons) for the locale, from
// where the toolkit keeps them, into the application. Kestra's own texts keep the layout's
// words. False when the locale has none there, which leaves the toolkit in English.
bool installToolkitTranslations(QCoreApplication &application, const QLocale &locale);
