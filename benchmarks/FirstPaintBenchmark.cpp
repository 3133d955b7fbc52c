#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// What a user waits for: from starting the program to the first frame of its
// window on the screen. Each run starts the built editor on the current display
// (where there is none, run the benchmarks under
// `xvfb-run -a -s "-noreset -screen 0 1600x1200x24"`: without -noreset the virtual
// server starts anew whenever its last client leaves, which happens between two
// runs, and a run that connects meanwhile finds no display) and watches the
// screen until a spot of the window's orange top bar shows, which the first
// frame paints together with every control. A start that gives no figure (the
// program does not start, keeps quitting, shows no first frame within 20 s, or
// leaves its window behind) ends its run with the reason; the figures of the
// other runs and benchmarks are unaffected.

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* windowTitle = "Nelvor Editor";

// A spot of the top bar that no child covers, and the bar's colour.
constexpr int barX = 850, barY = 5;
constexpr unsigned long barColour = 0xEE7A00;

Window findWindowNamed (Display* display, Window parent, const char* name)
{
    // The name is set as UTF-8 text, which XFetchName does not read.
    XTextProperty windowName {};
    if (XGetWMName (display, parent, &windowName) != 0 && windowName.value != nullptr)
    {
        const bool found = windowName.nitems == std::strlen (name)
                        && std::memcmp (windowName.value, name, windowName.nitems) == 0;
        XFree (windowName.value);
        if (found)
            return parent;
    }

    Window root = 0, grandParent = 0, *children = nullptr;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree (display, parent, &root, &grandParent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && result == 0; ++i)
            result = findWindowNamed (display, children[i], name);
        if (children != nullptr)
            XFree (children);
    }
    return result;
}

// Errors from a window that goes away while it is looked at are expected.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

bool showsFirstFrame (Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
        || attributes.width <= barX || attributes.height <= barY)
        return false;

    XImage* image = XGetImage (display, window, barX, barY, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;

    const unsigned long pixel = XGetPixel (image, 0, 0);
    const unsigned long rgb = (pixel & image->red_mask) | (pixel & image->green_mask) | (pixel & image->blue_mask);
    XDestroyImage (image);
    return rgb == barColour;
}

// The processor time that the editor has used so far, from /proc.
double cpuSecondsOf (pid_t pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string line;
    std::getline (stat, line);
    // The fields after the command name, which is in parentheses: utime and stime
    // are the 12th and 13th of them.
    std::istringstream fields (line.substr (line.rfind (')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::stod (field);
    return ticks / (double) sysconf (_SC_CLK_TCK);
}

// NELVOR_EDITOR names another build of the program to start, to compare two builds.
std::string editorPath()
{
    const char* other = std::getenv ("NELVOR_EDITOR");
    return other != nullptr && *other != 0 ? other : NELVOR_EDITOR_PATH;
}

// Starts the program; gives its process id, or -1 with the reason in `error`.
pid_t startEditor (const std::string& path, int& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The framework's and the MIDI system's chatter would drown the figures.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string program (path);
    char* argv[] = { program.data(), nullptr };
    pid_t pid = -1;
    error = posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, environ);
    if (error != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

// Ends the editor and waits until its window has left the screen, so that the
// next run cannot take the old window for its own. False when the window stays.
bool stopEditor (Display* display, pid_t pid)
{
    kill (pid, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 200 && ! ended; ++i)
    {
        ended = waitpid (pid, nullptr, WNOHANG) == pid;
        if (! ended)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    if (! ended)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    for (int i = 0; i < 500; ++i)
    {
        if (findWindowNamed (display, DefaultRootWindow (display), windowTitle) == 0)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return false;
}

// One start of the editor until its first frame: how long it took and what the
// editor itself spent, or why it gave no figure.
struct Start
{
    double seconds = 0.0;
    double editorCpuSeconds = 0.0;
    std::string failure;
};

Start timeOneStart (Display* display, const std::string& path)
{
    const Window root = DefaultRootWindow (display);
    Start result;

    // Only one editor runs on a machine: while another one runs (a test's, for
    // a moment), the one started here quits at once, and it is started again.
    bool painted = false, quit = true;
    for (const auto firstTry = Clock::now(); quit && Clock::now() - firstTry < std::chrono::seconds (60);)
    {
        const auto start = Clock::now();
        int error = 0;
        const pid_t pid = startEditor (path, error);
        if (pid < 0)
        {
            result.failure = "could not start " + path + ": " + std::strerror (error);
            return result;
        }

        quit = false;
        while (! painted && ! quit && Clock::now() - start < std::chrono::seconds (20))
        {
            if (const Window window = findWindowNamed (display, root, windowTitle))
                painted = showsFirstFrame (display, window);

            if (! painted)
            {
                quit = waitpid (pid, nullptr, WNOHANG) == pid;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }
        result.seconds = std::chrono::duration<double> (Clock::now() - start).count();

        if (painted)
            result.editorCpuSeconds = cpuSecondsOf (pid);
        if (quit)
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        else if (! stopEditor (display, pid))
        {
            // The next start would take this window for its own.
            result.failure = "the window of the editor started from " + path + " stayed on the screen after it was ended";
            return result;
        }
    }

    if (! painted)
        result.failure = quit ? "the editor kept quitting before its first paint (another editor runs on this machine)"
                              : "no first paint within 20 s from " + path;
    return result;
}

void BM_TimeToFirstPaint (benchmark::State& state)
{
    // A run that cannot begin says why and still goes through its loop, which then
    // starts nothing: the framework checks that every repetition ran as many
    // iterations before it leaves the failed ones out of the statistics, and a run
    // that returned before its loop counts none, which ends the whole program.
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        state.SkipWithError ("needs a display: run under xvfb-run -a -s \"-noreset -screen 0 1600x1200x24\"");
    else
    {
        XSetErrorHandler (ignoreXErrors);
        if (findWindowNamed (display, DefaultRootWindow (display), windowTitle) != 0)
            state.SkipWithError ("an editor already shows on this display");
    }

    const auto path = editorPath();

    double editorCpuSeconds = 0.0, fastestSeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = timeOneStart (display, path);
        if (! start.failure.empty())
        {
            // The run ends with the reason and gives no figures; the other
            // repetitions and benchmarks still give theirs.
            state.SkipWithError (start.failure.c_str());
            break;
        }
        state.SetIterationTime (start.seconds);
        editorCpuSeconds += start.editorCpuSeconds;
        fastestSeconds = fastestSeconds == 0.0 ? start.seconds : std::min (fastestSeconds, start.seconds);
    }

    // The fastest start, and what the editor itself spent until its first frame:
    // both are stretched less than the mean by a busy machine.
    if (! state.error_occurred())
    {
        state.counters["fastest_ms"] = fastestSeconds * 1000.0;
        state.counters["editor_cpu_ms"] = editorCpuSeconds / (double) state.iterations() * 1000.0;
    }
    if (display != nullptr)
        XCloseDisplay (display);
}
BENCHMARK (BM_TimeToFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
