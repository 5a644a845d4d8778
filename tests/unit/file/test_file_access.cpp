// The one read path and the one write path, on real files, folders, pipes, devices and file systems.
// POSIX file types, owners and modes; Windows has its own cases in test_file_access_windows.cpp.
#if !defined(_WIN32)
#include "file/FileAccess.h"
#include "file/LoadFile.h"
#include "file/Writer.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace {

using filetest::Entries;
using filetest::ReadBytes;
using filetest::RunBounded;
using filetest::TempFolder;
using filetest::WriteBytes;

// This is a view, not a copy, so the string must outlive whatever uses the span. The cast is
// needed because std::string holds char while the writer takes uint8_t.
std::span<const uint8_t> Span(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Copies by length, so zero bytes survive and the result can be compared with the string a test
// wrote.
std::string Text(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Keeps what a read in pieces hands on; `onPiece` runs after each piece.
class Collector : public PieceSink {
public:
    // Hands out the same buffer from its start each time, so took() has to copy a piece away
    // before the next one overwrites it.
    std::span<uint8_t> room() override { return room_; }
    void took(size_t n) override {
        // A piece may be shorter than the room offered; only the first n bytes belong to it, the
        // rest are left over from earlier pieces.
        bytes.append(reinterpret_cast<const char*>(room_.data()), n);
        ++pieces;
        // The count is raised first, so the callback sees 1 after the first piece. An empty
        // std::function throws when called, hence the test.
        if (onPiece) onPiece();
    }
    std::string bytes;
    size_t pieces = 0;
    std::function<void()> onPiece;

private:
    // 128 << 10 is 131072 bytes. The piece count expected for a file at the cap is worked out from
    // this size, so the two must change together.
    std::vector<uint8_t> room_ = std::vector<uint8_t>(size_t{128} << 10);
};

// "ok:" and the bytes, or "error:" and the reason, of a read in pieces.
std::string PiecesReport(const std::string& path) {
    Collector sink;
    // An empty string means success, so a file without bytes reports a bare "ok:" and cannot be
    // confused with a refusal.
    const std::string error = ReadInputFileInPieces(FilePath(path), sink);
    // On an error the pieces collected so far are left out of the report, since they may be a mere
    // part of the file.
    return error.empty() ? "ok:" + sink.bytes : "error:" + error;
}

// The same of a read whole, which a read in pieces must match.
std::string ReadReport(const std::string& path) {
    const ReadOutcome read = ReadInputFile(FilePath(path));
    const std::string whole = read.bytes ? "ok:" + Text(*read.bytes) : "error:" + read.error;
    // The path is opened a second time here, so this suits sources that give the same bytes twice,
    // not a pipe that the first read would drain.
    const std::string pieces = PiecesReport(path);
    // Both outcomes are compared in full, refusals included. The cut to 200 bytes applies only to
    // the failure text, which could otherwise run to megabytes.
    return pieces == whole ? whole : "read in pieces differs: " + pieces.substr(0, 200);
}

// What both reads report, from a child that a hang cannot outlive.
std::optional<std::string> BoundedRead(const std::string& path) {
    return RunBounded(10, [&] { return ReadReport(path); });
}

// The two texts are std::string rather than char pointers so that a case can hold a zero byte in
// its middle.
struct EscapeCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. Printing the name alone keeps raw control bytes out of the terminal and the logs.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escaping : public testing::TestWithParam<EscapeCase> {};

// The helper and the display form of a path are held to the same answer, so that a name looks
// alike wherever it is shown.
TEST_P(Escaping, ShowsEveryByteThatIsNotPrintableUtf8AsItsCode) {
    EXPECT_EQ(EscapeForDisplay(GetParam().bytes), GetParam().shown);
    EXPECT_EQ(FilePath(GetParam().bytes).display(), GetParam().shown);
}

// A refused byte becomes a backslash, an x and two upper-case hex digits. The rejected sequences
// are well shaped but not allowed: C0 AF would decode to 2F, the slash; ED A0 80 to D800, a
// surrogate; F4 90 80 80 to 110000, one past the last code point. C2 9B is valid UTF-8 yet a
// control character, while C2 A0 is the first after that range. The CSI literal is split because
// the hex escape would otherwise swallow the digit 2.
INSTANTIATE_TEST_SUITE_P(
    Names, Escaping,
    testing::Values(EscapeCase{"plain", "a b/c.lcfg", "a b/c.lcfg"},
                    EscapeCase{"cyrillic", "\xD0\xBA\xD1\x83\xD0\xB1.lcfg", "\xD0\xBA\xD1\x83\xD0\xB1.lcfg"},
                    EscapeCase{"four byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    EscapeCase{"escape sequence", "\x1B[2J", "\\x1B[2J"},
                    EscapeCase{"line end and delete", "a\nb\x7F", "a\\x0Ab\\x7F"},
                    EscapeCase{"lone byte", "out\xFE.lcfg", "out\\xFE.lcfg"},
                    EscapeCase{"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
                    EscapeCase{"encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    EscapeCase{"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                    EscapeCase{"cut short at the end", "x\xE2\x82", "x\\xE2\\x82"},
                    EscapeCase{"C1 control CSI",
                               "\xC2\x9B"
                               "2J",
                               "\\xC2\\x9B2J"},
                    EscapeCase{"first printable above C1", "\xC2\xA0", "\xC2\xA0"},
                    // texts of a file and JSON keys go through the same helper
                    EscapeCase{"zero byte", std::string("a\0b", 3), "a\\x00b"},
                    EscapeCase{"window title", "\x1B]0;title\x07", "\\x1B]0;title\\x07"},
                    EscapeCase{"replacement character", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}),
    [](const testing::TestParamInfo<EscapeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "four byte" becomes
        // "four_byte". Names must still differ after this change.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

class ReadPath : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on paths below a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(folder.valid()); }
    TempFolder folder;
};

TEST_F(ReadPath, RegularFilesOpenAsTheyAre) {
    // The length is given because the text holds a zero byte; built from the pointer alone the
    // string would stop there, with 7 bytes instead of 11. The lone CR, the CR LF pair and FF
    // would show any text-mode translation.
    const std::string bytes("[BTCH]\r\0\xFF\r\n", 11);
    for (const std::string& name :
         {std::string("a.lcfg"), std::string("name\xFF.lcfg"), std::string("empty")}) {
        // The empty file has to succeed with zero bytes, which differs from a refusal, where no
        // bytes are set at all.
        const std::string contents = name == "empty" ? std::string() : bytes;
        ASSERT_TRUE(WriteBytes(folder / name, contents));
        const ReadOutcome read = ReadInputFile(FilePath(folder / name));
        ASSERT_TRUE(read.bytes) << read.error;
        EXPECT_EQ(Text(*read.bytes), contents) << name;
        EXPECT_EQ(PiecesReport(folder / name), "ok:" + contents) << name;
    }
}

// The cases are built before any test has a folder, so paths carry a placeholder that Expand fills
// in at run time.
struct RefusedCase {
    const char* name;
    std::string path;  // "{}" stands for the test's folder
    std::string error; // likewise
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ReadPath.
class ReadRefusal : public ReadPath, public testing::WithParamInterface<RefusedCase> {
protected:
    std::string Expand(std::string text) const {
        // Replaces the first placeholder and no more, which is enough as long as a text names the
        // folder once. Device paths have none and come back unchanged.
        const size_t at = text.find("{}");
        return at == std::string::npos ? text : text.replace(at, 2, folder.path());
    }
};

TEST_P(ReadRefusal, NamesTheFileAndTheReasonWithoutReading) {
    // The pipe and the subfolder are made for all cases, whether or not the case uses them, since
    // the folder is new for each test.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);
    // Run in a child because a wrong read here may never return: opening a pipe without a writer
    // blocks, and /dev/zero has no end.
    const auto report = BoundedRead(Expand(GetParam().path));
    ASSERT_TRUE(report) << "the read did not end";
    EXPECT_EQ(*report, "error:" + Expand(GetParam().error));
}

// /dev/null matters although it would not hang: judged by its bytes alone it would pass for an
// empty file. These names go to GoogleTest as they stand, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadRefusal,
    testing::Values(RefusedCase{"missing", "{}/missing.lcfg",
                                "cannot open {}/missing.lcfg: No such file or directory"},
                    RefusedCase{"folder", "{}/sub", "{}/sub is a folder, not a file"},
                    RefusedCase{"fifo_without_writer", "{}/pipe", "{}/pipe is not a regular file"},
                    RefusedCase{"dev_zero", "/dev/zero", "/dev/zero is not a regular file"},
                    RefusedCase{"dev_null", "/dev/null", "/dev/null is not a regular file"},
                    RefusedCase{"dev_urandom", "/dev/urandom", "/dev/urandom is not a regular file"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A writer that holds the pipe open and never writes: a read would wait for it forever.
TEST_F(ReadPath, FifoWithAWriterIsRefusedWithoutWaiting) {
    const std::string pipe = folder / "held";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read end comes first and with O_NONBLOCK, which lets it open without a writer. The write
    // end then finds a reader and opens at once; the other way round the test itself would block.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int writer = ::open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // The writer stays open until the report is in, so the pipe never reaches its end during the
    // read. Both ends are closed before the assertions, as a failed one leaves the function.
    const auto report = BoundedRead(pipe);
    ::close(writer);
    ::close(reader);
    ASSERT_TRUE(report) << "the read did not end";
    EXPECT_EQ(*report, "error:" + pipe + " is not a regular file");
}

// Sizes about the 2 MiB from which the read goes to memory of its own, aligned for huge pages.
TEST_F(ReadPath, LargeFilesArriveByteForByte) {
    constexpr size_t HugePage = size_t{2} << 20;
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(11);
    // HugePage is 2097152 here. The sizes sit two and one below it, on it and one above, and the
    // last, 10485763, ends 3 bytes into a further block.
    for (const size_t size : {HugePage - 2, HugePage - 1, HugePage, HugePage + 1, 5 * HugePage + 3}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        const std::string name = folder / ("large" + std::to_string(size));
        ASSERT_TRUE(WriteBytes(name, bytes));
        const ReadOutcome read = ReadInputFile(FilePath(name));
        ASSERT_TRUE(read.bytes) << read.error;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes of
        // random bytes, on a mismatch.
        EXPECT_TRUE(Text(*read.bytes) == bytes) << size << " bytes read as " << read.bytes->size();
        EXPECT_TRUE(PiecesReport(name) == "ok:" + bytes) << size << " bytes read in pieces";
        // The limit is met by size + 1, so a file of 2097151 bytes must already be aligned while
        // one of 2097150 is not checked. The smaller size is held to its contents alone.
        if (size + 1 >= HugePage) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(read.bytes->data()) % HugePage, 0u) << size;
        }
    }
}

TEST_F(ReadPath, SixtyFourMebibytesOpenAndOneByteMoreDoesNot) {
    // The cap is inclusive: MaxInputBytes itself must pass and one byte more must not, so the pair
    // of files pins the boundary from both sides.
    ASSERT_TRUE(filetest::SparseFile(folder / "cap", static_cast<off_t>(MaxInputBytes)));
    ASSERT_TRUE(filetest::SparseFile(folder / "over", static_cast<off_t>(MaxInputBytes) + 1));
    const ReadOutcome atCap = ReadInputFile(FilePath(folder / "cap"));
    ASSERT_TRUE(atCap.bytes) << atCap.error;
    EXPECT_EQ(atCap.bytes->size(), MaxInputBytes);
    const ReadOutcome over = ReadInputFile(FilePath(folder / "over"));
    // A refused file hands over no bytes at all, not the part that would have fitted under the
    // cap.
    EXPECT_FALSE(over.bytes);
    EXPECT_EQ(over.error, folder / "over" + " is larger than 64 MiB");
    Collector sink;
    EXPECT_EQ(ReadInputFileInPieces(FilePath(folder / "cap"), sink), "");
    EXPECT_EQ(sink.bytes.size(), MaxInputBytes);
    // 64 MiB in rooms of 128 KiB makes 512 pieces. With the total right as well, this shows that
    // each room was filled and that took() was not called for an empty piece at the end.
    EXPECT_EQ(sink.pieces, MaxInputBytes / (size_t{128} << 10));
    EXPECT_EQ(PiecesReport(folder / "over"), "error:" + folder / "over" + " is larger than 64 MiB");
}

// Another program appends to the file while it is read: past the cap it is refused, below it the
// bytes that were there when the read came to them arrive.
TEST_F(ReadPath, FileGrowingWhileReadInPiecesKeepsTheCap) {
    // The file starts 150 bytes below the cap. Adding 100 leaves it 50 short, so it must pass;
    // adding 200000 takes it 199850 over, so it must be refused.
    for (const size_t grown : {size_t{100}, size_t{200000}}) {
        const std::string name = folder / ("growing" + std::to_string(grown));
        ASSERT_TRUE(filetest::SparseFile(name, static_cast<off_t>(MaxInputBytes) - 150));
        Collector sink;
        sink.onPiece = [&] {
            // The callback runs after each piece but may append just once, or the file would go on
            // growing. By the first piece the file is already open, so a size taken beforehand is
            // out of date.
            if (sink.pieces != 1) return;
            const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND);
            // ASSERT macros work in this lambda because it returns nothing. A failure leaves the
            // lambda only, and the read goes on.
            ASSERT_GE(fd, 0);
            const std::string more(grown, 'g');
            ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
            ::close(fd);
        };
        const std::string error = ReadInputFileInPieces(FilePath(name), sink);
        if (grown < 150) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(sink.bytes.size(), MaxInputBytes - 150 + grown);
            // The appended letters have to be the last bytes received, so the right total made of
            // the wrong bytes would not pass.
            EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - grown), std::string(grown, 'g'));
        } else {
            EXPECT_EQ(error, name + " is larger than 64 MiB");
            // The sink may already hold pieces when the refusal comes, so a caller must not use
            // them on an error. What it was given still stays within the cap.
            EXPECT_LE(sink.bytes.size(), MaxInputBytes);
        }
    }
}

TEST_F(ReadPath, UnreadableFileNamesTheSystemsReason) {
    ASSERT_TRUE(WriteBytes(folder / "secret", "x", 0600));
    // Rights are dropped in the child, so the test process keeps root for the checks and for the
    // tests that follow.
    const auto report = RunBounded(10, [&] {
        if (!filetest::BecomeNobody()) return std::string("cannot drop root");
        // Had the read succeeded, this error would be empty and the report in pieces would start
        // with "ok:", so the comparison below would fail.
        const std::string whole = ReadInputFile(FilePath(folder / "secret")).error;
        return PiecesReport(folder / "secret") == "error:" + whole ? whole : "read in pieces differs";
    });
    ASSERT_TRUE(report);
    // The skip stands after the child has ended, so a read that hangs still fails the test for a
    // user who is not root.
    if (::geteuid() != 0) GTEST_SKIP() << "not root: the file is the test's own";
    EXPECT_EQ(*report, "cannot open " + folder / "secret" + ": Permission denied");
}

// The standard input of a child, from `source`; what ReadStandardInput made of it.
std::optional<std::string> StdinRead(const std::string& source) {
    return RunBounded(20, [&] {
        const int fd = ::open(source.c_str(), O_RDONLY);
        // The redirection happens in the child, so the standard input of the test program is left
        // alone. The || keeps dup2 from being called with a failed descriptor.
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) return std::string("cannot redirect");
        const ReadOutcome read = ReadStandardInput();
        // The size stands in for the bytes, so a source at the cap does not have to send 64 MiB
        // back as its report.
        return read.bytes ? "ok:" + std::to_string(read.bytes->size()) : "error:" + read.error;
    });
}

TEST_F(ReadPath, StandardInputHasTheSameCap) {
    ASSERT_TRUE(WriteBytes(folder / "small", "abc"));
    ASSERT_TRUE(filetest::SparseFile(folder / "cap", static_cast<off_t>(MaxInputBytes)));
    ASSERT_TRUE(filetest::SparseFile(folder / "over", static_cast<off_t>(MaxInputBytes) + 1));
    // Unlike a path given by name, the standard input may be a device: /dev/null counts as empty
    // input here, though ReadRefusal expects it to be refused when opened as a file.
    const struct {
        std::string source;
        std::string report;
    } cases[] = {
        {folder / "small", "ok:3"},
        {folder / "cap", "ok:" + std::to_string(MaxInputBytes)},
        {folder / "over", "error:the standard input is larger than 64 MiB"},
        // a device without end: read up to the cap and refused, not until memory runs out
        {"/dev/zero", "error:the standard input is larger than 64 MiB"},
        {"/dev/null", "ok:0"},
    };
    for (const auto& c : cases) {
        const auto report = StdinRead(c.source);
        ASSERT_TRUE(report) << c.source << ": the read did not end";
        EXPECT_EQ(*report, c.report) << c.source;
    }
}

TEST_F(ReadPath, StandardInputFromAPipeIsReadToItsEnd) {
    const auto report = RunBounded(10, [] {
        int channel[2];
        if (::pipe(channel) != 0) return std::string("no pipe");
        const std::string text(100000, 'p'); // more than the pipe holds at once
        // Filling and draining need two processes: one alone would block in write as soon as the
        // pipe was full, with no one left to read.
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(channel[0]);
            for (size_t done = 0; done < text.size();) {
                // A write to a pipe may take fewer bytes than offered, so the loop moves on by
                // what was taken until all 100000 are sent.
                const ssize_t put = ::write(channel[1], text.data() + done, text.size() - done);
                if (put <= 0) ::_exit(1);
                done += static_cast<size_t>(put);
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        ::dup2(channel[0], STDIN_FILENO);
        // This process has closed its own write end by now. While it stayed open the pipe would
        // have no end, and the read would wait even after the writer had exited.
        const ReadOutcome read = ReadStandardInput();
        ::waitpid(writer, nullptr, 0);
        // The writer is waited for after the read, not before, since it cannot finish until the
        // pipe is drained.
        return read.bytes && Text(*read.bytes) == text ? std::string("same") : "different: " + read.error;
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "same");
}

// The one load of a file that every lirvctl command makes, with Qt or without: the record of Parse over
// the file read whole, and the read's own refusal, for real files that span pieces and cut tags apart.
TEST_F(ReadPath, LoadConfigGivesWhatParseOfTheWholeFileGives) {
    DeviceConfig_t changed = ProgramStartConfig();
    SetDefaults(changed);
    // Two values are moved away from the defaults, so the last part of the test can tell a record
    // that was really loaded from one that was merely initialised.
    changed.BOTx[3].ordo = 1;
    changed.BMQT.mqpt = 1883 + 7;
    const std::vector<uint8_t> bytes = ConfigFileBytes(changed);
    const std::string file(bytes.begin(), bytes.end());
    std::mt19937 random(15);
    // 307200 random bytes fill two pieces of 131072 and leave 45056 for a third, so a piece
    // boundary falls in the middle of input without structure.
    std::string noise(300 << 10, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    // The first tag ends 3 bytes into the second piece.
    const std::string cut = std::string((128 << 10) - 3, 'x') + file;
    const struct {
        std::string name;
        // The optional separates two cases that look alike: "" makes a file of zero bytes, {}
        // makes no file, so the load must fail.
        std::optional<std::string> contents; // none: nothing is made under the name
    } cases[] = {
        {"saved.lcfg", file}, {"cut.lcfg", cut}, {"noise.lcfg", noise},
        {"empty.lcfg", ""},   {"none.lcfg", {}}, {"name\xFF.lcfg", file},
    };
    for (const auto& c : cases) {
        if (c.contents) {
            ASSERT_TRUE(WriteBytes(folder / c.name, *c.contents));
        }
        const ReadOutcome read = ReadInputFile(FilePath(folder / c.name));
        std::string error;
        const auto loaded = LoadConfig(FilePath(folder / c.name), error);
        // Fatal, because the lines below dereference both results on the strength of this
        // agreement.
        ASSERT_EQ(loaded.has_value(), read.bytes.has_value()) << c.name << error;
        EXPECT_EQ(error, read.error) << c.name;
        // For a refused file the matching error text is all there is to compare.
        if (!loaded) continue;
        // Parse writes into a record that already has values, so the comparison must start from
        // the same one as the load. Any field the file does not set keeps its starting value.
        DeviceConfig_t whole = ProgramStartConfig();
        Parse(read.bytes->data(), read.bytes->size(), whole);
        // Compares the raw bytes of the two records, padding included, so a member added later is
        // covered without a change here.
        EXPECT_EQ(std::memcmp(&*loaded, &whole, sizeof whole), 0) << c.name;
    }
    // The saved record itself comes back, not only the defaults.
    std::string error;
    const auto saved = LoadConfig(FilePath(folder / "saved.lcfg"), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(std::memcmp(&*saved, &changed, sizeof changed), 0);
    // A folder is not loadable either, and its reason must be the one the plain read gives, not a
    // wording of its own.
    EXPECT_FALSE(LoadConfig(FilePath(folder.path()), error));
    EXPECT_EQ(error, ReadInputFile(FilePath(folder.path())).error);
}

class WritePath : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.valid()); }

    // Uses lstat, so a link is described itself and not what it points to; the link tests below
    // depend on that. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value. After a failure the struct is all zero.
    static struct stat StatOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st;
    }

    TempFolder folder;
    // The tag and its CR take 7 bytes and the filler the rest, so the total is exactly
    // ConfigFileSize.
    const std::string bytes = std::string("[BTCH]\r") + std::string(ConfigFileSize - 7, '\x01');
};

TEST_F(WritePath, NewFileIsTheOwnersOnlyWhateverTheMask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        // The mask belongs to the whole process, so it is put back straight after the write,
        // before an assertion can leave the loop.
        const mode_t previous = ::umask(mask);
        const std::string path = folder / ("new" + std::to_string(mask));
        const WriteOutcome written = ReplaceFile(FilePath(path), Span(bytes));
        ::umask(previous);
        ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
        EXPECT_EQ(ReadBytes(path), bytes);
        // With mask 0 nothing is filtered out, so 0600 has to be what the writer asks for itself.
        // Ordinary creation with 0666 would give 0644 under mask 022.
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u) << mask;
    }
    // The names carry the masks in decimal: 022 is 18 and 077 is 63. The exact list also shows
    // that no temporary file remains.
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"new0", "new18", "new63"}));
}

