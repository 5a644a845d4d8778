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
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
// the way open(2) finds it.
struct Target {
    std::string name;         // where the new file is renamed to
    bool exists = false;      // something stands there
    bool foreignLink = false; // a link of another user in a shared sticky folder: not followed
    struct stat info {};      // what stands there, when exists
    int error = 0;            // why the target cannot be resolved
};

// The kernel's rule for links in shared folders (fs.protected_symlinks), applied by us since it may
// be off: in a sticky folder that everyone may write, a link is followed only when it is the folder
// owner's or the writer's own; anyone else's could send our write to a file of their choosing.
bool LinkIsForeign(const std::string& link, const struct stat& linkInfo) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return true; // cannot tell: not followed
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && linkInfo.st_uid != folder.st_uid && linkInfo.st_uid != ::geteuid();
}

// Walks a chain of links to its end, refusing at the first foreign one.
bool ChainHasForeignLink(std::string path, int& error) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return false; // the open below finds why
        if (!S_ISLNK(info.st_mode)) return false;
        if (LinkIsForeign(path, info)) return true;
        std::string content(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), content.data(), content.size());
        if (n < 0) return false;
        content.resize(static_cast<size_t>(n));
        path = content.starts_with('/') ? content : FolderOf(path) + "/" + content;
    }
    error = ELOOP;
    return false;
}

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
    if (ChainHasForeignLink(path, target.error)) {
        target.foreignLink = true;
        return target;
    }
    if (target.error != 0) return target;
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

namespace {

// The one temporary of this process that has a name, while it has one. A signal that would end the
// program removes it first, if the name still is that file; the signal's own disposition then does
// what it would have done.
struct NamedTemporary {
    std::atomic<int> folder{-1};
    char name[NAME_MAX + 1] = {};
    dev_t device = 0;
    ino_t inode = 0;
};
NamedTemporary pendingTemporary;
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(EndingSignals)];

