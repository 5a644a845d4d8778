// The read loop both platforms share, driven by a scripted read call: what arrives, in how many
// blocks, and whether the memory the first block went to is the memory handed back.
#include "file/FileLayout.h"
#include "file/ReadUpToCap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::ptrdiff_t Fail = ReadFailed;

// A read call that gives, per call, the scripted number of bytes (at most what is asked) or Fail, then
// 0 for the end; the bytes count up from 0 across calls. `call` counts the calls made.
class ScriptedRead {
public:
    explicit ScriptedRead(const std::vector<std::ptrdiff_t>& gives) : gives_(gives) {}
    std::ptrdiff_t operator()(uint8_t* to, size_t count) {
        const std::ptrdiff_t give = call < gives_.size() ? gives_[call] : 0;
        ++call;
        if (give == Fail) return Fail;
        const size_t n = std::min(count, static_cast<size_t>(give));
        for (size_t i = 0; i < n; ++i)
            to[i] = next_++;
        return static_cast<std::ptrdiff_t>(n);
    }
    size_t call = 0;

private:
    const std::vector<std::ptrdiff_t>& gives_;
    uint8_t next_ = 0;
};

struct Script {
    std::string name;
    size_t expected;                   // the size the file had when opened
    std::vector<std::ptrdiff_t> gives; // per call: bytes delivered (at most what is asked), or Fail
    ReadError outcome;
    size_t size;     // bytes kept on success
    bool sameMemory; // the first block's memory is what comes back
};

class ReadLoop : public ::testing::TestWithParam<Script> {};

