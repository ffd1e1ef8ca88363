#pragma once

#include <QCoreApplication>
#include <QImageReader>

// Leaves the process without Qt's plugin folders, as on a system that installed none of the
// image or icon plugins (Debian 13 without qt6-svg-plugins): whatever Kestra draws must draw all
// the same. Call before the first
// image is read; the platform plugin, already loaded with the application, stays.
// Returns whether the SVG image plugin is out of reach, so a test can check its premise.
inline bool withoutImagePlugins()
{
    QCoreApplication::setLibraryPaths({});
    return !QImageReader::supportedImageFormats().contains("svg");
}
