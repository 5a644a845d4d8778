/*
 * Drives the main window with pseudo-random input and checks the global DeviceConfig after each
 * command. Each round scrambles some widgets, copies the record, then either saves it to a file or
 * presses Button5 to send it to a scripted controller standing in for the USB device. Numbers are
 * compared with their limits and with the copy, and a command that succeeded must also satisfy the
 * order rules between fields. Window contents and DeviceConfig carry over from round to round
 * until a periodic reset, so later rounds build on earlier junk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/FileCommands.h"
#include "device/HidTransport.h"
#include "device/Messages.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "model/Limits.h"
#include "scripted_controller.h"
#include "support/WindowFixture.h"

namespace {

namespace L = Limits;

// Texts a user might type or paste, and worse.
class TextSource {
public:
    // The same seed repeats the same input, but just with the same standard library: the engine's
    // sequence is fixed by the C++ standard, the distribution's is not.
    explicit TextSource(uint32_t seed) : random_(seed) {}

    // Pieces are drawn independently and joined without a separator, so a usable number can end up
    // next to a control character or thousands of digits.
    QString Next() {
        QString text;
        const int pieces = Pick(1, 4);
        for (int i = 0; i < pieces; ++i)
            text += Piece();
        return text;
    }

    QString NumberText() { return Number(); }

    // Both ends are inclusive and low must not exceed high. Every draw advances the one engine, so
    // adding or reordering a call changes all the input that follows.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

private:
    QString Digits(int count) {
        QString digits;
        for (int i = 0; i < count; ++i)
            digits += QChar(u'0' + Pick(0, 9));
        return digits;
    }

    // Builds sign, digits, separator, digits and exponent, each part optional. Drawing '-', "12",
    // ',', "5", 'e', '+', "3" gives "-12,5e+3"; since the digit counts may be zero, an empty text,
    // "-" or ",e" can come out too.
    QString Number() {
        QString text;
        if (Pick(0, 2) == 0) text += Pick(0, 1) ? u'-' : u'+';
        text += Digits(Pick(0, 6));
        // The inner draw is non-zero three times in four, so a comma is more frequent than a
        // point.
        if (Pick(0, 1)) text += Pick(0, 3) ? u',' : u'.';
        text += Digits(Pick(0, 4));
        if (Pick(0, 3) == 0) {
            text += Pick(0, 1) ? u'e' : u'E';
            if (Pick(0, 1)) text += Pick(0, 1) ? u'-' : u'+';
            text += Digits(Pick(0, 7));
        }
        return text;
    }

    // Cases 0 to 8 each come up once in twelve draws; 9, 10 and 11 fall to the default, so a
    // quarter of the pieces are plain numbers.
    QString Piece() {
        switch (Pick(0, 11)) {
        case 0:
            return QString(Pick(1, 3), u' ');
        case 1:
            return QString(QChar(static_cast<char16_t>(Pick(0, 0x1F))));
        case 2:
            return QStringLiteral("Спирт");
        case 3:
            return QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane
        case 4:
            return QStringLiteral("{|}~\u007F");
        case 5:
            // A double tops out at about 309 digits, so this range covers lengths on both sides of
            // its overflow.
            return Digits(Pick(200, 20000));
        case 6:
            // When the repeated digit is 0 the text is very long but its value is below 1, so
            // length and size are tried separately.
            return QString(Pick(1000, 30000), QChar(u'0' + Pick(0, 9))) + u',' + Digits(50);
        case 7:
            // The exponent does not fit a 32-bit integer by itself.
            return QStringLiteral("1e99999999999999999999");
        case 8:
            // The range includes 0xD800 to 0xDFFF, so a piece can be a lone surrogate, which is
            // not valid UTF-16.
            return QString(QChar(static_cast<char16_t>(Pick(0x80, 0xFFFF))));
        default:
            return Number();
        }
    }

    std::mt19937 random_;
};

// Every number field is within its bounds, or still holds the value it had before the command.
void ExpectNumbersInBounds(const DeviceConfig_t& now, const DeviceConfig_t& before, const std::string& when) {
    // An unchanged value passes even outside its limit, because a refused command may leave a
    // field as it was. The check is an EXPECT, so one call reports every field that is out of
    // bounds.
    const auto check = [&](const char* name, int64_t value, int64_t previous, const Limit& limit) {
        EXPECT_TRUE(limit.contains(value) || value == previous)
            << when << ": " << name << " = " << value << " (before " << previous << ")";
    };
    const BFST_t& f = now.BFST;
    const BFST_t& fb = before.BFST;
    check("fstk", f.fstk, fb.fstk, L::BFST::fstk);
    check("fstc", f.fstc, fb.fstc, L::BFST::fstc);
    check("fstd", f.fstd, fb.fstd, L::BFST::fstd);
    check("fsti", f.fsti, fb.fsti, L::BFST::fsti);
    check("fsui", f.fsui, fb.fsui, L::BFST::fsui);
    check("fsp1", f.fsp1, fb.fsp1, L::BFST::fsp1);
    check("fsa1", f.fsa1, fb.fsa1, L::BFST::fsa);
    check("fsa2", f.fsa2, fb.fsa2, L::BFST::fsa);
    check("fsa3", f.fsa3, fb.fsa3, L::BFST::fsa);
    check("fsa4", f.fsa4, fb.fsa4, L::BFST::fsa);

    const BHEA_t& h = now.BHEA;
    const BHEA_t& hb = before.BHEA;
    for (int i = 0; i < LevelCount; ++i)
        check("heux", h.heux[i], hb.heux[i], L::BHEA::heux);
    check("hete", h.hete, hb.hete, L::BHEA::hete);
    check("hepw", h.hepw, hb.hepw, L::BHEA::hepw);
    check("hemf", h.hemf, hb.hemf, L::BHEA::hemf);
    check("heof", h.heof, hb.heof, L::BHEA::heof);

    // All stages are checked, not just the one on show, so a bad number stored into another
    // stage's entry is caught as well.
    for (int n = 0; n < StageCount; ++n) {
        const BOTx_t& s = now.BOTx[n];
        const BOTx_t& sb = before.BOTx[n];
        check("otst", s.otst, sb.otst, L::BOTx::otst);
        check("oper", s.oper, sb.oper, L::BOTx::oper);
        check("obes", s.obes, sb.obes, L::BOTx::obes);
        check("omis", s.omis, sb.omis, L::BOTx::omis);
        check("odos", s.odos, sb.odos, L::BOTx::odos);
        check("osrv", s.osrv, sb.osrv, L::BOTx::osrv);
        check("ospc", s.ospc, sb.ospc, L::BOTx::ospc);
        check("ostc", s.ostc, sb.ostc, L::BOTx::ostc);
        check("ospd", s.ospd, sb.ospd, L::BOTx::ospd);
        check("ostd", s.ostd, sb.ostd, L::BOTx::ostd);
        check("opct", s.opct, sb.opct, L::BOTx::opct);
        check("optm", s.optm, sb.optm, L::BOTx::optm);
        check("optk", s.optk, sb.optk, L::BOTx::optk);
        check("opcg", s.opcg, sb.opcg, L::BOTx::opcg);
        check("opdi", s.opdi, sb.opdi, L::BOTx::opdi);
        check("opsd", s.opsd, sb.opsd, L::BOTx::opsd);
        check("oton", s.oton, sb.oton, L::BOTx::oton);
        // forced to oton - 1, which for an oton of 1 lies below its own minimum
        if (s.otof != s.oton - 1) check("otof", s.otof, sb.otof, L::BOTx::otof);
    }
    // dotf has the same exemption as otof: with a dotn of 1, a dotf of 0 passes without a look at
    // its limit.
    for (int n = 0; n < OutputCount; ++n) {
        check("dotn", now.BDOx[n].dotn, before.BDOx[n].dotn, L::BDOx::dotn);
        if (now.BDOx[n].dotf != now.BDOx[n].dotn - 1)
            check("dotf", now.BDOx[n].dotf, before.BDOx[n].dotf, L::BDOx::dotf);
    }
    check("prfc", now.BPER.prfc, before.BPER.prfc, L::BPER::prfc);
    check("prfp", now.BPER.prfp, before.BPER.prfp, L::BPER::prfp);
    check("pshi", now.BPSK.pshi, before.BPSK.pshi, L::BPSK::pshi);
    check("pslo", now.BPSK.pslo, before.BPSK.pslo, L::BPSK::pslo);
    check("psot", now.BPSK.psot, before.BPSK.psot, L::BPSK::psot);
    check("psfx", now.BPSK.psfx, before.BPSK.psfx, L::BPSK::psfx);
    check("pshi", now.BPSA.pshi, before.BPSA.pshi, L::BPSA::pshi);
    check("pslo", now.BPSA.pslo, before.BPSA.pslo, L::BPSA::pslo);

    const BPID_t& p = now.BPID;
    const BPID_t& pb = before.BPID;
    // The source is taken from the record after the command, so pdus is judged by the limit that
    // goes with the newly chosen source.
    const bool temperature = p.pdso < L::BPID::FirstAnalogSource;
    check("pdus", p.pdus, pb.pdus, temperature ? L::BPID::pdusTemperature : L::BPID::pdusAnalog);
    check("pdkp", p.pdkp, pb.pdkp, L::BPID::pdkp);
    check("pdki", p.pdki, pb.pdki, L::BPID::pdki);
    check("pdkd", p.pdkd, pb.pdkd, L::BPID::pdkd);
    check("pdpd", p.pdpd, pb.pdpd, L::BPID::pdpd);
    check("pdse", p.pdse, pb.pdse, L::BPID::pdseTemperature);
    check("pdmx", p.pdmx, pb.pdmx, L::BPID::pdmx);
    check("pdmn", p.pdmn, pb.pdmn, L::BPID::pdmn);
}

// After a command that took the whole window, the order rules hold for what was read.
void ExpectOrderRules(const DeviceConfig_t& cfg, int stage, const std::string& when) {
    // Of the stages just the given one is checked, while every discrete output is. omis may equal
    // obes; the other pairs must differ, so with an oton of 10 an otof of 9 passes and 10 fails.
    const BOTx_t& s = cfg.BOTx[stage];
    EXPECT_LE(s.omis, s.obes) << when;
    EXPECT_GT(s.ospc, s.ostc) << when;
    EXPECT_GT(s.ospd, s.ostd) << when;
    EXPECT_LT(s.otof, s.oton) << when;
    for (const BDOx_t& d : cfg.BDOx)
        EXPECT_LT(d.dotf, d.dotn) << when;
    EXPECT_LT(cfg.BPID.pdmn, cfg.BPID.pdmx) << when;
}

class RandomInputTest : public WindowFixture {
protected:
    // If the directory is not valid, the assertion leaves before the USB object is replaced; the
    // test body is then skipped, but TearDown() still runs.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The fixture keeps its own share of the bench, which lets the test clear and count the
        // reports the controller receives.
        LirvUsb() = HIDLibrary<DataUSB_t>(std::make_unique<ScriptedController>(bench));
    }
    // The USB object outlives the fixture, so without this step later tests would still talk to
    // the scripted controller.
    void TearDown() override {
        LirvUsb() = HIDLibrary<DataUSB_t>(MakeSystemHidBackend());
        WindowFixture::TearDown();
    }

    void Scramble(TextSource& source) {
        // The search is recursive, so the line edit inside an editable list is among the results.
        // At least one must exist, or the Pick() below gets an upper end of -1.
        const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
        for (int i = source.Pick(1, 4); i > 0; --i) {
            QLineEdit* edit = edits[source.Pick(0, static_cast<int>(edits.size()) - 1)];
            const QString text = source.Pick(0, 3) ? source.NumberText() : source.Next();
            if (source.Pick(0, 1)) {
                edit->setText(text);
            } else {
                // Moves the cursor to the end without selecting, so the text is appended: "33,3"
                // and "1e5" become "33,31e5". Unlike setText(), insert() also consults a validator
                // if the field has one.
                edit->end(false);
                edit->insert(text);
            }
        }
        for (QComboBox* list : window->findChildren<QComboBox*>()) {
            // ComboBox19 is left alone because the test uses its index as the stage, and an index
            // of -1 would reach outside BOTx. About one in four of the other lists is changed.
            if (list == window->ComboBox19 || source.Pick(0, 3) != 0) continue;
            // The index may be drawn as -1, which leaves the list with nothing selected; that is
            // one way to reach the refused save in the test.
            if (list->isEditable() && source.Pick(0, 1))
                list->setEditText(source.Next());
            else
                list->setCurrentIndex(source.Pick(-1, list->count() - 1));
        }
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            if (source.Pick(0, 3) == 0) box->setChecked(!box->isChecked());
        window->RadioButton1->setChecked(source.Pick(0, 1));
        // Follows the state RadioButton1 really has, not the number drawn, so the two buttons stay
        // opposite.
        window->RadioButton2->setChecked(!window->RadioButton1->isChecked());
        window->PageControl1->setCurrentIndex(source.Pick(0, TabCount - 1));
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedBench> bench = std::make_shared<ScriptedBench>();
};

TEST_F(RandomInputTest, SaveAndSendKeepEveryNumberInBounds) {
    TextSource source(20261222);
    const QString path = dir.filePath(QStringLiteral("random.lcfg"));
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        Scramble(source);
        // The command writes into the global record, so the earlier values must be copied before
        // it runs.
        const DeviceConfig_t before = DeviceConfig;
        const int beepsBefore = platform.errorBeeps;
        const int stage = window->ComboBox19->currentIndex();
        const std::string when = "round " + std::to_string(round);
        bool whole = false;
        bool refused = false;
        if (round % 2 == 0) {
            // A save that stops early can leave the queued name and answer unused; both are
            // cleared afterwards so they do not reach a later round.
            platform.saveFileNames = {path};
            platform.answers = {true};
            const qsizetype explainedBefore = platform.explanations.size();
            whole = SaveCommand(*window);
            // The size comparison comes first: it proves the last explanation belongs to this
            // round and keeps back() from being called on an empty list.
            refused = platform.explanations.size() > explainedBefore &&
                      platform.explanations.back().endsWith(QStringLiteral("Файл не записан."));
            platform.saveFileNames.clear();
            platform.answers.clear();
            if (whole) {
                // The file has one fixed size, so even a text of thousands of characters must not
                // lengthen it.
                EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(ConfigFileSize)) << when;
            }
        } else {
            bench->reports.clear();
            window->Button5Click();
            // Button5Click() gives no result here, so a send counts as done when no error beep was
            // added.
            whole = platform.errorBeeps == beepsBefore;
            // A refused send must produce no reports at all, not a part of them; a completed one
            // produces as many as the chosen scope has messages.
            EXPECT_EQ(bench->reports.size(),
                      whole ? MessagesOfScope({window->RadioButton1->isChecked(),
                                               window->PageControl1->currentIndex(), false})
                                  .size()
                            : 0u)
                << when;
        }
        ExpectNumbersInBounds(DeviceConfig, before, when);
        if (whole) {
            ++accepted;
            ExpectOrderRules(DeviceConfig, stage, when);
            EXPECT_EQ(platform.errorBeeps, beepsBefore) << when;
        } else if (refused) {
            // An unselected list stores -1, whose low byte the loader would not take: Save reports the
            // control and writes nothing, and the record indeed would not load back.
            EXPECT_EQ(platform.errorBeeps, beepsBefore + 1) << when;
            EXPECT_TRUE(platform.explanations.back().contains(QStringLiteral("не прочиталось бы"))) << when;
            DeviceConfig_t loaded;
            // A byte copy takes the padding along, so the memcmp below can differ just through
            // what Parse() changed.
            std::memcpy(&loaded, &DeviceConfig, sizeof loaded);
            const std::vector<uint8_t> file = ConfigFileBytes(DeviceConfig);
            Parse(file.data(), file.size(), loaded);
            EXPECT_NE(std::memcmp(&loaded, &DeviceConfig, sizeof loaded), 0) << when;
        } else {
            EXPECT_EQ(platform.errorBeeps, beepsBefore + 1) << when;
        }
        // The record and the window carry over, so going on after a failure would mostly repeat
        // it.
        if (HasFailure()) break;
        // a shown record is taken back unchanged, so the next round starts from a sound window
        if (round % 10 == 9) {
            // Runs after rounds 9, 19, 29 and so on. The record is replaced first, so that
            // FormCreate() starts from it.
            DeviceConfig = ProgramStartConfig();
            window->FormCreate();
        }
    }
    // the rounds must also reach the end of the commands, not only their first check
    EXPECT_GT(accepted, 0);
}

} // namespace
