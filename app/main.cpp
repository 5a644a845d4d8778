#include "app/Application.h"
#include "app/File_commands.h"
#include "app/Lirv_config.h"
#include "app/Platform.h"
#include "device/Usb_trans.h"

namespace {

// The file named on the command line (a double-click on a .lcfg file) goes through Open, as if
// chosen in its dialog; everything else is the desktop's.
class StartFilePlatform final : public Platform {
public:
    StartFilePlatform(Platform& desktop, QString file) : desktop_(desktop), file_(std::move(file)) {}
    void ErrorBeep() override { desktop_.ErrorBeep(); }
    void Beep() override { desktop_.Beep(); }
    bool AskYesNoWarning(QWidget* parent, const QString& text) override {
        return desktop_.AskYesNoWarning(parent, text);
    }
    QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix) override {
        return desktop_.GetSaveFileName(parent, filter, defaultSuffix);
    }
    QString GetOpenFileName(QWidget*, const QString&) override { return file_; }
    void ShowError(QWidget* parent, const QString& text) override { desktop_.ShowError(parent, text); }
    void ExplainControl(QWidget* control, const QString& text) override {
        desktop_.ExplainControl(control, text);
    }

private:
    Platform& desktop_;
    QString file_;
};

} // namespace

int main(int argc, char** argv) {
    // The transport exists before the window; without a HID library it simply never finds the controller.
    LirvUsb();
    TApplication app(argc, argv);
    // Ties the window to its desktop entry and icon, also where the window class is not used (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lirv.Configurator"));
    const QStringList arguments = QCoreApplication::arguments();
    try {
        Form1 = new TForm1;
        Form1->show();
        if (arguments.size() > 1) {
            StartFilePlatform start(CurrentPlatform(), arguments.at(1));
            struct Restore {
                ~Restore() { SetPlatform(nullptr); }
            } restore;
            SetPlatform(&start);
            OpenCommand(*Form1);
        }
        app.exec();
    } catch (...) {
        ShowCurrentException();
    }
    delete Form1;
    Form1 = nullptr;
    return 0;
}
