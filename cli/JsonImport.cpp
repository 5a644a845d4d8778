#include "cli/JsonImport.h"

#include "cli/RecordJson.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "file/FileAccess.h"
#include "file/FileLayout.h"
#include "file/Loader.h"
#include "model/SensorId.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace {

// What the loading rule did to one entry.
enum class Outcome { Stored, Clamped, NotTaken, Rejected };

// There is one Event per entry, so a later event replaces the outcome of an earlier one.
struct Event {
    Outcome outcome = Outcome::Stored;
    const EntryInstance* by = nullptr; // another entry whose rule moved this one
};

// The index is a pointer difference, so e must be an element of the layout's own array; a copy
// would give a meaningless number.
size_t IndexOf(const EntryInstance& e) {
    return static_cast<size_t>(&e - FileLayout().entries.data());
}

class Recorder : public LoadObserver {
public:
    std::map<size_t, Event> events;
    // ImportJson sets this before it runs a rule. A clamp reported for a different entry is then
    // put down to the rule of this one.
    const EntryInstance* current = nullptr;

    void clamped(const EntryInstance& e, int64_t, int64_t) override {
        Event& ev = events[IndexOf(e)];
        ev.outcome = Outcome::Clamped;
        if (&e != current) ev.by = current;
    }
    void notTaken(const EntryInstance& e, int64_t) override {
        events[IndexOf(e)].outcome = Outcome::NotTaken;
    }
    void identifierRejected(const EntryInstance& e, uint64_t) override {
        events[IndexOf(e)].outcome = Outcome::Rejected;
    }
};

std::string KeyOf(const EntryInstance& e) {
    return std::string(TagText(FileLayout().sections[static_cast<size_t>(e.sectionIndex)].name)) + "." +
           std::string(TagText(e.tag));
}

// The value bytes as a file entry would carry them, or an error text.
struct Converted {
    // Numbers and identifiers are stored least significant byte first. The bytes count only while
    // error is empty.
    std::vector<uint8_t> bytes;
    int64_t number = 0; // for numeric fields: the number the JSON gave
    std::string error;
};

// Export writes the one byte without a character, 0x98, as U+FFFD, so U+FFFD comes back as that byte.
std::optional<std::vector<uint8_t>> TextBytes(std::string_view utf8) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::vector<uint8_t> out;
    for (;;) {
        // Converts the text piece by piece between replacement characters: "A", U+FFFD, "B"
        // becomes 41 98 42. When none is left, at is npos, substr takes the whole rest, and the
        // loop ends after adding it.
        const size_t at = utf8.find(Replacement);
        const std::optional<std::vector<uint8_t>> piece = Utf8ToCp1251(utf8.substr(0, at));
        if (!piece) return std::nullopt;
        out.insert(out.end(), piece->begin(), piece->end());
        if (at == std::string_view::npos) return out;
        out.push_back(0x98);
        utf8.remove_prefix(at + Replacement.size());
    }
}

// A lone UTF-16 surrogate escape (\\uD800 ... \\uDFFF without its partner) stands for no character,
// and the JSON reader refuses it outright; so that the field holding it can be named, it reaches
// the reader as a mark: the surrogate's offset from the start of one of these blocks of the private
// use area, the first that the JSON itself does not use. 0 when it uses all three.
constexpr char32_t MarkBlocks[] = {0xE000, 0xE800, 0xF000};
constexpr char32_t MarkBlockSize = 0x800;

bool IsMark(char32_t c, char32_t mark) {
    return mark != 0 && c >= mark && c < mark + MarkBlockSize;
}

