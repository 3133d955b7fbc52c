#pragma once

#include "app/MainContentComponent.h"
#include "app/SynthEditorApplication.h"
#include "support/MessagePump.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"

#include <memory>

namespace nelvor::test
{
/** The real main window with no instrument to be found: after the first connect
    attempt it shows the factory patches. Needs a display. */
struct OfflineWindow
{
    OfflineWindow()
    {
        instrument.setPorts ({}, {});
        window = std::make_unique<SynthEditorApplication::MainWindow> ("Nelvor Editor", instrument, dialogs);
        content = dynamic_cast<MainContentComponent*> (window->getContentComponent());
        if (content != nullptr)
        {
            content->timerCallback (TimerConnect);
            pumpFor (300);
        }
    }

    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    std::unique_ptr<SynthEditorApplication::MainWindow> window;
    MainContentComponent* content = nullptr;
};
} // namespace nelvor::test
