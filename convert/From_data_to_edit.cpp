#include "convert/From_data_to_edit.h"

#include <QLocale>
#include <QSignalBlocker>

#include "app/Lirv_config.h"
#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/SensorId.h"

namespace {

// Read at the moment of showing, so a change of the default locale takes effect at once.
std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

void SetText(QLineEdit* edit, const std::string& utf8) {
    SetEditText(edit, QString::fromStdString(utf8));
}

void ShowInteger(QLineEdit* edit, int64_t value) {
    SetText(edit, IntegerText(value));
}
void ShowTenths(QLineEdit* edit, int64_t value) {
    SetText(edit, TenthsText(value, DecimalSeparator()));
}
void ShowHundredths(QLineEdit* edit, int64_t value) {
    SetText(edit, HundredthsText(value, DecimalSeparator()));
}
void ShowThousandths(QLineEdit* edit, int64_t value) {
    SetText(edit, ThousandthsText(value, DecimalSeparator()));
}

template <size_t N> void ShowField(QLineEdit* edit, const uint8_t (&field)[N], size_t width) {
    static_assert(N > 0);
    SetText(edit, Cp1251FieldToUtf8(field, width < N ? width : N));
}

// An index with no item leaves the list without a selection.
void ShowIndex(QComboBox* list, int64_t index) {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? static_cast<int>(index) : -1);
}

void ShowCheck(QCheckBox* box, int64_t value) {
    const QSignalBlocker blocker(box);
    box->setChecked(value != 0);
}

} // namespace

void ChannelsToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BTCH_t& s = cfg.BTCH;
    ShowIndex(form.ComboBox9, int64_t{s.coun} - 1);
    ShowIndex(form.ComboBox1, s.chde);
    ShowIndex(form.ComboBox2, s.chve);
    ShowIndex(form.ComboBox3, s.chni);
    ShowIndex(form.ComboBox4, s.chku);
    ShowIndex(form.ComboBox5, s.cha1);
    ShowIndex(form.ComboBox6, s.cha2);
    ShowIndex(form.ComboBox7, s.cha3);
    ShowIndex(form.ComboBox8, s.cha4);
    QLineEdit* const identifiers[ChannelCount] = {form.Edit2, form.Edit3, form.Edit4, form.Edit5,
                                                  form.Edit6, form.Edit7, form.Edit8, form.Edit9};
    for (int i = 0; i < ChannelCount; ++i)
        SetText(identifiers[i], SensorIdToText(s.romx[i]));
    ShowField(form.Edit10, s.nma1, NameWidth);
    ShowField(form.Edit11, s.nma2, NameWidth);
    ShowField(form.Edit12, s.nma3, NameWidth);
    ShowField(form.Edit13, s.nma4, NameWidth);
}

void StopsToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BFST_t& s = cfg.BFST;
    ShowTenths(form.Edit14, s.fstk);
    ShowTenths(form.Edit15, s.fstc);
    ShowTenths(form.Edit16, s.fstd);
    ShowIndex(form.ComboBox10, s.fsdi);
    ShowInteger(form.Edit1, s.fsti);
    ShowIndex(form.ComboBox11, int64_t{s.fsno} - 1);
    ShowInteger(form.Edit17, s.fsui);
    ShowHundredths(form.Edit18, s.fsp1);
    ShowTenths(form.Edit69, s.fsa1);
    ShowTenths(form.Edit70, s.fsa2);
    ShowTenths(form.Edit71, s.fsa3);
    ShowTenths(form.Edit72, s.fsa4);
}

void HeaterToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BHEA_t& s = cfg.BHEA;
    QLineEdit* const levels[LevelCount] = {form.Edit55, form.Edit56, form.Edit57, form.Edit58,
                                           form.Edit59, form.Edit60, form.Edit61, form.Edit62};
    for (int i = 0; i < LevelCount; ++i)
        ShowTenths(levels[i], s.heux[i]);
    ShowIndex(form.ComboBox12, s.hedi);
    ShowIndex(form.ComboBox13, int64_t{s.hedu} - 1);
    ShowIndex(form.ComboBox14, s.hevn);
    ShowIndex(form.ComboBox15, int64_t{s.hetu} - 1);
    ShowTenths(form.Edit19, s.hete);
    ShowInteger(form.Edit20, s.hepw);
    ShowIndex(form.ComboBox16, s.heno != 0 ? 1 : 0);
    ShowThousandths(form.Edit21, s.hemf);
    ShowTenths(form.Edit22, s.heof);
}

void DisplayToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowIndex(form.ComboBox17, cfg.BDIS.dico);
    ShowIndex(form.ComboBox18, cfg.BDIS.dicu);
}

