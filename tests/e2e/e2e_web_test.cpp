// Judges what the rig's browser scenario left behind: the reports the controller's USB side took from
// the page's Send, and the page's indicator while the controller left the bus and came back.
#include "rig_config.h"
#include "rig_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Results = RIG_WEB_RESULTS_DIR;
const std::string Scenario = Results + "/send";

// "<ms> <text>" lines of the page's indicator, or "<name> <ms>" of the driver's events.
struct Timed {
    long long ms;
    std::string text;
};

// The indicator's state: what follows the caption ("Контроллер: подключён" shows "подключён").
std::string StateOf(const std::string& text) {
    const std::size_t colon = text.rfind(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::vector<Timed> IndicatorLines() {
    std::vector<Timed> lines;
    std::istringstream in(rig::Slurp(Scenario + "/presence").value_or(""));
    for (std::string line; std::getline(in, line);) {
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos)
            lines.push_back({std::stoll(line.substr(0, blank)), StateOf(line.substr(blank + 1))});
    }
    return lines;
}

std::vector<Timed> DriverEvents() {
    std::vector<Timed> events;
    std::istringstream in(rig::Slurp(Scenario + "/events").value_or(""));
    for (std::string name, ms; in >> name >> ms;)
        events.push_back({std::stoll(ms), name});
    return events;
}

class WebRig : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rig::Slurp(Results + "/finished"))
            GTEST_FAIL()
                << "the rig did not run its browser scenario; see the output of the test e2e.web and "
                << Results << "/console.log";
        if (!rig::Slurp(Scenario + "/status"))
            GTEST_FAIL() << "the browser scenario did not run: "
                         << rig::Slurp(Scenario + "/problem").value_or("see " + Results + "/console.log");
    }

    // The driver's notes, its output and the page's console, for a failure message.
    static std::string Notes() {
        return "steps:\n" + rig::Slurp(Scenario + "/steps").value_or("(none)") + "stderr:\n" +
               rig::Slurp(Scenario + "/stderr").value_or("") + "page console:\n" +
               rig::Slurp(Scenario + "/console").value_or("");
    }

    static bool Reached(const std::string& step) {
        return rig::Slurp(Scenario + "/steps").value_or("").find(step) != std::string::npos;
    }
};

TEST_F(WebRig, ThePageFindsTheGrantedControllerWithoutAChooser) {
    ASSERT_TRUE(Reached("page ready")) << Notes();
    const std::vector<Timed> lines = IndicatorLines();
    ASSERT_FALSE(lines.empty()) << Notes();
    // The controller was attached before the browser started: only getDevices() can have found it.
    EXPECT_EQ(lines.front().text, "подключён") << Notes();
}

TEST_F(WebRig, ASendOfEveryTabArrivesByteForByte) {
    ASSERT_TRUE(Reached("send ended")) << Notes();
    const rig::Device lirv = rig::ReadDevice(Scenario + "/lirv");
    uint16_t number = 1;
    rig::ExpectReports(lirv.reports, rig::ExpectedAllTabs(rig::RigValues(), false, number));
    rig::ExpectCleanLog(lirv);
    EXPECT_EQ(lirv.setReports.size(), 42u) << "one SET_REPORT for each message, none repeated or refused";
}

TEST_F(WebRig, TheIndicatorFollowsTheControllerLeavingAndComingBack) {
    const std::vector<Timed> events = DriverEvents();
    ASSERT_EQ(events.size(), 4u) << "unbinding, unbound, binding, bound expected; " << Notes();
    const std::vector<Timed> lines = IndicatorLines();
    ASSERT_EQ(lines.size(), 3u) << "attached, gone, attached again and nothing else; " << Notes();
    EXPECT_EQ(lines[0].text, "подключён");
    EXPECT_EQ(lines[1].text, "не подключён");
    EXPECT_EQ(lines[2].text, "подключён");
    // Each change follows what caused it, not a page that guesses.
    EXPECT_GT(lines[1].ms, events[0].ms) << "gone before the unbinding";
    EXPECT_GT(lines[2].ms, events[2].ms) << "back before the binding";
    std::printf("indicator gone %+lld ms from the node's going, back %+lld ms from its coming\n",
                lines[1].ms - events[1].ms, lines[2].ms - events[3].ms);
}

} // namespace