TEST_F(WritePath, ReplacedFileKeepsItsModeAndNothingIsLeftBeside) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{02640}, mode_t{0444}}) {
        const std::string path = folder / "kept.lcfg";
        ASSERT_TRUE(WriteBytes(path, "old"));
        // Set with chmod because the mode given when a file is created is narrowed by the process
        // mask.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const WriteOutcome written = ReplaceFile(FilePath(path), Span(bytes));
        // Renaming over a file needs rights on the folder alone, so this refusal shows that the
        // file's own write permission counts too. Root is not bound by it. 0444 comes last, so the
        // file left by continue meets no further round.
        if (mode == 0444 && ::geteuid() != 0) {
            EXPECT_EQ(written.status, WriteStatus::CannotCreate);
            continue;
        }
        ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
        EXPECT_EQ(ReadBytes(path), bytes);
        // 07777 keeps the setuid, setgid and sticky bits in the comparison, which the 02640 case
        // needs.
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"kept.lcfg"});
        ::unlink(path.c_str());
    }
}

TEST_F(WritePath, RootReplacingAnotherUsersFileKeepsOwnerGroupAndSetgid) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = folder / "theirs.lcfg";
    ASSERT_TRUE(WriteBytes(path, "old"));
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    // The mode is set after the owner because chown may clear the setgid bit.
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    const WriteOutcome written = ReplaceFile(FilePath(path), Span(bytes));
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadBytes(path), bytes);
}

