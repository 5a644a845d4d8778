#include "convert/Edit_to_data.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <QLocale>
#include <QSignalBlocker>

#include "app/Lirv_config.h"
#include "app/Platform.h"
#include "convert/Cp1251.h"
#include "convert/NumberParse.h"
#include "convert/SensorId.h"
#include "convert/Window_table.h"
#include "file/Tegi.h"
#include "model/Limits.h"

namespace L = Limits;

namespace {

// The text up to a NUL, which ends a wide string for the code page conversion.
QString TextBeforeNul(const QLineEdit* edit) {
    QString text = edit->text();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
    return text;
}

class Reader {
public:
    Reader() : separator_(QLocale().decimalPoint().toStdString()) {}

    std::optional<float> Scaled(const QLineEdit* edit, int scale) const {
        return ScaledNumber(edit->text().toStdString(), separator_, scale);
    }

    std::optional<double> Decimal(const QLineEdit* edit) const {
        return ParseDecimal(edit->text().toStdString(), separator_);
    }

    // The value a number edit would store, or nullopt when its text is not a number.
    std::optional<int32_t> WouldStore(const QLineEdit* edit, const Limit& limit) const {
        return ConvertNumber(edit->text().toStdString(), separator_, limit.scale, limit.min, limit.max);
    }

private:
    std::string separator_;
};

// A list the user may type into: the item that matches the typed text, -1 when none does.
int TypedPosition(const QComboBox* list) {
    return list->findText(list->currentText(), Qt::MatchFixedString);
}

// Position of the selected item (of a typed list: of the item its text names), -1 when none.
int Position(const QComboBox* list) {
    return list->isEditable() ? TypedPosition(list) : list->currentIndex();
}

// The file has no escaping and its tags start with "[": a text holding one could make the saved
// file open with other values, so the character is refused wherever a text enters the record.
constexpr uint8_t TagStart = '[';

// Six cp1251 bytes, blank-padded; a character without a byte becomes "?", a control byte a blank.
// False, and the name as it was, when the six characters hold a "[".
bool ReadName(const QLineEdit* edit, uint8_t* name) {
    uint8_t bytes[L::BTCH::NameBytes];
    std::fill_n(bytes, L::BTCH::NameBytes, static_cast<uint8_t>(' '));
    const QList<uint> codePoints = TextBeforeNul(edit).toUcs4();
    const int count = std::min<int>(static_cast<int>(codePoints.size()), L::BTCH::NameBytes);
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = CodePointToCp1251(static_cast<char32_t>(codePoints[i])).value_or('?');
        if (byte == TagStart) return false;
        bytes[i] = byte < L::BTCH::NameMinByte ? ' ' : byte;
    }
    std::copy_n(bytes, L::BTCH::NameBytes, name);
    return true;
}

// Zero-filled up to `capacity`, then the cp1251 text; false at a character the code page lacks or
// a byte outside blank..'z'. The field keeps what was converted before the fault.
bool ReadNetworkText(const QLineEdit* edit, uint8_t* field, int capacity) {
    std::fill_n(field, capacity, static_cast<uint8_t>(0));
    const QList<uint> codePoints = TextBeforeNul(edit).toUcs4();
    const int count = std::min<int>(static_cast<int>(codePoints.size()), capacity);
    for (int i = 0; i < count; ++i) {
        const std::optional<uint8_t> byte = CodePointToCp1251(static_cast<char32_t>(codePoints[i]));
        if (!byte) return false;
        field[i] = *byte;
    }
    for (int i = 0; i < capacity && field[i] != 0; ++i)
        if (field[i] < L::BMQT::TextMinByte || field[i] > L::BMQT::TextMaxByte || field[i] == TagStart)
            return false;
    return true;
}