// The code point of the well-formed UTF-8 sequence at `text[i]`, and its length (a stray byte is one).
char32_t CodePointAt(std::string_view text, size_t i, size_t& length) {
    length = std::max<size_t>(1, Utf8SequenceLength(text, i));
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

// A key for a message: a lone surrogate shows as "?", as it always has.
std::string KeyShown(std::string_view key, char32_t mark) {
    std::string shown;
    for (size_t i = 0; i < key.size();) {
        size_t length = 0;
        const char32_t c = CodePointAt(key, i, length);
        shown += IsMark(c, mark) ? std::string("?") : std::string(key.substr(i, length));
        i += length;
    }
    return shown;
}

// What keeps a text from reaching the file unchanged, or nothing. A zero would end the text where
// export and the controller read it, a lone surrogate has no character to convert, and "[" could
// spell a tag that the loader takes for a real one.
std::string TextFault(std::string_view text, char32_t mark) {
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const char32_t c = CodePointAt(text, i, length);
        i += length;
        if (c == 0) return "holds U+0000, which would cut the text short";
        if (IsMark(c, mark))
            return "holds the lone UTF-16 surrogate \\u" + HexText(c - mark + 0xD800, 4) +
                   ", which is no character";
        if (c == '[') return "holds \"[\", which the file would read as the start of a tag";
    }
    return {};
}

// A value of the JSON as the import looks at it.
struct JsonValue {
    enum Kind { Number, Text, Object, Other } kind = Other;
    double number = 0;
    std::string text;
};

Converted Convert(const EntryInstance& e, const JsonValue& value, char32_t mark) {
    const EntryDef& d = *e.entry;
    Converted out;
    switch (d.kind) {
    case FieldKind::Unsigned:
    case FieldKind::Signed: {
        if (value.kind != JsonValue::Number) {
            out.error = "not a number";
            return out;
        }
        const double v = value.number;
        if (!std::isfinite(v) || std::trunc(v) != v) {
            out.error = "not a whole number";
            return out;
        }
        const int bits = 8 * d.size;
        const double lo = d.kind == FieldKind::Signed ? -std::ldexp(1.0, bits - 1) : 0.0;
        const double hi =
            (d.kind == FieldKind::Signed ? std::ldexp(1.0, bits - 1) : std::ldexp(1.0, bits)) - 1;
        if (v < lo || v > hi) {
            out.error = "does not fit the field (" + IntegerText(static_cast<int64_t>(lo)) + ".." +
                        IntegerText(static_cast<int64_t>(hi)) + ")";
            return out;
        }
        out.number = static_cast<int64_t>(v);
        // The file carries the least significant bytes, and so does the loader's rule.
        auto u = static_cast<uint64_t>(out.number);
        for (int i = 0; i < d.width; ++i, u >>= 8)
            out.bytes.push_back(static_cast<uint8_t>(u));
        return out;
    }
    case FieldKind::SensorId: {
        const std::string& text = value.text;
        uint64_t id = 0;
        bool good = value.kind == JsonValue::Text && text.size() == 16;
        for (char c : text) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) good = false;
            id = id << 4 | static_cast<uint64_t>(digit & 15);
        }
        if (!good) {
            out.error = "not 16 hexadecimal digits";
            return out;
        }
        for (int i = 0; i < 8; ++i, id >>= 8)
            out.bytes.push_back(static_cast<uint8_t>(id));
        return out;
    }
    case FieldKind::Name:
    case FieldKind::Text: {
        if (value.kind != JsonValue::Text) {
            out.error = "not a text";
            return out;
        }
        if (const std::string fault = TextFault(value.text, mark); !fault.empty()) {
            out.error = fault;
            return out;
        }
        std::optional<std::vector<uint8_t>> bytes = TextBytes(value.text);
        if (!bytes) {
            out.error = "holds a character that code page 1251 does not have";
            return out;
        }
        // As many bytes as the file entry holds: the loader copies a full field, so a file may hold one.
        const size_t capacity = d.width;
        if (bytes->size() > capacity) {
            out.error = "text too long (" + std::to_string(bytes->size()) + " characters, at most " +
                        std::to_string(capacity) + ")";
            return out;
        }
        // Names are padded with blanks, texts with zero bytes, as the window stores them.
        bytes->resize(d.width, d.kind == FieldKind::Name ? ' ' : 0);
        out.bytes = std::move(*bytes);
        return out;
    }
    }
    out.error = "cannot be imported";
    return out;
}