// A user who may write another user's file (here through the mode) cannot give the new file away:
// it becomes theirs, and the group bits go, since it cannot keep a group they are not in.
TEST_F(WritePath, UserWhoCannotKeepTheOwnerGetsTheFileWithoutGroupAccess) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up a file of another user";
    // The user in the child must be able to make and rename files in this folder, which the
    // owner's rights alone would not allow.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder / "shared.lcfg";
    ASSERT_TRUE(WriteBytes(path, "old"));
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    // The last digit, 6, is what lets an unrelated user write the file.
    ASSERT_EQ(::chmod(path.c_str(), 02666), 0);
    const auto report = RunBounded(10, [&] {
        if (!filetest::BecomeNobody()) return std::string("cannot drop root");
        const WriteOutcome written = ReplaceFile(FilePath(path), Span(bytes));
        return written.status == WriteStatus::Written ? std::string("written") : written.error;
    });
    ASSERT_TRUE(report);
    ASSERT_EQ(*report, "written");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // From 02666 the setgid bit and the group digit go, while the owner's 6 and the others' 6
    // stay, which makes 0606.
    EXPECT_EQ(st.st_mode & 07777, 0606u);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(WritePath, SpecialFilesAreNeverReplaced) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "sock";
    // sun_path is an array of fixed size. The strict comparison leaves room for the closing zero
    // that the copy below includes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Holds only what was really made: the device node joins the list if mknod succeeds, which
    // usually takes root, and the test runs without it otherwise.
    std::vector<std::string> targets{"pipe", "sub", "sock"};
    // a device node of our own, never the system's: a copy of /dev/null
    if (::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back("null");
    // The link leads to the pipe, so the writer has to judge the type of the target and still name
    // the link in its error.
    ASSERT_EQ(::symlink("pipe", (folder / "link-to-pipe").c_str()), 0);
    targets.push_back("link-to-pipe");

    for (const std::string& name : targets) {
        const struct stat before = StatOf(folder / name);
        // In a child because opening a pipe for writing blocks while no one reads it.
        const auto report =
            RunBounded(10, [&] { return ReplaceFile(FilePath(folder / name), Span(bytes)).error; });
        ASSERT_TRUE(report) << name << ": the write did not end";
        EXPECT_EQ(*report, folder / name + " is not a regular file; nothing written");
        const struct stat after = StatOf(folder / name);
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
        // A file put in its place by a rename would bear the same name but another inode, so the
        // mode alone would not prove that the original is still there.
        EXPECT_EQ(after.st_ino, before.st_ino) << name;
    }
    ::close(sock);
    std::vector<std::string> expected = targets;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder.path()), expected);
}

