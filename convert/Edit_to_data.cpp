#include "convert/Edit_to_data.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>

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

    // Converts, clamps and truncates into `field`; false (and `field` untouched) when not a number.
    template <typename Field> bool Number(const QLineEdit* edit, const Limit& limit, Field& field) const {
        const std::optional<int32_t> value =
            ConvertNumber(edit->text().toStdString(), separator_, limit.scale, limit.min, limit.max);
        if (!value) return false;
        field = static_cast<Field>(*value);
        return true;
    }

    // The value a number edit would store, or nullopt when its text is not a number.
    std::optional<int32_t> WouldStore(const QLineEdit* edit, const Limit& limit) const {
        return ConvertNumber(edit->text().toStdString(), separator_, limit.scale, limit.min, limit.max);
    }

private:
    std::string separator_;
};

// Position of the selected item, -1 when none; stored in the field's width.
template <typename Field> void Code(const QComboBox* list, Field& field) {
    field = static_cast<Field>(list->currentIndex());
}

template <typename Field> void CodePlusOne(const QComboBox* list, Field& field) {
    field = static_cast<Field>(list->currentIndex() + 1);
}

// A list the user may type into: the item that matches the typed text, -1 when none does.
int TypedPosition(const QComboBox* list) {
    return list->findText(list->currentText(), Qt::MatchFixedString);
}

template <typename Field> void Flag(const QCheckBox* box, Field& field) {
    field = box->isChecked() ? 1 : 0;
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
    const QLineEdit* const texts[] = {f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit73,
                                      f.Edit74, f.Edit77, f.Edit78, f.Edit75};
    for (const QLineEdit* edit : texts)
        if (edit == control && edit->text().contains(QChar(TagStart))) return BracketRefusedText;
    return {};
}

