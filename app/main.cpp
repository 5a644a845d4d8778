#include "app/Application.h"
#include "app/Lirv_config.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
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