TEST_F(WritePath, LinkIsWrittenThroughAndStaysALink) {
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0755), 0);
    const std::string target = folder / "real/a.lcfg";
    ASSERT_TRUE(WriteBytes(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = folder / "link.lcfg";
    // A relative target is resolved from the link's own folder, not from the working directory of
    // the test.
    ASSERT_EQ(::symlink("real/a.lcfg", link.c_str()), 0);

    const WriteOutcome written = ReplaceFile(FilePath(link), Span(bytes));
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    // A rename onto the link's name would have put a regular file there and left the old bytes in
    // the target.
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
    // the temporary file was made beside the target, not beside the link
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"link.lcfg", "real"}));
    EXPECT_EQ(Entries(folder / "real"), std::vector<std::string>{"a.lcfg"});
}

TEST_F(WritePath, DanglingLinkCreatesNothingElsewhere) {
    const std::string link = folder / "dangling.lcfg";
    ASSERT_EQ(::symlink("elsewhere/x.lcfg", link.c_str()), 0);
    // The folder exists, so the target could be created by simply following the link. The refusal
    // therefore comes from the writer and not from a missing folder.
    ASSERT_EQ(::mkdir((folder / "elsewhere").c_str(), 0755), 0);
    const WriteOutcome written = ReplaceFile(FilePath(link), Span(bytes));
    EXPECT_EQ(written.status, WriteStatus::CannotCreate);
    // The error names the link the caller gave, not the place it points to.
    EXPECT_EQ(written.error, "cannot create " + link + ": No such file or directory");
    EXPECT_TRUE(Entries(folder / "elsewhere").empty());
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
}

