// The MOD page on its own: what its routes post to a recording listener, the
// link bookkeeping between the routes, the hooks and "Clear all".

#include "ModPageTestSupport.h"

#include "resources/RouteTables.h"

#include <functional>

using namespace nelvor::test;

namespace
{
constexpr auto notify = juce::sendNotificationSync;
constexpr auto silent = juce::dontSendNotification;

constexpr juce::uint32 linkOutline = 0xE0FF9700;

class ModPageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        page.reset();
        drainMessages();
    }

    /** Delivers what the page posted and hands it over. */
    std::vector<ModMessage> posted()
    {
        drainMessages();
        std::vector<ModMessage> out;
        for (const auto& p : target.received)
            out.emplace_back (p.type, p.a, p.b, p.c);
        target.received.clear();
        return out;
    }

    RouterNode& route (int k) { return *page->getRoute (k); }

    /** Puts a destination into a route as the user does. */
    void choose (int k, int destinationId) { route (k).destinationCombo->setSelectedId (destinationId, notify); }

    juce::uint32 numberOutline (int k) { return route (k).numberLabel->findColour (juce::Label::outlineColourId).getARGB(); }

    RecordingTarget target;
    std::unique_ptr<ModulationRouter> page = std::make_unique<ModulationRouter> (&target);
};
} // namespace

TEST_F (ModPageTest, StartsEmptyWithEveryRouteInItsPlaceAndOffersLinksToEveryOtherRoute)
{
    EXPECT_TRUE (posted().empty());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 1018, 550));
    EXPECT_EQ (page->getClearAllButton().getButtonText(), "Clear all");

    for (int k = 0; k < 16; ++k)
    {
        auto& r = route (k);
        SCOPED_TRACE (k);
        EXPECT_EQ (r.getBounds(), juce::Rectangle<int> (30 + 240 * (k / 4), 52 + 120 * (k % 4), 240, 120));
        EXPECT_EQ (r.numberLabel->getText(), juce::String (k + 1));
        EXPECT_EQ (r.sourceCombo->getText(), "0:None");
        EXPECT_EQ (r.sourceCombo->getNumItems(), 36);
        EXPECT_EQ (r.destinationCombo->getText(), "");
        EXPECT_EQ (r.destinationCombo->getSelectedId(), 0);
        EXPECT_EQ (r.amountKnob->getValue(), 64.0);
        EXPECT_EQ (r.amountKnob->getTextFromValue (r.amountKnob->getValue()), "0%");
        EXPECT_EQ (numberOutline (k), 0x00000000u);
        EXPECT_TRUE (shownMarks (r).empty());
        EXPECT_EQ (r.getTargetRoute(), 0);

        // 33 sound targets, then a link to every route but itself.
        const auto ids = destinationIds (r);
        ASSERT_EQ (ids.size(), (size_t) 48);
        for (int v = 0; v < 33; ++v)
            EXPECT_EQ (ids[(size_t) v], v + 1);
        EXPECT_EQ (linkIds (r), linkIdsExcept ({ k }));
    }

    // The texts of the first and last items of each list.
    auto& r = route (0);
    EXPECT_EQ (r.sourceCombo->getItemText (35), "35:Constant");
    EXPECT_EQ (r.destinationCombo->getItemText (0), "0:LFO3 Rate");
    EXPECT_EQ (r.destinationCombo->getItemText (32), "32:ENV 3 Release");
    EXPECT_EQ (r.destinationCombo->getItemText (33), "65:To node 2");
    EXPECT_EQ (route (15).destinationCombo->getItemText (33), "64:To node 1");
    EXPECT_EQ (r.destinationCombo->getItemText (47), "79:To node 16");
}

