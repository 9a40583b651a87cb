// bake_pictures SVG_DIR OUT_DIR
// bake_pictures --windows SVG_DIR OUT_DIR
//
// Draws every picture the windows show, at the sizes and device pixel ratios they are baked for,
// from SVG_DIR/NAME.svg into files of pixels in OUT_DIR (see bakedFileName). Run by the build; the
// program reads the files instead of drawing them.
//
// For the Qt program it lists them in OUT_DIR/baked.qrc under the prefix "/baked". With --windows
// it writes what the Windows program carries in its resources: the drawings run-length coded
// (picturecoding.h; the baked file's name with ".rle" added), the program's icon as
// OUT_DIR/icon.ico, and OUT_DIR/pictures.rc, which names them for the resource compiler; and, for
// the tests to compare the program's bitmaps with, the drawings' pixels in the byte order of a
// 32-bit DIB.
#include "drawings.h"
#include "drawpicture.h"
#include "picturecoding.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

struct Failure {
    QString what;
};

QString svgPath(const QDir& svgDir, std::string_view name) {
    return svgDir.filePath(QString::fromStdString(std::string(name) + ".svg"));
}

// Throws a Failure when the drawing cannot be read.
QImage draw(const QDir& svgDir, std::string_view name, vodavav::Size size, int ratio) {
    const QString svg = svgPath(svgDir, name);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        throw Failure{QStringLiteral("cannot read the drawing %1").arg(svg)};
    }
    return vodavav::drawPicture(renderer, QSize(size.width, size.height), ratio);
}

void writeFile(const QDir& outDir, const QString& name, const QByteArray& content) {
    QSaveFile file(outDir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        throw Failure{
            QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString())};
    }
}

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The image's pixels row after row, the top or the bottom one first, each pixel as the bytes blue,
// green, red, alpha: a 32-bit DIB's pixels whatever machine bakes them.
QByteArray dibPixels(const QImage& image, bool bottomUp) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(image.width()) * image.height() * 4);
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(
            image.constScanLine(bottomUp ? image.height() - 1 - row : row));
        for (int x = 0; x < image.width(); ++x) {
            appendLittleEndian(bytes, line[x], 4);
        }
    }
    return bytes;
}

// One image of an icon file at `side` pixels: a PNG for the largest, as Windows keeps them, and a
// 32-bit bitmap with its mask for the others, which every consumer reads.
QByteArray iconImage(const QImage& straight, int side) {
    if (side >= 256) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!straight.save(&buffer, "PNG")) {
            throw Failure{QStringLiteral("cannot encode the icon at %1 pixels").arg(side)};
        }
        return png;
    }
    const int maskStride = (side + 31) / 32 * 4;
    QByteArray image;
    appendLittleEndian(image, 40, 4); // the size of BITMAPINFOHEADER
    appendLittleEndian(image, side, 4);
    appendLittleEndian(image, 2 * side, 4); // the colours, then the mask
    appendLittleEndian(image, 1, 2);        // planes
    appendLittleEndian(image, 32, 2);       // bits a pixel
    appendLittleEndian(image, 0, 4);        // BI_RGB
    appendLittleEndian(image, side * side * 4 + side * maskStride, 4);
    appendLittleEndian(image, 0, 16); // resolution, palette
    image += dibPixels(straight, true);
    // The mask: set where the picture is wholly transparent, for those that ignore alpha.
    for (int row = side - 1; row >= 0; --row) {
        QByteArray mask(maskStride, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(row));
        for (int x = 0; x < side; ++x) {
            if (qAlpha(line[x]) == 0) {
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
            }
        }
        image += mask;
    }
    return image;
}

