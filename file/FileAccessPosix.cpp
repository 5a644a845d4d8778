// The system calls behind FileAccess.h, for Linux and other POSIX systems; a Windows build puts its own
// file in place of this one.
#include "file/FileAccess.h"
#include "file/ReadUpToCap.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Closes on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // close(2) reports late write errors (NFS, quotas): the caller must see its result.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// A read of a file descriptor for the read loops; an interrupted read is tried again.
auto ReadCall(int fd, int& error) {
    return [fd, &error](uint8_t* destination, size_t count) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t got = ::read(fd, destination, count);
            if (got >= 0) return got;
            if (errno == EINTR) continue;
            error = errno;
            return ReadFailed;
        }
    };
}

ReadError ReadDescriptor(int fd, size_t expected, InputBytes& bytes, int& error) {
    return ReadUpToCap(expected, bytes, ReadCall(fd, error));
}

bool WriteAll(int fd, std::span<const uint8_t> bytes, int& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (put == 0) { // not expected of a regular file; do not spin
            error = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that a write to `path` replaces: the path itself, or for a link the file it names, found
// the way open(2) finds it so that the kernel's rules for links in shared folders apply.
struct Target {
    std::string name;    // where the new file is renamed to
    bool exists = false; // something stands there
    struct stat info {}; // what stands there, when exists
    int error = 0;       // why the target cannot be resolved
};

Target ResolveTarget(const std::string& path) {
    Target target;
    target.name = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) target.error = errno;
        return target; // a new file
    }
    if (!S_ISLNK(link.st_mode)) {
        target.exists = true;
        target.info = link;
        return target;
    }
    // O_PATH opens no device and no pipe: it only finds the file.
    const Descriptor found(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (found.get() < 0) {
        target.error = errno; // a dangling link is not followed to create a file elsewhere
        return target;
    }
    struct stat info {};
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved || ::fstat(found.get(), &info) != 0) {
        target.error = errno;
        std::free(resolved);
        return target;
    }
    target.name = resolved;
    std::free(resolved);
    struct stat named {};
    if (::stat(target.name.c_str(), &named) != 0 || named.st_dev != info.st_dev ||
        named.st_ino != info.st_ino) {
        target.error = EAGAIN; // the link changed meanwhile
        return target;
    }
    target.exists = true;
    target.info = info;
    return target;
}