TEST_F(WritePath, NameIsTheBytesGiven) {
    // FE never occurs in valid UTF-8, so a conversion or clean-up of the name would change it. The
    // escaped form is for display and must not reach the disk.
    const std::string name = "out\xFE.lcfg";
    const WriteOutcome written = ReplaceFile(FilePath(folder / name), Span(bytes));
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{name});
    EXPECT_EQ(ReadBytes(folder / name), bytes);
}

TEST_F(WritePath, EmptyNameCreatesNothing) {
    char* before = ::getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    // An empty name joined with a suffix would land in the working directory, so that is made the
    // test's folder, where a stray file would show up in the listing.
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    const WriteOutcome written = ReplaceFile(FilePath(""), Span(bytes));
    // Goes back before the outcome is checked, since the working directory is shared by the whole
    // process and this folder is removed afterwards.
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    EXPECT_EQ(written.status, WriteStatus::CannotCreate);
    EXPECT_EQ(written.error, "cannot create : No such file or directory");
    EXPECT_TRUE(Entries(folder.path()).empty());
}

TEST_F(WritePath, FolderThatCannotBeWrittenTouchesNothing) {
    // The file itself may be written by anyone, so the refusal can only come from the folder,
    // where the new file would have to be made.
    ASSERT_TRUE(WriteBytes(folder / "kept.lcfg", "old", 0666));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const auto report = RunBounded(10, [&] {
        // Root ignores the folder's mode and would succeed. An ordinary user owns the folder and
        // is held back by 0555 as he is.
        if (::geteuid() == 0 && !filetest::BecomeNobody()) return std::string("cannot drop root");
        std::string lines;
        for (const char* name : {"kept.lcfg", "new.lcfg"}) {
            const WriteOutcome written = ReplaceFile(FilePath(folder / name), Span(bytes));
            lines += (written.status == WriteStatus::CannotCreate ? "cannot create: " : "other: ") +
                     written.error + "\n";
        }
        return lines;
    });
    ::chmod(folder.path().c_str(), 0755);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "cannot create: cannot create " + folder / "kept.lcfg" + ": Permission denied\n" +
                           "cannot create: cannot create " + folder / "new.lcfg" + ": Permission denied\n");
    EXPECT_EQ(ReadBytes(folder / "kept.lcfg"), "old");
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"kept.lcfg"});
}