// A value as export writes it, for the notes.
std::string ShownValue(const EntryInstance& e, const uint8_t* bytes, int64_t number) {
    // Only numeric kinds use number; the others read bytes, which for names and texts must hold
    // the entry's full width. Secret fields are masked here, so a note about a changed password
    // does not print it.
    switch (e.entry->kind) {
    case FieldKind::Unsigned:
    case FieldKind::Signed:
        return IntegerText(number);
    case FieldKind::SensorId:
        return SensorIdToText(bytes);
    case FieldKind::Name:
        return JsonQuoted(Cp1251ToUtf8(bytes, e.entry->width));
    case FieldKind::Text:
        return IsSecretField(e) ? "********" : JsonQuoted(Cp1251FieldToUtf8(bytes, e.entry->width));
    }
    return {};
}

// The JSON as the reader gets it: a lone surrogate escape as its mark (same length), and a raw control
// byte inside a text as its \u escape, which the reader requires, so that such a text is judged by
// the rules of its field like any other. `grown` lists where the text got longer, for error offsets.
struct ReaderText {
    std::string text;
    std::vector<size_t> grown; // offsets in `text` after which 5 bytes were added
    char32_t mark = 0;         // where the lone surrogates' marks start, or 0 for none
};

int HexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

// The four hex digits after "\u" at `at`, or -1.
int EscapedUnit(std::string_view json, size_t at) {
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') return -1;
    int unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        const int digit = HexDigit(json[k]);
        if (digit < 0) return -1;
        unit = unit << 4 | digit;
    }
    return unit;
}

// The first block of MarkBlocks that no character of the JSON, written or escaped, falls in.
char32_t FreeMarkBlock(std::string_view json) {
    bool used[std::size(MarkBlocks)] = {};
    auto note = [&used](char32_t c) {
        for (size_t b = 0; b < std::size(MarkBlocks); ++b)
            used[b] = used[b] || (c >= MarkBlocks[b] && c < MarkBlocks[b] + MarkBlockSize);
    };
    for (size_t i = 0; i < json.size(); ++i) {
        if (static_cast<unsigned char>(json[i]) >= 0xEE) {
            size_t length = 0;
            note(CodePointAt(json, i, length));
        } else if (const int unit = EscapedUnit(json, i); unit >= 0) {
            note(static_cast<char32_t>(unit));
        }
    }
    for (size_t b = 0; b < std::size(MarkBlocks); ++b)
        if (!used[b]) return MarkBlocks[b];
    return 0;
}

ReaderText ForReader(std::string_view json) {
    ReaderText out;
    out.text.reserve(json.size());
    out.mark = FreeMarkBlock(json);
    bool inText = false;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        const auto byte = static_cast<unsigned char>(c);
        if (!inText) {
            inText = c == '"';
            out.text += c;
            ++i;
            continue;
        }
        if (c == '"') {
            inText = false;
        } else if (byte < 0x20) {
            out.text += "\\u00" + HexText(byte, 2);
            out.grown.push_back(out.text.size());
            ++i;
            continue;
        } else if (c == '\\') {
            const int unit = EscapedUnit(json, i);
            if (unit < 0) { // any other escape: the reader judges it
                out.text += json.substr(i, 2);
                i += 2;
                continue;
            }
            const int next = EscapedUnit(json, i + 6);
            if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                out.text += json.substr(i, 12);
                i += 12;
            } else if (unit >= 0xD800 && unit <= 0xDFFF && out.mark != 0) {
                out.text += "\\u" + HexText(static_cast<uint64_t>(unit - 0xD800) + out.mark, 4);
                i += 6;
            } else {
                out.text += json.substr(i, 6);
                i += 6;
            }
            continue;
        }
        out.text += c;
        ++i;
    }
    return out;
}

// What the import needs of the JSON: whether it is one object, the first key given twice in it or
// in a section, and each section's fields; values deeper down are only told apart from the rest.
class Collector : public nlohmann::json::json_sax_t {
public:
    struct Section {
        bool object = false;
        std::map<std::string, JsonValue> fields; // sorted by key, the order errors are looked for in
    };
    bool rootIsObject = false;
    std::optional<std::string> repeated;
    std::map<std::string, Section> sections;
    std::optional<size_t> errorAt;
    std::string errorText;