TEST_F (ModPageTest, LookupsAnswerForTheRouteParametersOnly)
{
    int sliders = 0, combos = 0;
    for (int p = 0; p < 188; ++p)
    {
        sliders += page->getSliderForParam (p) != nullptr ? 1 : 0;
        combos += page->getComboForParam (p) != nullptr ? 1 : 0;
    }
    EXPECT_EQ (sliders, 16);
    EXPECT_EQ (combos, 32);

    EXPECT_EQ (page->getComboForParam (52), route (0).sourceCombo.get());
    EXPECT_EQ (page->getComboForParam (53), route (0).destinationCombo.get());
    EXPECT_EQ (page->getSliderForParam (54), route (0).amountKnob.get());
    EXPECT_EQ (page->getComboForParam (97), route (15).sourceCombo.get());
    EXPECT_EQ (page->getComboForParam (98), route (15).destinationCombo.get());
    EXPECT_EQ (page->getSliderForParam (99), route (15).amountKnob.get());
    EXPECT_EQ (page->getSliderForParam (69), route (5).amountKnob.get());
    EXPECT_EQ (page->getComboForParam (70), route (6).sourceCombo.get());

    for (int p : { -1, 51, 100, 188 })
    {
        EXPECT_EQ (page->getSliderForParam (p), nullptr) << p;
        EXPECT_EQ (page->getComboForParam (p), nullptr) << p;
    }
    EXPECT_EQ (page->getSliderForParam (52), nullptr);
    EXPECT_EQ (page->getComboForParam (54), nullptr);
}

TEST_F (ModPageTest, EachControlPostsItsParameterAndOnlyTheAmountKnobReverts)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<ModMessage> expected;
    };

    auto& r = route (5);
    auto doubleClickOn = [this] (juce::Component& c) { route (5).mouseDoubleClick (mouseEventFor (c, { 2.0f, 2.0f }, 1000, {}, 2)); };

    const Case cases[] = {
        { "source", [&] { r.sourceCombo->setSelectedId (23, notify); }, { routeParam (67, 22) } },
        { "sound target", [&] { r.destinationCombo->setSelectedId (33, notify); }, { routeParam (68, 32) } },
        { "amount", [&] { r.amountKnob->setValue (0.0, notify); }, { routeParam (69, 0) } },
        { "amount top", [&] { r.amountKnob->setValue (127.0, notify); }, { routeParam (69, 127) } },
        { "double-click on the knob", [&] { r.amountKnob->mouseDoubleClick (mouseEventFor (*r.amountKnob, { 2.0f, 2.0f }, 1000, {}, 2)); }, { { MsgRevertParam, 69, 0, 0 } } },
        { "double-click on a combo", [&] { r.sourceCombo->mouseDoubleClick (mouseEventFor (*r.sourceCombo, { 2.0f, 2.0f }, 1000, {}, 2)); }, {} },
        { "double-click on a label", [&] { doubleClickOn (*r.amountLabel); }, {} },
        { "double-click on the panel", [&] { doubleClickOn (r); }, {} },
        { "same value again", [&] { r.sourceCombo->setSelectedId (23, notify); }, {} },
    };

    for (const auto& tc : cases)
    {
        tc.act();
        EXPECT_EQ (posted(), tc.expected) << tc.name;
    }
}

TEST_F (ModPageTest, TheAmountKnobShowsPercentages)
{
    const std::pair<double, const char*> cases[] = { { 0.0, "-100%" }, { 8.0, "-87%" }, { 32.0, "-50%" }, { 63.0, "-2%" }, { 64.0, "0%" }, { 65.0, "2%" }, { 70.0, "10%" }, { 127.0, "100%" } };
    auto& knob = *route (0).amountKnob;
    for (auto [value, text] : cases)
    {
        knob.setValue (value, silent);
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), text) << value;
    }

    // The table rises step by step from end to end.
    for (size_t v = 1; v < RouteTables::amountDisplay.size(); ++v)
        EXPECT_GT (RouteTables::amountDisplay[v], RouteTables::amountDisplay[v - 1]) << v;
}

