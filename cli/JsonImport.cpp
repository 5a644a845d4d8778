/*
 * Fills a configuration record from JSON by sending each value through the loader's own entry
 * rules. The text is parsed, searched for repeated keys, and each value is converted to the bytes
 * a file entry would carry; an error up to there leaves the caller's record untouched. Then the
 * record is reset and the rules run in the layout's reading order, while Recorder notes what they
 * did. A last pass compares the values with what the record now holds and writes a note for each
 * difference.
 */
#include "cli/JsonImport.h"

#include "cli/RecordJson.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/SensorId.h"
#include "file/Loadfromfile.h"
#include "file/Tegi.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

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

// What keeps a text from reaching the file unchanged, or nothing. A zero would end the text where
// export and the controller read it, a lone surrogate has no character to convert, and "[" could
// spell a tag that the loader takes for a real one.
std::string TextFault(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0) return "holds U+0000, which would cut the text short";
        // A proper pair is one character and is stepped over whole; whether the code page has it
        // is left to TextBytes.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return "holds the lone UTF-16 surrogate \\u" + HexText(c.unicode(), 4) +
                   ", which is no character";
        if (c == u'[') return "holds \"[\", which the file would read as the start of a tag";
    }
    return {};
}

// Checks the JSON type and whether the value fits the field at all. The loader's narrower limits
// are not applied here but later by ApplyEntryRule, which may still change or refuse the value. On
// failure only error is filled in.
Converted Convert(const EntryInstance& e, const QJsonValue& value) {
    const EntryDef& d = *e.entry;
    Converted out;
    switch (d.kind) {
    case FieldKind::Unsigned:
    case FieldKind::Signed: {
        if (!value.isDouble()) {
            out.error = "not a number";
            return out;
        }
        const double v = value.toDouble();
        // JSON numbers arrive as doubles, so 5.0 is accepted as 5 while 5.5 is refused.
        if (!std::isfinite(v) || std::trunc(v) != v) {
            out.error = "not a whole number";
            return out;
        }
        // The range follows from the field's size in the record, not from the entry's width in the
        // file. One byte gives -128..127 when signed and 0..255 when unsigned. Checking before the
        // cast below matters, because converting a double that does not fit the integer type is
        // undefined.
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
        const std::string text = value.isString() ? value.toString().toStdString() : std::string();
        uint64_t id = 0;
        // A value that is no string has become an empty text, so good starts out false and the
        // loop has nothing to do.
        bool good = value.isString() && text.size() == 16;
        for (char c : text) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) good = false;
            // For a bad digit, -1 & 15 gives 15, which keeps the shift well formed; the resulting
            // id is never used because good is false by then.
            id = id << 4 | static_cast<uint64_t>(digit & 15);
        }
        if (!good) {
            out.error = "not 16 hexadecimal digits";
            return out;
        }
        // The text starts with the most significant digit, the bytes with the least significant
        // one: 0123456789ABCDEF becomes EF CD AB 89 67 45 23 01.
        for (int i = 0; i < 8; ++i, id >>= 8)
            out.bytes.push_back(static_cast<uint8_t>(id));
        return out;
    }
    case FieldKind::Name:
    case FieldKind::Text: {
        if (!value.isString()) {
            out.error = "not a text";
            return out;
        }
        const QString text = value.toString();
        // Has to look at the UTF-16 text before it is converted: a lone surrogate has no UTF-8
        // form and would be replaced unnoticed.
        if (const std::string fault = TextFault(text); !fault.empty()) {
            out.error = fault;
            return out;
        }
        std::optional<std::vector<uint8_t>> bytes = TextBytes(text.toStdString());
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
    // Reached only for a kind that has no case above, since each case returns.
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

// A key of the JSON text, its escapes resolved.
std::string KeyText(std::string_view quoted) {
    // The argument includes both quotation marks. Without a backslash, cutting them off is enough.
    // Otherwise Qt decodes the key as the only element of an array, so that a key written with
    // escapes equals the same key written plainly.
    if (quoted.find('\\') == std::string_view::npos) return std::string(quoted.substr(1, quoted.size() - 2));
    const QByteArray array = "[" + QByteArray(quoted.data(), static_cast<qsizetype>(quoted.size())) + "]";
    return QJsonDocument::fromJson(array).array().at(0).toString().toStdString();
}

// QJsonDocument keeps one of two equal keys and drops the other silently, so they are looked for in
// the text (already known to be valid JSON): the first key repeated in the root or in a section.
std::optional<std::string> RepeatedKey(std::string_view json) {
    // One object or array that is still open at the current position of the scan.
    struct Level {
        bool object;
        std::string name; // the section, for an object in the root
        std::set<std::string> keys;
    };
    std::vector<Level> levels;
    std::string lastKey;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quotation mark does not
            // end the string. Strings are skipped whole, which also keeps braces and brackets
            // inside them from being counted as structure.
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            const std::string_view quoted = json.substr(i, end - i + 1);
            i = end;
            size_t next = end + 1;
            while (next < json.size() && std::isspace(static_cast<unsigned char>(json[next])))
                ++next;
            // Only a string followed by a colon is a key; other strings are values.
            if (next >= json.size() || json[next] != ':' || levels.empty() || !levels.back().object) continue;
            lastKey = KeyText(quoted);
            // Depth 1 is the root and depth 2 a section. Deeper objects need no check because
            // Convert accepts no object as a field's value. For {"a":{"x":1,"x":2}} the second
            // insert of x fails and the result is a.x.
            if (levels.size() <= 2 && !levels.back().keys.insert(lastKey).second)
                return levels.size() == 2 ? levels.back().name + "." + lastKey : lastKey;
        } else if (c == '{' || c == '[') {
            // An object opened directly inside the root belongs to the key read last, which is the
            // section's name.
            levels.push_back({c == '{', levels.size() == 1 ? lastKey : std::string(), {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        }
    }
    return std::nullopt;
}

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

// Stops at the first error. All values are collected before the first is applied, because the
// rules must run in the loader's order and not in the JSON's, and because an error in the last
// section must still leave cfg alone.
ImportOutcome ImportJson(std::string_view json, DeviceConfig_t& cfg) {
    ImportOutcome result;
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = "not valid JSON at offset " + std::to_string(parseError.offset) + ": " +
                       parseError.errorString().toStdString();
        return result;
    }
    if (!doc.isObject()) {
        result.error = "the JSON is not one object of sections";
        return result;
    }
    // Needs both checks above: the scan counts on valid JSON with an object at the root. It must
    // also come before the sections are walked, since doc no longer shows a repeated key.
    if (const auto repeated = RepeatedKey(json)) {
        result.error = *repeated + ": given twice";
        return result;
    }

    std::map<size_t, Converted> values; // by index into FileLayout().entries
    const QJsonObject root = doc.object();
    for (auto s = root.begin(); s != root.end(); ++s) {
        const std::string sectionKey = s.key().toStdString();
        const SectionInstance* section = FindSection(sectionKey);
        if (!section) {
            result.error = sectionKey + ": unknown section";
            return result;
        }
        if (!s.value().isObject()) {
            result.error = sectionKey + ": not an object of fields";
            return result;
        }
        const QJsonObject fields = s.value().toObject();
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            const std::string key = sectionKey + "." + f.key().toStdString();
            const EntryInstance* entry = FindEntry(*section, f.key().toStdString());
            if (!entry) {
                result.error = key + ": unknown tag";
                return result;
            }
            Converted converted = Convert(*entry, f.value());
            if (!converted.error.empty()) {
                result.error = key + ": " + converted.error;
                return result;
            }
            values[IndexOf(*entry)] = std::move(converted);
        }
    }

    // The base on which the values are laid. A field the JSON lacks keeps what these two calls
    // give it, unless the rule of some entry moves it below.
    cfg = ProgramStartConfig();
    SetDefaults(cfg);
    Recorder recorder;
    const Layout& layout = FileLayout();
    std::map<size_t, Converted> implied; // absent fields whose rule looks at a given one
    for (const SectionInstance& section : layout.sections) {
        // Rules may look at other fields, so the result depends on the order in which they run.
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
            // When the field this rule looks at was not given either, the entry is left alone.
            if (!governing || !values.count(IndexOf(*governing))) continue;
            // Puts the field's present value into the form a file entry has, as if the JSON had
            // given it: 300 with a width of 2 becomes 2C 01. The copy also lets the last pass
            // notice if the rule changed the value.
            Converted current;
            current.number = FieldNumber(cfg, entry);
            auto u = static_cast<uint64_t>(current.number);
            for (int i = 0; i < entry.entry->width; ++i, u >>= 8)
                current.bytes.push_back(static_cast<uint8_t>(u));
            ApplyEntryRule(entry, current.bytes.data(), current.bytes.size(), cfg, &recorder);
            implied[static_cast<size_t>(index)] = std::move(current);
        }
    }
    // An index is in only one of the two maps, so nothing is lost in the merge. They are kept
    // apart until now so that the values.count test above sees only what the JSON gave.
    values.merge(implied);

    for (const auto& [index, given] : values) {
        const EntryInstance& entry = layout.entries[index];
        const uint8_t* field = FieldAddress(cfg, entry);
        const bool numeric = IsNumeric(entry);
        // Numbers are compared by value, because an entry's width in the file and the field's size
        // in the record may differ. Other kinds are compared by their bytes.
        const int64_t used = numeric ? FieldNumber(cfg, entry) : 0;
        if (numeric ? used == given.number : std::memcmp(field, given.bytes.data(), given.bytes.size()) == 0)
            continue;
        const std::string from = ShownValue(entry, given.bytes.data(), given.number);
        const std::string to = ShownValue(entry, field, used);
        std::string what;
        const auto ev = recorder.events.find(index);
        // A value can differ without any event having been recorded, for instance when only its
        // first byte is read. Such a case counts as Stored and gets the plain wording.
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
        // KeyOf puts a dot between section and tag, and the notes show a blank there. The fixed
        // index relies on section names of four characters.
        key[4] = ' ';
        result.notes.push_back(key + ": " + what);
    }
    // Set only here, so each early return above leaves the outcome marked as failed. Notes do not
    // count against success.
    result.ok = true;
    return result;
}
