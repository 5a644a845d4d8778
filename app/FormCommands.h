// The window's side of a refusal: the whole form read before Save and Send, and a refused control
// reported so the user can act on it.
#pragma once

#include <QString>

#include "model/Record.h"

class QWidget;
struct Refusal;

// Reads all nine tabs in tab order, the take-off tab for the stage ComboBox19 selects. At the first
// control not accepted: ReportRefusal, false.
bool EditToData(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);

// A refusal as the user meets it: the control's tab to the front (a take-off control standing for
// another stage than the one on show: that stage shown first), the focus, the error beep, and the
// refusal's words beside the control. A refusal without a control: its words in a message.
void ReportRefusal(QWidget& form, const Refusal& refusal);

// Refills the stage selector ComboBox19 with stages 1 to 8 and selects the first, as after the
// record's defaults.
void ResetStageSelector(QWidget& form);

// Reports a control as ReportRefusal does, with `explanation`, when given, beside it.
void ReportControl(QWidget& form, QWidget* control, const QString& explanation = {});
