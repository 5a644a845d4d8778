// The form's dependent rules without widgets: what each change of a control changes elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/DependentRules.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"

namespace {

// Checks what a change to one control does to other controls and to the record, with plain form
// values standing in for widgets. Each test starts from the default record shown at stage 0, edits
// the form as a user would, then calls a rule and compares the changes it returns. Rules given the
// record may also write it, so some tests check both sides. A rule that can refuse returns
// corrections to show together with a refusal naming the control.
class DependentRules : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing first gives every byte a known value, whatever SetDefaults leaves untouched.
        std::memset(&cfg, 0, sizeof cfg);
        SetDefaults(cfg);
        form = ShowRecord(cfg, 0, ",");
        form.SetPosition("ComboBox19", 0);
    }

    DeviceConfig_t cfg;
    FormValues form;
};

TEST_F(DependentRules, EndConditionTakesEffectAtOnceAndShowsItsValue) {
    // Stored in tenths: 921 has to come out as "92,1" once condition 2 is chosen.
    cfg.BOTx[2].optk = 921;
    form.SetPosition("ComboBox23", 2);
    form.SetText("Edit63", "5"); // typed before: dropped
    const FormValues changes = EndConditionChosen(form, 2, ",", cfg);
    EXPECT_EQ(cfg.BOTx[2].omeo, 2u);
    EXPECT_EQ(changes.ByName().size(), 1u);
    EXPECT_EQ(changes.Text("Edit63"), "92,1");
    EXPECT_TRUE(EndConditionChosen(form, -1, ",", cfg).IsEmpty()) << "no stage selected";
}

TEST_F(DependentRules, HeaterLevelListsFollowTheRightList) {
    struct Case {
        int right;
        int leftAfter;
        bool enabled;
    };
    // Right positions 0 and 9 switch the left list off and put it back to 0; 3 and 8 leave its 5
    // alone.
    for (const Case c : {Case{0, 0, false}, Case{9, 0, false}, Case{3, 5, true}, Case{8, 5, true}}) {
        form.SetPosition("ComboBox25", c.right);
        // Set again on each pass, so that a reset to 0 can be told from a position left over.
        form.SetPosition("ComboBox24", 5);
        const FormValues changes = HeaterLevelChosen(form);
        ASSERT_NE(changes.Find("ComboBox24"), nullptr) << c.right;
        EXPECT_EQ(changes.Position("ComboBox24"), c.leftAfter) << c.right;
        EXPECT_EQ(changes.Find("ComboBox24")->enabled, c.enabled) << c.right;
    }
}

TEST_F(DependentRules, OnlyOneOutputOfAnOpenCollectorType) {
    // output 1 on "оНР", output 2 switched to "оНЗ": output 1 drops to "НР", output 2's marks follow
    form.SetPosition("ComboBox27", 2);
    // Positions 2 and 3 are the open-collector forms of 0 and 1, so output 1 losing that variant
    // goes from 2 to 0.
    form.SetPosition("ComboBox29", 3);
    FormValues changes = OutputTypeChosen(form, 1);
    EXPECT_EQ(changes.Position("ComboBox27"), 0);
    EXPECT_EQ(changes.Text("ComboBox27"), "НР");
    EXPECT_EQ(changes.Text("Label106"), "\"р\"");
    EXPECT_EQ(changes.Text("Label107"), "\"з\"");
    EXPECT_EQ(changes.Find("Label104"), nullptr) << "output 1's marks are not touched";

    // output 2 from "НР" to "НЗ": nothing of output 1
    form.SetPosition("ComboBox27", 0);
    form.SetPosition("ComboBox29", 1);
    changes = OutputTypeChosen(form, 1);
    EXPECT_EQ(changes.Find("ComboBox27"), nullptr);
    EXPECT_EQ(changes.Text("Label106"), "\"р\"");

    form.SetPosition("ComboBox27", -1);
    EXPECT_TRUE(OutputTypeChosen(form, 0).IsEmpty()) << "no type: the marks stay";
    // Output 1 has no type here, so its two labels are left out rather than blanked.
    EXPECT_EQ(ContactMarks(form).ByName().size(), 2u) << "only output 2's marks";
}

