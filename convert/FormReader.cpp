#include "convert/FormReader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Cp1251.h"
#include "convert/EndConditions.h"
#include "convert/NumberParse.h"
#include "convert/WindowTable.h"
#include "file/FileLayout.h"
#include "model/Limits.h"
#include "model/SensorId.h"

namespace L = Limits;

namespace {

// The code points of a UTF-8 text; a byte that starts no character becomes U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    points.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        bool whole = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
            whole = (next >> 6) == 2;
            point = (point << 6) | (next & 0x3F);
        }
        if (!whole) {
            points.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

// The text up to a NUL, which ends a wide string for the code page conversion.
std::string_view TextBeforeNul(std::string_view text) {
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

// Letters compared without case, as a list one may type into finds its item: ASCII and Cyrillic.
char32_t Folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= U'\u0410' && c <= U'\u042F') return c + 0x20;
    if (c >= U'\u0400' && c <= U'\u040F') return c + 0x50;
    return c;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
    const std::vector<char32_t> x = CodePoints(a), y = CodePoints(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (Folded(x[i]) != Folded(y[i])) return false;
    return true;
}

// Position of the chosen item; of a list one may type into, of the first item its text names
// (-1 when none does).
int Position(const WindowControl& row, const ControlValue& value) {
    if (row.kind != ControlKind::TypedList) return value.position;
    for (size_t i = 0; i < row.items.size(); ++i)
        if (SameWithoutCase(row.items[i], value.text)) return static_cast<int>(i);
    return -1;
}

// The file has no escaping and its tags start with "[": a text holding one could make the saved
// file open with other values, so the character is refused wherever a text enters the record.
constexpr uint8_t TagStart = '[';

// Six cp1251 bytes, blank-padded; a character without a byte becomes "?", a control byte a blank.
// False, and the name as it was, when the six characters hold a "[".
bool ReadName(std::string_view text, uint8_t* name) {
    uint8_t bytes[L::BTCH::NameBytes];
    std::fill_n(bytes, L::BTCH::NameBytes, static_cast<uint8_t>(' '));
    const std::vector<char32_t> points = CodePoints(TextBeforeNul(text));
    const int count = std::min<int>(static_cast<int>(points.size()), L::BTCH::NameBytes);
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = CodePointToCp1251(points[static_cast<size_t>(i)]).value_or('?');
        if (byte == TagStart) return false;
        bytes[i] = byte < L::BTCH::NameMinByte ? ' ' : byte;
    }
    std::copy_n(bytes, L::BTCH::NameBytes, name);
    return true;
}

// Zero-filled up to `capacity`, then the cp1251 text; false at a character the code page lacks or
// a byte outside blank..'z'. The field keeps what was converted before the fault.
bool ReadNetworkText(std::string_view text, uint8_t* field, int capacity) {
    std::fill_n(field, capacity, static_cast<uint8_t>(0));
    const std::vector<char32_t> points = CodePoints(TextBeforeNul(text));
    const int count = std::min<int>(static_cast<int>(points.size()), capacity);
    for (int i = 0; i < count; ++i) {
        const std::optional<uint8_t> byte = CodePointToCp1251(points[static_cast<size_t>(i)]);
        if (!byte) return false;
        field[i] = *byte;
    }
    for (int i = 0; i < capacity && field[i] != 0; ++i)
        if (field[i] < L::BMQT::TextMinByte || field[i] > L::BMQT::TextMaxByte || field[i] == TagStart)
            return false;
    return true;
}

