// The window in the rig's guest: prints the side panel's controller indicator each time it changes,
// as "<milliseconds since the epoch> <text>", until the given number of seconds has passed.
#include <cstdio>
#include <cstdlib>

#include <QDateTime>
#include <QTimer>

#include "app/Application.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    TApplication app(argc, argv);
    MainWindow window;
    Form1 = &window;
    window.show();

    QString shown;
    // The test looks at the label as a user would; the window itself is told by notifications.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (window.LabelPresence->text() == shown) return;
        shown = window.LabelPresence->text();
        std::printf("%lld %s\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                    shown.toUtf8().constData());
        std::fflush(stdout);
    });
    look.start(10);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    Form1 = nullptr;
    return 0;
}
