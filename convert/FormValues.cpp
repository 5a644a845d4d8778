#include "convert/FormValues.h"

#include "convert/Window_table.h"

ControlValue& FormValues::operator[](std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), ControlValue{}).first;
    return it->second;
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
    ControlValue& value = (*this)[name];
    value.position = position;
    value.text.clear();
    if (const WindowControl* row = FindControl(name))
        if (position >= 0 && static_cast<size_t>(position) < row->items.size())
            value.text = std::string(row->items[static_cast<size_t>(position)]);
}

void FormValues::Apply(const FormValues& changes) {
    for (const auto& [name, change] : changes) {
        ControlValue& value = (*this)[name];
        value.text = change.text;
        value.position = change.position;
        value.checked = change.checked;
        if (change.enabled) value.enabled = change.enabled;
        if (change.hint) value.hint = change.hint;
    }
}