// The words for a text edit refused for its "[", or none.
QString TextRefusal(const TForm1& f, QWidget* control) {
    for (const WindowControl& row : WindowControls())
        if ((row.reading == Reading::Name || row.reading == Reading::NetworkText) &&
            f.ControlOf(row) == control &&
            static_cast<const QLineEdit*>(control)->text().contains(QChar(TagStart)))
            return BracketRefusedText;
    return {};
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

// The bounds and scale a number control's text is read by.
Limit RowBounds(const WindowControl& row) {
    return *row.limit;
}

// How a control's reading went: taken; refused, so the page's reading stops here; or refused but
// the reading goes on and the control is reported at its end.
enum class Verdict { Taken, Refused, ReportedAtEnd };

// One control being read, with its row, its field (none for Edit63) and the record.
struct Step {
    TForm1& form;
    DeviceConfig_t& cfg;
    const Reader& r;
    const WindowControl& row;
    QWidget* control;
    const EntryInstance* entry;
    int stage;
    int64_t Field(std::string_view tag) const { return FieldNumber(cfg, Beside(*entry, tag)); }
    void Store(int64_t value) const { SetFieldNumber(cfg, *entry, value); }
    void Store(std::string_view tag, int64_t value) const { SetFieldNumber(cfg, Beside(*entry, tag), value); }
    Limit Bounds() const { return RowBounds(row); }
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(control); }
    QComboBox* List() const { return static_cast<QComboBox*>(control); }
};

Verdict ReadNumber(const Step& s, const Limit& limit) {
    const std::optional<int32_t> value = s.r.WouldStore(s.Edit(), limit);
    if (!value) return Verdict::Refused;
    s.Store(*value);
    return Verdict::Taken;
}

// Each invalid identifier keeps its field and is reported once all are read; they are read from
// channel 8 down to channel 1, so the one reported is the lowest-numbered channel.
Verdict ReadSensorId(const Step& s) {
    uint64_t id = 0;
    if (!SensorIdFromText(s.Edit()->text().toStdString(), id)) return Verdict::ReportedAtEnd;
    std::memcpy(FieldAddress(s.cfg, *s.entry), &id, sizeof id);
    return Verdict::Taken;
}

// One list for two fields: the contact type is bit 0 of the position, the "о" variant bit 1.
Verdict ReadOutputType(const Step& s) {
    const int type = s.List()->currentIndex();
    s.Store(type & 1);
    s.Store("dooc", (type >> 1) & 1);
    return Verdict::Taken;
}

// The set-point and the sensitivity take the unit of the source just stored.
Verdict ReadInUnitOfSource(const Step& s) {
    const bool temperature = s.Field("pdso") < L::BPID::FirstAnalogSource;
    if (s.row.field.tag == "pdus")
        return ReadNumber(s, temperature ? L::BPID::pdusTemperature : L::BPID::pdusAnalog);
    return ReadNumber(s, temperature ? L::BPID::pdseTemperature : L::BPID::pdseAnalog);
}

// One edit for the end condition: its value goes to the field of the condition ComboBox23 chooses,
// in that field's unit; with no condition chosen nothing is stored.
Verdict ReadEndCondition(const Step& s) {
    if (!s.r.Decimal(s.Edit())) return Verdict::Refused;
    struct Condition {
        std::string_view tag;
        const Limit& limit;
    };
    const Condition conditions[] = {{"opct", L::BOTx::opct}, {"optm", L::BOTx::optm},
                                    {"optk", L::BOTx::optk}, {"opcg", L::BOTx::opcg},
                                    {"opdi", L::BOTx::opdi}, {"opsd", L::BOTx::opsd}};
    const int chosen = s.form.ComboBox23->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(std::size(conditions))) return Verdict::Taken;
    const Condition& c = conditions[chosen];
    const float value = *s.r.Scaled(s.Edit(), c.limit.scale); // the text converted above
    SetFieldNumber(s.cfg, *EntryOf({"BOTx", c.tag, 0}, s.stage),
                   TruncateNumber(ClampNumber(value, c.limit.min, c.limit.max)));
    return Verdict::Taken;
}

// The left heater list counts only while the right one names a level; else it is put back to "х".
Verdict ReadLevelWithHeaterLevel(const Step& s, std::string_view level) {
    if (s.Field(level) != 0) {
        s.Store(s.List()->currentIndex());
    } else {
        s.Store(0);
        const QSignalBlocker blocker(s.List());
        s.List()->setCurrentIndex(0);
    }
    return Verdict::Taken;
}

// The minimum speed is compared with the initial speed before clamping and truncation.
Verdict ReadNotAboveInitialSpeed(const Step& s, std::string_view initial) {
    const Limit limit = s.Bounds();
    const std::optional<float> minSpeed = s.r.Scaled(s.Edit(), limit.scale);
    if (!minSpeed || *minSpeed > static_cast<float>(s.Field(initial))) return Verdict::Refused;
    s.Store(TruncateNumber(ClampNumber(*minSpeed, limit.min, limit.max)));
    return Verdict::Taken;
}