// A disk that fills up part-way: the old file stays byte for byte, and no temporary is left.
TEST_F(WritePath, FullDiskKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root; "
                        "FileSizeLimitFailsPartWayAndKeepsTheOldFile runs the same failure path";
    const std::string old = std::string("[BTCH]\r") + std::string(4000, '\x02');
    const filetest::SmallTmpfs disk(64 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    ASSERT_TRUE(WriteBytes(disk / "full.lcfg", old, 0640));
    // The disk is filled after the old file is in place, so the shortage strikes the replacement
    // and not the setup.
    ASSERT_TRUE(disk.Fill());
    const WriteOutcome written = ReplaceFile(FilePath(disk / "full.lcfg"), Span(bytes));
    EXPECT_EQ(written.status, WriteStatus::Failed);
    // The reason is the system's text alone, while the error wraps it in a sentence with the path
    // and the promise that nothing was written.
    EXPECT_EQ(written.reason, "No space left on device");
    EXPECT_EQ(written.error,
              "cannot write " + disk / "full.lcfg" + ": No space left on device; nothing written");
    EXPECT_EQ(ReadBytes(disk / "full.lcfg"), old);
    EXPECT_EQ(Entries(disk.path()), (std::vector<std::string>{"filler", "full.lcfg"}));
}

TEST_F(WritePath, FileSizeLimitFailsPartWayAndKeepsTheOldFile) {
    const std::string old = "previous";
    ASSERT_TRUE(WriteBytes(folder / "limited.lcfg", old));
    // Declared outside the block so that the limit is gone before the checks below run, yet the
    // outcome is still at hand.
    WriteOutcome written;
    {
        const filetest::FileSizeLimit limit(3000); // the write is cut short, then fails
        written = ReplaceFile(FilePath(folder / "limited.lcfg"), Span(bytes));
    }
    EXPECT_EQ(written.status, WriteStatus::Failed);
    EXPECT_EQ(written.reason, "File too large");
    EXPECT_EQ(ReadBytes(folder / "limited.lcfg"), old);
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"limited.lcfg"});
}

TEST_F(WritePath, ExistenceCountsADanglingLink) {
    // Nothing exists under the target name, so a check that follows links would call this name
    // free although a link already occupies it.
    ASSERT_EQ(::symlink("nowhere", (folder / "link").c_str()), 0);
    ASSERT_TRUE(WriteBytes(folder / "file", ""));
    EXPECT_TRUE(PathExists(FilePath(folder / "link")));
    EXPECT_TRUE(PathExists(FilePath(folder / "file")));
    EXPECT_FALSE(PathExists(FilePath(folder / "none")));
}

} // namespace

#endif
