/*
 * Lays out sixteen RouterNode routes and a "Clear all" button, maps patch parameter numbers to the
 * routes' controls, and keeps the link state between routes. A route whose destination is a link
 * item feeds another route's amount: the linking route stores that route's number as its target,
 * and the fed route shows a mark for the linking one. The nodes' combo listeners call back into
 * setRouteSource and setRouteDestination. After a link changes, every destination list is rebuilt,
 * and each rebuild asks updateRouteLinkMask which routes already link.
 */
#include "pages/sound/ModulationRouter.h"

#include "resources/RouteTables.h"
#include "widgets/CustomComboBox.h"
#include "widgets/SliderConvertText.h"
#include "widgets/PageLook.h"

namespace
{
// Link item ids are the route index plus 65, so route 0 is id 65 and route 15 is id 80
// (lastLinkId); a stored target route number is the id minus 64.
constexpr int firstLinkId = 65; // item id of the link to route 0
constexpr int lastLinkId = firstLinkId + ModulationRouter::numRoutes - 1;
} // namespace

ModulationRouter::ModulationRouter (juce::MessageListener* target)
    : messageTarget (target)
{
    for (int k = 0; k < numRoutes; ++k)
    {
        auto& route = routes[(size_t) k];
        // The node takes source, amount and destination in that order, so the amount gets the +2
        // offset and the destination +1; for k = 2 that is source 58, destination 59, amount 60.
        route = std::make_unique<RouterNode> (this, messageTarget, k, firstParam + 3 * k, firstParam + 3 * k + 2, firstParam + 3 * k + 1);
        addAndMakeVisible (*route);
        // Routes fill columns top to bottom: k / 4 picks the column and k % 4 the row, so route 5
        // sits at (270, 172).
        route->setBounds (30 + 240 * (k / 4), 52 + 120 * (k % 4), 240, 120);
    }

    clearAllButton.setButtonText (juce::translate ("Clear all"));
    clearAllButton.addListener (this);
    clearAllButton.setBounds (30, 14, 90, 24);
    clearAllButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    clearAllButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    clearAllButton.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::textGrey));
    clearAllButton.setColour (juce::TextButton::textColourOnId, juce::Colour (pageLook::textGrey));
    addAndMakeVisible (clearAllButton);

    setSize (1018, 550);

    // The application look draws a text button's outline in this colour.
    clearAllButton.setColour (juce::ComboBox::outlineColourId, juce::Colour (pageLook::lightFrameGrey));

    setBufferedToImage (true);
}

ModulationRouter::~ModulationRouter() = default;

//==============================================================================
void ModulationRouter::paint (juce::Graphics& g)
{
    // One pixel larger on every side than the routes' area, which spans 30..990 by 52..532, so the
    // frame lies just outside the routes.
    const juce::Rectangle<int> grid (29, 51, 962, 482);
    g.setColour (juce::Colour (0x10FFFFFF));
    g.fillRect (grid);
    g.setColour (juce::Colour (pageLook::textGrey));
    g.drawRect (grid, 1);
}

void ModulationRouter::buttonClicked (juce::Button* button)
{
    if (button != &clearAllButton)
        return;

    // Each control posts only when its value really changes; the destination's
    // own listener removes the route's link.
    for (auto& route : routes)
    {
        // Marks go first; then setting the destination to item 1 makes the node's listener call
        // setRouteDestination, which drops any link and rebuilds every list, and the source change
        // that follows finds no target left to mark.
        for (int j = 0; j < numRoutes; ++j)
            route->clearLinkMark (j);

        route->amountKnob->setValue (64.0, juce::sendNotificationSync);
        route->destinationCombo->setSelectedId (1, juce::sendNotificationSync);
        route->sourceCombo->setSelectedId (1, juce::sendNotificationSync);
    }
}

