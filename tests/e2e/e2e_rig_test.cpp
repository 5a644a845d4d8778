// Judges what the rig's scenarios left behind: the reports the controller's USB side took, the
// commands' outcomes, and the device programs' request logs.
#include "rig_config.h"
#include "rig_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rig::Device;
using rig::ExpectCleanLog;
using rig::ExpectReports;
using rig::Report;
using rig::Slurp;

// Each scenario has a directory of its own below this one, with its status, stdout and stderr
// files and a directory for each device it reports on.
const std::string Results = RIG_RESULTS_DIR;

// What one scenario's command left: its exit status and its output.
struct Scenario {
    // Empty when no status file was left, so a scenario that did not run cannot pass for one that
    // returned 0.
    std::optional<int> status;
    std::string stdoutText;
    std::string stderrText;
};

class RigResults : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a rig that never finished
    // gives this message instead of misleading comparisons.
    void SetUp() override {
        if (!Slurp(Results + "/finished"))
            GTEST_FAIL() << "the rig did not run its scenarios; see the output of the test e2e.run and "
                         << Results << "/console.log";
    }

    // Starts nothing: it reads the files a finished scenario left. Problems are added as non-fatal
    // failures because the function has to return a value, so the calling test goes on, possibly
    // with an empty status.
    static Scenario Run(const std::string& name) {
        Scenario s;
        const std::string dir = Results + "/" + name;
        if (const auto status = Slurp(dir + "/status")) s.status = std::stoi(*status);
        s.stdoutText = Slurp(dir + "/stdout").value_or("");
        s.stderrText = Slurp(dir + "/stderr").value_or("");
        // 127 is the shell's status for a command it could not find. Naming it here gives the real
        // cause, where ExpectReportedFailure would only call it hung or crashed.
        if (!s.status)
            ADD_FAILURE() << "the scenario " << name << " did not run: "
                          << Slurp(dir + "/problem").value_or("see " + Results + "/console.log");
        else if (*s.status == 127)
            ADD_FAILURE() << "the scenario " << name << " found no command: " << s.stderrText;
        return s;
    }

    static Device DeviceOf(const std::string& scenario, const std::string& name) {
        return rig::ReadDevice(Results + "/" + scenario + "/" + name);
    }

    static std::string Describe(const Scenario& s) {
        return "status " + (s.status ? std::to_string(*s.status) : std::string("missing")) +
               ", stdout: " + s.stdoutText + ", stderr: " + s.stderrText;
    }

    // The command ran to its end and said it failed: not success, not killed by the time limit
    // (124, 137) and not ended by a signal (128 + signal).
    static void ExpectReportedFailure(const Scenario& s) {
        // Guards the dereferences below. A fatal assertion leaves this helper alone; the calling
        // test carries on after it.
        ASSERT_TRUE(s.status.has_value()) << "the scenario did not run";
        EXPECT_GE(*s.status, 1) << Describe(s);
        EXPECT_LT(*s.status, 124) << "hung or crashed: " << Describe(s);
        EXPECT_FALSE(s.stdoutText.empty()) << "no outcome line";
    }

    const rig::Values values = rig::RigValues();
};

