// The form's rules that change other controls when one changes: each takes what the form holds and
// answers with the controls to change (and, where the rule stores into the record, does so).
// The window calls them from its handlers; a web page can call them from its own.
#pragma once

#include <string>
#include <string_view>

#include "convert/FormReader.h"
#include "convert/FormValues.h"
#include "model/Record.h"

// The stage selector ComboBox19 changed. `steppedFrom`: the stage on show when the change began by
// keyboard or wheel, `droppedFrom`: when it began by opening the list (-1 when not so).
// Picking the stage on show from the list changes nothing; a step stores the stage it leaves first and,
// when that is refused, puts the selector back and shows nothing new (`reading.refusal` says why);
// else the selected stage is shown (`reading.corrections` holds the tab's controls).
FormReading StageSelected(const FormValues& form, int steppedFrom, int droppedFrom, int selected,
                          std::string_view decimalSeparator, DeviceConfig_t& cfg);

// The stage list is about to open: stage `shown` is stored (refusal as the reader's).
FormReading StageListOpening(const FormValues& form, int shown, std::string_view decimalSeparator,
                             DeviceConfig_t& cfg);

// ComboBox23 chose another end condition: `omeo` of stage `stage` takes it at once, Edit63 shows that
// stage's value for it (a value typed before is dropped).
FormValues EndConditionChosen(const FormValues& form, int stage, std::string_view decimalSeparator,
                              DeviceConfig_t& cfg);

// ComboBox25 changed: on "х" or "П" ComboBox24 goes to "х" and is disabled, else it is enabled.
FormValues HeaterLevelChosen(const FormValues& form);

// Output `output` (0: ComboBox27, 1: ComboBox29) changed its type: only one output may have an "о"
// type, so the other drops its "о" and keeps its contact; this output's "з"/"р" marks follow its type.
FormValues OutputTypeChosen(const FormValues& form, int output);

// Both outputs' "з"/"р" marks (Label104..Label107) by their type lists, as after Open.
FormValues ContactMarks(const FormValues& form);

// ComboBox35 chose another PID source: the PID page is read with the new source's unit and, when
// taken, shown again (in `corrections`); a refusal leaves the page as it is.
FormReading PidSourceChosen(const FormValues& form, std::string_view decimalSeparator, DeviceConfig_t& cfg);

// The place on the column that uses temperature channel `position` (0..7): the first of the still,
// column bottom, column top and condenser lists choosing it, else a place list's stored name, else "нет".
std::string ChannelLocationHint(const FormValues& form, int position, const DeviceConfig_t& cfg);

// The pointer entered output list `list` ("ComboBox26" or "ComboBox28"): its hint names its channel's place.
FormValues OutputChannelHint(const FormValues& form, std::string_view list, const DeviceConfig_t& cfg);

// Tab_FStop came to the front: Label108..Label111 take the place names typed in Edit10..Edit13.
FormValues StopTabCaptions(const FormValues& form);

// CheckBox1 ("Отправлять") changed: Label118 under Send names the voltmeter pair while it is checked.
FormValues VoltmeterCaption(const FormValues& form);
