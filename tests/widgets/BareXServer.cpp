// A bare virtual X server (xvfb-run, no window manager) lacks the window-manager
// atoms that the framework sets on its windows without checking, and the server
// rejects such a window. Interning them first, on a connection kept open for the
// whole run (the server forgets its atoms when its last client leaves), lets the
// on-screen tests open windows there. Without a display this does nothing.
// Windows has no such server.
#if ! defined(_WIN32)
    #include <X11/Xlib.h>

    #include <cstdlib>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        const char* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == 0)
            return;

        connection = XOpenDisplay (nullptr);

        if (connection == nullptr)
            return;

        const char* names[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE",
                                "WM_CHANGE_STATE", "_NET_WM_PING", "_NET_WM_STATE",
                                "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO" };

        for (auto* name : names)
            XInternAtom (connection, name, False);

        XSync (connection, False);
    }

    ~WindowManagerAtoms()
    {
        if (connection != nullptr)
            XCloseDisplay (connection);
    }

    Display* connection = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
#endif
