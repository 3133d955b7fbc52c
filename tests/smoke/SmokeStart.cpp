// The smoke start of the Windows program: checks the version block that the .exe
// carries, starts it, waits for its main window, checks the window's title, its
// 1200 x 900 client area and the orange top bar on the screen, then closes it as
// the user would and waits for the program to end. Exits with 0 when all of that
// happened, 1 otherwise.
//
//   nelvor_smoke_start.exe <path of NelvorEditor.exe>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
// The title is compared exactly against the window text; findMainWindow reads at most 63
// characters of it.
constexpr const wchar_t* windowTitle = L"Nelvor Editor";
constexpr int expectedWidth = 1200, expectedHeight = 900;
constexpr int topBarHeight = 54;
// isTopBarColour accepts each channel within 8 of this colour: red 0xE6..0xF6, green 0x72..0x82,
// blue 0x00..0x08.
constexpr COLORREF topBarColour = RGB (0xEE, 0x7A, 0x00);
// The limits are in milliseconds. The loops count 100 ms per poll, so the start allows 600 polls
// and the paint 300.
constexpr DWORD startTimeoutMs = 60000, paintTimeoutMs = 30000, closeTimeoutMs = 30000;

// State passed through EnumWindows' LPARAM: the process to look for goes in, and the matching
// window comes out, nullptr until one is found.
struct Search
{
    DWORD processId;
    HWND found;
};

