#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ModulationRouter;
class SliderConvertText;
class CustomComboBox;

/** One modulation route of the "MOD" page: source times amount into a
    destination, which is a sound target or the amount of another route.

    Every change the user makes is posted to the main component at once. The
    link bookkeeping (which route feeds which, and which links may still be
    made) belongs to the router; the node only shows it and asks the router
    to relink when its destination changes. */
class RouterNode : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::ComboBox::Listener
{
public:
    static constexpr int numRoutes = 16;

    /** The router and the target must outlive the node. */
    RouterNode (ModulationRouter* router, juce::MessageListener* target, int index,
                int sourceParam, int amountParam, int destinationParam);
    ~RouterNode() override;

    //==============================================================================
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    //==============================================================================
    /** Refills the destination list from the current link state and selects
        the previous destination again (notifying when asked to, so that the
        value is posted once more). */
    void updateDestinations (bool notify);

    /** Shows that route `route` (0..15) links to this route's amount. */
    void setLinkMark (int route);
    void clearLinkMark (int route);
    bool hasLinkMark (int route) const;

    /** 0 = this route links nowhere; 1..16 = it feeds the amount of that route number. */
    void setTarget (int routeNumber);
    int getTargetRoute() const noexcept { return targetRoute; }

    int getRouteIndex() const noexcept { return routeIndex; }

    //==============================================================================
    // The controls, reached by the router (lookups, "Clear all") and by tests.
    // Declared in creation order, which is also their order in front of each other.
    std::unique_ptr<juce::Label> sourceLabel;
    std::unique_ptr<juce::Label> destinationLabel;
    std::unique_ptr<SliderConvertText> amountKnob;
    std::unique_ptr<CustomComboBox> sourceCombo;
    std::unique_ptr<CustomComboBox> destinationCombo;
    std::unique_ptr<juce::Label> numberLabel;
    std::array<std::unique_ptr<juce::Label>, numRoutes> markLabels;
    std::unique_ptr<juce::Label> amountLabel;

private:
    void postPatchParam (int parameter, int value);

    const int routeIndex;
    const int sourceParam;
    const int amountParam;
    const int destinationParam;

    std::array<int, numRoutes> linkMarks {};
    int targetRoute = 0;

    // True while the list is being refilled: the reselected destination is
    // the one shown before, so it is posted again but changes no link.
    bool rebuildingDestinations = false;

    juce::MessageListener* messageTarget;
    ModulationRouter* router;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouterNode)
};
