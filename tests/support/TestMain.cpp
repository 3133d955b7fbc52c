#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#if JUCE_LINUX
    #include <X11/Xlib.h>

namespace
{
// A running application gets the framework's own X error handler, which reports
// and carries on; a test program is not an application and would keep Xlib's
// default handler, which ends the process on the first error (a bare virtual X
// server without a window manager raises some). Behave as the application does.
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d (request %d) ignored\n", (int) event->error_code, (int) event->request_code);
    return 0;
}
} // namespace
#endif

// One JUCE initialiser for the whole run: the message manager, the desktop and
// the default look-and-feel live as long as the test program.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

#if JUCE_LINUX
    if (const char* display = std::getenv ("DISPLAY"); display != nullptr && *display != 0)
        XSetErrorHandler (reportXError);
#endif

    const int result = RUN_ALL_TESTS();

    // A popup that faded out leaves an animation whose window would otherwise be
    // freed after the display connection is gone.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    return result;
}
