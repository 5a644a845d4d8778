/*
 * Checks how the device record is displayed on the form, from scaled integers, list items and
 * sensor identifiers to texts and check marks. Most tests go through Show, which resets the shared
 * DeviceConfig, lets a lambda alter it and runs FromDataToEdit; the controls are then read back
 * from the window. The stage tests write to DeviceConfig directly and call StageToEdit with a
 * zero-based stage index. Others look at the display step itself: that it emits no change signals,
 * respects the typing limit and follows the default locale.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <QCheckBox>
#include <QLocale>
#include <QSignalSpy>

#include "app/FromDataToEdit.h"
#include "support/WindowFixture.h"

namespace {

class RecordToForm : public WindowFixture {
protected:
    // A record at its defaults, changed by `change`, then shown.
    void Show(const std::function<void(DeviceConfig_t&)>& change) {
        // The reset comes first, so that a second Show in one test does not inherit the fields
        // changed by the first. It is not complete: ordo keeps its value, so a test that depends
        // on ordo has to set it itself.
        SetDefaults(DeviceConfig);
        change(DeviceConfig);
        FromDataToEdit(*window);
    }

    // Looks the edit up by object name. The result of findChild is dereferenced unchecked, so a
    // name that matches no QLineEdit crashes the test instead of failing it.
    QString Text(const char* name) const {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
};

// One row of the number table: `what` only labels a failure, `change` sets the field, and `text`
// is the UTF-8 text expected in the edit named by `edit`.
struct NumberCase {
    const char* what;
    std::function<void(DeviceConfig_t&)> change;
    const char* edit;
    const char* text;
};

TEST_F(RecordToForm, NumbersShowTheirExactDecimalText) {
    // The record holds integers scaled by 10, 100 or 1000, and the number of decimals is fixed by
    // the field: 2000 thousandths read "2,000", not "2". Small negatives are here because -5 / 10
    // is 0 in integer arithmetic, which would lose the sign of "-0,5". The lowest values, -32768
    // and -128, have no positive counterpart in their own width, and 65535 would come out negative
    // if it were read as signed.
    const NumberCase cases[] = {
        {"negative tenths", [](DeviceConfig_t& c) { c.BHEA.heof = -5; }, "Edit22", "-0,5"},
        {"most negative tenths", [](DeviceConfig_t& c) { c.BHEA.heof = -32768; }, "Edit22", "-3276,8"},
        {"negative whole tenths", [](DeviceConfig_t& c) { c.BHEA.heof = -150; }, "Edit22", "-15,0"},
        {"signed byte tenths", [](DeviceConfig_t& c) { c.BPSK.psot = -9; }, "Edit43", "-0,9"},
        {"most negative byte", [](DeviceConfig_t& c) { c.BPSK.psot = -128; }, "Edit43", "-12,8"},
        {"positive byte", [](DeviceConfig_t& c) { c.BPSK.psot = 127; }, "Edit43", "12,7"},
        {"zero tenths", [](DeviceConfig_t& c) { c.BFST.fstc = 0; }, "Edit15", "0,0"},
        {"largest tenths", [](DeviceConfig_t& c) { c.BFST.fstk = 65535; }, "Edit14", "6553,5"},
        {"small hundredths", [](DeviceConfig_t& c) { c.BPSK.pshi = 4; }, "Edit41", "0,04"},
        {"largest hundredths", [](DeviceConfig_t& c) { c.BFST.fsp1 = 65535; }, "Edit18", "655,35"},
        {"hundredths of a gain", [](DeviceConfig_t& c) { c.BPID.pdkd = 1; }, "Edit50", "0,01"},
        {"small thousandths", [](DeviceConfig_t& c) { c.BHEA.hemf = 5; }, "Edit21", "0,005"},
        {"largest thousandths", [](DeviceConfig_t& c) { c.BHEA.hemf = 65535; }, "Edit21", "65,535"},
        {"whole thousandths", [](DeviceConfig_t& c) { c.BHEA.hemf = 2000; }, "Edit21", "2,000"},
        {"largest integer", [](DeviceConfig_t& c) { c.BFST.fsti = 65535; }, "Edit1", "65535"},
        {"port", [](DeviceConfig_t& c) { c.BMQT.mqpt = 0; }, "Edit76", "0"},
        {"byte percent", [](DeviceConfig_t& c) { c.BPID.pdmx = 255; }, "Edit52", "255"},
        {"stage tenths", [](DeviceConfig_t& c) { c.BOTx[0].ospc = 12345; }, "Edit27", "1234,5"},
        {"heater level", [](DeviceConfig_t& c) { c.BHEA.heux[7] = 9; }, "Edit62", "0,9"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.change);
        EXPECT_EQ(Text(c.edit), QString::fromUtf8(c.text));
    }
}

TEST_F(RecordToForm, SetPointAndSensitivityFollowTheSource) {
    // The source decides the scale of both values. Below 8 they are tenths, so 100 reads "10,0"
    // and 4 reads "0,4"; from 8 on they are hundredths, "1,00" and "0,04". Source 10 has no list
    // item, yet still uses hundredths.
    for (uint32_t source = 0; source <= 10; ++source) {
        SCOPED_TRACE(source);
        Show([source](DeviceConfig_t& c) {
            c.BPID.pdso = source;
            c.BPID.pdus = 100;
            c.BPID.pdse = 4;
        });
        const bool temperature = source < 8;
        EXPECT_EQ(Text("Edit47"), temperature ? QStringLiteral("10,0") : QStringLiteral("1,00"));
        EXPECT_EQ(Text("Edit54"), temperature ? QStringLiteral("0,4") : QStringLiteral("0,04"));
        EXPECT_EQ(window->ComboBox35->currentIndex(), source < 10 ? static_cast<int>(source) : -1);
    }
}

TEST_F(RecordToForm, EndConditionChoosesTheParameterShown) {
    // Only omeo changes between the rows, so each text is a different parameter of the first
    // stage, with its own number of decimals. Values from 6 up match no condition: the edit is
    // emptied and the list loses its selection.
    const struct {
        uint32_t omeo;
        const char* text;
    } cases[] = {{0, "200"}, {1, "60"}, {2, "92,1"}, {3, "96,5"},
                 {4, "1"},   {5, "8"},  {6, ""},     {0xFFFFFFFF, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.omeo);
        Show([&c](DeviceConfig_t& cfg) { cfg.BOTx[0].omeo = c.omeo; });
        EXPECT_EQ(Text("Edit63"), QString::fromUtf8(c.text));
        EXPECT_EQ(window->ComboBox23->currentIndex(), c.omeo < 6 ? static_cast<int>(c.omeo) : -1);
    }
    // The last row, 0xFFFFFFFF, is still on show here, so this checks that no text is left behind
    // in the list when nothing is selected.
    EXPECT_EQ(window->ComboBox23->currentText(), QString());
}

TEST_F(RecordToForm, ValuesWithoutAnItemLeaveTheListUnselected) {
    // Each value here lies outside what its list offers. The expected result is index -1, not the
    // nearest item or the item shown before.
    Show([](DeviceConfig_t& c) {
        c.BTCH.coun = 0;
        c.BTCH.chku = 9;
        c.BFST.fsno = 0;
        c.BHEA.hetu = 10;
        c.BDIS.dicu = 4;
        c.BDOx[1].doty = 1;
        c.BDOx[1].dooc = 2; // index 5: no such type
        c.BPSK.psnk = 3;
    });
    EXPECT_EQ(window->ComboBox9->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox9->currentText(), QString()) << "the list's edit field is empty too";
    EXPECT_EQ(window->ComboBox4->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox11->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox15->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox18->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox29->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox33->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox33->currentText(), QString());

    // The counterpart with values that do have items. For coun and chku it takes 8: coun fails at
    // 0 and shows "8" here, while chku fails at 9 and shows "K" here.
    Show([](DeviceConfig_t& c) {
        c.BTCH.coun = 8;
        c.BTCH.chku = 8;
        c.BDOx[0].doty = 1;
        c.BDOx[0].dooc = 1;
        c.BHEA.heno = 7;
    });
    EXPECT_EQ(window->ComboBox9->currentText(), QStringLiteral("8"));
    EXPECT_EQ(window->ComboBox4->currentText(), QStringLiteral("K"));
    EXPECT_EQ(window->ComboBox27->currentText(), QStringLiteral("оНЗ"));
    EXPECT_EQ(window->ComboBox16->currentIndex(), 1) << "any non-zero heno is on";
}

TEST_F(RecordToForm, SensorIdentifiersInHex) {
    // Zero checks that leading zeros are kept to the full 16 digits, all ones checks that the 64
    // bits are treated as unsigned, and the mixed value checks digit order and upper case.
    Show([](DeviceConfig_t& c) {
        c.BTCH.romx[0] = 0;
        c.BTCH.romx[3] = 0xFFFFFFFFFFFFFFFFULL;
        c.BTCH.romx[7] = 0x0123456789ABCDEFULL;
    });
    EXPECT_EQ(Text("Edit2"), QStringLiteral("0000000000000000"));
    EXPECT_EQ(Text("Edit5"), QStringLiteral("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(Text("Edit9"), QStringLiteral("0123456789ABCDEF"));
    // romx[1] was not touched by the lambda, so this is its default, which shows that neighbouring
    // channels do not disturb each other.
    EXPECT_EQ(Text("Edit3"), QStringLiteral("280000000000001E"));
}

TEST_F(RecordToForm, TextsAreCutAtTheFirstZeroByteOrTheFieldWidth) {
    Show([](DeviceConfig_t& c) {
        // The 28 characters are copied without a terminator; the zero byte that ends the text
        // comes from this memset.
        std::memset(c.BMQT.mqsr, 0, sizeof c.BMQT.mqsr);
        std::memcpy(c.BMQT.mqsr, "broker.example.org.some.host", 28);
        std::memset(c.BMQT.mqlw, 'W', sizeof c.BMQT.mqlw); // no zero byte at all
        std::memset(c.BMQT.mqpm, 'p', sizeof c.BMQT.mqpm);
        std::memcpy(c.BTCH.nma1, "\xCA\xF3\xE1\x00\xC0\xC0", 6); // "Куб", then bytes after the zero
        // The name bytes are Windows-1251, one byte per letter: C0 C1 C2 are "АБВ", E0 E1 are "аб"
        // and B8 is "ё", which lies outside the contiguous alphabet. All six places are used, so
        // no zero byte ends this name.
        std::memcpy(c.BTCH.nma2, "\xC0\xC1\xC2\xE0\xE1\xB8", 6);
        c.BTCH.nma2[NameWidth] = 'X'; // the byte behind the six characters is not shown
    });
    EXPECT_EQ(Text("Edit75"), QStringLiteral("broker.example.org.some.host"));
    EXPECT_EQ(Text("Edit73"), QString(14, QLatin1Char('W'))) << "the whole field, past the typing limit";
    EXPECT_EQ(Text("Edit78"), QString(14, QLatin1Char('p')));
    EXPECT_EQ(Text("Edit10"), QStringLiteral("Куб"));
    EXPECT_EQ(Text("Edit11"), QStringLiteral("АБВабё"));

    // With all 30 bytes filled there is no terminator, so only the field width can stop the
    // reading.
    Show([](DeviceConfig_t& c) { std::memset(c.BMQT.mqsr, 'h', sizeof c.BMQT.mqsr); });
    EXPECT_EQ(Text("Edit75"), QString(30, QLatin1Char('h')));
}

TEST_F(RecordToForm, ALongerTextFromTheRecordKeepsTheTypingLimitForTheUser) {
    // The field holds 14 characters but the user may type only 13. QLineEdit::setText cuts text to
    // maxLength, so showing the whole field needs a limit that gives way to the record without
    // giving the user more room.
    Show([](DeviceConfig_t& c) { std::memset(c.BMQT.mqlw, 'W', sizeof c.BMQT.mqlw); });
    QLineEdit* edit = window->Edit73;
    ASSERT_EQ(edit->text().size(), 14);
    edit->setFocus();
    // Moves the cursor to the end without selecting, because insert would replace selected text
    // and so hide whether the limit holds.
    edit->end(false);
    edit->insert(QStringLiteral("X"));
    EXPECT_EQ(edit->text().size(), 14) << "nothing more can be typed";
    // Two characters have to go before there is room: 14 - 1 = 13 is still at the limit, while 12
    // leaves space for one. That is why only the "X" of "XYZ" is accepted below.
    edit->backspace();
    edit->backspace();
    EXPECT_EQ(edit->text().size(), 12);
    edit->insert(QStringLiteral("XYZ"));
    EXPECT_EQ(edit->text(), QString(12, QLatin1Char('W')) + QStringLiteral("X"));
    // Taking the whole block from ProgramStartConfig replaces the 14 W's with a short login, after
    // which the edit must be back at its limit of 13.
    Show([](DeviceConfig_t& c) { c.BMQT = ProgramStartConfig().BMQT; });
    EXPECT_EQ(edit->text(), QStringLiteral("login_wf"));
    EXPECT_EQ(edit->maxLength(), 13);
}

TEST_F(RecordToForm, ComboBox24FollowsTheLevelOfTheShownStage) {
    // ComboBox24 is enabled only for levels 1 to 8; at 0 and 9 it is disabled but keeps its
    // selection. The selected item 9 has no text, so the index is what proves the selection.
    for (uint8_t level = 0; level <= 9; ++level) {
        SCOPED_TRACE(level);
        Show([level](DeviceConfig_t& c) {
            c.BOTx[0].onva = level;
            c.BOTx[0].onvo = 9;
        });
        EXPECT_EQ(window->ComboBox25->currentIndex(), level);
        EXPECT_EQ(window->ComboBox24->isEnabled(), level >= 1 && level <= 8);
        EXPECT_EQ(window->ComboBox24->currentIndex(), 9) << "keeps the item onvo selects";
        EXPECT_EQ(window->ComboBox24->currentText(), QString());
    }
    Show([](DeviceConfig_t& c) { c.BOTx[0].onva = 10; });
    EXPECT_FALSE(window->ComboBox24->isEnabled()) << "no level selected";
}

TEST_F(RecordToForm, CheckMarks) {
    // 2 and 255 are used instead of 1 to show that any non-zero value counts as checked.
    Show([](DeviceConfig_t& c) {
        c.BOTx[0].ordo = 2;
        c.BPER.pron = 1;
        c.BPSA.psty = 255;
    });
    EXPECT_TRUE(window->CheckBox2->isChecked());
    EXPECT_TRUE(window->CheckBox3->isChecked());
    EXPECT_TRUE(window->CheckBox5->isChecked());
    // This lambda leaves ordo alone, so the 2 from the first Show is still in the record; the last
    // Show has to write 0 to clear the mark.
    Show([](DeviceConfig_t& c) { c.BPER.pron = 0; });
    EXPECT_TRUE(window->CheckBox2->isChecked()) << "ordo survives SetDefaults";
    EXPECT_FALSE(window->CheckBox3->isChecked());
    Show([](DeviceConfig_t& c) { c.BOTx[0].ordo = 0; });
    EXPECT_FALSE(window->CheckBox2->isChecked());
}

// Text, selection, check state and enabled state of every named control outside one tab.
QStringList ControlStates(const MainWindow& window, const QWidget* except) {
    QStringList states;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Unnamed widgets are skipped, so the comparison covers only controls that have an object
        // name. Children of the excepted tab are left out because they are expected to change.
        if (widget->objectName().isEmpty() || except->isAncestorOf(widget)) continue;
        QString state = widget->objectName() + (widget->isEnabled() ? " on " : " off ");
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) state += edit->text();
        if (auto* list = qobject_cast<const QComboBox*>(widget))
            state += QString::number(list->currentIndex()) + list->currentText();
        // QAbstractButton covers check boxes, radio buttons and push buttons alike; a button that
        // cannot be checked simply reads as unchecked.
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            state += button->isChecked() ? "checked" : "unchecked";
        if (auto* label = qobject_cast<const QLabel*>(widget)) state += label->text();
        states << state;
    }
    return states;
}

TEST_F(RecordToForm, ShowingStageThreeChangesNothingOutsideItsTab) {
    BOTx_t& stage3 = DeviceConfig.BOTx[2];
    stage3.oper = 77;
    stage3.omeo = 3;
    stage3.opcg = 555;
    stage3.onva = 4;
    stage3.onvo = 2;
    stage3.ordo = 1;
    // Taken after the record was changed but before it is shown, so any difference found later
    // comes from StageToEdit alone.
    const QStringList before = ControlStates(*window, window->Tab_Otbr);
    // Guards the comparison below: two empty or nearly empty lists would be equal without proving
    // anything.
    ASSERT_GT(before.size(), 100);
    StageToEdit(*window, 2);
    EXPECT_EQ(ControlStates(*window, window->Tab_Otbr), before);
    EXPECT_EQ(Text("Edit23"), QStringLiteral("77"));
    // Condition 3 selects opcg, which is kept in tenths: 555 reads "55,5".
    EXPECT_EQ(Text("Edit63"), QStringLiteral("55,5"));
    EXPECT_EQ(window->ComboBox24->currentIndex(), 2);
    EXPECT_TRUE(window->ComboBox24->isEnabled());
    EXPECT_TRUE(window->CheckBox2->isChecked());
    EXPECT_EQ(window->ComboBox19->currentIndex(), 0) << "the stage selector is the caller's business";
}

TEST_F(RecordToForm, AStageIndexPastTheLastStageShowsNothing) {
    // Makes the record differ from the form. If a bad index fell back to the first stage, 44 would
    // appear in Edit23 and the comparison would fail.
    DeviceConfig.BOTx[0].oper = 44;
    // A widget without children is the ancestor of no control in the window, so ControlStates
    // leaves nothing out.
    QWidget nothingExcepted;
    const QStringList before = ControlStates(*window, &nothingExcepted);
    StageToEdit(*window, StageCount);
    StageToEdit(*window, 255);
    EXPECT_EQ(ControlStates(*window, &nothingExcepted), before);

    // With no stage selected the take-off tab keeps what it showed; the other tabs are shown.
    {
        // Keeps the change of selection from reaching any slot, so that only the selection itself
        // differs. Signals are released again at the end of the block, before FromDataToEdit runs.
        const QSignalBlocker blocker(window->ComboBox19);
        window->ComboBox19->setCurrentIndex(-1);
    }
    DeviceConfig.BFST.fstk = 5;
    FromDataToEdit(*window);
    // The record says 44 by now, so "11" proves the stage fields were not rewritten, while Edit14
    // follows the new fstk.
    EXPECT_EQ(Text("Edit23"), QStringLiteral("11"));
    EXPECT_EQ(Text("Edit14"), QStringLiteral("0,5"));
}

TEST_F(RecordToForm, ShowingTheRecordEmitsNoChangeSignals) {
    // Handlers connected to these signals would react to a display as if the user had edited
    // something, so the record must be shown silently.
    QSignalSpy listChanged(window->ComboBox23, &QComboBox::currentIndexChanged);
    QSignalSpy levelChanged(window->ComboBox25, &QComboBox::currentIndexChanged);
    QSignalSpy textChanged(window->Edit14, &QLineEdit::textChanged);
    QSignalSpy checkToggled(window->CheckBox3, &QCheckBox::toggled);
    Show([](DeviceConfig_t& c) {
        c.BOTx[0].omeo = 4;
        c.BOTx[0].onva = 9;
        c.BFST.fstk = 1;
        c.BPER.pron = 1;
    });
    // Checking the new values matters as much as the counts: a spy would also stay at zero if the
    // controls had never changed.
    EXPECT_EQ(window->ComboBox23->currentIndex(), 4);
    EXPECT_EQ(Text("Edit14"), QStringLiteral("0,1"));
    EXPECT_EQ(listChanged.count(), 0);
    EXPECT_EQ(levelChanged.count(), 0);
    EXPECT_EQ(textChanged.count(), 0);
    EXPECT_EQ(checkToggled.count(), 0);
}

TEST_F(RecordToForm, ADecimalPointLocaleShowsAPoint) {
    // A default-constructed QLocale copies the current default, which makes it possible to put it
    // back later.
    const QLocale russian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Show([](DeviceConfig_t&) {});
    // The texts are read first and judged only after the locale is restored. The default locale
    // belongs to the whole process, so leaving it changed would alter the decimal sign for later
    // tests.
    const QString stillLimit = Text("Edit14");
    const QString multiplier = Text("Edit21");
    QLocale::setDefault(russian);
    EXPECT_EQ(stillLimit, QStringLiteral("99.1"));
    EXPECT_EQ(multiplier, QStringLiteral("1.085"));
}

} // namespace