    bool null() override { return value({}); }
    bool boolean(bool) override { return value({}); }
    bool number_integer(number_integer_t n) override { return number(static_cast<double>(n)); }
    bool number_unsigned(number_unsigned_t n) override { return number(static_cast<double>(n)); }
    bool number_float(number_float_t n, const string_t&) override { return number(n); }
    bool string(string_t& text) override {
        JsonValue v;
        v.kind = JsonValue::Text;
        v.text = std::move(text);
        return value(std::move(v));
    }
    bool binary(binary_t&) override { return value({}); }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ == 1 && rootIsObject) {
            section_ = name;
            if (!rootKeys_.insert(name).second && !repeated) repeated = name;
        } else if (depth_ == 2 && inSection_) {
            field_ = name;
            if (!sectionKeys_.insert(name).second && !repeated) repeated = section_ + "." + name;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) override {
        errorAt = position > 0 ? position - 1 : 0;
        // The reason alone: not the library's own name for the error, not the position told apart,
        // and not the bytes last read, which may be a password's.
        std::string text = ex.what();
        if (const size_t column = text.find(", column "); column != std::string::npos)
            text.erase(0, text.find(": ", column) + 2);
        else if (text.rfind("[json.exception.", 0) == 0)
            text.erase(0, text.find("] ") + 2);
        if (const size_t dash = text.find(" - ");
            text.rfind("syntax error", 0) == 0 && dash != std::string::npos)
            text.erase(0, dash + 3);
        if (const size_t read = text.find("; last read"); read != std::string::npos) text.erase(read);
        errorText = text;
        return false;
    }

private:
    bool number(double n) {
        JsonValue v;
        v.kind = JsonValue::Number;
        v.number = n;
        return value(std::move(v));
    }
    // A value at the current depth: a section's value in the root, a field's in a section.
    bool value(JsonValue v) {
        if (depth_ == 1 && rootIsObject)
            sections[section_].object = false;
        else if (depth_ == 2 && inSection_)
            sections[section_].fields[field_] = std::move(v);
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) rootIsObject = object;
        if (depth_ == 1 && rootIsObject) {
            sections[section_].object = object;
            inSection_ = object;
            sectionKeys_.clear();
        }
        if (depth_ == 2 && inSection_)
            sections[section_].fields[field_] = JsonValue{JsonValue::Object, 0, {}};
        ++depth_;
        return true;
    }
    bool close() {
        if (--depth_ == 1) inSection_ = false;
        return true;
    }

    size_t depth_ = 0;
    bool inSection_ = false;
    std::string section_, field_;
    std::set<std::string> rootKeys_, sectionKeys_;
};

// The field whose value the rule of `e` looks at, for the rules that look at another field.
const EntryInstance* GoverningEntry(const SectionInstance& section, const EntryInstance& e) {
    // Null means there is nothing to look up, and the caller must check for it. A new rule that
    // depends on another field needs a case here, or ImportJson will not run it for a field the
    // JSON lacks.
    switch (e.entry->rule) {
    case LoadRule::PidSetPoint:
        return FindEntry(section, "pdso");
    case LoadRule::PidMinPower:
        return FindEntry(section, "pdmx");
    default:
        return nullptr;
    }
}

bool IsNumeric(const EntryInstance& e) {
    return e.entry->kind == FieldKind::Unsigned || e.entry->kind == FieldKind::Signed;
}

} // namespace