// Owner and group first: a change of owner clears the set-id bits, which the mode then puts back.
// A user who may not give the file away (not root) keeps the group where they belong to it; where
// they do not, the group bits are dropped, so that no group gains access that had none.
bool KeepOwnerAndMode(int fd, const struct stat& old, int& error) {
    mode_t mode = old.st_mode & 07777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) {
            error = errno;
            return false;
        }
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            if (errno != EPERM) {
                error = errno;
                return false;
            }
            mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
        }
        mode &= ~static_cast<mode_t>(S_ISUID); // not for a file another user now owns
    }
    if (::fchmod(fd, mode) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// Blocks from this size on are mapped on their own, aligned to it, so that the system can back them
// with huge pages.
constexpr size_t HugePage = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void* AllocateInputMemory(size_t bytes) {
    if (bytes < HugePage) return ::operator new(bytes);
    const size_t size = MappedSize(bytes);
    // One huge page more than needed, then the unaligned ends given back.
    void* mapped =
        ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const uintptr_t end = start + size + HugePage; end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
#if defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // only advice: without it, small pages
#endif
    return reinterpret_cast<void*>(aligned);
}

void FreeInputMemory(void* memory, size_t bytes) {
    if (bytes < HugePage) {
        ::operator delete(memory);
        return;
    }
    ::munmap(memory, MappedSize(bytes));
}

namespace {

// Opens a regular file of at most MaxInputBytes for reading into fd, with its size; otherwise the
// reason, and nothing is read.
std::string OpenInput(const FilePath& path, const std::string& shown, Descriptor& fd, size_t& size) {
    // Non-blocking, so that a pipe without a writer or a serial line does not hang the open.
    fd.reset(::open(path.native().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return "cannot open " + shown + ": " + Reason(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return "cannot read " + shown + ": " + Reason(errno);
    if (S_ISDIR(info.st_mode)) return shown + " is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return shown + " is not a regular file";
    if (static_cast<uintmax_t>(info.st_size) > MaxInputBytes) return LargerThanCap(shown);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return "cannot read " + shown + ": " + Reason(errno);
    size = static_cast<size_t>(info.st_size);
    return {};
}

} // namespace

ReadOutcome ReadInputFile(const FilePath& path) {
    const std::string shown = path.display();
    Descriptor fd;
    size_t size = 0;
    if (std::string refused = OpenInput(path, shown, fd, size); !refused.empty())
        return {std::nullopt, std::move(refused)};
    InputBytes bytes;
    int error = 0;
    switch (ReadDescriptor(fd.get(), size, bytes, error)) {
    case ReadError::TooLarge:
        return {std::nullopt, LargerThanCap(shown)}; // it grew while read
    case ReadError::System:
        return {std::nullopt, "cannot read " + shown + ": " + Reason(error)};
    case ReadError::None:
        break;
    }
    return {std::move(bytes), {}};
}

std::string ReadInputFileInPieces(const FilePath& path, PieceSink& sink) {
    const std::string shown = path.display();
    Descriptor fd;
    size_t size = 0;
    if (std::string refused = OpenInput(path, shown, fd, size); !refused.empty()) return refused;
    int error = 0;
    switch (ReadPiecesUpToCap(sink, ReadCall(fd.get(), error))) {
    case ReadError::TooLarge:
        return LargerThanCap(shown); // it grew while read
    case ReadError::System:
        return "cannot read " + shown + ": " + Reason(error);
    case ReadError::None:
        break;
    }
    return {};
}

ReadOutcome ReadStandardInput() {
    struct stat info {};
    size_t expected = 0;
    if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uintmax_t>(info.st_size) > MaxInputBytes)
            return {std::nullopt, LargerThanCap("the standard input")};
        expected = static_cast<size_t>(info.st_size);
    }
    InputBytes bytes;
    int error = 0;
    switch (ReadDescriptor(STDIN_FILENO, expected, bytes, error)) {
    case ReadError::TooLarge:
        return {std::nullopt, LargerThanCap("the standard input")};
    case ReadError::System:
        return {std::nullopt, "cannot read the standard input: " + Reason(error)};
    case ReadError::None:
        break;
    }
    return {std::move(bytes), {}};
}

bool PathExists(const FilePath& path) {
    struct stat info {};
    return ::lstat(path.native().c_str(), &info) == 0;
}

WriteOutcome ReplaceFile(const FilePath& path, std::span<const uint8_t> bytes) {
    const std::string shown = path.display();
    const auto outcome = [&](WriteStatus status, int error) {
        WriteOutcome o;
        o.status = status;
        o.reason = Reason(error);
        o.error = (status == WriteStatus::CannotCreate ? "cannot create " : "cannot write ") + shown + ": " +
                  o.reason;
        if (status == WriteStatus::Failed) o.error += "; nothing written";
        return o;
    };

    if (path.empty()) return outcome(WriteStatus::CannotCreate, ENOENT);
    const Target target = ResolveTarget(path.native());
    if (target.error != 0) return outcome(WriteStatus::CannotCreate, target.error);
    if (target.exists) {
        // Never replace a pipe, a device or a folder by a regular file.
        if (!S_ISREG(target.info.st_mode)) {
            WriteOutcome o;
            o.status = WriteStatus::NotRegular;
            o.reason = "not a regular file";
            o.error = shown + " is not a regular file; nothing written";
            return o;
        }
        // A file we may not write stays as it is, although its folder would allow the rename.
        if (::faccessat(AT_FDCWD, target.name.c_str(), W_OK, AT_EACCESS) != 0)
            return outcome(WriteStatus::CannotCreate, errno);
    }

    const std::string folder = FolderOf(target.name);
    // Hidden and named after the file, so that one left by a crash is recognisable.
    std::string temporary = folder + "/." + BaseOf(target.name).substr(0, 200) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC)); // O_CREAT | O_EXCL, mode 0600
    if (fd.get() < 0) return outcome(WriteStatus::CannotCreate, errno);

    int error = 0;
    const bool ready = WriteAll(fd.get(), bytes, error) &&
                       (target.exists ? KeepOwnerAndMode(fd.get(), target.info, error)
                                      : (::fchmod(fd.get(), 0600) == 0 || ((error = errno), false))) &&
                       (::fsync(fd.get()) == 0 || ((error = errno), false)) &&
                       (fd.release() == 0 || ((error = errno), false)) &&
                       (::rename(temporary.c_str(), target.name.c_str()) == 0 || ((error = errno), false));
    if (!ready) {
        ::unlink(temporary.c_str());
        return outcome(WriteStatus::Failed, error);
    }

    // The rename itself is durable only once the folder is synced.
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        WriteOutcome o;
        o.status = WriteStatus::Failed;
        o.reason = Reason(errno);
        o.error = shown + " was replaced, but its folder could not be synced: " + o.reason;
        return o;
    }
    return {};
}
