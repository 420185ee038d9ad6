// Run while the program is built: decodes the window icons' PNGs with Qt's
// own PNG reader, as the program used to when each window was created, and
// writes their pixels out as C++ data, so that starting the program decodes
// no PNG for its window icons.
//
//   window_icon_pixels_generator OUTPUT.cpp NAME:SIZE:FILE.png ...
//
// Only what these PNGs carry is written: pixels, format and resolution. A PNG
// with more (a color space, text) stops the build instead of losing it.
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

bool fail(const QString& message) {
    std::fprintf(stderr, "window_icon_pixels_generator: %s\n", qPrintable(message));
    return false;
}

bool writeIcon(QFile& out, const QString& iconArgument, int index, QString& table) {
    const QStringList parts = iconArgument.split(QLatin1Char(':'));
    if (parts.size() != 3) return fail(QStringLiteral("not NAME:SIZE:FILE: ") + iconArgument);
    QImageReader reader(parts[2], "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) return fail(parts[2] + QStringLiteral(": ") + reader.errorString());
    if (image.colorSpace().isValid() || !image.textKeys().isEmpty() || image.width() != parts[1].toInt() ||
        image.height() != parts[1].toInt())
        return fail(parts[2] + QStringLiteral(": not a plain square PNG of the named size"));

    QByteArray text = QByteArrayLiteral("alignas(4) const unsigned char kPixels") + QByteArray::number(index) + "[] = {";
    const auto* bits = image.constBits();
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i) {
        if (i % 24 == 0) text += "\n   ";
        text += ' ' + QByteArray::number(bits[i]) + ',';
    }
    text += "\n};\n";
    out.write(text);
    table += QStringLiteral("    {\"%1\", %2, %3, %4, static_cast<QImage::Format>(%5), %6, %7, kPixels%8},\n")
                 .arg(parts[0])
                 .arg(image.width())
                 .arg(image.height())
                 .arg(image.bytesPerLine())
                 .arg(static_cast<int>(image.format()))
                 .arg(image.dotsPerMeterX())
                 .arg(image.dotsPerMeterY())
                 .arg(index);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_icon_pixels_generator OUTPUT.cpp NAME:SIZE:FILE.png ...\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(QString::fromLocal8Bit(argv[1]) + QStringLiteral(": ") + out.errorString());
        return 1;
    }
    out.write("// Written by window_icon_pixels_generator from the PNGs in desktop/resources/.\n"
              "#include \"desktop/window_icon_pixels.h\"\n\n"
              "namespace zandrel::gui {\n\nnamespace {\n\n");
    QString table;
    for (int i = 2; i < argc; ++i) {
        if (!writeIcon(out, QString::fromLocal8Bit(argv[i]), i - 2, table)) {
            out.remove();
            return 1;
        }
    }
    out.write("\nconst IconPixels kIcons[] = {\n");
    out.write(table.toUtf8());
    out.write("};\n\n}  // namespace\n\n"
              "std::span<const IconPixels> windowIconPixels() { return kIcons; }\n\n"
              "}  // namespace zandrel::gui\n");
    if (!out.flush()) {
        out.remove();
        return 1;
    }
    return 0;
}
