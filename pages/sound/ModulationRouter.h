#pragma once

#include "pages/sound/RouterNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Bit k is set while route k feeds the amount of another route. */
using RouteLinkMask = juce::uint16;

/** The "MOD" page: sixteen modulation routes in a 4 x 4 grid and a
    "Clear all" button.

    Route k edits parameters 52 + 3k (source), 53 + 3k (destination) and
    54 + 3k (amount). A destination of 64 + j feeds route j's amount; the page
    keeps those links consistent across the routes so that they never form
    chains or loops. Every change leaves through the routes' own listeners. */
class ModulationRouter : public juce::Component,
                         public juce::Button::Listener
{
public:
    static constexpr int numRoutes = RouterNode::numRoutes;
    static constexpr int firstParam = 52;
    static constexpr int lastParam = firstParam + 3 * numRoutes - 1; // 99

    /** The target receives every message of the routes; it must outlive the page. */
    explicit ModulationRouter (juce::MessageListener* target);
    ~ModulationRouter() override;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    // Lookups for the main component's control tables: null for a parameter
    // that this page does not edit.
    juce::Slider* getSliderForParam (int param) const;
    juce::ComboBox* getComboForParam (int param) const;

    //==============================================================================
    // Hooks, called after the main component has put values into the controls.
    /** Forgets every link and mark; the lists are refilled by refreshAllRoutes. */
    void clearAllRouteLinks();
    /** Refills every destination list; with notify each route posts its
        destination again. */
    void refreshAllRoutes (bool notify);
    /** Shows a source (item id 1..36) without notification; the route's link
        mark follows it. Anything out of range is ignored. */
    void setRouteSource (int route, int sourceId);
    /** Makes the links follow a destination item id already shown by the
        route's destination box (the box is not touched). Only ids 65..80 link. */
    void setRouteDestination (int route, int destinationId);

    RouteLinkMask updateRouteLinkMask() const;

    RouterNode* getRoute (int route) const;
    juce::TextButton& getClearAllButton() { return clearAllButton; }

private:
    juce::MessageListener* messageTarget;
    std::array<std::unique_ptr<RouterNode>, numRoutes> routes;
    juce::TextButton clearAllButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationRouter)
};
