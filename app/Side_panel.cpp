/*
 * Gives the form's three button clicks and timer tick empty bodies.
 */
#include "app/Lirv_config.h"

void TForm1::Button3Click() {}

void TForm1::Button4Click() {}

void TForm1::Button5Click() {}

void TForm1::Timer1Timer() {}
