#pragma once

#include <QImage>

// Where drawing starts in a rendered image, counted in columns from the left; -1 for none.

// The first column in which two renderings of the same size differ.
inline int firstDifferingColumn(const QImage &a, const QImage &b)
{
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return x;
        }
    }
    return -1;
}

// The first column with a pixel that is not fully transparent.
inline int firstOpaqueColumn(const QImage &image)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return x;
        }
    }
    return -1;
}

// The first column with a pixel of exactly the colour.
inline int firstColumnOf(const QImage &image, QRgb colour)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == colour)
                return x;
        }
    }
    return -1;
}
