/*
 * Builds the JSON text by appending to one string while walking the file layout. The outer loop
 * takes the sections, the inner one the run of entries that each section owns in the flat entry
 * list. JsonValue picks the text by the field's kind, and JsonQuoted escapes section names, tags
 * and text values alike.
 */
#include "cli/RecordJson.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "model/SensorId.h"

// A tag counts only within section BMQT, so the same tag in another section is not held back.
bool IsSecretField(const EntryInstance& entry) {
    const std::string_view tag = TagText(entry.tag);
    return entry.section->name == "BMQT" && (tag == "mqpw" || tag == "mqpm");
}

std::string JsonQuoted(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xD0 would be negative and
        // pass for a control byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                out += "\\u" + HexText(byte, 4);
            else
                out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string JsonValue(const DeviceConfig_t& cfg, const EntryInstance& e) {
    const uint8_t* field = FieldAddress(cfg, e);
    switch (e.entry->kind) {
    case FieldKind::Unsigned:
    case FieldKind::Signed:
        return IntegerText(FieldNumber(cfg, e));
    case FieldKind::SensorId:
        return JsonQuoted(SensorIdToText(field));
    case FieldKind::Name:
        return JsonQuoted(Cp1251ToUtf8(field, e.entry->width));
    case FieldKind::Text:
        return JsonQuoted(Cp1251FieldToUtf8(field, e.entry->width));
    }
    return "null";
}

} // namespace

std::string RecordToJson(const DeviceConfig_t& cfg, bool withSecrets) {
    const Layout& layout = FileLayout();
    std::string out = "{\n";
    for (size_t s = 0; s < layout.sections.size(); ++s) {
        const SectionInstance& section = layout.sections[s];
        out += "  " + JsonQuoted(std::string(TagText(section.name))) + ": {";
        bool first = true;
        for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i) {
            const EntryInstance& e = layout.entries[static_cast<size_t>(i)];
            if (!withSecrets && IsSecretField(e)) continue;
            // The comma goes before a field, not after it, so a skipped password leaves no stray
            // comma.
            out += first ? "\n" : ",\n";
            first = false;
            out += "    " + JsonQuoted(std::string(TagText(e.tag))) + ": " + JsonValue(cfg, e);
        }
        // A section with no field written closes on its own line as {}.
        out += first ? "}" : "\n  }";
        out += s + 1 < layout.sections.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}
