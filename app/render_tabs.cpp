// Renders every tab of the window to a PNG: render-tabs <directory>; tab0.png .. tab8.png.
#include <QCursor>
#include <QDir>
#include <QLocale>

#include "app/Application.h"
#include "app/Lirv_config.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QDir directory(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!directory.exists() && !QDir().mkpath(directory.path())) return 1;

    TForm1 window;
    Form1 = &window;
    window.show();
    // The offscreen pointer rests at 0,0, over the first tab button, which would draw it hovered.
    QCursor::setPos(window.mapToGlobal(QPoint(window.width() + 100, window.height() + 100)));
    for (int i = 0; i < window.PageControl1->count(); ++i) {
        window.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        if (!window.grab().save(directory.filePath(QStringLiteral("tab%1.png").arg(i)))) return 1;
    }
    Form1 = nullptr;
    return 0;
}
