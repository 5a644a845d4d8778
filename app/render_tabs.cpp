// Renders every tab of the window to a PNG: render-tabs <directory>; tab0.png .. tab8.png.
#include <QDir>
#include <QLocale>

#include "app/Application.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QDir directory(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!directory.exists() && !QDir().mkpath(directory.path())) return 1;

    MainWindow window;
    Form1 = &window;
    // The offscreen pointer rests at 0,0; away from it no control is drawn hovered.
    window.move(200, 200);
    window.show();
    for (int i = 0; i < window.PageControl1->count(); ++i) {
        window.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus(); // no text cursor in the pictures
        if (!window.grab().save(directory.filePath(QStringLiteral("tab%1.png").arg(i)))) return 1;
    }
    Form1 = nullptr;
    return 0;
}
