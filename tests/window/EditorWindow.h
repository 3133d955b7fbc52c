#pragma once

#include "app/SynthEditorApplication.h"
#include "support/DrivenMainComponent.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"

namespace nelvor::test
{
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
