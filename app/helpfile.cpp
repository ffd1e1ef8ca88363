/*
 * Returns the installed copy of a help file when it exists, else the build tree's copy, else the
 * installed path anyway.
 */
#include "helpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString helpFilePath(const QString &fileName)
{
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath()
        + QStringLiteral("/../" KESTRA_DATA_DIR "/") + fileName);
    if (QFileInfo::exists(installed))
        return installed;
    const QString inBuild = QStringLiteral(KESTRA_HELP_BUILD_DIR "/") + fileName;
    if (QFileInfo::exists(inBuild))
        return inBuild;
    return installed;
}
