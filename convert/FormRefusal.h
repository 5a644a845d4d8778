// Why the form refused a control, in words the user can act on: the tab and the control as the
// window labels them, then what is wrong. The window and the web page show the same words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct LoadBackResult;
struct WindowControl;

enum class RefusalReason : uint8_t {
    NotANumber,           // an edit whose text is no number in the regional notation
    BadSensorId,          // not sixteen hex digits with a right check sum
    TagStart,             // a name or network text holding "[", which starts the file's tags
    NetworkCharacter,     // a network text with a character outside blank..'z'
    PortNotWhole,         // the port is no whole number
    PortOutOfRange,       // a port outside 0..65535
    MinSpeedAboveInitial, // Edit25 above Edit24
    StopNotAboveStart,    // Edit27/Edit29 not above the start threshold
    StartNotBelowStop,    // Edit28/Edit30 not below the stop threshold
    SensorIdSpellsTag,    // a valid identifier whose bytes spell a tag of the file
    WouldNotLoadBack,     // a value the file would not give back as it is
};

struct Refusal {
    const WindowControl* control = nullptr; // the control to report; nullptr: none refused
    RefusalReason reason = RefusalReason::NotANumber;
    int stage = -1;    // the take-off stage 0..7 a control of Tab_Otbr stood for; else -1
    std::string words; // the whole message, UTF-8 (RefusalWords)

    explicit operator bool() const { return control != nullptr; }
};

// What follows "…: " in the words, by reason alone ("[" refusal: the old sentence unchanged).
std::string ReasonText(RefusalReason reason, std::string_view decimalSeparator = ",");

// "Вкладка «Уставки отбора», этап 3, поле «Мин. скорость»: …": the tab's caption, the stage for a
// control of Tab_Otbr, the control's accessible name or else its caption, then ReasonText.
// `detail` replaces ReasonText when given (the tag a sensor identifier spells).
std::string RefusalWords(const WindowControl& control, RefusalReason reason, int stage,
                         std::string_view decimalSeparator = ",", const std::string& detail = {});

// A refused control with its words.
Refusal RefuseControl(const WindowControl& control, RefusalReason reason, int stage,
                      std::string_view decimalSeparator = ",");

// The load-back check's refusal (file/LoadBack.h) as the form says it: the window-table row that
// shows the blamed field (a take-off field in its own stage, which may not be the one on show) with
// words naming tab, stage and control. `control` stays nullptr only for a field no control shows;
// `words` then still says what would not load back, without any file tag. Precondition: !result.ok().
Refusal LoadBackRefusalOfForm(const LoadBackResult& result);
