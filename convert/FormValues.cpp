/*
 * Keeps control states by name and changes them without touching a widget. Reading a control that
 * is not held adds nothing, while every setter creates it through operator[]. List positions draw
 * their words from the window table, and Apply lays one set of values over another.
 */
#include "convert/FormValues.h"

#include "convert/WindowTable.h"

ControlValue& FormValues::operator[](std::string_view name) {
    const auto it = values_.find(name);
    // The name is copied into a string only when the control is new.
    if (it != values_.end()) return it->second;
    return values_.emplace(std::string(name), ControlValue{}).first->second;
}

const ControlValue* FormValues::Find(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

std::string_view FormValues::Text(std::string_view name) const {
    const ControlValue* value = Find(name);
    return value ? std::string_view(value->text) : std::string_view();
}

int FormValues::Position(std::string_view name) const {
    const ControlValue* value = Find(name);
    return value ? value->position : -1;
}

bool FormValues::Checked(std::string_view name) const {
    const ControlValue* value = Find(name);
    return value && value->checked;
}

void FormValues::SetPosition(std::string_view name, int position) {
    if (const WindowControl* row = FindControl(name)) {
        SetPosition(*row, position);
        return;
    }
    // A name without a table row has no items to take words from, so only the position is kept.
    ControlValue& value = (*this)[name];
    value.position = position;
    value.text.clear();
}

void FormValues::SetPosition(const WindowControl& list, int position) {
    ControlValue& value = (*this)[list.name];
    value.position = position;
    // Cleared first, so a position outside the items leaves no old words: with 3 items, position 3
    // is stored with empty text.
    value.text.clear();
    if (position >= 0 && static_cast<size_t>(position) < list.items.size())
        value.text = std::string(list.items[static_cast<size_t>(position)]);
}

void FormValues::Apply(const FormValues& changes) {
    for (const auto& [name, change] : changes.ByName()) {
        ControlValue& value = (*this)[name];
        // These three are overwritten even by defaults, so a change that sets only `enabled` would
        // also reset a list to position -1.
        value.text = change.text;
        value.position = change.position;
        value.checked = change.checked;
        if (change.enabled) value.enabled = change.enabled;
        if (change.hint) value.hint = change.hint;
    }
}
