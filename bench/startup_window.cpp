// The configurator's start, as main() makes it, ending right after the window's first paint.
#include <cstdlib>

#include <QEvent>
#include <QTimer>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "device/HidTransport.h"

namespace {

class ExitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    LirvUsb();
    TApplication app(argc, argv);
    Form1 = new MainWindow;
    ExitAfterFirstPaint exitAfterPaint;
    Form1->installEventFilter(&exitAfterPaint);
    Form1->show();
    return app.exec();
}
