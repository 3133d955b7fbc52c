#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The holder of one page inside a tab: a scrolling viewport that owns the page. */
class SpeicalViewPort : public juce::Component
{
public:
    /** Takes ownership of the page. */
    explicit SpeicalViewPort (juce::Component* page);
    ~SpeicalViewPort() override;

    juce::Viewport& getViewport() noexcept { return *viewport; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    std::unique_ptr<juce::Viewport> viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpeicalViewPort)
};