// Needs no rig results, hence no fixture: it checks the generated file itself. The offsets also
// fix the section sizes: BOT1 at 942 and BOT8 at 3812 lie seven stages of 410 bytes apart, and
// 3812 + 410 is 4222, where BDO1 begins.
TEST(RigFixture, FileHasTheWrittenLayout) {
    const rig::Bytes file = rig::FileBytes(rig::RigValues());
    // Fatal, because the loop below builds iterators at fixed offsets that a shorter file would
    // not reach.
    ASSERT_EQ(file.size(), 5134u);
    const struct {
        const char* header;
        std::size_t offset;
    } sections[] = {{"[BTCH]\r", 0},    {"[BFST]\r", 407},  {"[BHEA]\r", 613},  {"[BDIS]\r", 896},
                    {"[BOT1]\r", 942},  {"[BOT8]\r", 3812}, {"[BDO1]\r", 4222}, {"[BDO2]\r", 4334},
                    {"[BDI1]\r", 4446}, {"[BDI3]\r", 4508}, {"[BPER]\r", 4539}, {"[BPSK]\r", 4602},
                    {"[BPSA]\r", 4711}, {"[BPID]\r", 4774}, {"[BMQT]\r", 4946}};
    for (const auto& s : sections)
        EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(s.offset),
                              file.begin() + static_cast<std::ptrdiff_t>(s.offset + 7)),
                  s.header);
    // The identifiers must pass the reader's check, or it would keep the default ones.
    EXPECT_EQ(rig::SensorCrc({0x1E, 0, 0, 0, 0, 0, 0, 0x28}), 0x1E) << "the placeholder identifier";
    const rig::Values values = rig::RigValues();
    for (int n = 1; n <= 8; ++n) {
        // A missing rom entry makes at() throw and fails the test, where operator[] would have
        // added an empty one.
        const rig::Bytes& id = values.at("BTCH").at("rom" + std::to_string(n));
        EXPECT_EQ(rig::SensorCrc(id), id[0]) << "rom" << n;
    }
}

TEST_F(RigResults, EveryTabArrivesByteForByte) {
    const Scenario run = Run("all");
    // An empty status compares unequal to 0, so a scenario that did not run stops here as well,
    // before its reports are compared.
    ASSERT_EQ(run.status, 0) << Describe(run);
    const Device lirv = DeviceOf("all", "lirv");
    uint16_t number = 1;
    ExpectReports(lirv.reports, rig::ExpectedAllTabs(values, true, number));
    ExpectCleanLog(lirv);
}

TEST_F(RigResults, OneTabWithoutTheVoltmeterPair) {
    const Scenario run = Run("heater");
    ASSERT_EQ(run.status, 0) << Describe(run);
    const Device lirv = DeviceOf("heater", "lirv");
    uint16_t number = 1;
    ExpectReports(lirv.reports, rig::ExpectedTab(values, 2, false, number));
    ExpectCleanLog(lirv);
}

TEST_F(RigResults, NothingAttachedFails) {
    ExpectReportedFailure(Run("nodevice"));
}

TEST_F(RigResults, ALookAlikeWithAProductStringGetsNothing) {
    ExpectReportedFailure(Run("lookalike"));
    const Device look = DeviceOf("lookalike", "look");
    EXPECT_TRUE(look.reports.empty());
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry to show.
    EXPECT_TRUE(look.setReports.empty()) << look.setReports.front();
}

TEST_F(RigResults, OnlyTheControllerReceivesWhenALookAlikeIsAttachedToo) {
    const Scenario run = Run("beside");
    ASSERT_EQ(run.status, 0) << Describe(run);
    const Device lirv = DeviceOf("beside", "lirv");
    const Device look = DeviceOf("beside", "look");
    uint16_t number = 1;
    ExpectReports(lirv.reports, rig::ExpectedTab(values, 5, false, number));
    ExpectCleanLog(lirv);
    // The look-alike's request log must stay empty even though the command succeeded, so a send to
    // both devices would fail here.
    EXPECT_TRUE(look.setReports.empty()) << look.setReports.front();
}

// The line of a listing that names `path`; empty when none does.
std::string LineNaming(const std::string& text, const std::string& path) {
    std::istringstream in(text);
    // The blank after the path keeps a node ending in 1 from matching one ending in 10. An empty
    // path is turned away because it would match any line with a blank in it.
    for (std::string line; std::getline(in, line);)
        if (!path.empty() && line.find(path + " ") != std::string::npos) return line;
    return {};
}

std::string NodeOf(const std::string& deviceDir) {
    std::string node = Slurp(Results + "/" + deviceDir + "/hidraw").value_or("");
    // The line end must go, or LineNaming would search for the path with a newline inside it. A
    // missing file gives an empty name, for which LineNaming finds no line.
    while (!node.empty() && (node.back() == '\n' || node.back() == ' '))
        node.pop_back();
    return node;
}

