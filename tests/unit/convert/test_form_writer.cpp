// Record to form and back without widgets: what the writer shows, the reader takes back unchanged,
// and the controls a rule of its own shows (end condition, output types, PID units, ComboBox24).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/Cp1251.h"
#include "convert/EndConditions.h"
#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"
#include "file/FileLayout.h"

namespace {

DeviceConfig_t Defaults() {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    SetDefaults(cfg);
    return cfg;
}

// Shows each stage in turn and reads the form back into a record of other bytes everywhere.
DeviceConfig_t ShownAndReadBack(const DeviceConfig_t& shown) {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0xA5, sizeof cfg);
    for (int stage = 0; stage < StageCount; ++stage) {
        // Edit63 stands for the chosen end condition only: the other five keep what the record held
        const auto conditions = EndConditions();
        for (size_t i = 0; i < conditions.size(); ++i) {
            if (static_cast<int64_t>(i) == int64_t{shown.BOTx[stage].omeo}) continue;
            const EntryInstance& e =
                *FindEntry(*FindSection("BOT" + std::to_string(stage + 1)), conditions[i].tag);
            std::memcpy(FieldAddress(cfg, e), FieldAddress(shown, e), e.entry->size);
        }
        const FormValues form = ShowRecord(shown, stage, ",");
        const FormReading reading = ReadForm(form, stage, ",", cfg);
        EXPECT_TRUE(reading.ok()) << reading.refusal.words;
    }
    return cfg;
}

// Every field alike; a text by the characters it holds, since the form never writes the bytes behind
// them (a name's seventh byte, a network text's bytes past what its edit takes).
void ExpectSameFields(const DeviceConfig_t& a, const DeviceConfig_t& b) {
    for (const EntryInstance& e : FileLayout().entries) {
        SCOPED_TRACE(std::string(TagText(FileLayout().sections[e.sectionIndex].name)) + " " +
                     std::string(TagText(e.tag)));
        if (e.entry->kind == FieldKind::Name || e.entry->kind == FieldKind::Text)
            EXPECT_EQ(Cp1251FieldToUtf8(FieldAddress(a, e), e.entry->width),
                      Cp1251FieldToUtf8(FieldAddress(b, e), e.entry->width));
        else
            EXPECT_EQ(std::memcmp(FieldAddress(a, e), FieldAddress(b, e), e.entry->size), 0);
    }
}

TEST(FormWriter, WhatItShowsReadsBackAsTheRecord) {
    const DeviceConfig_t defaults = Defaults();
    ExpectSameFields(ShownAndReadBack(defaults), defaults);

    // fields shown by rules of their own, and texts beyond ASCII
    DeviceConfig_t other = defaults;
    other.BPID.pdso = 8; // an analogue source: hundredths
    other.BPID.pdus = 1234;
    other.BPID.pdse = 77;
    other.BOTx[3].omeo = 2;
    other.BOTx[3].optk = 921;
    other.BOTx[6].omeo = 5;
    other.BOTx[6].opsd = 42;
    other.BDOx[0].doty = 1;
    other.BDOx[0].dooc = 1;
    other.BHEA.heof = static_cast<decltype(other.BHEA.heof)>(-5);
    std::memcpy(other.BTCH.nma3, "\xD1\xEF\xE8\xF0\xF2 ", NameWidth); // "Спирт "
    ExpectSameFields(ShownAndReadBack(other), other);
}

TEST(FormWriter, RulesOfTheirOwn) {
    DeviceConfig_t cfg = Defaults();
    cfg.BOTx[1].omeo = 2;
    cfg.BOTx[1].optk = 921;
    cfg.BOTx[1].onva = 0;
    cfg.BOTx[2].onva = 4;
    cfg.BDOx[1].doty = 1;
    cfg.BDOx[1].dooc = 1;
    cfg.BPID.pdso = 9;
    cfg.BPID.pdus = 5000;

    const FormValues stage2 = ShowFormTab(FormTab::Stage, cfg, ",", 1);
    EXPECT_EQ(stage2.Text("Edit63"), "92,1");
    EXPECT_EQ(stage2.Find("ComboBox24")->enabled, false) << "no heater level: the left list does not count";
    EXPECT_EQ(ShowFormTab(FormTab::Stage, cfg, ",", 2).Find("ComboBox24")->enabled, true);
    EXPECT_TRUE(ShowFormTab(FormTab::Stage, cfg, ",", 8).IsEmpty()) << "no such stage";

    const FormValues discrete = ShowFormTab(FormTab::Discrete, cfg, ",");
    EXPECT_EQ(discrete.Position("ComboBox29"), 3);
    EXPECT_EQ(discrete.Text("ComboBox29"), "оНЗ");

    const FormValues pid = ShowFormTab(FormTab::Pid, cfg, ".");
    EXPECT_EQ(pid.Text("Edit47"), "50.00");

    // a code with no item of its list shows no selection
    cfg.BDIS.dico = 200;
    const FormValues display = ShowFormTab(FormTab::Display, cfg, ",");
    EXPECT_EQ(display.Position("ComboBox17"), -1);
    EXPECT_EQ(display.Text("ComboBox17"), "");
}

TEST(FormWriter, EndConditionTextInEachConditionsUnit) {
    DeviceConfig_t cfg = Defaults();
    BOTx_t& s = cfg.BOTx[4];
    s.opct = 7;
    s.optm = 120;
    s.optk = 921;
    s.opcg = 5;
    s.opdi = 2;
    s.opsd = 50;
    const char* const expected[] = {"7", "120", "92,1", "0,5", "2", "50", ""};
    for (int condition = 0; condition < 7; ++condition)
        EXPECT_EQ(EndConditionText(cfg, 4, condition, ","), expected[condition]) << condition;
    EXPECT_EQ(EndConditionText(cfg, 4, -1, ","), "");
    EXPECT_EQ(EndConditionText(cfg, 8, 0, ","), "") << "no such stage";
}

} // namespace
