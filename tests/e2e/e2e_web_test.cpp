// Judges what the rig's browser scenario left behind: the reports the controller's USB side took from
// the page's Send, and the page's indicator while the controller left the bus and came back.
#include "rig_config.h"
#include "rig_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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

// "<send> <picture file> <words>" of each send, by send.
std::map<int, std::pair<std::string, std::string>> Outcomes() {
    std::map<int, std::pair<std::string, std::string>> outcomes;
    std::istringstream in(rig::Slurp(Scenario + "/outcomes").value_or(""));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int send = 0;
        std::string picture, words;
        if (fields >> send >> picture && std::getline(fields >> std::ws, words))
            outcomes[send] = {picture, words};
    }
    return outcomes;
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
        std::printf("driven: %s", rig::Slurp(Scenario + "/page").value_or("(unknown page)\n").c_str());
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

    const rig::Values values = rig::FormValues();
    const rig::Device lirv = rig::ReadDevice(Scenario + "/lirv");
};

TEST_F(WebRig, ThePageFindsTheGrantedControllerWithoutAChooser) {
    ASSERT_TRUE(Reached("page ready")) << Notes();
    const std::vector<Timed> lines = IndicatorLines();
    const std::vector<Timed> events = DriverEvents();
    // The controller was attached before the browser started and stays until the first unbinding:
    // only getDevices() can have found it.
    const long long until = events.empty() ? LLONG_MAX : events.front().ms;
    bool found = false;
    for (const Timed& line : lines)
        found = found || (line.text == "подключён" && line.ms < until);
    EXPECT_TRUE(found) << Notes();
}

TEST_F(WebRig, ASendOfEveryTabArrivesByteForByte) {
    ASSERT_TRUE(Reached("send 1 ended")) << Notes();
    const auto outcome = Outcomes()[1];
    EXPECT_EQ(outcome.first, "status-ok.svg") << outcome.second;
    EXPECT_NE(outcome.second.find("42"), std::string::npos) << outcome.second;

    ASSERT_GE(lirv.setReports.size(), 42u) << Notes();
    for (std::size_t i = 0; i < 42; ++i)
        EXPECT_NE(lirv.setReports[i].find(" taken 41"), std::string::npos) << lirv.setReports[i];
    uint16_t number = 1;
    const std::vector<rig::Report> first(
        lirv.reports.begin(), lirv.reports.begin() + std::min<std::ptrdiff_t>(42, lirv.reports.size()));
    rig::ExpectReports(first, rig::ExpectedAllTabs(values, false, number));
    rig::ExpectCleanLog(lirv);
}

// The second send, after the controller came back, numbered on from the first; its 20th report is
// refused: the page says so and names it, and every other report arrives.
TEST_F(WebRig, ARefusedReportFailsTheSendAndTheOthersArrive) {
    ASSERT_TRUE(Reached("send 2 ended")) << Notes();
    const auto outcome = Outcomes()[2];
    EXPECT_EQ(outcome.first, "status-failed.svg") << outcome.second;
    EXPECT_NE(outcome.second.find("№20"), std::string::npos) << outcome.second;

    ASSERT_EQ(lirv.setReports.size(), 84u) << "42 SET_REPORTs in each send; " << Notes();
    EXPECT_NE(lirv.setReports[42 + 19].find("refused"), std::string::npos) << lirv.setReports[42 + 19];
    uint16_t number = 1;
    rig::ExpectedAllTabs(values, false, number); // past the first send's numbers
    std::vector<rig::Report> want = rig::ExpectedAllTabs(values, false, number);
    want.erase(want.begin() + 19);
    ASSERT_EQ(lirv.reports.size(), 42u + 41u);
    rig::ExpectReports(std::vector<rig::Report>(lirv.reports.begin() + 42, lirv.reports.end()), want);
}

TEST_F(WebRig, TheIndicatorFollowsTheControllerLeavingAndComingBack) {
    const std::vector<Timed> events = DriverEvents();
    ASSERT_EQ(events.size(), 4u) << "unbinding, unbound, binding, bound expected; " << Notes();
    std::vector<Timed> lines = IndicatorLines();
    // The page may show "не подключён" until getDevices() has answered; from then on it must follow
    // the controller: attached, gone, attached again, and nothing else.
    while (!lines.empty() && lines.front().text != "подключён")
        lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), 3u) << Notes();
    EXPECT_EQ(lines[1].text, "не подключён");
    EXPECT_EQ(lines[2].text, "подключён");
    // Each change follows what caused it, not a page that guesses.
    EXPECT_LT(lines[0].ms, events[0].ms) << "attached only after the unbinding";
    EXPECT_GT(lines[1].ms, events[0].ms) << "gone before the unbinding";
    EXPECT_GT(lines[2].ms, events[2].ms) << "back before the binding";
    std::printf("indicator gone %+lld ms from the node's going, back %+lld ms from its coming\n",
                lines[1].ms - events[1].ms, lines[2].ms - events[3].ms);
}

} // namespace