// The entry a row's field names; a stage's fields in stage `stage` (0-based).
const EntryInstance* EntryOf(const FieldRef& field, int stage) {
    if (field.empty()) return nullptr;
    std::string section(field.section);
    if (section.back() == 'x')
        section.back() = static_cast<char>('1' + (field.item == 0 ? stage : field.item - 1));
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// The field `tag` of the same section as `e`: the other field of a cross-field rule.
const EntryInstance& Beside(const EntryInstance& e, std::string_view tag) {
    return *FindEntry(FileLayout().sections[static_cast<size_t>(e.sectionIndex)], tag);
}

// How a control's reading went: taken; refused, so the page's reading stops here; or refused but
// the reading goes on and the control is reported at its end.
enum class Verdict { Taken, Refused, ReportedAtEnd };

struct Outcome {
    Verdict verdict = Verdict::Taken;
    RefusalReason reason = RefusalReason::NotANumber;
};

constexpr Outcome Taken{};
constexpr Outcome Refused(RefusalReason reason) {
    return {Verdict::Refused, reason};
}

// One control being read, with its row, its field (none for Edit63), the form and the record.
struct Step {
    const FormValues& form;
    FormValues& corrections;
    DeviceConfig_t& cfg;
    std::string_view separator;
    const WindowControl& row;
    const ControlValue& value;
    const EntryInstance* entry;
    int stage;

    int64_t Field(std::string_view tag) const { return FieldNumber(cfg, Beside(*entry, tag)); }
    void Store(int64_t v) const { SetFieldNumber(cfg, *entry, v); }
    void Store(std::string_view tag, int64_t v) const { SetFieldNumber(cfg, Beside(*entry, tag), v); }
    Limit Bounds() const { return BoundsOf(row); }
    std::string_view Text() const { return value.text; }
    std::optional<float> Scaled(int scale) const { return ScaledNumber(value.text, separator, scale); }
    // The value the edit's text would store, or nullopt when it is not a number.
    std::optional<int32_t> WouldStore(std::string_view text, const Limit& limit) const {
        return ConvertNumber(text, separator, limit.scale, limit.min, limit.max);
    }
};

Outcome ReadNumber(const Step& s, const Limit& limit) {
    const std::optional<int32_t> v = s.WouldStore(s.Text(), limit);
    if (!v) return Refused(RefusalReason::NotANumber);
    s.Store(*v);
    return Taken;
}

// Each invalid identifier keeps its field and is reported once all are read; they are read from
// channel 8 down to channel 1, so the one reported is the lowest-numbered channel.
Outcome ReadSensorId(const Step& s) {
    uint64_t id = 0;
    if (!SensorIdFromText(std::string(s.Text()), id))
        return {Verdict::ReportedAtEnd, RefusalReason::BadSensorId};
    std::memcpy(FieldAddress(s.cfg, *s.entry), &id, sizeof id);
    return Taken;
}

// One list for two fields: the contact type is bit 0 of the position, the "о" variant bit 1.
Outcome ReadOutputType(const Step& s) {
    const int type = s.value.position;
    s.Store(type & 1);
    s.Store("dooc", (type >> 1) & 1);
    return Taken;
}

// The set-point and the sensitivity take the unit of the source just stored.
Outcome ReadInUnitOfSource(const Step& s) {
    const bool temperature = s.Field("pdso") < L::BPID::FirstAnalogSource;
    if (s.row.field.tag == "pdus")
        return ReadNumber(s, temperature ? L::BPID::pdusTemperature : L::BPID::pdusAnalog);
    return ReadNumber(s, temperature ? L::BPID::pdseTemperature : L::BPID::pdseAnalog);
}

// One edit for the end condition: its value goes to the field of the condition ComboBox23 chooses,
// in that field's unit; with no condition chosen nothing is stored.
Outcome ReadEndCondition(const Step& s) {
    if (!ParseDecimal(s.Text(), s.separator)) return Refused(RefusalReason::NotANumber);
    const int chosen = s.form.Position("ComboBox23");
    const auto conditions = EndConditions();
    if (chosen < 0 || static_cast<size_t>(chosen) >= conditions.size()) return Taken;
    const EndCondition& c = conditions[static_cast<size_t>(chosen)];
    const float v = *s.Scaled(c.limit.scale); // the text converted above
    SetFieldNumber(s.cfg, *EntryOf({"BOTx", c.tag, 0}, s.stage),
                   TruncateNumber(ClampNumber(v, c.limit.min, c.limit.max)));
    return Taken;
}

// The left heater list counts only while the right one names a level; else it is put back to "х".
Outcome ReadLevelWithHeaterLevel(const Step& s, std::string_view level) {
    if (s.Field(level) != 0) {
        s.Store(s.value.position);
    } else {
        s.Store(0);
        s.corrections.SetPosition(s.row.name, 0);
    }
    return Taken;
}

// The minimum speed is compared with the initial speed before clamping and truncation.
Outcome ReadNotAboveInitialSpeed(const Step& s, std::string_view initial) {
    const Limit limit = s.Bounds();
    const std::optional<float> minSpeed = s.Scaled(limit.scale);
    if (!minSpeed) return Refused(RefusalReason::NotANumber);
    if (*minSpeed > static_cast<float>(s.Field(initial))) return Refused(RefusalReason::MinSpeedAboveInitial);
    s.Store(TruncateNumber(ClampNumber(*minSpeed, limit.min, limit.max)));
    return Taken;
}

// A stop threshold is checked against the start threshold being entered when that converts, so both
// can be lowered at once; the start threshold's own check keeps start below stop either way.
Outcome ReadStopAboveStart(const Step& s, std::string_view startTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> stop = s.Scaled(limit.scale);
    if (!stop) return Refused(RefusalReason::NotANumber);
    const float clamped = ClampNumber(*stop, limit.min, limit.max);
    const WindowControl* startRow = nullptr;
    for (const WindowControl* row : ReadingOrder(s.row.tab))
        if (row->field.tag == startTag) startRow = row;
    const auto startToCompare = s.WouldStore(s.form.Text(startRow->name), BoundsOf(*startRow))
                                    .value_or(static_cast<int32_t>(s.Field(startTag)));
    if (static_cast<float>(startToCompare) >= clamped) return Refused(RefusalReason::StopNotAboveStart);
    s.Store(TruncateNumber(clamped));
    return Taken;
}

Outcome ReadStartBelowStop(const Step& s, std::string_view stopTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> start = s.Scaled(limit.scale);
    if (!start) return Refused(RefusalReason::NotANumber);
    const float clamped = ClampNumber(*start, limit.min, limit.max);
    if (static_cast<float>(s.Field(stopTag)) <= clamped) return Refused(RefusalReason::StartNotBelowStop);
    s.Store(TruncateNumber(clamped));
    return Taken;
}

// A switch-off temperature is kept below the switch-on temperature stored before it.
Outcome ReadBelowSwitchOn(const Step& s, std::string_view on) {
    const Outcome read = ReadNumber(s, s.Bounds());
    if (read.verdict == Verdict::Refused) return read;
    if (FieldNumber(s.cfg, *s.entry) >= s.Field(on)) s.Store(s.Field(on) - 1);
    return Taken;
}

// The minimum power stays below the maximum; with no room below, they become 5 and 6.
Outcome ReadMinPowerBelowMax(const Step& s, std::string_view maxTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> minPower = s.Scaled(limit.scale);
    if (!minPower) return Refused(RefusalReason::NotANumber);
    float v = ClampNumber(*minPower, limit.min, limit.max);
    const int64_t max = s.Field(maxTag);
    if (!(static_cast<float>(max) > v)) v = static_cast<float>(max - 1);
    if (v < static_cast<float>(limit.min)) {
        v = static_cast<float>(limit.min);
        s.Store(maxTag, limit.min + 1);
    }
    s.Store(TruncateNumber(v));
    return Taken;
}

// A port outside 0..65535 is reported rather than cut to its low 16 bits.
Outcome ReadPort(const Step& s, std::string_view) {
    const std::optional<int64_t> port = ParseWholeNumber(s.Text());
    if (!port) return Refused(RefusalReason::PortNotWhole);
    if (!s.Bounds().contains(*port)) return Refused(RefusalReason::PortOutOfRange);
    s.Store(*port);
    return Taken;
}

// The fields whose reading looks at another field of their section, and the port: each read by its
// own step, with the other field's tag, instead of by its row's rule.
struct NamedStep {
    std::string_view tag;
    std::string_view other;
    Outcome (*read)(const Step&, std::string_view other);
};
constexpr NamedStep NamedSteps[] = {
    {"onvo", "onva", ReadLevelWithHeaterLevel}, {"omis", "obes", ReadNotAboveInitialSpeed},
    {"ospc", "ostc", ReadStopAboveStart},       {"ostc", "ospc", ReadStartBelowStop},
    {"ospd", "ostd", ReadStopAboveStart},       {"ostd", "ospd", ReadStartBelowStop},
    {"otof", "oton", ReadBelowSwitchOn},        {"dotf", "dotn", ReadBelowSwitchOn},
    {"pdmn", "pdmx", ReadMinPowerBelowMax},     {"mqpt", "", ReadPort},
};

// A refused text holding "[" is refused for it, whatever else it holds.
RefusalReason TextRefusal(std::string_view text) {
    return text.find(static_cast<char>(TagStart)) != std::string_view::npos ? RefusalReason::TagStart
                                                                            : RefusalReason::NetworkCharacter;
}

Outcome ReadControl(const Step& s) {
    for (const NamedStep& step : NamedSteps)
        if (step.tag == s.row.field.tag) return step.read(s, step.other);
    switch (s.row.reading) {
    case Reading::Number:
        return ReadNumber(s, s.Bounds());
    case Reading::Code:
    case Reading::Switch:
        s.Store(Position(s.row, s.value));
        return Taken;
    case Reading::CodePlusOne:
        s.Store(Position(s.row, s.value) + 1);
        return Taken;
    case Reading::Flag:
        s.Store(s.value.checked ? 1 : 0);
        return Taken;
    case Reading::SensorId:
        return ReadSensorId(s);
    case Reading::Name:
        return ReadName(s.Text(), FieldAddress(s.cfg, *s.entry)) ? Taken : Refused(RefusalReason::TagStart);
    case Reading::NetworkText:
        return ReadNetworkText(s.Text(), FieldAddress(s.cfg, *s.entry), s.row.maxLength)
                   ? Taken
                   : Refused(TextRefusal(s.Text()));
    case Reading::OutputType:
        return ReadOutputType(s);
    case Reading::PidUnit:
        return ReadInUnitOfSource(s);
    case Reading::EndCondition:
        return ReadEndCondition(s);
    case Reading::None:
        break;
    }
    return Taken;
}

} // namespace

