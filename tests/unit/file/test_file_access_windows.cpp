// The one read path and the one write path on Windows' own file system: wide names, its devices,
// sharing, read-only files, DACLs, paths past MAX_PATH.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include "file/FileAccess.h"
#include "tests/unit/file/WindowsAccess.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The first call asks for the length and the second fills the string. As the size is passed
// explicitly, no closing zero is counted or written; an empty text gives 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The reverse of Wide, with the same two calls. The last two arguments must be null for CP_UTF8,
// or the conversion fails.
std::string Utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

InputBytes Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// What a read reports, "ok:" and its size and bytes or "error:" and the reason: read whole, and read
// in pieces, which must agree.
std::string ReadReport(const std::string& path) {
    class Collector : public PieceSink {
    public:
        // The whole buffer is offered again for each piece, so took() copies the first n bytes out
        // before they are overwritten.
        std::span<uint8_t> room() override { return room_; }
        void took(size_t n) override { bytes.append(reinterpret_cast<const char*>(room_.data()), n); }
        std::string bytes;

    private:
        std::vector<uint8_t> room_ = std::vector<uint8_t>(size_t{128} << 10);
    } sink;
    const std::string error = ReadInputFileInPieces(FilePath(path), sink);
    const std::string pieces =
        error.empty() ? "ok:" + std::to_string(sink.bytes.size()) + ":" + sink.bytes : "error:" + error;
    const ReadOutcome read = ReadInputFile(FilePath(path));
    const std::string whole = read.bytes ? "ok:" + std::to_string(read.bytes->size()) + ":" +
                                               std::string(read.bytes->begin(), read.bytes->end())
                                         : "error:" + read.error;
    // The full reports are compared first and cut afterwards. A test on a large file can therefore
    // check only the beginning of the result, yet a difference further on is still caught here.
    return pieces == whole ? whole.substr(0, 200) : "read in pieces differs: " + pieces.substr(0, 200);
}

// A folder of its own under %TEMP%, removed with all it holds.
class WinFolder : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // GetTempPathW returns a path that ends in a backslash, so the name is simply appended.
        // The process id and the tick count keep runs apart.
        folder_ = std::wstring(temp) + L"lirv-file-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    }
    // The prefix lifts the MAX_PATH limit, without which the deep folders of the long path test
    // could not be removed.
    void TearDown() override { Remove(L"\\\\?\\" + folder_); }

    std::string At(const std::string& name) const { return Utf8(folder_) + "\\" + name; }

    // What the folder holds, as the system lists it.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
        // A folder that cannot be listed looks the same as an empty one, so a test that expects no
        // names does not tell the two apart.
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            // The system lists the folder itself and its parent as entries, which are not
            // contents.
            if (name != L"." && name != L"..") names.push_back(Utf8(name));
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return names;
    }

    static void Remove(const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        // A read-only file cannot be deleted, so the attribute is cleared first. The folder flag
        // is taken from the value read before this change.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(path.c_str());
            return;
        }
        WIN32_FIND_DATAW found;
        // The contents go first because RemoveDirectoryW takes only an empty folder.
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                // Without this test the call would descend into the same folder, or its parent,
                // again and again.
                if (name != L"." && name != L"..") Remove(path + L"\\" + name);
            } while (FindNextFileW(h, &found));
            // The search handle is closed before the removal, since a folder does not vanish while
            // a handle to it is open.
            FindClose(h);
        }
        RemoveDirectoryW(path.c_str());
    }

    std::wstring folder_;
};

using WindowsFiles = WinFolder;

TEST_F(WindowsFiles, NamesBeyondTheAnsiCodePageAreWrittenAndReadUnderTheirOwnLetters) {
    // Cyrillic (cp1251 has it, Wine's ANSI page 1252 does not), Greek and CJK, and one character that
    // takes a surrogate pair in UTF-16.
    const std::vector<std::string> names = {"Колонна 1.lcfg", "αβγ 日本.lcfg", "\xF0\x9F\x98\x80.lcfg"};
    for (const std::string& name : names) {
        const FilePath path(At(name));
        // The name is part of the contents, so two names that collapsed into one file would be
        // noticed by the bytes as well as by the listing.
        const WriteOutcome written = ReplaceFile(path, Bytes("bytes of " + name));
        ASSERT_EQ(written.status, WriteStatus::Written) << name << ": " << written.error;
        const ReadOutcome read = ReadInputFile(path);
        ASSERT_TRUE(read.bytes.has_value()) << read.error;
        EXPECT_EQ(*read.bytes, Bytes("bytes of " + name));
        // "bytes of " has 9 characters and the name is counted in UTF-8 bytes: the emoji name is 4
        // + 5 = 9, so its report begins with "ok:18:".
        EXPECT_EQ(ReadReport(At(name)), "ok:" + std::to_string(9 + name.size()) + ":bytes of " + name);
        EXPECT_TRUE(PathExists(path));
    }
    std::vector<std::string> listed = Names();
    // The order of a listing is up to the file system, so both sides are sorted as UTF-8 bytes.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "each name as given, and no temporary file left";
}

