// The system calls behind FileAccess.h for Windows: wide-character calls only, so that a name reaches
// the file system as the user wrote it whatever the ANSI code page. FilePath holds UTF-8 here.
#include "file/FileAccess.h"
#include "file/ReadUpToCap.h"

#include <windows.h> // after FileAccess.h, which takes back its ReplaceFile macro

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <new>

namespace {

std::string Utf8(const wchar_t* text, int length) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// The system's text for an error, in the user's language, without its full stop and line end.
std::string Reason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n ? Utf8(text, static_cast<int>(n)) : std::string();
    LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    if (out.empty()) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "error %lu", static_cast<unsigned long>(code));
        out = fallback;
    }
    return out;
}

// UTF-8 to the wide name the system takes. A name longer than MAX_PATH goes as "\\?\" + its full
// path, which lifts the limit; a shorter one stays as given, so that NUL and CON mean the devices.
bool WideName(const std::string& utf8, std::wstring& wide) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.assign(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), n);
    if (wide.size() >= MAX_PATH - 12 && wide.rfind(L"\\\\", 0) != 0) {
        const DWORD full = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        if (full == 0) return false;
        std::wstring absolute(full, L'\0');
        const DWORD got = GetFullPathNameW(wide.c_str(), full, absolute.data(), nullptr);
        if (got == 0 || got >= full) return false;
        absolute.resize(got);
        wide =
            (absolute.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + absolute.substr(2) : L"\\\\?\\" + absolute);
    }
    return true;
}

// NUL, CON, COM1 and the rest name devices in every folder, with any extension; the system itself
// tells them (ntdll's own rule, which Windows and Wine share).
bool IsDeviceName(const std::wstring& name) {
    using IsDosDeviceNameFn = ULONG(__stdcall*)(const wchar_t*);
    static const auto isDosDeviceName = reinterpret_cast<IsDosDeviceNameFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlIsDosDeviceName_U")));
    return isDosDeviceName && isDosDeviceName(name.c_str()) != 0;
}

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    void reset(HANDLE h) {
        if (valid()) CloseHandle(h_);
        h_ = h;
    }
    bool close() {
        const bool ok = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// A read of a handle for the read loops; a pipe whose writer closed it has reached its end.
auto ReadCall(HANDLE h, DWORD& error) {
    return [h, &error](uint8_t* destination, size_t count) -> std::ptrdiff_t {
        DWORD got = 0;
        if (ReadFile(h, destination, static_cast<DWORD>(count), &got, nullptr)) return got;
        error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
        return ReadFailed;
    };
}

ReadError ReadHandle(HANDLE h, size_t expected, InputBytes& bytes, DWORD& error) {
    return ReadUpToCap(expected, bytes, ReadCall(h, error));
}

} // namespace

// The read fills the bytes; nothing clears them before.
void* AllocateInputMemory(size_t bytes) {
    return ::operator new(bytes);
}

void FreeInputMemory(void* memory, size_t) {
    ::operator delete(memory);
}

