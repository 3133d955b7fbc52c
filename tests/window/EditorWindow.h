#pragma once

#include "app/SynthEditorApplication.h"
#include "support/DrivenMainComponent.h"
#include "support/MessagePump.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"

namespace nelvor::test
{
/** Delivers what building or changing the window posted (and what that posts in
    turn), then waits until the component shows on the screen. False when it does
    not show within minutes (a hung test). */
inline bool showsOnceDelivered (juce::Component& component)
{
    drainMessages();
    return pumpUntil ([&component] { return component.isShowing(); });
}

/** The real main window on the desktop, built on the simulated instrument and
    the scripted dialogs; its main component's timers run only when fired. */
struct EditorWindow
{
    MainContentComponent* content() { return dynamic_cast<MainContentComponent*> (window.getContentComponent()); }

    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    SynthEditorApplication::MainWindow window { "Nelvor Editor", std::make_unique<DrivenMainComponent> (instrument, dialogs) };
};
} // namespace nelvor::test