TEST_F(DependentRules, ChannelHintNamesThePlaceUsingIt) {
    // Clears all eight lists, so that only the channels set below are in use.
    for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6",
                             "ComboBox7", "ComboBox8"})
        form.SetPosition(list, 0);
    form.SetPosition("ComboBox4", 3);
    form.SetPosition("ComboBox5", 3);
    // Two lists share channel 3, yet the hint gives a single place.
    EXPECT_EQ(ChannelLocationHint(form, 3, cfg), "Температура куба");
    form.SetPosition("ComboBox6", 6);
    // The form was filled before this write, so the hint can only get the name from the record.
    // Its trailing space is kept.
    std::memcpy(cfg.BTCH.nma2, "\xD3\xEB\xE8\xF6\xE0 ", NameWidth); // "Улица "
    EXPECT_EQ(ChannelLocationHint(form, 6, cfg), "Улица ");
    EXPECT_EQ(ChannelLocationHint(form, 7, cfg), "нет");

    form.SetPosition("ComboBox28", 6);
    const FormValues changes = OutputChannelHint(form, "ComboBox28", cfg);
    ASSERT_NE(changes.Find("ComboBox28"), nullptr);
    EXPECT_EQ(changes.Find("ComboBox28")->hint, "Улица ");
    // The change carries the position along with the hint, so applying it does not move the
    // selection.
    EXPECT_EQ(changes.Position("ComboBox28"), 6) << "the list keeps its item";
}

TEST_F(DependentRules, CaptionsFromTheForm) {
    form.SetText("Edit10", "Куб");
    form.SetText("Edit12", "");
    const FormValues captions = StopTabCaptions(form);
    EXPECT_EQ(captions.Text("Label108"), "Куб, C >");
    // An empty name still leaves the fixed tail of the caption.
    EXPECT_EQ(captions.Text("Label110"), ", C >");

    form.SetChecked("CheckBox1", true);
    EXPECT_EQ(VoltmeterCaption(form).Text("Label118"), "Коэф.вольт-ра");
    form.SetChecked("CheckBox1", false);
    EXPECT_EQ(VoltmeterCaption(form).Text("Label118"), "");
}

TEST_F(DependentRules, PidSourceKeepsTheNumberInTheNewUnit) {
    form.SetPosition("ComboBox35", 0);
    form.SetText("Edit47", "50,0");
    form.SetPosition("ComboBox35", 8); // "Ain1"
    // The typed number is read in the new source's unit: 50,0 becomes 5000 hundredths and is shown
    // again as "50,00". The quantity stays 50; the stored integer does not.
    const FormReading reading = PidSourceChosen(form, ",", cfg);
    ASSERT_TRUE(reading.ok()) << reading.refusal.words;
    EXPECT_EQ(cfg.BPID.pdus, 5000);
    EXPECT_EQ(reading.corrections.Text("Edit47"), "50,00");

    form.SetText("Edit48", "x");
    const FormReading refused = PidSourceChosen(form, ",", cfg);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal.control->name, "Edit48");
    EXPECT_TRUE(refused.corrections.IsEmpty()) << "the page is not shown again";
}

TEST_F(DependentRules, StageSelection) {
    cfg.BOTx[1].oper = 15;
    // Differs from the stored 11, so an unwanted store would show up in the record.
    form.SetText("Edit23", "77");

    // the stage on show picked from the list: nothing stored, nothing shown
    FormReading picked = StageSelected(form, -1, 0, 0, ",", cfg);
    EXPECT_TRUE(picked.ok());
    EXPECT_TRUE(picked.corrections.IsEmpty());
    EXPECT_EQ(cfg.BOTx[0].oper, 11);

    // stepped from stage 1 to 2: stage 1 stored first, stage 2 shown
    FormReading stepped = StageSelected(form, 0, -1, 1, ",", cfg);
    EXPECT_TRUE(stepped.ok());
    EXPECT_EQ(cfg.BOTx[0].oper, 77);
    EXPECT_EQ(stepped.corrections.Text("Edit23"), "15");

    // a step from a stage holding a bad value: the selector goes back, the refusal names that stage
    form.SetText("Edit27", "abc");
    // The form still holds stage 1's values, so the bad Edit27 blocks the step and the selector
    // returns to 0.
    FormReading refused = StageSelected(form, 0, -1, 1, ",", cfg);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal.control->name, "Edit27");
    EXPECT_EQ(refused.refusal.stage, 0);
    EXPECT_EQ(refused.corrections.Position("ComboBox19"), 0);
    EXPECT_EQ(refused.corrections.Find("Edit23"), nullptr) << "stage 2 is not shown";

    // opening the list stores the stage on show
    const FormReading opening = StageListOpening(form, 0, ",", cfg);
    ASSERT_FALSE(opening.ok());
    // "abc" is still in Edit27. The words count stages from one, while refusal.stage counts from
    // zero.
    EXPECT_NE(opening.refusal.words.find("отбор 1"), std::string::npos) << opening.refusal.words;
    EXPECT_TRUE(StageListOpening(form, -1, ",", cfg).ok()) << "no stage selected: nothing read";
}

} // namespace