ImportOutcome ImportJson(std::string_view json, DeviceConfig_t& cfg) {
    ImportOutcome result;
    const ReaderText text = ForReader(json);
    Collector collected;
    nlohmann::json::sax_parse(text.text, &collected);
    if (collected.errorAt) {
        // The offset in the JSON as given, before any escape was written out.
        size_t at = *collected.errorAt;
        at -= 5 * static_cast<size_t>(std::upper_bound(text.grown.begin(), text.grown.end(), at) -
                                      text.grown.begin());
        result.error = "not valid JSON at offset " + std::to_string(at) + ": " + collected.errorText;
        return result;
    }
    if (!collected.rootIsObject) {
        result.error = "the JSON is not one object of sections";
        return result;
    }
    if (collected.repeated) {
        result.error = KeyShown(*collected.repeated, text.mark) + ": given twice";
        return result;
    }

    std::map<size_t, Converted> values; // by index into FileLayout().entries
    for (const auto& [sectionKey, given] : collected.sections) {
        const SectionInstance* section = FindSection(sectionKey);
        if (!section) {
            result.error = KeyShown(sectionKey, text.mark) + ": unknown section";
            return result;
        }
        if (!given.object) {
            result.error = KeyShown(sectionKey, text.mark) + ": not an object of fields";
            return result;
        }
        for (const auto& [tag, value] : given.fields) {
            const std::string key = sectionKey + "." + KeyShown(tag, text.mark);
            const EntryInstance* entry = FindEntry(*section, tag);
            if (!entry) {
                result.error = key + ": unknown tag";
                return result;
            }
            Converted converted = Convert(*entry, value, text.mark);
            if (!converted.error.empty()) {
                result.error = key + ": " + converted.error;
                return result;
            }
            values[IndexOf(*entry)] = std::move(converted);
        }
    }

    cfg = ProgramStartConfig();
    SetDefaults(cfg);
    Recorder recorder;
    const Layout& layout = FileLayout();
    std::map<size_t, Converted> implied; // absent fields whose rule looks at a given one
    for (const SectionInstance& section : layout.sections) {
        for (int index : section.readingOrder) {
            const EntryInstance& entry = layout.entries[static_cast<size_t>(index)];
            recorder.current = &entry;
            const auto found = values.find(static_cast<size_t>(index));
            if (found != values.end()) {
                ApplyEntryRule(entry, found->second.bytes.data(), found->second.bytes.size(), cfg, &recorder);
                continue;
            }
            // The written file holds this entry too, so its rule will run on opening it: run it now.
            const EntryInstance* governing = GoverningEntry(section, entry);
            if (!governing || !values.count(IndexOf(*governing))) continue;
            Converted current;
            current.number = FieldNumber(cfg, entry);
            auto u = static_cast<uint64_t>(current.number);
            for (int i = 0; i < entry.entry->width; ++i, u >>= 8)
                current.bytes.push_back(static_cast<uint8_t>(u));
            ApplyEntryRule(entry, current.bytes.data(), current.bytes.size(), cfg, &recorder);
            implied[static_cast<size_t>(index)] = std::move(current);
        }
    }
    values.merge(implied);

    for (const auto& [index, given] : values) {
        const EntryInstance& entry = layout.entries[index];
        const uint8_t* field = FieldAddress(cfg, entry);
        const bool numeric = IsNumeric(entry);
        const int64_t used = numeric ? FieldNumber(cfg, entry) : 0;
        if (numeric ? used == given.number : std::memcmp(field, given.bytes.data(), given.bytes.size()) == 0)
            continue;
        const std::string from = ShownValue(entry, given.bytes.data(), given.number);
        const std::string to = ShownValue(entry, field, used);
        std::string what;
        const auto ev = recorder.events.find(index);
        const Outcome outcome = ev == recorder.events.end() ? Outcome::Stored : ev->second.outcome;
        switch (outcome) {
        case Outcome::Clamped:
            what = ev->second.by ? from + " becomes " + to + " by the rule of " +
                                       std::string(TagText(ev->second.by->tag))
                                 : from + " clamped to " + to;
            break;
        case Outcome::NotTaken:
            what = from + " not taken; " + to + " used";
            break;
        case Outcome::Rejected:
            what = from + " rejected (check byte); " + to + " used";
            break;
        case Outcome::Stored:
            what = from + " becomes " + to;
            break;
        }
        std::string key = KeyOf(entry);
        key[4] = ' ';
        result.notes.push_back(key + ": " + what);
    }
    result.ok = true;
    return result;
}
