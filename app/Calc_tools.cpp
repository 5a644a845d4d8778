/*
 * Gives four button handlers empty bodies, so calling them does nothing.
 */
#include "app/Lirv_config.h"

void TForm1::Button1Click() {}

void TForm1::Button6Click() {}

void TForm1::Button7Click() {}

void TForm1::Button8Click() {}
