// The handlers that keep the window's controls consistent, each the form's rule (convert/
// DependentRules.h) over the window's controls, found by their names; MainWindow's handlers call them.
#pragma once

#include <QString>

class QWidget;

// The place on the column that uses temperature channel `position` (0..7), as the output lists hint it.
QString ChannelLocationHint(const QWidget& form, int position);

// Lets a change of stage by keyboard or wheel store the shown stage first; installed on ComboBox19.
void WatchStageSteps(QWidget& form);

void StageListAboutToOpen(QWidget& form);                // ComboBox19's list opens
void StageChosen(QWidget& form);                         // ComboBox19 chose a stage
void EndConditionChanged(QWidget& form);                 // ComboBox23
void HeaterLevelChanged(QWidget& form);                  // ComboBox25
void OutputTypeChanged(QWidget& form, int output);       // ComboBox27 (output 0), ComboBox29 (output 1)
void PidSourceChanged(QWidget& form);                    // ComboBox35
void OutputListEntered(QWidget& form, const char* list); // the pointer entered ComboBox26 or ComboBox28
void PageShown(QWidget& form, int page);                 // PageControl1 shows another page
void VoltmeterChecked(QWidget& form);                    // CheckBox1
