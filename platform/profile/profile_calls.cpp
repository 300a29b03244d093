// The Prf calls: a profile is read whole when it is opened, kept in memory, and
// the file is replaced after every write, so a write reports whether it reached
// the disk and nothing is left to lose at close.
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_text.h"

#include <pm/dos.h>
#include <pm/profile.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

using pm::profile::Contents;

struct Profile {
    std::string path;
    Contents contents;
};

std::mutex profiles_mutex;
std::map<HINI, std::unique_ptr<Profile>> profiles;
HINI next_handle = 1;

// Calls hold the lock throughout: a profile is small and rarely used.
Profile* find(HINI hini)
{
    auto it = profiles.find(hini);
    return it == profiles.end() ? nullptr : it->second.get();
}

std::string full_name(PCSZ name)
{
    char buffer[4096];
    if (DosQueryPathInfo(name, FIL_QUERYFULLNAME, buffer, sizeof buffer) == NO_ERROR)
        return buffer;
    return name;
}

// Applies a change and keeps it only when the file took it.
template <typename Change> BOOL write_change(HINI hini, Change change)
{
    std::lock_guard lock(profiles_mutex);
    Profile* profile = find(hini);
    if (profile == nullptr)
        return FALSE;
    Contents changed = profile->contents;
    change(changed);
    if (!pm::profile::replace_profile_file(profile->path, pm::profile::format_profile(changed)))
        return FALSE;
    profile->contents = std::move(changed);
    return TRUE;
}

// Names, each with its terminator, and one more terminator at the end.
std::string name_list(const Contents& contents, PCSZ pszApp)
{
    std::string list;
    if (pszApp == nullptr) {
        for (const auto& app : contents.applications)
            list += app.name + '\0';
    } else if (const auto* app = contents.find(pszApp)) {
        for (const auto& item : app->items)
            list += item.key + '\0';
    }
    return list + '\0';
}

} // namespace

HINI PrfOpenProfile(HAB, PCSZ pszFileName)
{
    if (pszFileName == nullptr || *pszFileName == '\0')
        return NULLHANDLE;
    auto profile = std::make_unique<Profile>();
    profile->path = full_name(pszFileName);
    bool missing = false;
    std::optional<std::string> text = pm::profile::read_profile_file(profile->path, &missing);
    if (text) {
        profile->contents = pm::profile::parse_profile(*text);
    } else if (!missing || !pm::profile::replace_profile_file(profile->path, pm::profile::format_profile({}))) {
        return NULLHANDLE;
    }
    std::lock_guard lock(profiles_mutex);
    HINI handle = next_handle++;
    profiles.emplace(handle, std::move(profile));
    return handle;
}

BOOL PrfCloseProfile(HINI hini)
{
    std::lock_guard lock(profiles_mutex);
    return profiles.erase(hini) ? TRUE : FALSE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength)
{
    std::lock_guard lock(profiles_mutex);
    Profile* profile = find(hini);
    if (profile == nullptr || pulBufferLength == nullptr)
        return FALSE;
    std::string bytes;
    if (pszApp == nullptr || pszKey == nullptr) {
        bytes = name_list(profile->contents, pszApp);
    } else {
        const pm::profile::Item* item = profile->contents.find(pszApp, pszKey);
        if (item == nullptr)
            return FALSE;
        bytes = item->bytes;
    }
    if (pBuffer == nullptr)
        return FALSE;
    // A buffer too small gets what fits, and the answer that it is not the item.
    ULONG size = static_cast<ULONG>(bytes.size());
    ULONG copied = size < *pulBufferLength ? size : *pulBufferLength;
    std::memcpy(pBuffer, bytes.data(), copied);
    *pulBufferLength = copied;
    return copied == size ? TRUE : FALSE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer, ULONG ulBufferLength)
{
    if (pBuffer == nullptr || ulBufferLength == 0)
        return 0;
    std::string text;
    bool found = false;
    {
        std::lock_guard lock(profiles_mutex);
        Profile* profile = find(hini);
        const pm::profile::Item* item = profile && pszApp && pszKey ? profile->contents.find(pszApp, pszKey) : nullptr;
        if (item) {
            text = item->bytes.substr(0, item->bytes.find('\0'));
            found = true;
        }
    }
    if (!found) {
        if (pszDefault == nullptr)
            return 0;
        text = pszDefault;
    }
    char* out = static_cast<char*>(pBuffer);
    // A text that does not fit is not cut to another text: nothing is returned.
    if (text.size() + 1 > ulBufferLength) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<ULONG>(text.size() + 1);
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG ulDataLength)
{
    if (pszApp == nullptr || *pszApp == '\0' || (pszKey != nullptr && *pszKey == '\0'))
        return FALSE;
    return write_change(hini, [&](Contents& contents) {
        if (pszKey == nullptr)
            contents.erase(pszApp);
        else if (pData == nullptr)
            contents.erase(pszApp, pszKey);
        else
            contents.set(pszApp, pszKey, std::string(static_cast<const char*>(pData), ulDataLength));
    });
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData)
{
    if (pszData == nullptr)
        return PrfWriteProfileData(hini, pszApp, pszKey, nullptr, 0);
    return PrfWriteProfileData(hini, pszApp, pszKey, pszData, static_cast<ULONG>(std::strlen(pszData) + 1));
}