// The entry a row's field names, in its section's first item.
const EntryInstance* EntryOf(const FieldRef& field) {
    std::string section(field.section);
    if (section.back() == 'x') section.back() = static_cast<char>('0' + (field.item == 0 ? 1 : field.item));
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// Reads page `tab`'s controls in the table's reading order, each into its field by its row's reading
// rule; returns the first control not accepted, or nullptr. For pages whose every field reads alone.
QWidget* ReadPlainFields(TForm1& form, DeviceConfig_t& cfg, int tab) {
    const Reader r;
    for (const WindowControl* row : ReadingOrder(tab)) {
        QWidget* control = form.ControlOf(*row);
        const EntryInstance* e = EntryOf(row->field);
        if (control == nullptr || e == nullptr) continue;
        const auto* list = qobject_cast<const QComboBox*>(control);
        switch (row->reading) {
        case Reading::Number: {
            const std::optional<int32_t> value =
                r.WouldStore(static_cast<const QLineEdit*>(control), *row->limit);
            if (!value) return control;
            SetFieldNumber(cfg, *e, *value);
            break;
        }
        case Reading::Code:
        case Reading::Switch:
            SetFieldNumber(cfg, *e, list->isEditable() ? TypedPosition(list) : list->currentIndex());
            break;
        case Reading::CodePlusOne:
            SetFieldNumber(cfg, *e, (list->isEditable() ? TypedPosition(list) : list->currentIndex()) + 1);
            break;
        case Reading::Flag:
            SetFieldNumber(cfg, *e, static_cast<const QCheckBox*>(control)->isChecked() ? 1 : 0);
            break;
        default:
            break;
        }
    }
    return nullptr;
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
    BTCH_t& c = cfg.BTCH;
    if (!ReadName(f.Edit10, c.nma1)) return f.Edit10;
    if (!ReadName(f.Edit11, c.nma2)) return f.Edit11;
    if (!ReadName(f.Edit12, c.nma3)) return f.Edit12;
    if (!ReadName(f.Edit13, c.nma4)) return f.Edit13;
    c.coun = static_cast<uint8_t>(TypedPosition(f.ComboBox9) + 1);
    Code(f.ComboBox1, c.chde);
    Code(f.ComboBox2, c.chve);
    Code(f.ComboBox3, c.chni);
    Code(f.ComboBox4, c.chku);
    Code(f.ComboBox5, c.cha1);
    Code(f.ComboBox6, c.cha2);
    Code(f.ComboBox7, c.cha3);
    Code(f.ComboBox8, c.cha4);
    // Every valid identifier is stored; the lowest-numbered invalid channel is the one reported.
    QLineEdit* const ids[ChannelCount] = {f.Edit2, f.Edit3, f.Edit4, f.Edit5,
                                          f.Edit6, f.Edit7, f.Edit8, f.Edit9};
    QWidget* invalid = nullptr;
    for (int channel = ChannelCount - 1; channel >= 0; --channel)
        if (!SensorIdFromText(ids[channel]->text().toStdString(), c.romx[channel])) invalid = ids[channel];
    return invalid;
}

QWidget* EditToStops(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPlainFields(f, cfg, 1);
}

QWidget* EditToHeater(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPlainFields(f, cfg, 2);
}

QWidget* EditToDisplay(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPlainFields(f, cfg, 3);
}

QWidget* EditToStage(TForm1& f, uint8_t index, DeviceConfig_t& cfg) {
    // A selector without a selection must not write past the eight stages.
    if (index >= StageCount) return nullptr;
    const Reader r;
    BOTx_t& s = cfg.BOTx[index];
    Code(f.ComboBox20, s.otkf);
    Code(f.ComboBox22, s.otsm);
    Code(f.ComboBox21, s.ocvn);
    Code(f.ComboBox23, s.omeo);
    Code(f.ComboBox25, s.onva);
    if (s.onva != 0) {
        Code(f.ComboBox24, s.onvo);
    } else {
        s.onvo = 0;
        const QSignalBlocker blocker(f.ComboBox24);
        f.ComboBox24->setCurrentIndex(0);
    }
    if (!r.Number(f.Edit31, L::BOTx::otst, s.otst)) return f.Edit31;
    if (!r.Number(f.Edit23, L::BOTx::oper, s.oper)) return f.Edit23;
    if (!r.Number(f.Edit24, L::BOTx::obes, s.obes)) return f.Edit24;

    // The minimum speed is compared before clamping and truncation.
    const std::optional<float> minSpeed = r.Scaled(f.Edit25, L::BOTx::omis.scale);
    if (!minSpeed || *minSpeed > static_cast<float>(s.obes)) return f.Edit25;
    s.omis =
        static_cast<uint16_t>(TruncateNumber(ClampNumber(*minSpeed, L::BOTx::omis.min, L::BOTx::omis.max)));

    if (!r.Number(f.Edit26, L::BOTx::odos, s.odos)) return f.Edit26;
    if (!r.Number(f.Edit32, L::BOTx::osrv, s.osrv)) return f.Edit32;

    // A stop threshold is checked against the start threshold being entered when that converts,
    // so both can be lowered at once; the start check after it keeps start below stop either way.
    const auto stopAboveStart = [&](QLineEdit* stopEdit, const Limit& stopLimit, uint16_t& stop,
                                    QLineEdit* startEdit, const Limit& startLimit,
                                    uint16_t& start) -> QWidget* {
        const std::optional<float> stopValue = r.Scaled(stopEdit, stopLimit.scale);
        if (!stopValue) return stopEdit;
        const float stopClamped = ClampNumber(*stopValue, stopLimit.min, stopLimit.max);
        const int32_t startToCompare = r.WouldStore(startEdit, startLimit).value_or(start);
        if (static_cast<float>(startToCompare) >= stopClamped) return stopEdit;
        stop = static_cast<uint16_t>(TruncateNumber(stopClamped));

        const std::optional<float> startValue = r.Scaled(startEdit, startLimit.scale);
        if (!startValue) return startEdit;
        const float startClamped = ClampNumber(*startValue, startLimit.min, startLimit.max);
        if (static_cast<float>(stop) <= startClamped) return startEdit;
        start = static_cast<uint16_t>(TruncateNumber(startClamped));
        return nullptr;
    };
    if (QWidget* bad = stopAboveStart(f.Edit27, L::BOTx::ospc, s.ospc, f.Edit28, L::BOTx::ostc, s.ostc))
        return bad;
    if (QWidget* bad = stopAboveStart(f.Edit29, L::BOTx::ospd, s.ospd, f.Edit30, L::BOTx::ostd, s.ostd))
        return bad;

    // One edit for the end condition: its value goes to the field of the condition chosen.
    const std::optional<double> endValue =
        ParseDecimal(f.Edit63->text().toStdString(), QLocale().decimalPoint().toStdString());
    if (!endValue) return f.Edit63;
    const auto storeEnd = [&](const Limit& limit, auto& field) {
        const float value = *r.Scaled(f.Edit63, limit.scale); // the text converted above
        field = static_cast<std::remove_reference_t<decltype(field)>>(
            TruncateNumber(ClampNumber(value, limit.min, limit.max)));
    };
    switch (f.ComboBox23->currentIndex()) {
    case 0:
        storeEnd(L::BOTx::opct, s.opct);
        break;
    case 1:
        storeEnd(L::BOTx::optm, s.optm);
        break;
    case 2:
        storeEnd(L::BOTx::optk, s.optk);
        break;
    case 3:
        storeEnd(L::BOTx::opcg, s.opcg);
        break;
    case 4:
        storeEnd(L::BOTx::opdi, s.opdi);
        break;
    case 5:
        storeEnd(L::BOTx::opsd, s.opsd);
        break;
    default:
        break;
    }

    if (!r.Number(f.Edit33, L::BOTx::oton, s.oton)) return f.Edit33;
    if (!r.Number(f.Edit34, L::BOTx::otof, s.otof)) return f.Edit34;
    if (s.otof >= s.oton) s.otof = static_cast<uint16_t>(s.oton - 1);
    Flag(f.CheckBox2, s.ordo);
    return nullptr;
}

QWidget* EditToDiscrete(TForm1& f, DeviceConfig_t& cfg) {
    const Reader r;
    struct OutputControls {
        QComboBox* channel;
        QComboBox* type;
        QComboBox* withoutHeating;
        QLineEdit* on;
        QLineEdit* off;
    };
    const OutputControls outputs[OutputCount] = {
        {f.ComboBox26, f.ComboBox27, f.ComboBox37, f.Edit35, f.Edit36},
        {f.ComboBox28, f.ComboBox29, f.ComboBox38, f.Edit37, f.Edit38},
    };
    for (int n = 0; n < OutputCount; ++n) {
        const OutputControls& o = outputs[n];
        BDOx_t& d = cfg.BDOx[n];
        Code(o.channel, d.doch);
        const int type = o.type->currentIndex();
        d.doty = static_cast<uint16_t>(type & 1);
        d.dooc = static_cast<uint16_t>((type >> 1) & 1);
        Code(o.withoutHeating, d.dost);
        if (!r.Number(o.on, L::BDOx::dotn, d.dotn)) return o.on;
        if (!r.Number(o.off, L::BDOx::dotf, d.dotf)) return o.off;
        if (d.dotf >= d.dotn) d.dotf = static_cast<uint16_t>(d.dotn - 1);
    }
    Code(f.ComboBox30, cfg.BDIx[0].dity);
    Code(f.ComboBox31, cfg.BDIx[1].dity);
    Code(f.ComboBox32, cfg.BDIx[2].dity);
    Flag(f.CheckBox3, cfg.BPER.pron);
    if (!r.Number(f.Edit39, L::BPER::prfc, cfg.BPER.prfc)) return f.Edit39;
    if (!r.Number(f.Edit40, L::BPER::prfp, cfg.BPER.prfp)) return f.Edit40;
    return nullptr;
}

QWidget* EditToPressure(TForm1& f, DeviceConfig_t& cfg) {
    return ReadPlainFields(f, cfg, 6);
}

QWidget* EditToPid(TForm1& f, DeviceConfig_t& cfg) {
    const Reader r;
    BPID_t& p = cfg.BPID;
    Code(f.ComboBox35, p.pdso);
    Code(f.ComboBox36, p.pdmd);
    // The set-point and the sensitivity take the unit of the source just stored.
    const bool temperature = p.pdso < L::BPID::FirstAnalogSource;
    if (!r.Number(f.Edit47, temperature ? L::BPID::pdusTemperature : L::BPID::pdusAnalog, p.pdus))
        return f.Edit47;
    if (!r.Number(f.Edit48, L::BPID::pdkp, p.pdkp)) return f.Edit48;
    if (!r.Number(f.Edit49, L::BPID::pdki, p.pdki)) return f.Edit49;
    if (!r.Number(f.Edit50, L::BPID::pdkd, p.pdkd)) return f.Edit50;
    if (!r.Number(f.Edit51, L::BPID::pdpd, p.pdpd)) return f.Edit51;
    if (!r.Number(f.Edit54, temperature ? L::BPID::pdseTemperature : L::BPID::pdseAnalog, p.pdse))
        return f.Edit54;
    if (!r.Number(f.Edit52, L::BPID::pdmx, p.pdmx)) return f.Edit52;

    // The minimum power stays below the maximum; with no room below, they become 5 and 6.
    const std::optional<float> minPower = r.Scaled(f.Edit53, L::BPID::pdmn.scale);
    if (!minPower) return f.Edit53;
    float value = ClampNumber(*minPower, L::BPID::pdmn.min, L::BPID::pdmn.max);
    if (!(static_cast<float>(p.pdmx) > value)) value = static_cast<float>(p.pdmx - 1);
    if (value < static_cast<float>(L::BPID::pdmn.min)) {
        value = static_cast<float>(L::BPID::pdmn.min);
        p.pdmx = static_cast<uint8_t>(L::BPID::pdmn.min + 1);
    }
    p.pdmn = static_cast<uint8_t>(TruncateNumber(value));
    return nullptr;
}

QWidget* EditToMqtt(TForm1& f, DeviceConfig_t& cfg) {
    BMQT_t& m = cfg.BMQT;
    if (!ReadNetworkText(f.Edit73, m.mqlw, L::BMQT::mqlwMaxChars)) return f.Edit73;
    if (!ReadNetworkText(f.Edit74, m.mqpw, L::BMQT::mqpwMaxChars)) return f.Edit74;
    if (!ReadNetworkText(f.Edit77, m.mqlm, L::BMQT::mqlmMaxChars)) return f.Edit77;
    if (!ReadNetworkText(f.Edit78, m.mqpm, L::BMQT::mqpmMaxChars)) return f.Edit78;
    if (!ReadNetworkText(f.Edit75, m.mqsr, L::BMQT::mqsrMaxChars)) return f.Edit75;
    // A port outside 0..65535 is reported rather than cut to its low 16 bits.
    const std::optional<int64_t> port = ParseWholeNumber(f.Edit76->text().toStdString());
    if (!port || !L::BMQT::mqpt.contains(*port)) return f.Edit76;
    m.mqpt = static_cast<uint16_t>(*port);
    return nullptr;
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