// The program's icon at every side Windows asks for, in one icon file, alpha straight.
QByteArray iconFile(const QDir& svgDir) {
    QByteArray directory;
    QByteArray images;
    const auto count = static_cast<std::uint32_t>(vodavav::kWindowsIconSides.size());
    appendLittleEndian(directory, 0, 2);
    appendLittleEndian(directory, 1, 2); // an icon, not a cursor
    appendLittleEndian(directory, count, 2);
    const std::uint32_t firstImage = 6 + 16 * count;
    for (const int side : vodavav::kWindowsIconSides) {
        const QImage straight = draw(svgDir, vodavav::kIconName, {side, side}, 1)
                                    .convertToFormat(QImage::Format_ARGB32);
        const QByteArray image = iconImage(straight, side);
        directory += static_cast<char>(side >= 256 ? 0 : side); // 0 stands for 256
        directory += static_cast<char>(side >= 256 ? 0 : side);
        appendLittleEndian(directory, 0, 2); // no palette
        appendLittleEndian(directory, 1, 2); // planes
        appendLittleEndian(directory, 32, 2);
        appendLittleEndian(directory, static_cast<std::uint32_t>(image.size()), 4);
        appendLittleEndian(directory, firstImage + static_cast<std::uint32_t>(images.size()), 4);
        images += image;
    }
    return directory + images;
}

void bakeForQt(const QDir& svgDir, const QDir& outDir) {
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/baked\">\n";
    for (const vodavav::BakedPicture& baked : vodavav::bakedPictures()) {
        const QString name =
            QString::fromStdString(vodavav::bakedFileName(baked.name, baked.size, baked.ratio));
        const QImage image = draw(svgDir, baked.name, baked.size, baked.ratio);
        writeFile(
            outDir, name,
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        list += "    <file>" + name.toUtf8() + "</file>\n";
    }
    list += "</qresource>\n</RCC>\n";
    writeFile(outDir, QStringLiteral("baked.qrc"), list);
}

void bakeForWindows(const QDir& svgDir, const QDir& outDir) {
    static const QString iconFileName = QStringLiteral("icon.ico");
    QByteArray script = "// Written by bake_pictures: the program's icon and its pictures.\n";
    script +=
        QByteArray::number(vodavav::kIconResourceId) + " ICON \"" + iconFileName.toUtf8() + "\"\n";
    writeFile(outDir, iconFileName, iconFile(svgDir));
    for (const vodavav::Drawing& drawing : vodavav::kDrawings) {
        for (const int ratio : vodavav::kBakedRatios) {
            const std::string name = vodavav::bakedFileName(drawing.name, drawing.size, ratio);
            const std::string codedName = name + ".rle";
            const QImage image = draw(svgDir, drawing.name, drawing.size, ratio);
            writeFile(outDir, QString::fromStdString(name), dibPixels(image, false));
            // A 32-bit image has no padding between its rows.
            const std::vector<std::uint8_t> coded = vodavav::encodePicture(
                std::span(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                          static_cast<std::size_t>(image.width()) * image.height()));
            writeFile(outDir, QString::fromStdString(codedName),
                      QByteArray(reinterpret_cast<const char*>(coded.data()),
                                 static_cast<qsizetype>(coded.size())));
            script += QByteArray::fromStdString(vodavav::pictureResourceName(drawing.name, ratio)) +
                      " RCDATA \"" + QByteArray::fromStdString(codedName) + "\"\n";
        }
    }
    writeFile(outDir, QStringLiteral("pictures.rc"), script);
}

} // namespace

int main(int argc, char* argv[]) {
    const bool windows = argc == 4 && QByteArrayView(argv[1]) == "--windows";
    if (argc != 3 && !windows) {
        std::fprintf(stderr, "usage: bake_pictures [--windows] SVG_DIR OUT_DIR\n");
        return 2;
    }
    const char* svgArgument = argv[argc - 2];
    const char* outArgument = argv[argc - 1];
    // Drawing needs no display: the build may run where there is none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir svgDir(QString::fromLocal8Bit(svgArgument));
    const QDir outDir(QString::fromLocal8Bit(outArgument));
    try {
        if (!outDir.mkpath(QStringLiteral("."))) {
            throw Failure{QStringLiteral("cannot make the directory %1").arg(outDir.path())};
        }
        if (windows) {
            bakeForWindows(svgDir, outDir);
        } else {
            bakeForQt(svgDir, outDir);
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "bake_pictures: %s\n", qPrintable(failure.what));
        return 1;
    }
    return 0;
}