TEST_P(ReadLoop, DeliversWhatTheReadsGave) {
    const Script& s = GetParam();
    InputBytes bytes;
    ScriptedRead read(s.gives);
    const uint8_t* first = nullptr;
    const ReadError outcome =
        ReadUpToCap(s.expected, bytes, [&](uint8_t* to, size_t count) -> std::ptrdiff_t {
            if (read.call == 0) first = to;
            return read(to, count);
        });
    EXPECT_EQ(outcome, s.outcome);
    if (s.outcome != ReadError::None) return;
    ASSERT_EQ(bytes.size(), s.size);
    const auto wrong = std::find_if(bytes.begin(), bytes.end(), [&](const uint8_t& b) {
        return b != static_cast<uint8_t>(&b - bytes.data());
    });
    EXPECT_TRUE(wrong == bytes.end()) << "byte " << (wrong - bytes.begin()) << " out of order";
    EXPECT_EQ(read.call, s.gives.size() + 1) << "reads";
    if (s.sameMemory) {
        EXPECT_EQ(bytes.data(), first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReadLoop,
    ::testing::Values(
        Script{"OneBlock",
               ConfigFileSize,
               {static_cast<std::ptrdiff_t>(ConfigFileSize)},
               ReadError::None,
               ConfigFileSize,
               true},
        Script{"OneLargeBlock", 3 << 20, {3 << 20}, ReadError::None, 3 << 20, true},
        Script{"AtTheCap",
               MaxInputBytes,
               {static_cast<std::ptrdiff_t>(MaxInputBytes)},
               ReadError::None,
               MaxInputBytes,
               true},
        Script{"Empty", 0, {}, ReadError::None, 0, false},
        Script{"GrewWhileRead", 3 << 20, {3 << 20, 10, 7000}, ReadError::None, (3 << 20) + 7010, false},
        Script{"ShrankWhileRead", 3 << 20, {1 << 20}, ReadError::None, 1 << 20, false},
        Script{"PipeInPieces", 0, {4096, 4096, 100000, 1}, ReadError::None, 73729, false},
        Script{"FailsFirst", 100, {Fail}, ReadError::System, 0, false},
        Script{"FailsAfterTheBlock", 100, {100, Fail}, ReadError::System, 0, false},
        Script{"GrewPastTheCap",
               MaxInputBytes,
               {static_cast<std::ptrdiff_t>(MaxInputBytes), 1},
               ReadError::TooLarge,
               0,
               false}),
    [](const auto& info) { return info.param.name; });

// The same reads handed on in pieces: the sink lends room of `room` bytes each time.
struct PieceScript {
    std::string name;
    size_t room;
    std::vector<std::ptrdiff_t> gives; // per call, as above
    ReadError outcome;
    size_t taken;      // bytes the sink was handed, in order
    size_t largestAsk; // the most bytes one read was asked for
    size_t lastAsk;    // what the last read was asked for
};

class CheckingSink : public PieceSink {
public:
    explicit CheckingSink(size_t room) : room_(room) {}
    std::span<uint8_t> room() override { return room_; }
    void took(size_t n) override {
        ASSERT_LE(n, room_.size());
        for (size_t i = 0; i < n; ++i, ++taken)
            if (room_[i] != static_cast<uint8_t>(taken)) ++wrong;
    }
    size_t taken = 0;
    size_t wrong = 0;

private:
    std::vector<uint8_t> room_;
};

class PieceLoop : public ::testing::TestWithParam<PieceScript> {};

TEST_P(PieceLoop, HandsOnWhatTheReadsGave) {
    const PieceScript& s = GetParam();
    CheckingSink sink(s.room);
    ScriptedRead read(s.gives);
    size_t largest = 0, last = 0;
    const ReadError outcome = ReadPiecesUpToCap(sink, [&](uint8_t* to, size_t count) -> std::ptrdiff_t {
        largest = std::max(largest, count);
        last = count;
        return read(to, count);
    });
    EXPECT_EQ(outcome, s.outcome);
    EXPECT_EQ(sink.taken, s.taken);
    EXPECT_EQ(sink.wrong, 0u) << "bytes out of order";
    EXPECT_EQ(largest, s.largestAsk);
    EXPECT_EQ(last, s.lastAsk);
    EXPECT_EQ(read.call, s.gives.size() + (s.outcome == ReadError::None ? 1 : 0)) << "reads";
}

constexpr std::ptrdiff_t Quarter = static_cast<std::ptrdiff_t>(MaxInputBytes / 4);

INSTANTIATE_TEST_SUITE_P(
    Scripts, PieceLoop,
    ::testing::Values(PieceScript{"OnePiece", 1000, {500}, ReadError::None, 500, 1000, 1000},
                      PieceScript{"Empty", 1000, {}, ReadError::None, 0, 1000, 1000},
                      PieceScript{"WholePieces", 1000, {1000, 1000, 300}, ReadError::None, 2300, 1000, 1000},
                      PieceScript{"ShortReads", 1000, {1, 999, 7}, ReadError::None, 1007, 1000, 1000},
                      PieceScript{"FailsFirst", 1000, {Fail}, ReadError::System, 0, 1000, 1000},
                      PieceScript{"FailsLater", 1000, {1000, 20, Fail}, ReadError::System, 1020, 1000, 1000},
                      // At the cap the last read asks for one byte: the end, or a file that grew.
                      PieceScript{"AtTheCap",
                                  MaxInputBytes / 4,
                                  {Quarter, Quarter, Quarter, Quarter},
                                  ReadError::None,
                                  MaxInputBytes,
                                  MaxInputBytes / 4,
                                  1},
                      PieceScript{"GrewPastTheCap",
                                  MaxInputBytes / 4,
                                  {Quarter, Quarter, Quarter, Quarter, 1},
                                  ReadError::TooLarge,
                                  MaxInputBytes,
                                  MaxInputBytes / 4,
                                  1},
                      PieceScript{"PastTheCapMidPiece",
                                  MaxInputBytes / 4 + 1000,
                                  {Quarter + 1000, Quarter + 1000, Quarter + 1000, Quarter + 1000},
                                  ReadError::TooLarge,
                                  3 * (MaxInputBytes / 4 + 1000),
                                  MaxInputBytes / 4 + 1000,
                                  MaxInputBytes / 4 - 3000 + 1}),
    [](const auto& info) { return info.param.name; });

} // namespace
