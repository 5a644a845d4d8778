// Real files for the tests of reading and writing: raw names, a small file system that fills up, a
// child process that a hang cannot outlive.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filetest {

// Bytes of a file at a name given as bytes; nullopt when it cannot be read.
inline std::optional<std::string> ReadBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char block[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<size_t>(got));
    ::close(fd);
    if (got < 0) return std::nullopt;
    return bytes;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

// A file of `size` bytes that takes no room: for the size cap.
inline bool SparseFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    return ::close(fd) == 0 && ok;
}

// The names in a folder, hidden ones included, "." and ".." not.
inline std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder under the test's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lirv-io-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
        if (!path_.empty())
            ::chmod(path_.c_str(), 0755); // other users pass through, for the tests that drop root
    }
    ~TempFolder() {
        if (!path_.empty()) {
            const std::string command = "rm -rf '" + path_ + "'";
            [[maybe_unused]] const int ignored = std::system(command.c_str());
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A tmpfs of `bytes` bytes mounted on a fresh folder: a file system that really fills up. Mounting
// needs root; mounted() says whether it worked.
class SmallTmpfs {
public:
    explicit SmallTmpfs(size_t bytes) {
        if (!folder_.valid()) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return folder_.path(); }
    std::string operator/(const std::string& name) const { return folder_ / name; }

    // Fills what is left with one file, so that the next write of any size fails.
    bool Fill() const {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string error_;
};

// Writes beyond `bytes` of any file fail with EFBIG while it lives; the signal is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// What a child process reported, or nullopt when it did not end within its time (it is killed) or
// died otherwise. The child runs `work`, which returns the text to report, and nothing else.
template <class Work> std::optional<std::string> RunBounded(unsigned seconds, Work work) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds); // SIGALRM ends the child if work hangs
        const std::string report = work();
        size_t done = 0;
        while (done < report.size()) {
            const ssize_t put = ::write(channel[1], report.data() + done, report.size() - done);
            if (put <= 0) break;
            done += static_cast<size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char block[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], block, sizeof block)) > 0)
        report.append(block, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report;
}

// The user "nobody" (uid and gid 65534, no other groups), for runs where root's rights would hide a
// permission check. Only in a child: the test's own process keeps its rights.
inline bool BecomeNobody() {
    const gid_t none[] = {65534};
    return ::setgroups(1, none) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
           ::setresuid(65534, 65534, 65534) == 0;
}

// A child process that strace holds at the entry of a system call, so that a test can act while a
// write stands at that point: create the target meanwhile, or end the writer by a signal. The child
// waits until strace has taken it, then runs `work` and exits with what it returns. Every call
// named in `calls` (strace's names, comma-separated) is held `delayMs` milliseconds, at its entry or,
// with `afterTheCall`, once it has done its work.
class HeldChild {
public:
    template <class Work>
    HeldChild(const std::string& calls, unsigned delayMs, Work work, bool afterTheCall = false) {
        int go[2];
        if (::pipe2(go, O_CLOEXEC) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(go[1]);
            ::alarm(30); // a hang cannot outlive the test
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1) ::_exit(126);
            // LeakSanitizer cannot run under a tracer: a sanitized program exec'd here would fail at exit.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string options =
                std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            ::_exit(work());
        }
        ::close(go[0]);
        if (child_ < 0) {
            ::close(go[1]);
            return;
        }
        const std::string pid = std::to_string(child_);
        const std::string inject = "inject=" + calls + (afterTheCall ? ":delay_exit=" : ":delay_enter=") +
                                   std::to_string(delayMs * 1000);
        const std::string trace = "trace=" + calls;
        tracer_ = ::fork();
        if (tracer_ == 0) {
            ::execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e", inject.c_str(),
                     "-p", pid.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const bool traced =
            WaitFor([&] { return StatusField("TracerPid:") != "0" && !StatusField("TracerPid:").empty(); });
        const char byte = 1;
        const bool started = ::write(go[1], &byte, 1) == 1;
        ::close(go[1]);
        held_ = traced && started && WaitFor([&] { return InHeldCall(calls); });
    }
    ~HeldChild() {
        if (child_ > 0 && !waited_) {
            ::kill(child_, SIGKILL);
            Wait();
        }
    }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    // Whether the child stands at one of the calls now.
    bool held() const { return held_; }
    pid_t pid() const { return child_; }

    // The child's wait status, once it and strace have ended.
    int Wait() {
        int status = 0;
        if (child_ > 0 && !waited_) {
            while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = status;
            waited_ = true;
        }
        if (tracer_ > 0) {
            while (::waitpid(tracer_, &status, 0) < 0 && errno == EINTR) {
            }
            tracer_ = -1;
        }
        return status_;
    }

private:
    template <class Condition> static bool WaitFor(Condition condition) {
        for (int i = 0; i < 2000; ++i) {
            if (condition()) return true;
            ::usleep(5000);
        }
        return false;
    }

    std::string StatusField(const std::string& name) const {
        std::ifstream status("/proc/" + std::to_string(child_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(name, 0) == 0) {
                std::istringstream value(line.substr(name.size()));
                std::string v;
                value >> v;
                return v;
            }
        return {};
    }

    // /proc/PID/syscall starts with the number of the call the process is in, "running" outside one.
    bool InHeldCall(const std::string& calls) const {
        std::ifstream file("/proc/" + std::to_string(child_) + "/syscall");
        long number = -1;
        if (!(file >> number)) return false;
        std::istringstream names(calls);
        std::string name;
        while (std::getline(names, name, ','))
            if (SyscallNumber(name) == number) return true;
        return false;
    }

    static long SyscallNumber(const std::string& name) {
        struct Known {
            const char* name;
            long number;
        };
        static const Known known[] = {{"fsync", SYS_fsync},       {"rename", SYS_rename},
                                      {"renameat", SYS_renameat}, {"renameat2", SYS_renameat2},
                                      {"linkat", SYS_linkat},     {"link", SYS_link}};
        for (const Known& k : known)
            if (name == k.name) return k.number;
        return -2;
    }

    pid_t child_ = -1;
    pid_t tracer_ = -1;
    bool held_ = false;
    bool waited_ = false;
    int status_ = 0;
};

} // namespace filetest
