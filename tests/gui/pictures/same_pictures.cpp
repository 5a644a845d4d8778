// same-pictures <expected dir> <actual dir>: every tabN.png of the first folder, pixel for pixel in the
// second.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: same-pictures <expected dir> <actual dir>\n");
        return 2;
    }
    const QDir expectedDir(QString::fromLocal8Bit(argv[1]));
    const QDir actualDir(QString::fromLocal8Bit(argv[2]));
    // The expected folder alone decides what is compared. An empty list ends with 2, so a wrong
    // path cannot pass as "nothing differs".
    const QStringList names = expectedDir.entryList({QStringLiteral("tab*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no tab pictures in %s\n", argv[1]);
        return 2;
    }
    int differing = 0;
    for (const QString& name : names) {
        const QImage expected = QImage(expectedDir.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        // A file that is absent or unreadable loads as a null image and stays null through the
        // conversion, so the check below reports both as missing.
        const QImage actual = QImage(actualDir.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QByteArray shown = name.toLocal8Bit();
        if (actual.isNull()) {
            std::fprintf(stderr, "%s: missing\n", shown.constData());
            ++differing;
            continue;
        }
        // Sizes are compared before pixels because the loops run over the expected size, and
        // pixel() has no defined result outside an image.
        if (expected.size() != actual.size()) {
            std::fprintf(stderr, "%s: %dx%d, expected %dx%d\n", shown.constData(), actual.width(),
                         actual.height(), expected.width(), expected.height());
            ++differing;
            continue;
        }
        long pixels = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != actual.pixel(x, y)) {
                    // The old count is 0 only at the first mismatch. The scan goes row by row, so
                    // with differences at 5,2 and 1,3 the point reported is 5,2.
                    if (pixels++ == 0) first = QPoint(x, y);
                }
        if (pixels > 0) {
            std::fprintf(stderr, "%s: %ld pixels differ, the first at %d,%d\n", shown.constData(), pixels,
                         first.x(), first.y());
            ++differing;
        }
    }
    std::printf("%lld pictures compared, %d differ\n", static_cast<long long>(names.size()), differing);
    return differing == 0 ? 0 : 1;
}
