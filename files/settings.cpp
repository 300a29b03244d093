// Writing the settings at close.
#include "files/settings.h"

#include "files/document.h"
#include "files/new_open.h"
#include "register/app_base.h"
#include "register/globals.h"

// Stores the window rectangle, the split bar offset and the last file's name in the profile, and
// reads the first two back. SaveSettings opens and closes the profile itself, while the two
// readers use one the caller has opened. Numbers are stored as little-endian 32-bit values, so the
// writing loops and GetLong must change together.
RECTL rClient = {0, 0, 0, 0};

namespace {
// The bytes are joined as unsigned and converted last, so negative coordinates survive: FE FF FF
// FF gives -2.
LONG GetLong(const unsigned char* in)
{
    return static_cast<LONG>(static_cast<ULONG>(in[0]) | static_cast<ULONG>(in[1]) << 8 |
        static_cast<ULONG>(in[2]) << 16 | static_cast<ULONG>(in[3]) << 24);
}
} // namespace

// On success xRight and yTop hold a width and height, as SaveSettings stored them, not a corner.
BOOL ReadWindowPosition(HINI profile, RECTL* position)
{
    unsigned char bytes[16];
    ULONG size = sizeof bytes;
    // size goes in as the room available and comes back as the stored length; any length but 16 is
    // refused, leaving *position untouched.
    if (!PrfQueryProfileData(profile, "Quorvell", "WindowPosition", bytes, &size) || size != sizeof bytes)
        return FALSE;
    position->xLeft = GetLong(bytes);
    position->yBottom = GetLong(bytes + 4);
    position->xRight = GetLong(bytes + 8);
    position->yTop = GetLong(bytes + 12);
    return TRUE;
}

BOOL ReadSplitbar(HINI profile, LONG* splitbar)
{
    unsigned char bytes[4];
    ULONG size = sizeof bytes;
    if (!PrfQueryProfileData(profile, "Quorvell", "Splitbar", bytes, &size) || size != sizeof bytes)
        return FALSE;
    *splitbar = GetLong(bytes);
    return TRUE;
}

void SaveSettings(HWND hwndFrame)
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    LONG split = info.xVertSplitbar;

    HINI profile = PrfOpenProfile(AppBase::hab, "quorvell.ini");
    if (profile == NULLHANDLE)
        AppBase::DisplayMessage("couldn't open ini file");

    // Position and size: the frame's rectangle with its first point mapped to the
    // screen, so it holds x, y, width, height.
    WinQueryWindowRect(hwndFrame, &rClient);
    WinMapWindowPoints(hwndFrame, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&rClient), 1);
    unsigned char position[16];
    const LONG values[4] = {rClient.xLeft, rClient.yBottom, rClient.xRight, rClient.yTop};
    // Lowest byte first: a width of 640 (0x280) becomes 80 02 00 00.
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            position[i * 4 + b] = static_cast<unsigned char>(static_cast<ULONG>(values[i]) >> (8 * b));
    if (!PrfWriteProfileData(profile, "Quorvell", "WindowPosition", position, sizeof position))
        AppBase::DisplayMessage("error writing window position");

    PCSZ last = LastFileToStore();
    if (!PrfWriteProfileString(profile, "Quorvell", "LastFile", last))
        AppBase::DisplayMessage("error writing last file");

    unsigned char bar[4];
    for (int b = 0; b < 4; ++b)
        bar[b] = static_cast<unsigned char>(static_cast<ULONG>(split) >> (8 * b));
    if (!PrfWriteProfileData(profile, "Quorvell", "Splitbar", bar, sizeof bar))
        AppBase::DisplayMessage("error writing splitbar offset");

    PrfCloseProfile(profile);
}