TEST_F (ModPageTest, ALinkMarksItsTargetAndKeepsChainsAndLoopsFromForming)
{
    choose (0, 66); // route 1 feeds route 2's amount
    EXPECT_EQ (posted(), std::vector<ModMessage> { routeParam (53, 65) });

    EXPECT_EQ (route (0).getTargetRoute(), 2);
    EXPECT_EQ (numberOutline (0), linkOutline);
    EXPECT_EQ (shownMarks (route (1)), std::vector<int> { 1 });
    EXPECT_EQ (route (0).destinationCombo->getText(), "65:To node 2");

    // Route 2 is fed, so it offers no links; nobody may link to route 1, which feeds elsewhere.
    EXPECT_TRUE (linkIds (route (1)).empty());
    EXPECT_EQ (destinationIds (route (1)).size(), (size_t) 33);
    EXPECT_EQ (linkIds (route (0)), linkIdsExcept ({ 0 }));
    for (int k = 2; k < 16; ++k)
        EXPECT_EQ (linkIds (route (k)), linkIdsExcept ({ 0, k })) << k;

    // A route with a link of its own is no target for a third route.
    choose (3, 71); // route 4 feeds route 6
    posted();
    for (int k : { 2, 4, 6, 10 })
    {
        const auto links = linkIds (route (k));
        EXPECT_EQ (std::count (links.begin(), links.end(), 68), 0) << k;
    }

    // Going back to a sound target removes the link and the mark everywhere.
    choose (0, 2);
    EXPECT_EQ (posted(), std::vector<ModMessage> { routeParam (53, 1) });
    EXPECT_EQ (route (0).getTargetRoute(), 0);
    EXPECT_EQ (numberOutline (0), 0x00000000u);
    EXPECT_TRUE (shownMarks (route (1)).empty());
    EXPECT_EQ (linkIds (route (1)), linkIdsExcept ({ 1, 3 }));
}

TEST_F (ModPageTest, TheMarkFollowsTheSourceOfTheLinkingRoute)
{
    choose (0, 66);
    posted();
    route (0).sourceCombo->setSelectedId (8, notify);
    EXPECT_EQ (shownMarks (route (1)), std::vector<int> { 1 });

    // No source: the mark goes, the link stays; the fed route offers links
    // again only from the next rebuild of the lists on.
    route (0).sourceCombo->setSelectedId (1, notify);
    EXPECT_TRUE (shownMarks (route (1)).empty());
    EXPECT_EQ (route (0).getTargetRoute(), 2);
    EXPECT_TRUE (linkIds (route (1)).empty());

    // A hook that makes no link rebuilds nothing.
    page->setRouteDestination (6, 3);
    EXPECT_TRUE (linkIds (route (1)).empty());

    page->refreshAllRoutes (false);
    EXPECT_EQ (linkIds (route (1)), linkIdsExcept ({ 0, 1 }));

    // The hooks: a source shows the mark again; the same link again marks even without a source.
    page->setRouteSource (0, 20);
    EXPECT_EQ (route (0).sourceCombo->getSelectedId(), 20);
    EXPECT_EQ (shownMarks (route (1)), std::vector<int> { 1 });
    page->setRouteSource (0, 1);
    EXPECT_TRUE (shownMarks (route (1)).empty());
    page->setRouteDestination (0, 66);
    EXPECT_EQ (shownMarks (route (1)), std::vector<int> { 1 });

    // The hooks post nothing.
    EXPECT_EQ (posted(), (std::vector<ModMessage> { routeParam (52, 7), routeParam (52, 0) }));
}

TEST_F (ModPageTest, HooksIgnoreRoutesAndValuesOutsideTheirRanges)
{
    choose (2, 70); // route 3 feeds route 6
    posted();

    // Out-of-range routes and sources change nothing.
    page->setRouteSource (-1, 5);
    page->setRouteSource (16, 5);
    page->setRouteSource (2, 0);
    page->setRouteSource (2, 37);
    page->setRouteDestination (-1, 66);
    page->setRouteDestination (16, 66);
    EXPECT_EQ (route (2).sourceCombo->getSelectedId(), 1);
    EXPECT_EQ (route (2).getTargetRoute(), 6);
    EXPECT_EQ (shownMarks (route (5)), std::vector<int> { 3 });

    // A destination value beyond the link items (a patch may carry one) names
    // no route: it links nowhere and ends the link the route had.
    for (int id : { 81, 128, 34, 64, 0, -5 })
    {
        page->setRouteDestination (2, 70);
        page->setRouteDestination (2, id);
        EXPECT_EQ (route (2).getTargetRoute(), 0) << id;
        EXPECT_EQ (numberOutline (2), 0x00000000u) << id;
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE (shownMarks (route (k)).empty()) << id << " " << k;
    }

    // The link ids at both ends reach routes 1 and 16.
    page->setRouteDestination (2, 65);
    page->setRouteDestination (3, 80);
    EXPECT_EQ (shownMarks (route (0)), std::vector<int> { 3 });
    EXPECT_EQ (shownMarks (route (15)), std::vector<int> { 4 });
    EXPECT_TRUE (posted().empty());
}

