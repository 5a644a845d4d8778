/*
 * Builds JSON by appending to a single string, with nothing kept between calls. WindowTableJson
 * walks the tabs, then the controls, and writes each as one object through the small helpers; enum
 * values go out as words from KindName and AlignmentName. Text values all pass through
 * AppendJsonString, which callers elsewhere also use for JSON of their own.
 */
#include "web/TableJson.h"

#include "convert/WindowTable.h"

#include <cstdio>

namespace {

std::string_view KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Panel:
        return "panel";
    case ControlKind::Label:
        return "label";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::List:
        return "list";
    case ControlKind::TypedList:
        return "typedList";
    case ControlKind::Check:
        return "check";
    case ControlKind::Button:
        return "button";
    }
    // Reached only by a value outside the cases above; without a default label, a compiler can
    // warn when a new kind has no case.
    return "label";
}

std::string_view AlignmentName(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return "left";
    case Alignment::Centre:
        return "center";
    case Alignment::Right:
        return "right";
    }
    return "left";
}

// The key is copied unescaped, so it must hold no quote, backslash or control character.
void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// Leaves a trailing comma, as AppendNumber does, so another member must follow.
void AppendText(std::string& out, std::string_view key, std::string_view value) {
    AppendKey(out, key);
    AppendJsonString(out, value);
    out += ',';
}

void AppendNumber(std::string& out, std::string_view key, int value) {
    AppendKey(out, key);
    out += std::to_string(value);
    out += ',';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xD0 would be negative and pass the test
        // below 0x20; as unsigned it is 208 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string WindowTableJson() {
    std::string out = "{\"tabs\":[";
    bool first = true;
    for (const WindowTab& tab : WindowTabs()) {
        if (!first) out += ',';
        first = false;
        out += '{';
        AppendText(out, "name", tab.name);
        // The last member is written without AppendText, since JSON allows no comma before the
        // closing brace.
        AppendKey(out, "caption");
        AppendJsonString(out, tab.caption);
        out += '}';
    }
    out += "],\"controls\":[";
    // Set again, or the controls array would open with a comma.
    first = true;
    for (const WindowControl& row : WindowControls()) {
        if (!first) out += ',';
        first = false;
        out += '{';
        AppendNumber(out, "tab", row.tab);
        AppendText(out, "name", row.name);
        AppendText(out, "kind", KindName(row.kind));
        AppendText(out, "caption", row.caption);
        AppendKey(out, "items");
        out += '[';
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            if (i) out += ',';
            AppendJsonString(out, row.items[i]);
        }
        out += "],";
        AppendNumber(out, "maxLength", row.maxLength);
        AppendNumber(out, "tabOrder", row.tabOrder);
        AppendText(out, "parent", row.place.parent);
        AppendNumber(out, "x", row.place.x);
        AppendNumber(out, "y", row.place.y);
        AppendNumber(out, "w", row.place.w);
        AppendNumber(out, "h", row.place.h);
        AppendText(out, "hint", row.hint);
        AppendText(out, "accessibleName", row.accessibleName);
        AppendText(out, "alignment", AlignmentName(row.alignment));
        AppendKey(out, "secret");
        out += row.secret ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}
