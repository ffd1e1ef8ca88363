#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

#include <memory>

class QSvgRenderer;

// An icon drawn from one SVG file by Qt SVG's renderer, linked into the program, in place of the
// toolkit's SVG icon engine, which is a plugin. Debian 12 ships that plugin inside libqt6svg6,
// the library Kestra links, but Debian 13 moved it (with the SVG image plugin) to
// qt6-svg-plugins, which Qt only recommends: without it an icon made from an SVG file is empty.
// This engine draws the same images as the toolkit's (tst_svgiconengine), so the glyphs look
// the same on both releases and the package needs no plugin package that Debian 12 lacks.
// Each image is drawn once per size, mode and state and then kept; at the sizes the glyphs were
// drawn in when the program was built (prerenderedglyphs.h), those images are taken and the file
// is not read.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &fileName);
    SvgIconEngine(const SvgIconEngine &other);
    ~SvgIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool isNull() override;

private:
    QPixmap cachedPixmap(const QSize &pixels, QIcon::Mode mode, QIcon::State state, qreal scale);
    QPixmap render(const QSize &pixels);
    // The file's drawing, read at its first use: a glyph drawn when the program was built needs
    // none at the sizes it was drawn in.
    QSvgRenderer &renderer();

    QString m_fileName;
    std::shared_ptr<QSvgRenderer> m_renderer;
    QHash<QString, QPixmap> m_pixmaps;
};
