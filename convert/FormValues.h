// What the controls of the form hold, by control name ("Edit14", "ComboBox19"), with no widget behind
// them: the window fills one from its widgets, a web page from its inputs, and the form's rules
// (FormReader.h, FormWriter.h, DependentRules.h) read one and answer with the controls to change.
// Plain C++: no Qt, nothing of the window.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct WindowControl;

// The pages of the form by their place in the window, as WindowControl::tab counts them.
namespace FormTab {
constexpr int Channels = 0;
constexpr int Stops = 1;
constexpr int Heater = 2;
constexpr int Display = 3;
constexpr int Stage = 4; // the take-off stage ComboBox19 chooses
constexpr int Discrete = 5;
constexpr int Pressure = 6;
constexpr int Pid = 7;
constexpr int Network = 8;
constexpr int Count = 9;
} // namespace FormTab

// One control's state. Which members count follows the control's kind in the window table:
// an edit: `text`; a list: `position` (and `text`, the chosen item's words, or what was typed into a
// list one may type into); a check box: `checked`; a caption: `text`.
struct ControlValue {
    std::string text;                // UTF-8
    int position = -1;               // the chosen item, from 0; -1: none
    bool checked = false;            // a check box
    std::optional<bool> enabled;     // only where a rule decides it (ComboBox24)
    std::optional<std::string> hint; // the tool tip, only where a rule sets it (ComboBox26, ComboBox28)

    bool operator==(const ControlValue&) const = default;
};

class FormValues {
public:
    // The value under `name`, made empty when there is none yet.
    ControlValue& operator[](std::string_view name);
    // The value under `name`, or nullptr.
    const ControlValue* Find(std::string_view name) const;

    // What a control holds; for a control not held: "", -1, false.
    std::string_view Text(std::string_view name) const;
    int Position(std::string_view name) const;
    bool Checked(std::string_view name) const;

    void SetText(std::string_view name, std::string text) { (*this)[name].text = std::move(text); }
    void SetChecked(std::string_view name, bool checked) { (*this)[name].checked = checked; }
    // A list's position and, from the window table's items of that list, the chosen item's words
    // ("" for no item), as a list shows them.
    void SetPosition(std::string_view name, int position);
    void SetPosition(const WindowControl& list, int position);

    // Puts every value of `changes` over the one of the same name here: text, position and check
    // whole, `enabled` and `hint` where the change carries them.
    void Apply(const FormValues& changes);

    // Every control held with its name, in no particular order.
    const auto& ByName() const { return values_; }
    bool IsEmpty() const { return values_.empty(); }
    // Room for `count` controls at once, for a form read whole.
    void Reserve(size_t count) { values_.reserve(count); }

    bool operator==(const FormValues&) const = default;

private:
    // looked up by a name's view without making a string of it
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, ControlValue, NameHash, std::equal_to<>> values_;
};