// A stop threshold is checked against the start threshold being entered when that converts, so both
// can be lowered at once; the start threshold's own check keeps start below stop either way.
Verdict ReadStopAboveStart(const Step& s, std::string_view startTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> stop = s.r.Scaled(s.Edit(), limit.scale);
    if (!stop) return Verdict::Refused;
    const float clamped = ClampNumber(*stop, limit.min, limit.max);
    const WindowControl* startRow = nullptr;
    for (const WindowControl* row : ReadingOrder(s.row.tab))
        if (row->field.tag == startTag) startRow = row;
    const auto startToCompare =
        s.r.WouldStore(static_cast<const QLineEdit*>(s.form.ControlOf(*startRow)), RowBounds(*startRow))
            .value_or(static_cast<int32_t>(s.Field(startTag)));
    if (static_cast<float>(startToCompare) >= clamped) return Verdict::Refused;
    s.Store(TruncateNumber(clamped));
    return Verdict::Taken;
}

Verdict ReadStartBelowStop(const Step& s, std::string_view stopTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> start = s.r.Scaled(s.Edit(), limit.scale);
    if (!start) return Verdict::Refused;
    const float clamped = ClampNumber(*start, limit.min, limit.max);
    if (static_cast<float>(s.Field(stopTag)) <= clamped) return Verdict::Refused;
    s.Store(TruncateNumber(clamped));
    return Verdict::Taken;
}

// A switch-off temperature is kept below the switch-on temperature stored before it.
Verdict ReadBelowSwitchOn(const Step& s, std::string_view on) {
    if (ReadNumber(s, s.Bounds()) == Verdict::Refused) return Verdict::Refused;
    if (FieldNumber(s.cfg, *s.entry) >= s.Field(on)) s.Store(s.Field(on) - 1);
    return Verdict::Taken;
}

// The minimum power stays below the maximum; with no room below, they become 5 and 6.
Verdict ReadMinPowerBelowMax(const Step& s, std::string_view maxTag) {
    const Limit limit = s.Bounds();
    const std::optional<float> minPower = s.r.Scaled(s.Edit(), limit.scale);
    if (!minPower) return Verdict::Refused;
    float value = ClampNumber(*minPower, limit.min, limit.max);
    const int64_t max = s.Field(maxTag);
    if (!(static_cast<float>(max) > value)) value = static_cast<float>(max - 1);
    if (value < static_cast<float>(limit.min)) {
        value = static_cast<float>(limit.min);
        s.Store(maxTag, limit.min + 1);
    }
    s.Store(TruncateNumber(value));
    return Verdict::Taken;
}

// A port outside 0..65535 is reported rather than cut to its low 16 bits.
Verdict ReadPort(const Step& s, std::string_view) {
    const std::optional<int64_t> port = ParseWholeNumber(s.Edit()->text().toStdString());
    if (!port || !s.Bounds().contains(*port)) return Verdict::Refused;
    s.Store(*port);
    return Verdict::Taken;
}

// The fields whose reading looks at another field of their section, and the port: each read by its
// own step, with the other field's tag, instead of by its row's rule.
struct NamedStep {
    std::string_view tag;
    std::string_view other;
    Verdict (*read)(const Step&, std::string_view other);
};
constexpr NamedStep NamedSteps[] = {
    {"onvo", "onva", ReadLevelWithHeaterLevel}, {"omis", "obes", ReadNotAboveInitialSpeed},
    {"ospc", "ostc", ReadStopAboveStart},       {"ostc", "ospc", ReadStartBelowStop},
    {"ospd", "ostd", ReadStopAboveStart},       {"ostd", "ospd", ReadStartBelowStop},
    {"otof", "oton", ReadBelowSwitchOn},        {"dotf", "dotn", ReadBelowSwitchOn},
    {"pdmn", "pdmx", ReadMinPowerBelowMax},     {"mqpt", "", ReadPort},
};

