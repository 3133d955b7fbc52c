// The MOD page inside the main component, on the simulated instrument: how a
// selected patch reaches the routes and what the routes make the editor send.

#include "ModPageTestSupport.h"

#include "support/ConnectedEditorFixture.h"
#include "support/SysexFrame.h"

#include <map>

using namespace nelvor::test;

namespace
{
class ModPageHubTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        ConnectedEditorFixture::SetUp();
        enableModifiedMark();
    }

    ModulationRouter& page() { return *main->modPage; }
    RouterNode& route (int k) { return *page().getRoute (k); }

    /** The route parameters the instrument received, by parameter (the last value wins). */
    std::map<int, int> sentRouteValues()
    {
        std::map<int, int> values;
        for (const auto& m : instrument.getSent())
        {
            if (m.size() != 14 || m[7] != 0x09)
                continue;
            const int parameter = m[8] << 7 | m[9];
            if (parameter >= 52 && parameter <= 99)
                values[parameter] = m[10] << 7 | m[11];
        }
        return values;
    }

    /** A patch whose routes feed sources into targets, with two links and two
        values that have no item. */
    void fillRoutes (int* patch)
    {
        for (int k = 0; k < 16; ++k)
        {
            patch[52 + 3 * k] = (k * 7) % 35 + 1; // "0:None" is shown already and would not be re-sent
            patch[53 + 3 * k] = (k * 5) % 33;
            patch[54 + 3 * k] = 40 + k;
        }
        patch[53] = 66;          // route 1 feeds route 3
        patch[53 + 3 * 9] = 64;  // route 10 feeds route 1
        patch[52 + 3 * 4] = 50;  // no such source
        patch[53 + 3 * 6] = 100; // no such destination
    }
};
} // namespace

TEST_F (ModPageHubTest, ASelectedPatchSendsEveryRouteValueAndShowsItsLinks)
{
    int* patch = storedPatch (1, 5);
    fillRoutes (patch);

    main->selectPatch (1, 5);
    drainMessages();

    // Route 10's link is not in its list (route 1 feeds elsewhere), and two
    // values have no item: the instrument gets them all the same, never -1.
    const auto sent = sentRouteValues();
    for (int p = 52; p <= 99; ++p)
        EXPECT_EQ (sent.count (p) == 1 ? sent.at (p) : -1, patch[p]) << p;

    for (int p = 52; p <= 99; ++p)
        EXPECT_EQ (main->editBuffer[p], patch[p]) << p;
    EXPECT_FALSE (main->editBufferModified);

    EXPECT_EQ (route (0).getTargetRoute(), 3);
    EXPECT_EQ (route (9).getTargetRoute(), 1);
    EXPECT_EQ (shownMarks (route (2)), std::vector<int> { 1 });
    EXPECT_EQ (shownMarks (route (0)), std::vector<int> { 10 });
    EXPECT_EQ (route (4).sourceCombo->getText(), "");
    EXPECT_EQ (route (6).destinationCombo->getText(), "");
    EXPECT_EQ (route (6).getTargetRoute(), 0);
    EXPECT_EQ (route (3).amountKnob->getValue(), 43.0);

    // A patch without links takes the marks away, and sends nothing when it came unasked.
    int* plain = storedPatch (1, 6);
    for (int p = 52; p <= 99; ++p)
        plain[p] = p % 3 == 1 ? 64 : 1;
    instrument.clearSent();
    main->sendParamsOnSelect = false;
    main->selectPatch (1, 6);
    drainMessages();

    EXPECT_TRUE (instrument.getSent().empty());
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (route (k).getTargetRoute(), 0) << k;
        EXPECT_TRUE (shownMarks (route (k)).empty()) << k;
        EXPECT_EQ (linkIds (route (k)), linkIdsExcept ({ k })) << k;
        EXPECT_EQ (route (k).destinationCombo->getSelectedId(), 2) << k;
    }
}

TEST_F (ModPageHubTest, RouteControlsSendTheirParametersAndMarkThePatchModified)
{
    route (2).amountKnob->setValue (0.0, juce::sendNotificationSync);
    drainMessages();
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { paramMessage (60, 0), paramMessage (226, 1) }));
    EXPECT_EQ (main->editBuffer[60], 0);

    instrument.clearSent();
    route (2).destinationCombo->setSelectedId (80, juce::sendNotificationSync);
    route (2).sourceCombo->setSelectedId (36, juce::sendNotificationSync);
    drainMessages();
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { paramMessage (59, 79), paramMessage (58, 35) }));
    EXPECT_EQ (shownMarks (route (15)), std::vector<int> { 3 });

    // "Clear all" sends back what it changed.
    instrument.clearSent();
    page().getClearAllButton().triggerClick();
    drainMessages();
    const auto sent = sentRouteValues();
    EXPECT_EQ (sent.at (58), 0);
    EXPECT_EQ (sent.at (59), 0);
    EXPECT_EQ (sent.at (60), 64);
    EXPECT_TRUE (shownMarks (route (15)).empty());
}
