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
    int* storedPatch (int bank, int patch) { return &main->patchMemory[(size_t) MainContentComponent::patchStart (bank, patch)]; }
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

    /** Clicks a button and waits until the instrument has taken `count` more
        requests of the expected kind and everything that followed them. */
    void clickAndSettle (juce::Button& button, RequestKind expected, int count = 1)
    {
        const int before = model.requestCount (expected);
        button.triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return model.requestCount (expected) >= before + count; }));
        EXPECT_TRUE (instrument.waitUntilDelivered());
        drainMessages();
    }

    InstrumentModel model;
};
} // namespace nelvor::test