TEST_F(WindowsFiles, DevicesFoldersAndMissingFilesAreRefusedWithTheirReason) {
    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"NUL", "NUL is not a regular file"},
        {"CON", "CON is not a regular file"},
        {At("NUL"), At("NUL") + " is not a regular file"}, // the device in every folder
        {Utf8(folder_), Utf8(folder_) + " is a folder, not a file"},
    };
    for (const Case& c : cases) {
        const ReadOutcome read = ReadInputFile(FilePath(c.path));
        EXPECT_FALSE(read.bytes.has_value()) << c.path;
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(ReadReport(c.path), "error:" + c.error);
    }
    const ReadOutcome missing = ReadInputFile(FilePath(At("none.lcfg")));
    EXPECT_FALSE(missing.bytes.has_value());
    // Only the beginning is fixed. The rest is the system's own text, which changes with its
    // language, so the next check asks merely that there is some.
    EXPECT_TRUE(missing.error.starts_with("cannot open " + At("none.lcfg") + ": ")) << missing.error;
    EXPECT_GT(missing.error.size(), ("cannot open " + At("none.lcfg") + ": ").size())
        << "the system's reason";
    EXPECT_FALSE(PathExists(FilePath(At("none.lcfg"))));
}

TEST_F(WindowsFiles, SixtyFourMebibytesOpenAndOneByteMoreDoesNot) {
    for (const size_t size : {MaxInputBytes, MaxInputBytes + 1}) {
        const std::string name = At("big.lcfg");
        // CREATE_ALWAYS empties the file of the first round, so both sizes can use one name.
        HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // Moving the pointer past the end and setting the end there gives the size without writing
        // 64 MiB.
        ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h));
        // The handle was opened with share mode 0, so the read below would be refused while it is
        // still open.
        CloseHandle(h);
        const ReadOutcome read = ReadInputFile(FilePath(name));
        if (size == MaxInputBytes) {
            ASSERT_TRUE(read.bytes.has_value()) << read.error;
            EXPECT_EQ(read.bytes->size(), MaxInputBytes);
            // The report is cut to 200 bytes, so the count at its front is what can be checked:
            // "ok:", the size and a colon.
            EXPECT_TRUE(ReadReport(name).starts_with("ok:" + std::to_string(MaxInputBytes) + ":"));
        } else {
            EXPECT_FALSE(read.bytes.has_value());
            EXPECT_EQ(read.error, name + " is larger than 64 MiB");
            EXPECT_EQ(ReadReport(name), "error:" + name + " is larger than 64 MiB");
        }
    }
}

