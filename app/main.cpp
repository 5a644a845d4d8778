#include "app/Application.h"
#include "app/Lirv_config.h"
#include "device/Usb_trans.h"

int main(int argc, char** argv) {
    // The transport exists before the window; without a HID library it simply never finds the controller.
    LirvUsb();
    TApplication app(argc, argv);
    // Ties the window to its desktop entry and icon, also where the window class is not used (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lirv.Configurator"));
    try {
        Form1 = new TForm1;
        Form1->show();
        app.exec();
    } catch (...) {
        ShowCurrentException();
    }
    delete Form1;
    Form1 = nullptr;
    return 0;
}
