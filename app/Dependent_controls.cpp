#include "app/Lirv_config.h"

void TForm1::ComboBox19DropDown() {}

void TForm1::ComboBox19Change() {}

void TForm1::ComboBox23Change() {}

void TForm1::ComboBox25Change() {}

void TForm1::ComboBox27Change(QComboBox*) {}

void TForm1::ComboBox29Change() {}

void TForm1::ComboBox35Change() {}

void TForm1::ComboBox26MouseEnter() {}

void TForm1::ComboBox28MouseEnter() {}

void TForm1::PageControl1Change() {}

void TForm1::CheckBox1Click() {}
