// Which messages a send builds, in which order, and how the outcomes combine.
#include "device/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Stands in for the device: it keeps a copy of each message handed over and can turn one of them
// down.
struct Recorder {
    std::vector<DataUSB_t> messages;
    unsigned refuse = 0; // 1-based position to refuse, 0: accept all

    MessageSink sink() {
        // The function captures this recorder by pointer, so the recorder must outlive the send
        // that uses it.
        return [this](const DataUSB_t& m) {
            messages.push_back(m);
            // The message is stored first, so the size is its one-based position. With refuse at 0
            // the two can't be equal and every message is accepted; a refused message is still
            // recorded.
            return refuse != messages.size();
        };
    }
    std::vector<int> groups() const {
        std::vector<int> g;
        for (const DataUSB_t& m : messages)
            g.push_back(m.group);
        return g;
    }
    // Reads the parameter byte of the first item, the one after its length. Messages of one group
    // differ here, as the three of a stage start with 0, 9 and 18.
    std::vector<int> firstParameters() const {
        std::vector<int> p;
        for (const DataUSB_t& m : messages)
            p.push_back(m.items[1]);
        return p;
    }
};

// Runs SetDefaults over the program's start record, so the sends below work on a filled
// configuration and not on zeros.
DeviceConfig_t Defaults() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return cfg;
}

uint16_t NumberOf(const DataUSB_t& m) {
    return static_cast<uint16_t>(m.number[0] | m.number[1] << 8);
}

TEST(SendDriver, AllTabsSendFortyTwoMessagesInTableOrderWithConsecutiveNumbers) {
    const DeviceConfig_t cfg = Defaults();
    Recorder r;
    uint16_t number = 100;
    const SendResult result = SendConfiguration({.allTabs = true}, r.sink(), number, cfg);

    // Nine messages come before the stages, three for each of the eight stages, and nine after: 9
    // + 24 + 9 = 42.
    std::vector<int> expected = {1, 1, 1, 1, 2, 2, 3, 3, 4};
    for (int stage = 0; stage < StageCount; ++stage)
        expected.insert(expected.end(), 3, 128 + stage);
    expected.insert(expected.end(), {5, 6, 7, 8, 9, 10, 11, 11, 11});
    EXPECT_EQ(r.groups(), expected);

    // Each kind is told by its first parameter number.
    std::vector<int> params = {8, 10, 12, 17, 0, 8, 0, 1, 0};
    for (int stage = 0; stage < StageCount; ++stage)
        params.insert(params.end(), {0, 9, 18});
    params.insert(params.end(), {0, 0, 0, 0, 6, 0, 0, 2, 4});
    EXPECT_EQ(r.firstParameters(), params);

    ASSERT_EQ(r.messages.size(), 42u);
    // The first message gets the number after the starting 100, so position 0 carries 101 and
    // position 41 carries 142, where the counter stops.
    for (std::size_t i = 0; i < r.messages.size(); ++i)
        EXPECT_EQ(NumberOf(r.messages[i]), 101 + i);
    EXPECT_EQ(number, 142);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.sent, 42u);
    EXPECT_EQ(result.accepted, 42u);
    EXPECT_TRUE(result.failed.empty());
}

TEST(SendDriver, EveryMessageEqualsWhatItsBuilderMakes) {
    const DeviceConfig_t cfg = Defaults();
    Recorder r;
    uint16_t number = 1;
    SendConfiguration({.allTabs = true, .voltmeter = true}, r.sink(), number, cfg);
    // The plan is asked for without the voltmeter flag, since the flag changes what the heater
    // message holds and not which messages are sent.
    const std::vector<PlannedMessage> plan = MessagesOfScope({.allTabs = true});
    ASSERT_EQ(plan.size(), r.messages.size());
    // A second counter with the same start gives the rebuilt messages the same numbers. The plan
    // must be walked in order for this to hold.
    uint16_t again = 1;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        DataUSB_t expected;
        // The whole message is compared below, so BuildMessage has to write each byte of it, the
        // unused tail included.
        BuildMessage(expected, plan[i].kind, again, plan[i].unit, true, cfg);
        EXPECT_EQ(std::memcmp(&expected, &r.messages[i], MessageSize), 0) << MessageLabel(plan[i]);
    }
}

TEST(SendDriver, TakeOffTabAloneSendsAllEightStages) {
    Recorder r;
    uint16_t number = 1;
    const SendResult result = SendConfiguration({.allTabs = false, .tab = 4}, r.sink(), number, Defaults());
    std::vector<int> groups, params;
    for (int stage = 0; stage < StageCount; ++stage) {
        groups.insert(groups.end(), 3, 128 + stage);
        params.insert(params.end(), {0, 9, 18});
    }
    EXPECT_EQ(r.groups(), groups);
    EXPECT_EQ(r.firstParameters(), params);
    EXPECT_EQ(result.sent, 24u);
}