// A window matches only if it belongs to the started process, is visible and its title equals
// windowTitle exactly. Returning FALSE stops EnumWindows at the first match.
BOOL CALLBACK findMainWindow (HWND window, LPARAM lParam)
{
    auto& search = *reinterpret_cast<Search*> (lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId (window, &owner);

    wchar_t title[64] {};
    GetWindowTextW (window, title, 64);

    if (owner == search.processId && IsWindowVisible (window) && std::wcscmp (title, windowTitle) == 0)
    {
        search.found = window;
        return FALSE;
    }

    return TRUE;
}

// The wait on the process handle also serves as the 100 ms pause between polls. If the program
// exits before showing its window, the function returns nullptr at once instead of waiting out
// startTimeoutMs.
HWND waitForWindow (const PROCESS_INFORMATION& process)
{
    for (DWORD waited = 0; waited < startTimeoutMs; waited += 100)
    {
        Search search { process.dwProcessId, nullptr };
        EnumWindows (findMainWindow, reinterpret_cast<LPARAM> (&search));

        if (search.found != nullptr)
            return search.found;

        if (WaitForSingleObject (process.hProcess, 100) == WAIT_OBJECT_0)
            return nullptr;
    }

    return nullptr;
}

bool isTopBarColour (COLORREF c)
{
    // True when a and b differ by at most 8 in either direction.
    const auto within = [] (int a, int b) { return a - b <= 8 && b - a <= 8; };
    return within (GetRValue (c), GetRValue (topBarColour))
        && within (GetGValue (c), GetGValue (topBarColour))
        && within (GetBValue (c), GetBValue (topBarColour));
}

/** The share of the top bar's pixels, as the screen shows them, that are orange.
    The connection picture, the port lists and the buttons cover the rest. */
double orangeShareOfTopBar (HWND window)
{
    // The client origin in screen coordinates: the capture reads what the screen shows there, so
    // any window lying on top changes the result.
    POINT origin { 0, 0 };
    ClientToScreen (window, &origin);

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = expectedWidth;
    // A negative height makes a top-down DIB, so pixel i is row i / 1200, column i % 1200, counted
    // from the top-left.
    info.bmiHeader.biHeight = -topBarHeight;
    info.bmiHeader.biPlanes = 1;
    // 32 bits per pixel with BI_RGB gives one DWORD per pixel, which the loop reads as 0x00RRGGBB.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject (memory, bitmap);
    // Copies the 1200 x 54 strip at the client's top-left corner; the client size was checked to
    // be 1200 wide before this is called.
    BitBlt (memory, 0, 0, expectedWidth, topBarHeight, screen, origin.x, origin.y, SRCCOPY);
    // Makes sure the BitBlt has finished before the DIB's bits are read directly.
    GdiFlush();

    int orange = 0;
    const auto* pixels = static_cast<const DWORD*> (bits);
    for (int i = 0; i < expectedWidth * topBarHeight; ++i)
    {
        const DWORD p = pixels[i]; // 0x00RRGGBB
        // The DWORD's channel order is the reverse of COLORREF's 0x00BBGGRR, so the channels are
        // re-packed with RGB before comparing.
        if (isTopBarColour (RGB ((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)))
            ++orange;
    }

    // The previous bitmap is put back into the memory DC before the DIB section is deleted.
    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    // The share is taken over 1200 * 54 = 64800 pixels; wmain needs at least 0.5, that is 32400
    // orange pixels.
    return orange / double (expectedWidth * topBarHeight);
}

/** The company, description, product name and version that the program's version
    block must show; false (with what differs printed) when it does not. */
bool checkVersionBlock (const wchar_t* program)
{
    DWORD ignored = 0;
    // A size of zero means no version block could be read, and the check fails before
    // GetFileVersionInfoW is called with an empty buffer.
    const DWORD size = GetFileVersionInfoSizeW (program, &ignored);
    std::vector<unsigned char> block (size);
    if (size == 0 || ! GetFileVersionInfoW (program, 0, size, block.data()))
    {
        std::printf ("Smoke start FAILED: the program carries no version block\n");
        return false;
    }

    bool ok = true;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // MAKELONG (0, 1) puts 1 in the high word and 0 in the low word, so MS = 1.0 and LS = 9.0,
    // together 1.0.9.0. File and product version must both match.
    if (! VerQueryValueW (block.data(), L"\\", reinterpret_cast<void**> (&fixed), &length)
        || fixed->dwFileVersionMS != MAKELONG (0, 1) || fixed->dwFileVersionLS != MAKELONG (0, 9)
        || fixed->dwProductVersionMS != MAKELONG (0, 1) || fixed->dwProductVersionLS != MAKELONG (0, 9))
    {
        std::printf ("Smoke start FAILED: the file and product version are not 1.0.9.0\n");
        ok = false;
    }

    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {
        { L"CompanyName", L"Trelmon" },
        { L"FileDescription", L"Nelvor Editor" },
        { L"ProductName", L"Nelvor Editor" },
        { L"FileVersion", L"1.0.9" },
        { L"ProductVersion", L"1.0.9" },
    };

    for (const auto& s : strings)
    {
        // Only the 040904B0 string table is read, so strings stored under another language or
        // code-page key fail every check here.
        const std::wstring key = std::wstring (L"\\StringFileInfo\\040904B0\\") + s.name;
        wchar_t* value = nullptr;
        // A mismatch is printed and the loop goes on, so one run lists every string that differs.
        if (! VerQueryValueW (block.data(), key.c_str(), reinterpret_cast<void**> (&value), &length)
            || std::wcscmp (value, s.value) != 0)
        {
            std::printf ("Smoke start FAILED: %ls is not \"%ls\"\n", s.name, s.value);
            ok = false;
        }
    }

    if (ok)
        std::printf ("Version block: Trelmon, Nelvor Editor 1.0.9\n");
    return ok;
}

// Prints the reason, ends the program with exit code 1 and waits up to 5 s for it to go. It
// returns 1 for wmain to pass on.
int fail (const char* text, const PROCESS_INFORMATION& process)
{
    std::printf ("Smoke start FAILED: %s\n", text);
    TerminateProcess (process.hProcess, 1);
    WaitForSingleObject (process.hProcess, 5000);
    return 1;
}
} // namespace

// Exits with 2 on wrong usage, 1 on any failed check and 0 only after every step has passed. The
// version block is checked before the program is started.
int wmain (int argc, wchar_t** argv)
{
    if (argc != 2)
    {
        std::printf ("usage: nelvor_smoke_start <NelvorEditor.exe>\n");
        return 2;
    }

    if (! checkVersionBlock (argv[1]))
        return 1;

    // CreateProcessW may write into its command-line buffer, so the quoted path is copied into a
    // writable, zero-terminated vector. The quotes keep a path containing spaces as one argument.
    std::wstring commandLine = L"\"" + std::wstring (argv[1]) + L"\"";
    std::vector<wchar_t> writable (commandLine.begin(), commandLine.end());
    writable.push_back (0);

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    // GetTickCount's milliseconds, used only for the "shown after" report.
    const auto started = GetTickCount();

    if (! CreateProcessW (argv[1], writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        std::printf ("Smoke start FAILED: the program could not be started (error %lu)\n", GetLastError());
        return 1;
    }

    HWND window = waitForWindow (process);
    if (window == nullptr)
        return fail ("no visible window titled \"Nelvor Editor\" appeared", process);

    std::printf ("Window \"Nelvor Editor\" shown after %lu ms\n", GetTickCount() - started);

    RECT client {};
    GetClientRect (window, &client);
    std::printf ("Client area %ld x %ld\n", client.right - client.left, client.bottom - client.top);
    // Checked before the paint loop, because orangeShareOfTopBar captures exactly 1200 x 54 pixels
    // from the client origin.
    if (client.right - client.left != expectedWidth || client.bottom - client.top != expectedHeight)
        return fail ("the client area is not 1200 x 900", process);

    // The window is drawn a moment after it is shown.
    double share = 0.0;
    // Polls until half the strip is orange or paintTimeoutMs has passed; share keeps the last
    // measurement for the report.
    for (DWORD waited = 0; waited < paintTimeoutMs; waited += 100)
    {
        share = orangeShareOfTopBar (window);
        if (share >= 0.5)
            break;
        Sleep (100);
    }

    std::printf ("Orange share of the top bar %.2f\n", share);
    if (share < 0.5)
        return fail ("the orange top bar is not on the screen", process);

    const auto closing = GetTickCount();
    // WM_CLOSE asks the window to close, as the user would, so the program's own shutdown must end
    // the process within closeTimeoutMs.
    PostMessageW (window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject (process.hProcess, closeTimeoutMs) != WAIT_OBJECT_0)
        return fail ("the program did not end after its window was closed", process);

    DWORD exitCode = 1;
    // exitCode starts at 1, so if GetExitCodeProcess fails the run counts as failed.
    GetExitCodeProcess (process.hProcess, &exitCode);
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    std::printf ("Closed after %lu ms, exit code %lu\n", GetTickCount() - closing, exitCode);

    if (exitCode != 0)
    {
        std::printf ("Smoke start FAILED: the program ended with code %lu\n", exitCode);
        return 1;
    }

    std::printf ("Smoke start passed\n");
    return 0;
}
