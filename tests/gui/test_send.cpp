/*
 * Checks what the form's send button puts on the wire and what the user sees afterwards. SendTest
 * swaps the shared LirvUsb() transport for a ScriptedController; its bench records the reports and
 * can act as detached or refuse one of them. The tests trigger Button5, then compare the recorded
 * reports, MessageNumber, the result picture and Timer1. Reports pile up in the bench, so a test
 * that sends more than once clears them before counting again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <QImage>

#include "app/FromDataToEdit.h"
#include "device/HidTransport.h"
#include "device/Messages.h"
#include "scripted_controller.h"
#include "support/WindowFixture.h"

namespace {

// Byte 0 of a report is the report id, so the message starts at byte 1. The number is stored low
// byte first: 0x34 in byte 2 and 0x12 in byte 3 give 0x1234.
uint16_t NumberOf(const std::vector<uint8_t>& report) {
    return static_cast<uint16_t>(report[2] | report[3] << 8);
}
uint8_t GroupOf(const std::vector<uint8_t>& report) {
    return report[5];
}

// Null pixmaps are refused outright, since two missing pictures would otherwise compare as equal.
// The comparison goes through QImage because it is the pixels that have to match.
bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && !b.isNull() && a.toImage() == b.toImage();
}

class SendTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The controller shares ownership of the bench, so the test can still read and script it
        // after the transport has taken over the controller.
        LirvUsb() = HIDLibrary<DataUSB_t>(std::make_unique<ScriptedController>(bench));
    }
    void TearDown() override {
        // LirvUsb() outlives the test, so the system backend is put back; otherwise later tests
        // would keep talking to this bench.
        LirvUsb() = HIDLibrary<DataUSB_t>(MakeSystemHidBackend());
        WindowFixture::TearDown();
    }

    // The messages a send of `scope` must carry, built from the record as it stands now.
    std::vector<std::vector<uint8_t>> ExpectedMessages(SendScope scope, uint16_t numberBefore) const {
        std::vector<std::vector<uint8_t>> messages;
        // A local copy that BuildMessage advances from message to message, so building the
        // expected messages leaves the global MessageNumber as the send left it.
        uint16_t number = numberBefore;
        DataUSB_t buffer{};
        for (const PlannedMessage& m : MessagesOfScope(scope)) {
            BuildMessage(buffer, m.kind, number, m.unit, scope.voltmeter, DeviceConfig);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&buffer);
            messages.emplace_back(bytes, bytes + sizeof buffer);
        }
        return messages;
    }

    std::shared_ptr<ScriptedBench> bench = std::make_shared<ScriptedBench>();
};

TEST_F(SendTest, AllTabsGoAsFortyTwoNumberedReports) {
    // Matches the voltmeter flag, the last member of the SendScope that the expected messages are
    // built from.
    window->CheckBox1->setChecked(true);
    const uint16_t numberBefore = MessageNumber;
    window->Button5->click();

    ASSERT_EQ(bench->reports.size(), 42u);
    const auto expected = ExpectedMessages(SendScope{true, 0, true}, numberBefore);
    for (size_t i = 0; i < bench->reports.size(); ++i) {
        const std::vector<uint8_t>& report = bench->reports[i];
        // The 42 bytes are the report id plus a 41-byte message; that there are also 42 messages
        // is a coincidence. The id is checked on its own and skipped in the comparison with the
        // expected bytes.
        ASSERT_EQ(report.size(), 42u);
        EXPECT_EQ(report[0], 0) << "report id of message " << i;
        EXPECT_EQ(std::vector<uint8_t>(report.begin() + 1, report.end()), expected[i]) << "message " << i;
        if (i > 0) {
            // The cast lets the sequence wrap in 16 bits, so 65535 is followed by 0.
            EXPECT_EQ(NumberOf(report), static_cast<uint16_t>(NumberOf(bench->reports[i - 1]) + 1));
        }
    }
    EXPECT_EQ(MessageNumber, static_cast<uint16_t>(numberBefore + 42));
}

TEST_F(SendTest, CurrentTabScope) {
    window->RadioButton2->setChecked(true);
    window->PageControl1->setCurrentIndex(4);
    EXPECT_TRUE(window->Image1->pixmap().isNull());
    window->Button5Click();
    ASSERT_EQ(bench->reports.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(GroupOf(bench->reports[i]), 128 + i / 3) << i;

    bench->reports.clear();
    window->PageControl1->setCurrentIndex(5);
    window->Button5Click();
    ASSERT_EQ(bench->reports.size(), 4u);
    const uint8_t groups[] = {5, 6, 7, 8};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(GroupOf(bench->reports[i]), groups[i]);
}

TEST_F(SendTest, PictureShowsTheOutcome) {
    window->Button5Click();
    EXPECT_TRUE(SamePicture(window->Image1->pixmap(), window->ImageList1[0]));
    EXPECT_TRUE(window->Timer1->isActive());
    // Calls the timeout handler directly instead of waiting; it must both remove the picture and
    // stop the timer.
    window->Timer1Timer();
    EXPECT_TRUE(window->Image1->pixmap().isNull());
    EXPECT_FALSE(window->Timer1->isActive());

    bench->attached = false;
    window->Button5Click();
    EXPECT_TRUE(SamePicture(window->Image1->pixmap(), window->ImageList1[1]));

    window->Timer1Timer();
    bench->attached = true;
    bench->reports.clear();
    // One refused report is enough for the failure picture, but it does not end the send: all 42
    // reports still reach the bench.
    bench->refuseReport = 20;
    window->Button5Click();
    EXPECT_TRUE(SamePicture(window->Image1->pixmap(), window->ImageList1[1]));
    EXPECT_EQ(bench->reports.size(), 42u);
}

TEST_F(SendTest, SecondSendDoesNotRestartTheTimer) {
    window->Button5Click();
    ASSERT_TRUE(window->Timer1->isActive());
    // A coarse timer may fire up to 5 % late, so a restart lands at 4750 ms or more.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const int remainingBefore = window->Timer1->remainingTime();
    ASSERT_LT(remainingBefore, 4750);
    // Makes the second send fail, so the changed picture proves that it ran although the timer was
    // left alone.
    bench->attached = false;
    window->Button5Click();
    EXPECT_TRUE(SamePicture(window->Image1->pixmap(), window->ImageList1[1]));
    EXPECT_LE(window->Timer1->remainingTime(), remainingBefore);
}

TEST_F(SendTest, ValuesAreShownAgainInTheirUnits) {
    window->Edit14->setText("12,34");
    window->Edit21->setText("1,2");
    window->Edit76->setText("01883");
    window->Button5Click();
    // The form is refreshed from the stored values: the second decimal of 12,34 does not fit into
    // tenths, 1,2 is filled up to three decimals, and the leading zero of the port is gone.
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("12,3"));
    EXPECT_EQ(window->Edit21->text(), QStringLiteral("1,200"));
    EXPECT_EQ(window->Edit76->text(), QStringLiteral("1883"));
}

TEST_F(SendTest, BadValueSendsNothingAndLeavesThePicture) {
    window->Button5Click();
    const QPixmap shown = window->Image1->pixmap();
    // Stops the timer and clears the picture; the next line puts the picture back by hand. With a
    // picture on show and no timer running, a refused send that touched either would be noticed.
    window->Timer1Timer();
    window->Image1->setPixmap(shown);
    bench->reports.clear();
    const uint16_t numberBefore = MessageNumber;

    window->Edit47->setText("1,2.3");
    window->Button5Click();
    EXPECT_TRUE(bench->reports.empty());
    EXPECT_EQ(MessageNumber, numberBefore);
    EXPECT_TRUE(SamePicture(window->Image1->pixmap(), shown));
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->PageControl1->currentIndex(), 7);
    EXPECT_EQ(window->focusWidget(), window->Edit47);
    // The rejected text stays as typed, so the user can correct it in place.
    EXPECT_EQ(window->Edit47->text(), QStringLiteral("1,2.3"));
}

} // namespace