// Tabs 9 and -1 lie outside the known ones and must send nothing. Tab 4 has its own test above.
TEST(SendDriver, EachTabAloneSendsItsOwnGroups) {
    const struct {
        int tab;
        std::vector<int> groups;
    } cases[] = {
        {0, {1, 1, 1, 1}}, {1, {2, 2}}, {2, {3, 3}},       {3, {4}}, {5, {5, 6, 7, 8}},
        {6, {9}},          {7, {10}},   {8, {11, 11, 11}}, {9, {}},  {-1, {}},
    };
    for (const auto& c : cases) {
        Recorder r;
        uint16_t number = 1;
        SendConfiguration({.allTabs = false, .tab = c.tab}, r.sink(), number, Defaults());
        EXPECT_EQ(r.groups(), c.groups) << "tab " << c.tab;
    }
}

TEST(SendDriver, VoltmeterPairFollowsTheFlagInBothScopes) {
    const struct {
        SendScope scope;
        // The levels message comes before the heater message. That puts the heater at index 7 in a
        // full send, after four, two and one others, and at index 1 when its tab is sent alone.
        std::size_t heaterAt; // position of the heater message in the send
        bool pair;
    } cases[] = {
        {{.allTabs = true, .voltmeter = true}, 7, true},
        {{.allTabs = true, .voltmeter = false}, 7, false},
        {{.allTabs = false, .tab = 2, .voltmeter = true}, 1, true},
        {{.allTabs = false, .tab = 2, .voltmeter = false}, 1, false},
    };
    for (const auto& c : cases) {
        Recorder r;
        uint16_t number = 1;
        SendConfiguration(c.scope, r.sink(), number, Defaults());
        ASSERT_GT(r.messages.size(), c.heaterAt);
        const DataUSB_t& heater = r.messages[c.heaterAt];
        ASSERT_EQ(heater.group, 3);
        // The items before level eight take 23 bytes, so its length is at 23, its parameter at 24
        // and the level number at 25. Its value ends at 27, and the optional pair would start at
        // 28.
        ASSERT_EQ(heater.items[25], 8);          // the level-8 entry is the last item without the pair
        const uint8_t* tail = heater.items + 28; // message offsets 33..40
        if (c.pair) {
            EXPECT_EQ(tail[0], 4);
            EXPECT_EQ(tail[1], 7);
            EXPECT_EQ(tail[4], 4);
            EXPECT_EQ(tail[5], 8);
        } else {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(tail[i], 0) << "offset " << 33 + i;
        }
    }
}

TEST(SendDriver, RefusedMessageInTheMiddleDoesNotStopTheOthers) {
    Recorder r;
    // Nine messages precede the stages and the first two stages take 10 to 15, so position 17 is
    // the second message of stage 3. Its number is 18, because the counter starts at 1.
    r.refuse = 17;
    uint16_t number = 1;
    const SendResult result = SendConfiguration({.allTabs = true}, r.sink(), number, Defaults());
    EXPECT_EQ(r.messages.size(), 42u);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.sent, 42u);
    EXPECT_EQ(result.accepted, 41u);
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(result.failed[0].ordinal, 17u);
    EXPECT_EQ(result.failed[0].number, 18);
    EXPECT_EQ(MessageLabel(result.failed[0].message), "stage 3 message 2");
}

TEST(SendDriver, WithoutAnyDeliveryEveryMessageIsStillBuilt) {
    uint16_t number = 1;
    // An empty sink counts as a refusal for each message, yet the numbers are used up: 42 messages
    // take the counter from 1 to 43.
    const SendResult result = SendConfiguration({.allTabs = true}, MessageSink(), number, Defaults());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.sent, 42u);
    EXPECT_EQ(result.accepted, 0u);
    EXPECT_EQ(result.failed.size(), 42u);
    EXPECT_EQ(number, 43);
}

// Units are zero-based and labels one-based, so unit 4 reads as stage 5. Kinds with a single unit
// get no digit.
TEST(SendDriver, LabelsNameStagesAndOutputs) {
    EXPECT_EQ(MessageLabel({MessageKind::Stage1, 4}), "stage 5 message 1");
    EXPECT_EQ(MessageLabel({MessageKind::Output, 1}), "output 2 message");
    EXPECT_EQ(MessageLabel({MessageKind::Heater}), "heater message");
}

} // namespace