TEST_F(WindowsFiles, NewFileIsItsOwnersOnlyAndAReplacedOneKeepsWhoMayOpenIt) {
    const FilePath fresh(At("fresh.lcfg"));
    ASSERT_EQ(ReplaceFile(fresh, Bytes("new")).status, WriteStatus::Written);
    EXPECT_EQ(wintest::OthersAllowed(Wide(fresh.native())), std::vector<std::string>{});

    // A file made the ordinary way gets the folder's access for others too; a replace keeps that.
    const std::string shared = At("shared.lcfg");
    // No security descriptor is passed, so the file takes its access list from the folder. That
    // gives the replacement something to keep.
    HANDLE h = CreateFileW(Wide(shared).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // Taken from the file itself, so the test does not depend on which accounts the temporary
    // folder admits on a given machine.
    const std::vector<std::string> before = wintest::OthersAllowed(Wide(shared));
    const WriteOutcome replaced = ReplaceFile(FilePath(shared), Bytes("replaced"));
    ASSERT_EQ(replaced.status, WriteStatus::Written) << replaced.error;
    EXPECT_EQ(wintest::OthersAllowed(Wide(shared)), before);
    EXPECT_EQ(*ReadInputFile(FilePath(shared)).bytes, Bytes("replaced"));
    // One fresh file and one shared file make two names; a third would be a leftover.
    EXPECT_EQ(Names().size(), 2u) << "no temporary file left";
}

// Without Replace a name once taken stays as it is, and the write that found it taken leaves nothing.
TEST_F(WindowsFiles, NewOnlyNeverReplacesAndLeavesNoTemporary) {
    const FilePath path(At("once.lcfg"));
    const WriteOutcome first = StoreFile(path, Bytes("first"), Placement::NewOnly);
    ASSERT_EQ(first.status, WriteStatus::Written) << first.error;
    EXPECT_EQ(wintest::OthersAllowed(Wide(path.native())), std::vector<std::string>{});
    // The second write brings other bytes, so the read below can tell whether the first file
    // survived.
    const WriteOutcome second = StoreFile(path, Bytes("second"), Placement::NewOnly);
    EXPECT_EQ(second.status, WriteStatus::Exists);
    EXPECT_EQ(second.error, path.display() + " exists; nothing written");
    EXPECT_EQ(*ReadInputFile(path).bytes, Bytes("first"));
    EXPECT_EQ(Names().size(), 1u) << "no temporary file left";
}

TEST_F(WindowsFiles, ReadOnlyFileIsNotReplacedButReads) {
    const FilePath path(At("readonly.lcfg"));
    ASSERT_EQ(ReplaceFile(path, Bytes("read only")).status, WriteStatus::Written);
    // Set once the contents are in place, because the file could not be replaced afterwards.
    // Remove clears the attribute at the end of the test.
    ASSERT_TRUE(SetFileAttributesW(Wide(path.native()).c_str(), FILE_ATTRIBUTE_READONLY));
    const WriteOutcome refused = ReplaceFile(path, Bytes("other"));
    EXPECT_EQ(refused.status, WriteStatus::CannotCreate);
    EXPECT_TRUE(refused.error.starts_with("cannot create " + path.native() + ": ")) << refused.error;
    const ReadOutcome read = ReadInputFile(path);
    ASSERT_TRUE(read.bytes.has_value()) << read.error;
    // The attribute stops writing alone: the old bytes must still come back in full.
    EXPECT_EQ(*read.bytes, Bytes("read only"));
    EXPECT_EQ(Names(), std::vector<std::string>{"readonly.lcfg"});
}

// Another program holds the file open and shares it with no one: nothing is lost, the reason is given.
TEST_F(WindowsFiles, FileHeldByAnotherProgramKeepsItsBytesAndTheReasonIsGiven) {
    const FilePath path(At("held.lcfg"));
    ASSERT_EQ(ReplaceFile(path, Bytes("held")).status, WriteStatus::Written);
    // Share mode 0 refuses any further open, even from the same process, so this handle can play
    // the other program.
    HANDLE other = CreateFileW(Wide(path.native()).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const WriteOutcome write = ReplaceFile(path, Bytes("lost?"));
    const ReadOutcome read = ReadInputFile(path);
    // Both attempts are made while the handle is open, and it is closed before the checks so that
    // a failed assertion cannot leave the file locked.
    CloseHandle(other);
    // The test does not fix the stage at which the write fails, only that it does not claim
    // success.
    EXPECT_NE(write.status, WriteStatus::Written);
    EXPECT_FALSE(write.reason.empty());
    EXPECT_NE(write.error.find(path.native()), std::string::npos) << write.error;
    EXPECT_FALSE(read.bytes.has_value());
    EXPECT_TRUE(read.error.starts_with("cannot open " + path.native() + ": ")) << read.error;
    // The proof that nothing was lost has to wait until the handle is closed, as the file cannot
    // be read before.
    EXPECT_EQ(*ReadInputFile(path).bytes, Bytes("held"));
    EXPECT_EQ(Names(), std::vector<std::string>{"held.lcfg"}) << "no temporary file left";
}

TEST_F(WindowsFiles, PathLongerThanMaxPathIsWrittenAndRead) {
    // Two spellings of one path are built side by side. The prefixed one lets CreateDirectoryW
    // pass the limit, while the plain one goes to the functions under test, which must cope with
    // the length themselves.
    std::wstring deep = L"\\\\?\\" + folder_;
    std::string name = Utf8(folder_);
    for (int i = 0; i < 6; ++i) {
        // Each part is a backslash and 50 equal letters, from a to f. Six of them add 306
        // characters, more than the 260 of MAX_PATH before the temporary folder is even counted.
        const std::wstring part = L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        deep += part;
        name += Utf8(part);
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    name += "\\Колонна 1.lcfg";
    ASSERT_GT(Wide(name).size(), static_cast<size_t>(MAX_PATH));
    const WriteOutcome written = ReplaceFile(FilePath(name), Bytes("deep"));
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    const ReadOutcome read = ReadInputFile(FilePath(name));
    ASSERT_TRUE(read.bytes.has_value()) << read.error;
    EXPECT_EQ(*read.bytes, Bytes("deep"));
    // The first write made a new file; this one replaces it, so both ways of placing a file are
    // tried on a long path.
    const WriteOutcome again = ReplaceFile(FilePath(name), Bytes("deeper"));
    EXPECT_EQ(again.status, WriteStatus::Written) << again.error;
    EXPECT_EQ(*ReadInputFile(FilePath(name)).bytes, Bytes("deeper"));
}

TEST_F(WindowsFiles, DevicesFoldersAndEmptyNamesAreNeverWritten) {
    // A device by its bare name, a device name inside the folder and the folder itself. For the
    // write all three give the same status and wording, whereas the read words a folder
    // differently.
    for (const std::string& target : {std::string("NUL"), At("CON"), Utf8(folder_)}) {
        const WriteOutcome o = ReplaceFile(FilePath(target), Bytes("x"));
        EXPECT_EQ(o.status, WriteStatus::NotRegular) << target << ": " << o.error;
        EXPECT_EQ(o.error, target + " is not a regular file; nothing written");
    }
    // An empty name is a failure to create, not a wrong file type, so it has a status of its own.
    EXPECT_EQ(ReplaceFile(FilePath(), Bytes("x")).status, WriteStatus::CannotCreate);
    // An empty listing shows that the device name inside the folder did not turn into an ordinary
    // file and that no temporary was left.
    EXPECT_TRUE(Names().empty());
}

} // namespace

#endif
