// Draws the glyphs when the program is built: writes a C++ file holding each SVG file drawn at
// each size, as the program itself would draw it (svgImage), for prerenderedglyphs.h.
//
//     renderglyphs <output.cpp> <size>[,<size>...] <file.svg>...
#include "svgimage.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// A C++ name for the pixels of one image: "help.svg" at 16 becomes help_svg_16.
QString arrayName(const QString &fileName, int size)
{
    QString name = fileName;
    for (QChar &character : name) {
        // Every character that is not a letter or digit becomes an underscore, including the dot.
        if (!character.isLetterOrNumber())
            character = u'_';
    }
    return name + u'_' + QString::number(size);
}

void writePixels(QTextStream &out, const QString &name, const QImage &image)
{
    out << "const quint32 " << name << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        // Each scanline is read as 32-bit words, which matches the premultiplied ARGB layout the
        // table is read back as. Each output line holds one image row, written as 8-digit hex
        // values.
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        out << "\n   ";
        for (int x = 0; x < image.width(); ++x)
            out << " 0x" << QString::number(row[x], 16).rightJustified(8, u'0') << ',';
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char *argv[])
{
    // The command needs an output path, a size list and at least one SVG file. Usage errors exit
    // with 2, while drawing or writing failures exit with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output.cpp> <size>[,<size>...] <file.svg>...\n", argv[0]);
        return 2;
    }
    QList<int> sizes;
    // An argument such as "16,8" yields the sizes 16 and 8. An empty piece, a zero or a negative
    // value stops the run.
    for (const QString &size : QString::fromLocal8Bit(argv[2]).split(u',')) {
        bool ok = false;
        sizes.append(size.toInt(&ok));
        if (!ok || sizes.last() <= 0) {
            std::fprintf(stderr, "renderglyphs: not a size: %s\n", qPrintable(size));
            return 2;
        }
    }

    QString text;
    QTextStream out(&text);
    out << "// Made by renderglyphs from the glyphs' SVG files when the program was built.\n"
           "#include \"controls/prerenderedglyphs.h\"\n\nnamespace {\n\n";
    QStringList entries;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(path);
        // Any invalid SVG stops the whole run before anything is written, because the output file
        // is created only at the end.
        if (!renderer.isValid()) {
            std::fprintf(stderr, "renderglyphs: not a drawing: %s\n", argv[i]);
            return 1;
        }
        const QString fileName = QFileInfo(path).fileName();
        for (const int size : sizes) {
            const QString name = arrayName(fileName, size);
            // Each file is drawn at every size, giving one array and one table entry for each
            // pair.
            writePixels(out, name, svgImage(renderer, QSize(size, size)));
            entries.append(
                QStringLiteral("    {\"%1\", %2, %3},\n").arg(fileName).arg(size).arg(name));
        }
    }
    // The table and the prerenderedGlyphs definition come after the arrays they point to, so each
    // name is declared before it is used.
    out << "\nconst PrerenderedGlyph Glyphs[] = {\n"
        << entries.join(QString()) << "};\n\n"
        << "} // namespace\n\n"
           "std::span<const PrerenderedGlyph> prerenderedGlyphs()\n{\n    return Glyphs;\n}\n";
    out.flush();

    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier output
    // untouched.
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(text.toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "renderglyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