TEST_F(RigResults, DevicesTellsTheControllerFromTheLookAlike) {
    const Scenario run = Run("devices");
    EXPECT_EQ(run.status, 0) << Describe(run);
    // The node names come from the "beside" scenario, so this listing has to be taken with the
    // same two nodes attached.
    const std::string lirv = LineNaming(run.stdoutText, NodeOf("beside/lirv"));
    const std::string look = LineNaming(run.stdoutText, NodeOf("beside/look"));
    ASSERT_FALSE(lirv.empty()) << run.stdoutText;
    ASSERT_FALSE(look.empty()) << run.stdoutText;
    // "not the controller" contains "the controller", so this check alone would accept a
    // look-alike's line; the next one rules that out.
    EXPECT_NE(lirv.find("the controller"), std::string::npos) << lirv;
    EXPECT_EQ(lirv.find("not the controller"), std::string::npos) << lirv;
    EXPECT_NE(look.find("not the controller"), std::string::npos) << look;
}

TEST_F(RigResults, WithoutAccessToTheNodeNothingIsWrittenAndTheReasonIsShown) {
    ExpectReportedFailure(Run("locked"));
    const Device lirv = DeviceOf("locked", "lirv");
    EXPECT_TRUE(lirv.setReports.empty()) << lirv.setReports.front();

    // Lists the node that the "locked" scenario recorded. The reason has to stand on that node's
    // own line, while the rules file may be named anywhere in the output.
    const Scenario devices = Run("locked-devices");
    EXPECT_EQ(devices.status, 1) << Describe(devices);
    const std::string line = LineNaming(devices.stdoutText, NodeOf("locked/lirv"));
    EXPECT_NE(line.find("Permission denied"), std::string::npos) << devices.stdoutText;
    EXPECT_NE(devices.stdoutText.find("60-lirv-controller.rules"), std::string::npos) << devices.stdoutText;
}

// "<milliseconds> <text>" lines of the window's indicator, or "<event> <milliseconds>" of the script.
struct Timed {
    // Indicator lines and script events are compared directly by this value, so both must be
    // stamped from the same clock.
    long long ms;
    std::string text;
};

std::vector<Timed> IndicatorLines(const std::string& text) {
    std::vector<Timed> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first blank only, so a text of several words stays whole. A line without a
        // blank is skipped, and one that does not begin with a number makes stoll throw.
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos)
            lines.push_back({std::stoll(line.substr(0, blank)), line.substr(blank + 1)});
    }
    return lines;
}

std::vector<Timed> ScriptEvents(const std::string& text) {
    std::vector<Timed> events;
    std::istringstream in(text);
    // Here the name comes before the time, the reverse of the indicator's lines. A name without a
    // time after it ends the loop and is dropped.
    for (std::string name, ms; in >> name >> ms;)
        events.push_back({std::stoll(ms), name});
    return events;
}

TEST_F(RigResults, TheWindowsIndicatorFollowsTheControllerWithinASecond) {
    const Scenario run = Run("presence");
    const std::vector<Timed> lines = IndicatorLines(run.stdoutText);
    const std::vector<Timed> events = ScriptEvents(Slurp(Results + "/presence/events").value_or(""));
    ASSERT_EQ(events.size(), 4u) << "bound, unbinding, unbound, bound expected; stderr: " << run.stderrText;
    ASSERT_FALSE(lines.empty()) << run.stderrText;
    EXPECT_EQ(lines.front().text, "не подключён");

    // Each change must come after the event before it and by a second after the node came or went.
    const struct {
        // Index of the event that starts the one-second limit; notBefore is the index of the event
        // the change must follow. Of the four events, 0 is bound, 1 unbinding, 2 unbound and 3
        // bound again.
        std::size_t event;
        std::size_t notBefore;
        const char* text;
    } steps[] = {{0, 0, "подключён"}, {2, 1, "не подключён"}, {3, 2, "подключён"}};
    for (const auto& step : steps) {
        // The first step has no earlier event, so the indicator's first line takes that place. For
        // the second step, unbinding at 5000 and unbound at 5040 would allow a line later than
        // 5000 and up to 6040.
        const long long from = step.event == 0 ? lines.front().ms : events[step.notBefore].ms;
        const long long by = events[step.event].ms + 1000;
        bool seen = false;
        for (const Timed& line : lines) {
            // The whole text is compared, since "не подключён" contains "подключён" and a
            // substring search would confuse the two states.
            if (line.text != step.text || line.ms <= from || line.ms > by) continue;
            seen = true;
            // The offset can be negative: the indicator may change between the script's
            // "unbinding" and "unbound" stamps.
            std::printf("indicator \"%s\" at %+lld ms from the node's %s\n", step.text,
                        line.ms - events[step.event].ms, step.event == 2 ? "going" : "coming");
            break;
        }
        EXPECT_TRUE(seen) << "\"" << step.text << "\" was not shown by 1 s after " << events[step.event].text
                          << "; indicator:\n"
                          << run.stdoutText;
    }
    // Nothing but these three changes: the indicator does not flicker.
    EXPECT_EQ(lines.size(), 4u) << run.stdoutText;
}

