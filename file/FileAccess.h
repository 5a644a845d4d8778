// The one way configurations and inputs are read from and written to files, for the window and lirvctl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_WIN32)
// windows.h makes ReplaceFile a macro for ReplaceFileW. Included here, before any use of our
// ReplaceFile, its include guard keeps it from coming back once the macro is taken away.
#include <windows.h>
#undef ReplaceFile
#endif

// A file name as the system takes it: on Linux the bytes given, never re-encoded. On Windows UTF-8,
// which the file calls turn into the UTF-16 that the wide-character API takes.
class FilePath {
public:
    using Native = std::string;

    FilePath() = default;
    explicit FilePath(Native native) : native_(std::move(native)) {}

    const Native& native() const { return native_; }
    bool empty() const { return native_.empty(); }

    // The name for a message: UTF-8 as given, with control bytes and bytes that are not UTF-8 as \xNN,
    // so that a name can neither drive the terminal nor be shown as another name.
    std::string display() const;

private:
    Native native_;
};

// Control bytes (C0, DEL and the C1 range) and bytes outside well-formed UTF-8 as \xNN.
std::string EscapeForDisplay(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at bytes[at], or 0 when none starts there.
size_t Utf8SequenceLength(std::string_view bytes, size_t at);

// Inputs larger than this are refused: a configuration is 5134 bytes, and memory stays bounded.
inline constexpr size_t MaxInputBytes = size_t{64} * 1024 * 1024;

// Memory for an input read whole. Fresh pages come from the system zeroed, so the bytes are left
// uninitialised until the read fills them, and large blocks are asked for in huge pages where the
// system offers them: a 64 MiB read then costs tens of page faults, not sixteen thousand.
void* AllocateInputMemory(size_t bytes);
void FreeInputMemory(void* memory, size_t bytes);

template <class T> struct InputAllocator {
    using value_type = T;
    InputAllocator() = default;
    template <class U> InputAllocator(const InputAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateInputMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeInputMemory(p, n * sizeof(T)); }
    // resize() default-initialises: a byte is not cleared only to be overwritten by the read.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const InputAllocator<U>&) const noexcept { return true; }
};

using InputBytes = std::vector<uint8_t, InputAllocator<uint8_t>>;

struct ReadOutcome {
    std::optional<InputBytes> bytes;
    std::string error; // one line naming the file and the reason, when bytes is empty
};

// A regular file of at most MaxInputBytes, read whole. A pipe or a device is refused without blocking
// and without reading from it.
ReadOutcome ReadInputFile(const FilePath& path);

// Where a file read in pieces goes: each piece is read into room() and then handed on with took().
class PieceSink {
public:
    virtual std::span<uint8_t> room() = 0;
    virtual void took(size_t n) = 0; // the first n bytes of room() are the file's next bytes

protected:
    ~PieceSink() = default;
};

// ReadInputFile's checks, refusals and messages, with the bytes handed to `sink` in pieces instead
// of held whole, so that memory and cache stay small whatever the file's size. Empty when the file
// was read to its end; otherwise the one line ReadInputFile would give, and what the sink took is
// to be dropped.
std::string ReadInputFileInPieces(const FilePath& path, PieceSink& sink);

// The standard input, whatever it is, up to MaxInputBytes.
ReadOutcome ReadStandardInput();

// Whether anything stands at the name, a dangling link included.
bool PathExists(const FilePath& path);

enum class WriteStatus {
    Written,
    Exists,       // a new file was asked for and something stands at the name: nothing touched
    CannotCreate, // not allowed to write there, or no file can be made in the folder: nothing touched
    NotRegular,   // something other than a regular file stands there: nothing touched
    ForeignLink,  // a link that another user made in a shared sticky folder: not followed, nothing touched
    Failed,       // writing or completing failed: a file that stood there is as it was
};

struct WriteOutcome {
    WriteStatus status = WriteStatus::Written;
    std::string reason; // the system's reason, e.g. "No space left on device"
    std::string error;  // one line naming the file and the reason, when not written
    // When written: one line about what could not be done after the file was in place, e.g. that its
    // folder could not be synced. The file is written all the same.
    std::string note;
};

// How a finished file takes its name.
enum class Placement {
    NewOnly, // never replaces anything: something at the name, however it came there, gives Exists
    Replace, // replaces a regular file that stands there, or makes a new one
};

// Writes `bytes` whole to a file that has no name in the folder until it is complete and synced, then
// gives it the name the way `placement` says, and syncs the folder. No temporary outlives the call,
// not even when a signal ends the program meanwhile. A new file is readable and writable by its owner
// only. With Replace, a file replaced keeps its owner, group and mode where the system lets us set
// them, and a link is written through: the file it names is replaced and the link stays; a link that
// another user made in a sticky folder that everyone may write is not followed (ForeignLink).
WriteOutcome StoreFile(const FilePath& path, std::span<const uint8_t> bytes, Placement placement);

// StoreFile with Placement::Replace.
WriteOutcome ReplaceFile(const FilePath& path, std::span<const uint8_t> bytes);

#if !defined(_WIN32)
// Makes every later write take a named temporary, as on a file system that has no unnamed files, so
// that tests reach that path on any disk. The program never calls it.
void UseNamedTemporariesOnly(bool named);
#endif