FormReading ReadFormTab(int tab, const FormValues& form, std::string_view separator, DeviceConfig_t& cfg,
                        int stage) {
    FormReading reading;
    // A selector without a selection must not write past the eight stages.
    if (tab == FormTab::Stage && (stage < 0 || stage >= StageCount)) return reading;
    const WindowControl* reportedAtEnd = nullptr;
    RefusalReason endReason = RefusalReason::NotANumber;
    for (const WindowControl* row : ReadingOrder(tab)) {
        const ControlValue* value = form.Find(row->name);
        const EntryInstance* entry = EntryOf(row->field, stage);
        if (value == nullptr || (entry == nullptr && row->reading != Reading::EndCondition)) continue;
        const Outcome outcome =
            ReadControl({form, reading.corrections, cfg, separator, *row, *value, entry, stage});
        if (outcome.verdict == Verdict::Refused) {
            reading.refusal = RefuseControl(*row, outcome.reason, stage, separator);
            return reading;
        }
        if (outcome.verdict == Verdict::ReportedAtEnd) {
            reportedAtEnd = row;
            endReason = outcome.reason;
        }
    }
    if (reportedAtEnd) reading.refusal = RefuseControl(*reportedAtEnd, endReason, stage, separator);
    return reading;
}

FormReading ReadForm(const FormValues& form, int stage, std::string_view separator, DeviceConfig_t& cfg) {
    FormReading all;
    for (int tab = 0; tab < FormTab::Count; ++tab) {
        FormReading page = ReadFormTab(tab, form, separator, cfg, tab == FormTab::Stage ? stage : 0);
        all.corrections.Apply(page.corrections);
        if (!page.ok()) {
            all.refusal = std::move(page.refusal);
            break;
        }
    }
    return all;
}