TEST_F(RigResults, TheWindowsIndicatorGivesTheReasonWithoutAccess) {
    const Scenario run = Run("presence-locked");
    EXPECT_EQ(run.status, 0) << Describe(run);
    const std::vector<Timed> lines = IndicatorLines(run.stdoutText);
    ASSERT_FALSE(lines.empty()) << run.stderrText;
    EXPECT_EQ(lines.front().text, "нет доступа: Permission denied") << run.stdoutText;
}

TEST_F(RigResults, ARefusedReportFailsTheSendAndTheOthersArrive) {
    ExpectReportedFailure(Run("refused"));
    const Device lirv = DeviceOf("refused", "lirv");
    uint16_t number = 1;
    std::vector<Report> want = rig::ExpectedAllTabs(values, false, number);
    // The twentieth report is the refused one. Taking it out of the expected list and keeping
    // those after it shows that the send goes on past a refusal.
    want.erase(want.begin() + 19);
    ExpectReports(lirv.reports, want);
    ExpectCleanLog(lirv);
    // The request log also holds the refused report, so it has one entry more than the accepted
    // reports. The count must be right before entry 19 is read.
    ASSERT_EQ(lirv.setReports.size(), 42u);
    EXPECT_NE(lirv.setReports[19].find("refused"), std::string::npos) << lirv.setReports[19];
}

// "sends S accepted A messages M fds F1 F2" of rig_repeat_send.
struct RepeatOutcome {
    int sends = 0, accepted = 0;
    unsigned messages = 0;
    std::size_t before = 0, after = 0;
};

std::optional<RepeatOutcome> ParseRepeat(const std::string& text) {
    RepeatOutcome r;
    // sscanf returns the number of fields it filled, so anything under five means a cut-off or
    // different line, and no half-filled outcome is returned.
    if (std::sscanf(text.c_str(), "sends %d accepted %d messages %u fds %zu %zu", &r.sends, &r.accepted,
                    &r.messages, &r.before, &r.after) != 5)
        return std::nullopt;
    return r;
}

// Sends of the display tab at its defaults, numbered on from one send to the next.
std::vector<Report> DisplayTabSends(rig::Values values, int sends) {
    // The values were passed by copy, so setting the display defaults here leaves the fixture's
    // own values alone.
    values["BDIS"]["dico"] = {2};
    values["BDIS"]["dicu"] = {0};
    std::vector<Report> all;
    // Declared outside the loop so that the numbering runs on from one send into the next instead
    // of starting again at 1.
    uint16_t number = 1;
    for (int i = 0; i < sends; ++i)
        for (const Report& r : rig::ExpectedTab(values, 3, false, number))
            all.push_back(r);
    return all;
}

TEST_F(RigResults, ManySendsInOneProcessLeaveNoDescriptorOpen) {
    const Scenario run = Run("repeat");
    const auto outcome = ParseRepeat(run.stdoutText);
    ASSERT_TRUE(outcome) << Describe(run);
    EXPECT_EQ(outcome->sends, 200);
    EXPECT_EQ(outcome->accepted, 200);
    // Compared with the count before the sends, not with a fixed number, as the process has some
    // descriptors open anyway. One left open by each send would add 200.
    EXPECT_EQ(outcome->after, outcome->before) << run.stdoutText;
    EXPECT_EQ(run.status, 0) << Describe(run);
    ExpectReports(DeviceOf("repeat", "lirv").reports, DisplayTabSends(values, 200));
}