namespace {

// A security descriptor that gives the current user, and no one else, full control; not inherited
// from the folder. Empty when the user's identity cannot be read.
class OwnerOnly {
public:
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> user(size);
        const bool got = size && GetTokenInformation(token, TokenUser, user.data(), size, &size);
        CloseHandle(token);
        if (!got) return;
        wchar_t* sid = nullptr;
        if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) return;
        // Protected (P): no ACE of the folder comes in; the one ACE grants the user full access (FA).
        const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        LocalFree(sid);
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_,
                                                             nullptr);
    }
    ~OwnerOnly() { LocalFree(descriptor_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;
    PSECURITY_DESCRIPTOR get() const { return descriptor_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

bool WriteAll(HANDLE h, std::span<const uint8_t> bytes, DWORD& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        const DWORD chunk = left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
        DWORD put = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &put, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (put == 0) {
            error = ERROR_WRITE_FAULT;
            return false;
        }
        done += put;
    }
    return true;
}

// The new file gets the old one's DACL, as it stood (inherited or protected), so that the replace
// changes who may open it no more than a write in place would.
bool KeepAccess(const std::wstring& old, HANDLE file, DWORD& error) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    error = GetNamedSecurityInfoW(old.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &dacl, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION | (control & SE_DACL_PROTECTED ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION);
    error = SetSecurityInfo(file, SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
    return error == ERROR_SUCCESS;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    return path.substr(0, slash + 1);
}

std::wstring BaseOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

namespace {

// Opens a file on disk of at most MaxInputBytes for reading into h, with its size; otherwise the
// reason, and nothing is read.
std::string OpenInput(const FilePath& path, const std::string& shown, Handle& h, size_t& size) {
    std::wstring name;
    if (!WideName(path.native(), name)) return "cannot open " + shown + ": " + Reason(ERROR_INVALID_NAME);
    if (IsDeviceName(name)) return shown + " is not a regular file";
    // Shared with writers and renamers, as another program may keep the file open; BACKUP_SEMANTICS
    // opens a folder too, so that it is told apart from a missing file.
    h.reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) return "cannot open " + shown + ": " + Reason(GetLastError());
    if (GetFileType(h.get()) != FILE_TYPE_DISK) return shown + " is not a regular file";
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.get(), &info))
        return "cannot read " + shown + ": " + Reason(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return shown + " is a folder, not a file";
    const uint64_t bytes = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (bytes > MaxInputBytes) return LargerThanCap(shown);
    size = static_cast<size_t>(bytes);
    return {};
}

} // namespace

ReadOutcome ReadInputFile(const FilePath& path) {
    const std::string shown = path.display();
    Handle h;
    size_t size = 0;
    if (std::string refused = OpenInput(path, shown, h, size); !refused.empty())
        return {std::nullopt, std::move(refused)};
    InputBytes bytes;
    DWORD error = 0;
    switch (ReadHandle(h.get(), size, bytes, error)) {
    case ReadError::TooLarge:
        return {std::nullopt, LargerThanCap(shown)};
    case ReadError::System:
        return {std::nullopt, "cannot read " + shown + ": " + Reason(error)};
    case ReadError::None:
        break;
    }
    return {std::move(bytes), {}};
}

std::string ReadInputFileInPieces(const FilePath& path, PieceSink& sink) {
    const std::string shown = path.display();
    Handle h;
    size_t size = 0;
    if (std::string refused = OpenInput(path, shown, h, size); !refused.empty()) return refused;
    DWORD error = 0;
    switch (ReadPiecesUpToCap(sink, ReadCall(h.get(), error))) {
    case ReadError::TooLarge:
        return LargerThanCap(shown);
    case ReadError::System:
        return "cannot read " + shown + ": " + Reason(error);
    case ReadError::None:
        break;
    }
    return {};
}

ReadOutcome ReadStandardInput() {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == INVALID_HANDLE_VALUE || in == nullptr) return {InputBytes{}, {}}; // none: empty
    size_t expected = 0;
    LARGE_INTEGER size{};
    if (GetFileType(in) == FILE_TYPE_DISK && GetFileSizeEx(in, &size)) {
        if (static_cast<uint64_t>(size.QuadPart) > MaxInputBytes)
            return {std::nullopt, LargerThanCap("the standard input")};
        expected = static_cast<size_t>(size.QuadPart);
    }
    InputBytes bytes;
    DWORD error = 0;
    switch (ReadHandle(in, expected, bytes, error)) {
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
    std::wstring name;
    return WideName(path.native(), name) && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// Marks an open file to go when its last handle closes, or takes the mark back: a temporary so marked
// goes with the process, however it ends.
bool DeleteOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

} // namespace

WriteOutcome StoreFile(const FilePath& path, std::span<const uint8_t> bytes, Placement placement) {
    const std::string shown = path.display();
    const auto outcome = [&](WriteStatus status, DWORD error) {
        WriteOutcome o;
        o.status = status;
        o.reason = Reason(error);
        o.error = (status == WriteStatus::CannotCreate ? "cannot create " : "cannot write ") + shown + ": " +
                  o.reason;
        if (status == WriteStatus::Failed) o.error += "; nothing written";
        return o;
    };
    const auto exists = [&] {
        WriteOutcome o;
        o.status = WriteStatus::Exists;
        o.reason = "exists";
        o.error = shown + " exists; nothing written";
        return o;
    };
    const auto notRegular = [&] {
        WriteOutcome o;
        o.status = WriteStatus::NotRegular;
        o.reason = "not a regular file";
        o.error = shown + " is not a regular file; nothing written";
        return o;
    };

    std::wstring target;
    if (path.empty()) return outcome(WriteStatus::CannotCreate, ERROR_PATH_NOT_FOUND);
    if (!WideName(path.native(), target)) return outcome(WriteStatus::CannotCreate, ERROR_INVALID_NAME);
    if (IsDeviceName(target)) return notRegular();

    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool standing = attributes != INVALID_FILE_ATTRIBUTES;
    // Only spares the work: the move below never replaces what comes meanwhile.
    if (standing && placement == Placement::NewOnly) return exists();
    if (!standing && GetLastError() != ERROR_FILE_NOT_FOUND) {
        // NUL, CON and the like have no attributes but open as devices.
        const Handle probe(CreateFileW(target.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (probe.valid()) return notRegular();
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return outcome(WriteStatus::CannotCreate, error);
    }
    if (standing) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return notRegular();
        const Handle probe(CreateFileW(target.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        if (probe.valid() && GetFileType(probe.get()) != FILE_TYPE_DISK) return notRegular();
        // A read-only file stays as it is, although its folder would allow the replace.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return outcome(WriteStatus::CannotCreate, ERROR_ACCESS_DENIED);
    }

    // Beside the file, named after it, so that one left by a crash is recognisable.
    const std::wstring folder = FolderOf(target);
    std::wstring temporary;
    Handle fd;
    const OwnerOnly ownerOnly;
    SECURITY_ATTRIBUTES security{sizeof security, ownerOnly.get(), FALSE};
    for (unsigned attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        wchar_t suffix[32];
        std::swprintf(suffix, 32, L".%08lx%02u.tmp",
                      static_cast<unsigned long>(GetTickCount() ^ GetCurrentProcessId()), attempt);
        temporary =
            (folder == L"." ? std::wstring() : folder) + L"." + BaseOf(target).substr(0, 200) + suffix;
        // The owner's only from its first byte; a replacing one takes the old one's DACL below.
        fd.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE | WRITE_DAC | READ_CONTROL | DELETE, 0,
                             ownerOnly.get() ? &security : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
        if (!fd.valid() && GetLastError() != ERROR_FILE_EXISTS)
            return outcome(WriteStatus::CannotCreate, GetLastError());
    }
    if (!fd.valid()) return outcome(WriteStatus::CannotCreate, GetLastError());

    // Until it is complete it goes with its handle, so that a process ended meanwhile leaves none.
    const bool marked = DeleteOnClose(fd.get(), true);
    DWORD error = 0;
    bool ready = (!standing || KeepAccess(target, fd.get(), error)) && WriteAll(fd.get(), bytes, error) &&
                 (FlushFileBuffers(fd.get()) || ((error = GetLastError()), false));
    if (!ready) return outcome(WriteStatus::Failed, error); // the handle's close removes it
    ready = (!marked || DeleteOnClose(fd.get(), false) || ((error = GetLastError()), false)) &&
            (fd.close() || ((error = GetLastError()), false));
    if (ready) {
        // One rename, written through: the old file stays whole until the new one takes its name,
        // and without Replace a name taken meanwhile stays as it is.
        const DWORD replace = placement == Placement::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
        ready = MoveFileExW(temporary.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH) != 0;
        if (!ready) error = GetLastError();
    }
    if (!ready) {
        if (fd.valid()) fd.close();
        DeleteFileW(temporary.c_str());
        if (placement == Placement::NewOnly && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
            return exists();
        return outcome(WriteStatus::Failed, error);
    }
    return {};
}

WriteOutcome ReplaceFile(const FilePath& path, std::span<const uint8_t> bytes) {
    return StoreFile(path, bytes, Placement::Replace);
}