void StageToEdit(TForm1& form, uint8_t index, const DeviceConfig_t& cfg) {
    if (index >= StageCount) return; // no such stage: nothing to show, and nothing read past the record
    const BOTx_t& s = cfg.BOTx[index];
    ShowIndex(form.ComboBox20, s.otkf);
    ShowInteger(form.Edit31, s.otst);
    ShowIndex(form.ComboBox22, s.otsm);
    ShowInteger(form.Edit23, s.oper);
    ShowTenths(form.Edit24, s.obes);
    ShowTenths(form.Edit25, s.omis);
    ShowTenths(form.Edit26, s.odos);
    ShowInteger(form.Edit32, s.osrv);
    ShowIndex(form.ComboBox21, s.ocvn);
    ShowTenths(form.Edit27, s.ospc);
    ShowTenths(form.Edit28, s.ostc);
    ShowTenths(form.Edit29, s.ospd);
    ShowTenths(form.Edit30, s.ostd);
    ShowIndex(form.ComboBox23, s.omeo);
    switch (s.omeo) {
    case 0:
        ShowInteger(form.Edit63, s.opct);
        break;
    case 1:
        ShowInteger(form.Edit63, s.optm);
        break;
    case 2:
        ShowTenths(form.Edit63, s.optk);
        break;
    case 3:
        ShowTenths(form.Edit63, s.opcg);
        break;
    case 4:
        ShowInteger(form.Edit63, s.opdi);
        break;
    case 5:
        ShowInteger(form.Edit63, s.opsd);
        break;
    default:
        SetText(form.Edit63, {});
        break;
    }
    ShowIndex(form.ComboBox24, s.onvo);
    ShowIndex(form.ComboBox25, s.onva);
    const int level = form.ComboBox25->currentIndex();
    form.ComboBox24->setEnabled(level >= 1 && level <= 8);
    ShowTenths(form.Edit33, s.oton);
    ShowTenths(form.Edit34, s.otof);
    ShowCheck(form.CheckBox2, s.ordo);
}

void DiscreteToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    struct Output {
        QComboBox* channel;
        QComboBox* type;
        QLineEdit* on;
        QLineEdit* off;
        QComboBox* state;
    };
    const Output outputs[OutputCount] = {
        {form.ComboBox26, form.ComboBox27, form.Edit35, form.Edit36, form.ComboBox37},
        {form.ComboBox28, form.ComboBox29, form.Edit37, form.Edit38, form.ComboBox38},
    };
    for (int i = 0; i < OutputCount; ++i) {
        const BDOx_t& s = cfg.BDOx[i];
        ShowIndex(outputs[i].channel, s.doch);
        ShowIndex(outputs[i].type, int64_t{s.doty} + 2 * int64_t{s.dooc});
        ShowTenths(outputs[i].on, s.dotn);
        ShowTenths(outputs[i].off, s.dotf);
        ShowIndex(outputs[i].state, s.dost);
    }
    ShowCheck(form.CheckBox3, cfg.BPER.pron);
    ShowInteger(form.Edit39, cfg.BPER.prfc);
    ShowInteger(form.Edit40, cfg.BPER.prfp);
    ShowIndex(form.ComboBox30, cfg.BDIx[0].dity);
    ShowIndex(form.ComboBox31, cfg.BDIx[1].dity);
    ShowIndex(form.ComboBox32, cfg.BDIx[2].dity);
}

void PressureToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BPSK_t& k = cfg.BPSK;
    ShowIndex(form.ComboBox34, k.pst1);
    ShowHundredths(form.Edit41, k.pshi);
    ShowHundredths(form.Edit42, k.pslo);
    ShowIndex(form.ComboBox33, k.psnk);
    ShowTenths(form.Edit43, k.psot);
    ShowHundredths(form.Edit44, k.psfx);
    ShowCheck(form.CheckBox5, cfg.BPSA.psty);
    ShowHundredths(form.Edit45, cfg.BPSA.pshi);
    ShowHundredths(form.Edit46, cfg.BPSA.pslo);
}

void PidToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BPID_t& s = cfg.BPID;
    ShowIndex(form.ComboBox35, s.pdso);
    // A temperature channel is set in tenths of a degree, an analogue input in hundredths.
    const int decimals = s.pdso < 8 ? 1 : 2;
    SetText(form.Edit47, ScaledText(s.pdus, decimals, DecimalSeparator()));
    SetText(form.Edit54, ScaledText(s.pdse, decimals, DecimalSeparator()));
    ShowHundredths(form.Edit48, s.pdkp);
    ShowHundredths(form.Edit49, s.pdki);
    ShowHundredths(form.Edit50, s.pdkd);
    ShowInteger(form.Edit51, s.pdpd);
    ShowInteger(form.Edit52, s.pdmx);
    ShowInteger(form.Edit53, s.pdmn);
    ShowIndex(form.ComboBox36, s.pdmd);
}

void MqttToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    const BMQT_t& s = cfg.BMQT;
    ShowField(form.Edit73, s.mqlw, Text14Width);
    ShowField(form.Edit74, s.mqpw, Text14Width);
    ShowField(form.Edit75, s.mqsr, Text30Width);
    ShowInteger(form.Edit76, s.mqpt);
    ShowField(form.Edit77, s.mqlm, Text14Width);
    ShowField(form.Edit78, s.mqpm, Text14Width);
}

void FromDataToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ChannelsToEdit(form, cfg);
    StopsToEdit(form, cfg);
    HeaterToEdit(form, cfg);
    DisplayToEdit(form, cfg);
    const int stage = form.ComboBox19->currentIndex();
    StageToEdit(form, static_cast<uint8_t>(stage < 0 ? StageCount : stage), cfg);
    DiscreteToEdit(form, cfg);
    PressureToEdit(form, cfg);
    PidToEdit(form, cfg);
    MqttToEdit(form, cfg);
}
