#include "app/FileCommands.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "app/MainWindow.h"
#include "app/UnsavedChanges.h"
#include "device/SendToController.h"

void MainWindow::Button3Click() {
    // Asked before the dialog; changes kept are as good as a cancelled dialog.
    if (MayDropChanges(*this))
        OpenCommand(*this);
    else
        SetContactLabels(*this);
}

void MainWindow::Button4Click() {
    SaveCommand(*this);
}

void MainWindow::Button5Click() {
    if (!EditToData(*this)) return;
    Image1->clear();
    SendScope scope;
    scope.allTabs = RadioButton1->isChecked();
    scope.tab = PageControl1->currentIndex();
    scope.voltmeter = CheckBox1->isChecked();
    const bool delivered = SendConfiguration(scope).ok;
    Image1->setPixmap(ImageList1[delivered ? 0 : 1]);
    FromDataToEdit(*this);
    // A running timer is left alone: the picture goes 5 s after the first of close sends.
    if (!Timer1->isActive()) Timer1->start();
}

void MainWindow::Timer1Timer() {
    Image1->clear();
    Timer1->stop();
}
