#pragma once

#include <QImage>

#include <set>

// How many different colours an image holds: a blank or single-colour drawing has one.
inline int colourCount(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}