//==============================================================================
juce::Slider* ModulationRouter::getSliderForParam (int param) const
{
    // Only the amount, offset 2 in each group of three, is a slider: parameter 54 gives route 0
    // and 99 gives route 15.
    if (param < firstParam || param > lastParam || (param - firstParam) % 3 != 2)
        return nullptr;

    return routes[(size_t) ((param - firstParam) / 3)]->amountKnob.get();
}

juce::ComboBox* ModulationRouter::getComboForParam (int param) const
{
    if (param < firstParam || param > lastParam)
        return nullptr;

    const auto& route = *routes[(size_t) ((param - firstParam) / 3)];

    // Offset 0 is the source box and 1 the destination box; offset 2 is the amount knob, which has
    // no combo.
    switch ((param - firstParam) % 3)
    {
        case 0: return route.sourceCombo.get();
        case 1: return route.destinationCombo.get();
        default: return nullptr;
    }
}

RouterNode* ModulationRouter::getRoute (int route) const
{
    return juce::isPositiveAndBelow (route, numRoutes) ? routes[(size_t) route].get() : nullptr;
}

//==============================================================================
void ModulationRouter::clearAllRouteLinks()
{
    // Touches neither boxes nor knobs and posts nothing; all targets become 0 and all marks hide.
    for (auto& route : routes)
    {
        for (int j = 0; j < numRoutes; ++j)
            route->clearLinkMark (j);

        route->setTarget (0);
    }
}

void ModulationRouter::refreshAllRoutes (bool notify)
{
    for (auto& route : routes)
        route->updateDestinations (notify);
}

void ModulationRouter::setRouteSource (int route, int sourceId)
{
    if (! juce::isPositiveAndBelow (route, numRoutes) || sourceId < 1 || sourceId > RouteTables::numSources)
        return;

    auto& node = *routes[(size_t) route];
    // With no target, getTargetRoute() - 1 is -1 and getRoute returns null below, so no mark
    // changes.
    node.sourceCombo->setSelectedId (sourceId, juce::dontSendNotification);

    // A route without a source feeds nothing, so its mark is hidden meanwhile.
    if (auto* target = getRoute (node.getTargetRoute() - 1))
    {
        if (sourceId == 1)
            target->clearLinkMark (route);
        else
            target->setLinkMark (route);
    }
}

void ModulationRouter::setRouteDestination (int route, int destinationId)
{
    if (! juce::isPositiveAndBelow (route, numRoutes))
        return;

    auto& node = *routes[(size_t) route];
    const int previous = node.getTargetRoute();

    // Only the sixteen link items name a route; any other value (a sound
    // target, or a value without an item that a patch may carry) links nowhere.
    const bool links = destinationId >= firstLinkId && destinationId <= lastLinkId;

    // Unlinks only when the new id names a different route than the stored one; for previous 3 and
    // id 67 the link stays and is simply set again below.
    if (previous != 0 && destinationId != previous + firstLinkId - 1)
    {
        node.setTarget (0);
        routes[(size_t) (previous - 1)]->clearLinkMark (route);
    }

    if (links)
    {
        node.setTarget (destinationId - firstLinkId + 1);
        routes[(size_t) (destinationId - firstLinkId)]->setLinkMark (route);
    }
    else if (previous == 0)
    {
        // Nothing was linked before and nothing is now, so no list needs rebuilding.
        return;
    }

    // A link made or removed changes which link items each route may offer, so all lists are
    // refilled without posting.
    for (auto& r : routes)
        r->updateDestinations (false);
}

RouteLinkMask ModulationRouter::updateRouteLinkMask() const
{
    // k is at most 15, so each shifted bit fits the 16-bit mask.
    RouteLinkMask mask = 0;

    // Routes are still being built while the first of them fill their lists.
    for (int k = 0; k < numRoutes; ++k)
        if (routes[(size_t) k] != nullptr && routes[(size_t) k]->getTargetRoute() != 0)
            mask = (RouteLinkMask) (mask | (1u << k));

    return mask;
}