TEST_F (ModPageTest, ABoxKeepsAValueItShowsNoItemForAndPostsIt)
{
    // Route 2 feeds route 4; then route 1 is made to feed route 2, as a loaded
    // patch may do. Route 2 is now fed and route 1's target feeds elsewhere,
    // so neither list holds its own link item.
    choose (1, 68);
    route (0).destinationCombo->setSelectedId (66, silent);
    page->setRouteDestination (0, 66);
    posted();

    for (int k : { 0, 1 })
        EXPECT_EQ (route (k).destinationCombo->getText(), "") << k;
    EXPECT_EQ (route (1).getTargetRoute(), 4);

    // Reposting the destinations sends the values the boxes hold, never -1
    // (a fresh box holds nothing and posts nothing), and changes no link.
    page->refreshAllRoutes (true);
    EXPECT_EQ (posted(), (std::vector<ModMessage> { routeParam (53, 65), routeParam (56, 67) }));
    EXPECT_EQ (route (0).getTargetRoute(), 2);
    EXPECT_EQ (route (1).getTargetRoute(), 4);

    // Once route 1 is fed no more, its link item shows again.
    route (0).destinationCombo->setSelectedId (1, silent);
    page->setRouteDestination (0, 1);
    EXPECT_EQ (route (1).destinationCombo->getText(), "67:To node 4");

    // Values without an item, set as a patch selection does.
    route (4).sourceCombo->setSelectedId (41, notify);
    route (4).destinationCombo->setSelectedId (50, notify);
    EXPECT_EQ (posted(), (std::vector<ModMessage> { routeParam (64, 40), routeParam (65, 49) }));
    EXPECT_EQ (route (4).sourceCombo->getText(), "");
    EXPECT_EQ (route (4).destinationCombo->getText(), "");
}

TEST_F (ModPageTest, ALinkFollowsTheBoxEvenAfterAHookMovedIt)
{
    choose (0, 67);
    // A hook moves the destination to a sound target...
    route (0).destinationCombo->setSelectedId (4, silent);
    page->setRouteDestination (0, 4);
    EXPECT_TRUE (shownMarks (route (2)).empty());

    // ...and choosing the earlier link again makes it again.
    choose (0, 67);
    EXPECT_EQ (route (0).getTargetRoute(), 3);
    EXPECT_EQ (shownMarks (route (2)), std::vector<int> { 1 });
}

TEST_F (ModPageTest, ClearAllResetsEveryRouteAndPostsOnlyWhatChanges)
{
    choose (0, 66);
    route (0).sourceCombo->setSelectedId (3, notify);
    route (0).amountKnob->setValue (10.0, notify);
    for (int k = 1; k < 16; ++k)
        choose (k, 1);
    route (9).amountKnob->setValue (100.0, notify);
    posted();

    page->getClearAllButton().triggerClick();
    drainMessages();
    EXPECT_EQ (posted(), (std::vector<ModMessage> { routeParam (54, 64), routeParam (53, 0), routeParam (52, 0), routeParam (81, 64) }));

    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (route (k).getTargetRoute(), 0) << k;
        EXPECT_TRUE (shownMarks (route (k)).empty()) << k;
        EXPECT_EQ (route (k).destinationCombo->getText(), "0:LFO3 Rate") << k;
        EXPECT_EQ (linkIds (route (k)), linkIdsExcept ({ k })) << k;
    }

    page->getClearAllButton().triggerClick();
    drainMessages();
    EXPECT_TRUE (posted().empty());
}

TEST_F (ModPageTest, ClearAllOnAFreshPagePostsEveryDestination)
{
    page->getClearAllButton().triggerClick();
    drainMessages();
    const auto messages = posted();
    ASSERT_EQ (messages.size(), (size_t) 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (messages[(size_t) k], routeParam (53 + 3 * k, 0));
}

TEST_F (ModPageTest, ADisabledRouteIsGreyedOut)
{
    auto& r = route (7);
    const auto inside = [&r] { return r.createComponentSnapshot (r.getLocalBounds()).getPixelAt (150, 40); };

    EXPECT_EQ (inside().getAlpha(), 0);
    page->setEnabled (false);
    const auto grey = inside();
    EXPECT_EQ (grey.getAlpha(), 0xD0);
    EXPECT_NEAR (grey.getRed(), 0xCD, 1);
    EXPECT_NEAR (grey.getBlue(), 0xCD, 1);
}