TEST_F(RigResults, ManyFailingSendsLeaveNoDescriptorOpen) {
    const Scenario run = Run("repeat-refused");
    const auto outcome = ParseRepeat(run.stdoutText);
    ASSERT_TRUE(outcome) << Describe(run);
    EXPECT_EQ(outcome->sends, 200);
    // Integer division gives 66 refusals in 200 sends, so 134 are accepted.
    EXPECT_EQ(outcome->accepted, 200 - 200 / 3) << "every third report is refused";
    EXPECT_EQ(outcome->after, outcome->before) << run.stdoutText;
    std::vector<Report> want;
    const std::vector<Report> all = DisplayTabSends(values, 200);
    // Counting from 1, reports 3, 6 and so on up to 198 are left out. The rest keep the numbers
    // they were built with, so the gaps in the numbering are expected.
    for (std::size_t i = 0; i < all.size(); ++i)
        if ((i + 1) % 3 != 0) want.push_back(all[i]);
    ExpectReports(DeviceOf("repeat-refused", "lirv").reports, want);
    EXPECT_TRUE(DeviceOf("repeat-refused", "look").setReports.empty());
}

TEST_F(RigResults, TheDeviceLeavingDuringASendIsAFailureNotAHang) {
    ExpectReportedFailure(Run("unbind"));
    const Device lirv = DeviceOf("unbind", "lirv");
    uint16_t number = 1;
    const std::vector<Report> all = rig::ExpectedAllTabs(values, true, number);
    // At least ten reports show that the send was under way, and fewer than the full list shows
    // that it was cut short. The upper bound also keeps the iterator below inside the list.
    ASSERT_GE(lirv.reports.size(), 10u);
    ASSERT_LT(lirv.reports.size(), all.size());
    ExpectReports(lirv.reports, std::vector<Report>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(
                                                                                   lirv.reports.size())));
}

// Within one command the transport finds the controller again once it is back: every message before
// the unplugging and from some point after it is accepted, each received as built, in order.
TEST_F(RigResults, ControllerPluggedInAgainDuringACommandIsFoundAgain) {
    const Scenario run = Run("replug");
    unsigned messages = 0, accepted = 0, failed = 0;
    // Fatal, since the counts read here decide how many reports are built and compared further
    // down.
    ASSERT_EQ(std::sscanf(run.stdoutText.c_str(), "messages %u accepted %u failed %u", &messages, &accepted,
                          &failed),
              3)
        << Describe(run);
    EXPECT_EQ(run.status, 0) << Describe(run);
    // Without a failed message the unplugging would have had no effect, and the test would prove
    // nothing about finding the controller again.
    EXPECT_GT(failed, 0u);
    std::vector<unsigned> indices;
    // The colon sets the list apart from the "accepted" count in the summary line; the 9 below is
    // the length of "accepted:".
    const std::size_t list = run.stdoutText.find("accepted:");
    ASSERT_NE(list, std::string::npos) << Describe(run);
    std::istringstream in(run.stdoutText.substr(list + 9));
    for (unsigned i = 0; in >> i;)
        indices.push_back(i);
    ASSERT_EQ(indices.size(), accepted);
    // Makes the ten reads below valid. With ten sent before the unplugging, thirty or more also
    // means that at least twenty were accepted later.
    ASSERT_GE(indices.size(), 30u);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(indices[i], i + 1) << "the first ten went before the unplugging";
    const std::vector<Report> all = DisplayTabSends(values, static_cast<int>(messages));
    std::vector<Report> want;
    // The listed indices count from 1, so index 11 picks all[10]. A failed message still uses up
    // its number, which is why the expected reports are picked from the full run and not numbered
    // afresh.
    for (const unsigned i : indices)
        want.push_back(all[i - 1]);
    ExpectReports(DeviceOf("replug", "lirv").reports, want);
}

} // namespace
