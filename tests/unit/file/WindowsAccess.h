// Who may open a file on Windows, read from its DACL: what there takes the place of a file's mode.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <vector>

namespace wintest {

// Names of the accounts the DACL lets in, other than the current user and the system itself; empty
// when only those two may open the file. "unreadable" when the DACL cannot be read.
inline std::vector<std::string> OthersAllowed(const std::wstring& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {"unreadable"};
    std::vector<std::string> others;
    if (!dacl) others.push_back("everyone (no DACL)");
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size ? size : 1);
    GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    const PSID me = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    unsigned char systemSid[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof systemSid;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &systemSize);
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
        if (EqualSid(sid, me) || EqualSid(sid, systemSid)) continue;
        wchar_t name[256] = {}, domain[256] = {};
        DWORD n = 256, d = 256;
        SID_NAME_USE use;
        std::string shown = "?";
        if (LookupAccountSidW(nullptr, sid, name, &n, domain, &d, &use)) {
            shown.clear();
            for (const wchar_t* c = name; *c; ++c)
                shown += *c < 0x80 ? static_cast<char>(*c) : '?';
        }
        others.push_back(shown);
    }
    LocalFree(descriptor);
    return others;
}

} // namespace wintest

#endif
