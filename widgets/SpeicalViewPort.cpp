/*
 * Wraps a page in a viewport with both scroll bars that fills this component, and owns the page
 * through it.
 */
#include "widgets/SpeicalViewPort.h"

SpeicalViewPort::SpeicalViewPort (juce::Component* page)
    : viewport (std::make_unique<juce::Viewport> ("new component"))
{
    addAndMakeVisible (*viewport);
    viewport->setScrollBarsShown (true, true, true, true);
    viewport->setViewedComponent (page, true);
    setSize (600, 400);
}

SpeicalViewPort::~SpeicalViewPort()
{
    // The viewport deletes the page with itself.
    viewport.reset();
}

void SpeicalViewPort::resized()
{
    viewport->setBounds (0, 0, getWidth(), getHeight());
}