Verdict ReadControl(const Step& s) {
    for (const NamedStep& step : NamedSteps)
        if (step.tag == s.row.field.tag) return step.read(s, step.other);
    switch (s.row.reading) {
    case Reading::Number:
        return ReadNumber(s, s.Bounds());
    case Reading::Code:
    case Reading::Switch:
        s.Store(Position(s.List()));
        return Verdict::Taken;
    case Reading::CodePlusOne:
        s.Store(Position(s.List()) + 1);
        return Verdict::Taken;
    case Reading::Flag:
        s.Store(static_cast<const QCheckBox*>(s.control)->isChecked() ? 1 : 0);
        return Verdict::Taken;
    case Reading::SensorId:
        return ReadSensorId(s);
    case Reading::Name:
        return ReadName(s.Edit(), FieldAddress(s.cfg, *s.entry)) ? Verdict::Taken : Verdict::Refused;
    case Reading::NetworkText:
        return ReadNetworkText(s.Edit(), FieldAddress(s.cfg, *s.entry), s.row.maxLength) ? Verdict::Taken
                                                                                         : Verdict::Refused;
    case Reading::OutputType:
        return ReadOutputType(s);
    case Reading::PidUnit:
        return ReadInUnitOfSource(s);
    case Reading::EndCondition:
        return ReadEndCondition(s);
    case Reading::None:
        break;
    }
    return Verdict::Taken;
}

// Reads page `tab`'s controls in the table's reading order, each into its field by its row's rule or
// its named step, writing straight into the record. Returns the control that stopped the reading,
// else the last one reported at the end, else nullptr. `stage`: the take-off stage of the page.
QWidget* ReadPage(TForm1& form, DeviceConfig_t& cfg, int tab, int stage = 0) {
    const Reader r;
    QWidget* reportedAtEnd = nullptr;
    for (const WindowControl* row : ReadingOrder(tab)) {
        QWidget* control = form.ControlOf(*row);
        const EntryInstance* entry = EntryOf(row->field, stage);
        if (control == nullptr || (entry == nullptr && row->reading != Reading::EndCondition)) continue;
        switch (ReadControl({form, cfg, r, *row, control, entry, stage})) {
        case Verdict::Taken:
            break;
        case Verdict::Refused:
            return control;
        case Verdict::ReportedAtEnd:
            reportedAtEnd = control;
            break;
        }
    }
    return reportedAtEnd;
}

} // namespace

const QString BracketRefusedText =
    QStringLiteral("Знак «[» здесь недопустим: с него в файле конфигурации начинаются метки, и файл "
                   "открылся бы с другими значениями.");

void ReportControl(TForm1& form, QWidget* control, const QString& explanation) {
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        QWidget* page = form.PageControl1->widget(i);
        if (page == control || page->isAncestorOf(control)) {
            form.PageControl1->setCurrentIndex(i);
            break;
        }
    }
    control->setFocus(Qt::OtherFocusReason);
    CurrentPlatform().ErrorBeep();
    if (!explanation.isEmpty()) CurrentPlatform().ExplainControl(control, explanation);
}

QWidget* EditToChannels(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 0);
}

QWidget* EditToStops(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 1);
}

QWidget* EditToHeater(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 2);
}

QWidget* EditToDisplay(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 3);
}

QWidget* EditToStage(TForm1& f, uint8_t index, DeviceConfig_t& cfg) {
    // A selector without a selection must not write past the eight stages.
    if (index >= StageCount) return nullptr;
    return ReadPage(f, cfg, 4, index);
}

QWidget* EditToDiscrete(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 5);
}

QWidget* EditToPressure(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 6);
}

QWidget* EditToPid(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 7);
}

QWidget* EditToMqtt(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPage(f, cfg, 8);
}

bool EditToData(TForm1& f, DeviceConfig_t& cfg) {
    QWidget* bad = EditToChannels(f, cfg);
    if (!bad) bad = EditToStops(f, cfg);
    if (!bad) bad = EditToHeater(f, cfg);
    if (!bad) bad = EditToDisplay(f, cfg);
    if (!bad) bad = EditToStage(f, static_cast<uint8_t>(f.ComboBox19->currentIndex()), cfg);
    if (!bad) bad = EditToDiscrete(f, cfg);
    if (!bad) bad = EditToPressure(f, cfg);
    if (!bad) bad = EditToPid(f, cfg);
    if (!bad) bad = EditToMqtt(f, cfg);
    if (!bad) return true;
    ReportControl(f, bad, TextRefusal(f, bad));
    return false;
}
