/*
 * Renders icon images from one SVG file on demand and keeps each image in a hash keyed by pixel
 * size, mode, state and scale, so a repeated request returns the kept pixmap. paint, pixmap and
 * scaledPixmap all convert the request to device pixels and go through cachedPixmap. render()
 * tries a prerendered glyph first and builds the SVG renderer only when there is none; once built,
 * the renderer is shared with clones. Modes other than Normal are passed through the application
 * style.
 */
#include "svgiconengine.h"

#include "prerenderedglyphs.h"
#include "svgimage.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

QSize devicePixels(const QSize &size, qreal scale)
{
    // Rounds to the nearest pixel: 16×16 at scale 1.5 gives 24×24, and 15×15 at 1.25 gives 18.75,
    // which becomes 19×19.
    return QSizeF(QSizeF(size) * scale).toSize();
}

} // namespace

SvgIconEngine::SvgIconEngine(const QString &fileName)
    : m_fileName(fileName)
{
}

SvgIconEngine::SvgIconEngine(const SvgIconEngine &other) = default;

SvgIconEngine::~SvgIconEngine() = default;

void SvgIconEngine::paint(
    QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // A 16×16 rectangle on a device with ratio 2 asks for 32×32 pixels.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, cachedPixmap(devicePixels(rect.size(), scale), mode, state, scale));
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // Any requested size can be drawn, since the image is scaled to fit it; only an icon with no
    // source reports an empty size.
    return isNull() ? QSize() : size;
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return cachedPixmap(size, mode, state, 1.0);
}

QPixmap SvgIconEngine::scaledPixmap(
    const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Qt before 6.8 hands over the size already multiplied by the scale.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return cachedPixmap(devicePixels(size, scale), mode, state, scale);
#else
    return cachedPixmap(size, mode, state, scale);
#endif
}

QPixmap SvgIconEngine::cachedPixmap(
    const QSize &pixels, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (isNull() || pixels.isEmpty())
        return QPixmap();
    // Scale is part of the key because the same pixel size at another ratio has another logical
    // size.
    const QString cacheKey = QStringLiteral("%1x%2 %3 %4 %5")
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(int(mode))
                                 .arg(int(state))
                                 .arg(scale);
    const auto found = m_pixmaps.constFind(cacheKey);
    if (found != m_pixmaps.constEnd())
        return *found;

    QPixmap image = render(pixels);
    // Styled looks need a QApplication for its style; under a plain QGuiApplication the unstyled
    // image is kept.
    if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The greyed and highlighted looks are the style's, as for any other icon.
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, image, &option);
        if (!styled.isNull())
            image = styled;
    }
    // Set before it is kept, so that handing it out copies no pixels.
    image.setDevicePixelRatio(scale);
    m_pixmaps.insert(cacheKey, image);
    return image;
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("KestraSvgIconEngine");
}

QIconEngine *SvgIconEngine::clone() const
{
    // If the renderer has already been loaded, the clone shares it, and the clone starts with a
    // copy of the cache.
    return new SvgIconEngine(*this);
}

bool SvgIconEngine::isNull()
{
    // The renderer is built and checked only when isPrerendered is false for the file.
    return !isPrerendered(m_fileName) && !renderer().isValid();
}

QSvgRenderer &SvgIconEngine::renderer()
{
    if (!m_renderer)
        m_renderer = std::make_shared<QSvgRenderer>(m_fileName);
    return *m_renderer;
}

QPixmap SvgIconEngine::render(const QSize &pixels)
{
    // When prerenderedGlyph gives a null image, the file itself is drawn at the requested size.
    const QImage prerendered = prerenderedGlyph(m_fileName, pixels);
    return QPixmap::fromImage(prerendered.isNull() ? svgImage(renderer(), pixels) : prerendered);
}