void RemoveTemporaryAndResend(int signal) {
    const int saved = errno;
    const int folder = pendingTemporary.folder.exchange(-1);
    struct stat named {};
    if (folder >= 0 && ::fstatat(folder, pendingTemporary.name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == pendingTemporary.device && named.st_ino == pendingTemporary.inode)
        ::unlinkat(folder, pendingTemporary.name, 0);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        if (EndingSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
    ::raise(signal); // delivered once this handler returns, to the disposition put back
    errno = saved;
}

// While it lives, a signal that ends the program first removes the named temporary. Only the signals
// whose disposition is the default are taken: one the program ignores or handles stays its own.
// Until arm() they wait in this thread, so that none comes between the name's making and its record.
class TemporaryGuard {
public:
    TemporaryGuard() {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndResend;
        sigemptyset(&action.sa_mask);
        for (const int signal : EndingSignals)
            sigaddset(&action.sa_mask, signal);
        ::pthread_sigmask(SIG_BLOCK, &action.sa_mask, &mask_);
        blocked_ = true;
        for (size_t i = 0; i < std::size(EndingSignals); ++i) {
            struct sigaction current {};
            ::sigaction(EndingSignals[i], nullptr, &current);
            taken_[i] = current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO);
            if (taken_[i]) ::sigaction(EndingSignals[i], &action, &previousActions[i]);
        }
    }
    // `name` in `folder` is now the file open as `fd`, made by us.
    void arm(int folder, const std::string& name, int fd) {
        struct stat ours {};
        if (::fstat(fd, &ours) == 0) {
            std::snprintf(pendingTemporary.name, sizeof pendingTemporary.name, "%s", name.c_str());
            pendingTemporary.device = ours.st_dev;
            pendingTemporary.inode = ours.st_ino;
            pendingTemporary.folder.store(folder);
        }
        unblock();
    }
    // The name is gone (renamed or removed): a signal from now on has nothing to remove.
    void disarm() { pendingTemporary.folder.store(-1); }
    // The signals go back to what they were; one that came meanwhile then takes its course.
    ~TemporaryGuard() {
        disarm();
        for (size_t i = 0; i < std::size(EndingSignals); ++i)
            if (taken_[i]) ::sigaction(EndingSignals[i], &previousActions[i], nullptr);
        unblock();
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    void unblock() {
        if (blocked_) ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        blocked_ = false;
    }

    bool taken_[std::size(EndingSignals)] = {};
    sigset_t mask_{};
    bool blocked_ = false;
};

// Hidden and named after the file, so that a name seen meanwhile tells whose it is.
std::string TemporaryName(const std::string& base, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%u.tmp", static_cast<int>(::getpid()), counter++, attempt);
    // Appended piece by piece: "." + a temporary string trips a false -Wrestrict in GCC 12's inlining.
    std::string name = ".";
    name.append(base, 0, 200);
    name += suffix;
    return name;
}

// Removes the name only while it is still the file we made: never a file another process put there.
void RemoveOurName(int folder, const std::string& name, int fd) {
    struct stat ours {
    }, named{};
    if (::fstat(fd, &ours) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        ours.st_dev == named.st_dev && ours.st_ino == named.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
}

// Gives an unnamed file a name, failing with EEXIST when something stands there.
int LinkUnnamed(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return errno;
    // without /proc only a process allowed to look up any file may name it
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// Moves a named temporary to `name` without replacing anything.
int RenameNoReplace(int folder, const std::string& from, const std::string& name) {
    if (::renameat2(folder, from.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // a file system without it: a hard link fails the same way when the name is taken
    if (::linkat(folder, from.c_str(), folder, name.c_str(), 0) != 0) return errno;
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
}

std::atomic<bool> namedTemporariesOnly{false};

struct Written {
    int error = 0;
    bool exists = false; // the name was taken: nothing placed
};

// Writes the bytes to a file that is unnamed while it is written, or named only under the guard
// where the file system has no unnamed files, and places it at `base` in `folder`.
Written WriteAndPlace(int folder, const std::string& base, std::span<const uint8_t> bytes,
                      Placement placement, const Target& target, bool& created) {
    Written result;
    const auto fail = [&](int error) {
        result.error = error;
        return result;
    };
    const auto prepare = [&](int fd) {
        int error = 0;
        // 0600 before the first byte, whatever the mask made of the mode asked for
        const bool ok = (::fchmod(fd, 0600) == 0 || ((error = errno), false)) && WriteAll(fd, bytes, error) &&
                        (!target.exists || KeepOwnerAndMode(fd, target.info, error)) &&
                        (::fsync(fd) == 0 || ((error = errno), false));
        return ok ? 0 : error;
    };

    Descriptor fd(namedTemporariesOnly ? -1 : ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (namedTemporariesOnly) errno = EOPNOTSUPP;
    if (fd.get() >= 0) {
        created = true;
        if (const int error = prepare(fd.get())) return fail(error);
        if (placement == Placement::NewOnly) {
            const int error = LinkUnnamed(fd.get(), folder, base);
            if (error == EEXIST)
                result.exists = true;
            else if (error != 0)
                result.error = error;
            return result; // closed unchecked: the sync above has reported what the close could
        }
        // No call replaces a name by an unnamed file: it takes a name of its own for the rename.
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::string temporary = TemporaryName(base, attempt);
            TemporaryGuard guard;
            const int error = LinkUnnamed(fd.get(), folder, temporary);
            if (error == EEXIST) continue;
            if (error != 0) return fail(error);
            guard.arm(folder, temporary, fd.get());
            if (::renameat(folder, temporary.c_str(), folder, base.c_str()) != 0) {
                const int renameError = errno;
                RemoveOurName(folder, temporary, fd.get());
                return fail(renameError);
            }
            guard.disarm();
            return result;
        }
        return fail(EEXIST);
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(errno);

    // A file system without unnamed files: a named one, removed by a signal that ends the program.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = TemporaryName(base, attempt);
        TemporaryGuard guard;
        fd.reset(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno == EEXIST) continue;
        if (fd.get() < 0) return fail(errno);
        guard.arm(folder, temporary, fd.get());
        created = true;
        int error = prepare(fd.get());
        if (error == 0) {
            error = placement == Placement::NewOnly
                        ? RenameNoReplace(folder, temporary, base)
                        : (::renameat(folder, temporary.c_str(), folder, base.c_str()) == 0 ? 0 : errno);
        }
        if (error != 0) {
            RemoveOurName(folder, temporary, fd.get());
            guard.disarm();
            if (error == EEXIST && placement == Placement::NewOnly)
                result.exists = true;
            else
                result.error = error;
            return result;
        }
        guard.disarm();
        return result;
    }
    return fail(EEXIST);
}

} // namespace

WriteOutcome StoreFile(const FilePath& path, std::span<const uint8_t> bytes, Placement placement) {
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
    const auto refused = [&](WriteStatus status, const char* reason, const std::string& error) {
        WriteOutcome o;
        o.status = status;
        o.reason = reason;
        o.error = error;
        return o;
    };
    const auto exists = [&] {
        return refused(WriteStatus::Exists, "exists", shown + " exists; nothing written");
    };

    if (path.empty()) return outcome(WriteStatus::CannotCreate, ENOENT);
    Target target;
    if (placement == Placement::Replace) {
        target = ResolveTarget(path.native());
        if (target.foreignLink)
            return refused(WriteStatus::ForeignLink, "a link that another user made in a shared folder",
                           shown + " is a link that another user made in a shared folder; nothing written");
        if (target.error != 0) return outcome(WriteStatus::CannotCreate, target.error);
        if (target.exists) {
            // Never replace a pipe, a device or a folder by a regular file.
            if (!S_ISREG(target.info.st_mode))
                return refused(WriteStatus::NotRegular, "not a regular file",
                               shown + " is not a regular file; nothing written");
            // A file we may not write stays as it is, although its folder would allow the rename.
            if (::faccessat(AT_FDCWD, target.name.c_str(), W_OK, AT_EACCESS) != 0)
                return outcome(WriteStatus::CannotCreate, errno);
        }
    } else {
        target.name = path.native();
        // Only spares the work: the placement itself never replaces what comes meanwhile.
        if (PathExists(path)) return exists();
    }

    // Every later step goes through the folder's descriptor: a folder renamed meanwhile takes the
    // file with it, and a temporary is removed from where it was made.
    const std::string base = BaseOf(target.name);
    const Descriptor folder(::open(FolderOf(target.name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return outcome(WriteStatus::CannotCreate, errno);
    bool created = false;
    const Written written = WriteAndPlace(folder.get(), base, bytes, placement, target, created);
    if (written.exists) return exists();
    if (written.error != 0)
        return outcome(created ? WriteStatus::Failed : WriteStatus::CannotCreate, written.error);

    // The new name is durable only once the folder is synced. A folder we may write but not read
    // cannot be opened for it: the file is in place all the same, and that is said as a note.
    WriteOutcome done;
    const Descriptor sync(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sync.get() < 0 || (::fsync(sync.get()) != 0 && errno != EINVAL))
        done.note = shown + " was written, but its folder could not be synced: " + Reason(errno);
    return done;
}

void UseNamedTemporariesOnly(bool named) {
    namedTemporariesOnly = named;
}

WriteOutcome ReplaceFile(const FilePath& path, std::span<const uint8_t> bytes) {
    return StoreFile(path, bytes, Placement::Replace);
}
