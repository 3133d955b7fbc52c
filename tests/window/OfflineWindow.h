#pragma once

#include "app/SynthEditorApplication.h"
#include "support/DrivenMainComponent.h"
#include "support/MessagePump.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"
#include "window/EditorWindow.h"

#include <memory>

namespace nelvor::test
{
/** The real main window with no instrument to be found: after the first connect
    attempt it shows the factory patches. Its main component's timers run only
    when fired. Needs a display; showing tells whether the window came up. */
struct OfflineWindow
{
    OfflineWindow()
    {
        instrument.setPorts ({}, {});
        window = std::make_unique<SynthEditorApplication::MainWindow> ("Nelvor Editor", std::make_unique<DrivenMainComponent> (instrument, dialogs));
        content = dynamic_cast<DrivenMainComponent*> (window->getContentComponent());
        if (content != nullptr)
        {
            content->fire (TimerConnect);
            showing = showsOnceDelivered (*window);
        }
    }

    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    std::unique_ptr<SynthEditorApplication::MainWindow> window;
    DrivenMainComponent* content = nullptr;
    bool showing = false;
};
} // namespace nelvor::test
