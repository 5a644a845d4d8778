// The handlers that keep the window's controls consistent: their helpers outside TForm1.
#pragma once

#include <QString>

class TForm1;

// The place on the column that uses temperature channel `position` (0..7), as the output lists hint it.
QString ChannelLocationHint(const TForm1& form, int position);

// Lets a change of stage by keyboard or wheel store the shown stage first; installed on ComboBox19.
void WatchStageSteps(TForm1& form);
