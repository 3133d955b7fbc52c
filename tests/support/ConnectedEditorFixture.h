#pragma once

// For the test programs that link the main component.

#include "support/InstrumentModel.h"
#include "support/MainComponentFixture.h"

namespace nelvor::test
{
/** A main component connected to the simulated instrument as the connect timer
    connects it, the load of everything that a connection starts held back, and
    nothing sent so far: where a page or a file is tested inside the editor. */
class ConnectedEditorFixture : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        buildConnected();
        instrument.clearSent();
    }

    /** Builds the main component and connects it, holding back the load that a
        connection starts. */
    void buildConnected()
    {
        build();
        connect();
        main->stopTimer (TimerLoadAllStart);
    }

    /** The values of a patch in the main component's memory. */
    int* storedPatch (int bank, int patch) { return main->patchMemory.slot (bank, patch); }
};

/** The same on an instrument that answers as the instrument model does. */
class ConnectedModelFixture : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        model.attachTo (instrument);
        ConnectedEditorFixture::SetUp();
    }

    InstrumentModel model;
};
} // namespace nelvor::test
