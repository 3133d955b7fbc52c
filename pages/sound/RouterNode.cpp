#include "pages/sound/RouterNode.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "pages/sound/ModulationRouter.h"
#include "resources/RouteTables.h"
#include "widgets/CustomComboBox.h"
#include "widgets/PageLook.h"
#include "widgets/SliderConvertText.h"

#include <algorithm>

namespace
{
using namespace pageLook;

constexpr juce::uint32 linkOutline = 0xE0FF9700;

/** Where the mark of route j sits: marks 1 to 8 run right to left along the
    top edge, marks 9 to 16 left to right along the bottom edge. */
juce::Rectangle<int> markBounds (int j)
{
    return j < 8 ? juce::Rectangle<int> (212 - 30 * j, 4, 25, 18)
                 : juce::Rectangle<int> (2 + 30 * (j - 8), 98, 25, 18);
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& text, const juce::Font& font,
                                        juce::Justification justification, juce::Rectangle<int> bounds)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (font);
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (textGrey));
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xFF000000));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));
    label->setBounds (bounds);
    return label;
}

juce::Font regularFont (float height) { return juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular"); }
juce::Font boldFont (float height) { return juce::Font (height, juce::Font::bold).withTypefaceStyle ("Bold"); }

/** The id a box was last set to. It stays when the list no longer holds that
    item (the box then shows no text), so the route keeps its patch value. */
int heldId (juce::ComboBox& combo) { return (int) combo.getSelectedIdAsValue().getValue(); }

std::unique_ptr<juce::Label> makeMark (int j)
{
    auto mark = makeLabel (juce::String (j + 1), boldFont (20.0f), juce::Justification::centred, markBounds (j));
    mark->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    mark->setColour (juce::Label::outlineColourId, juce::Colour (0x80FF9700));
    // Two-digit route numbers need the box's whole width inside its frame.
    mark->setBorderSize ({ 1, 1, 1, 1 });
    return mark;
}
} // namespace

//==============================================================================
RouterNode::RouterNode (ModulationRouter* owner, juce::MessageListener* target, int index,
                        int sourceParameter, int amountParameter, int destinationParameter)
    : routeIndex (index),
      sourceParam (sourceParameter),
      amountParam (amountParameter),
      destinationParam (destinationParameter),
      messageTarget (target),
      router (owner)
{
    const auto captionFont = regularFont (13.0f);
    const auto left = juce::Justification::centredLeft;

    sourceLabel = makeLabel (juce::translate ("Source"), captionFont, left, { 3, 28, 48, 16 });
    addAndMakeVisible (*sourceLabel);
    destinationLabel = makeLabel (juce::translate ("Dest."), captionFont, left, { 3, 78, 40, 16 });
    addAndMakeVisible (*destinationLabel);

    amountKnob = std::make_unique<SliderConvertText> ("new slider");
    amountKnob->setRangeAndLimits (0.0, 127.0, 1.0);
    amountKnob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    amountKnob->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 80, 16);
    amountKnob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
    amountKnob->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x6642A2C8));
    amountKnob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
    amountKnob->addListener (this);
    amountKnob->setBounds (190, 26, 40, 64);
    addAndMakeVisible (*amountKnob);

    for (auto* combo : { &sourceCombo, &destinationCombo })
    {
        *combo = std::make_unique<CustomComboBox> ("new combo box");
        auto& box = **combo;
        box.setEditableText (false);
        box.setJustificationType (left);
        box.setTextWhenNothingSelected ({});
        box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
        box.addListener (this);
        box.setBounds (46, combo == &sourceCombo ? 26 : 76, 130, 20);
        addAndMakeVisible (box);
    }

    numberLabel = makeLabel ("1", boldFont (30.0f), juce::Justification::centred, { 8, 50, 36, 24 });
    numberLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    numberLabel->setColour (juce::Label::textColourId, juce::Colour (headingOrange));
    addAndMakeVisible (*numberLabel);

    for (int j = 0; j < 4; ++j)
    {
        markLabels[(size_t) j] = makeMark (j);
        addAndMakeVisible (*markLabels[(size_t) j]);
    }

    amountLabel = makeLabel (juce::translate ("Amount"), captionFont, left, { 185, 81, 50, 16 });
    addAndMakeVisible (*amountLabel);

    for (int j = 4; j < numRoutes; ++j)
    {
        markLabels[(size_t) j] = makeMark (j);
        addAndMakeVisible (*markLabels[(size_t) j]);
    }

    numberLabel->setText (juce::String (routeIndex + 1), juce::dontSendNotification);

    for (int v = 0; v < RouteTables::numSources; ++v)
        sourceCombo->addItem (juce::translate (RouteTables::sourceNames[v]), v + 1);

    for (auto* combo : { sourceCombo.get(), destinationCombo.get() })
    {
        combo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
        combo->setColour (juce::ComboBox::outlineColourId, juce::Colour (textGrey));
        combo->setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
        combo->setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    }

    setTarget (0);
    updateDestinations (false);

    amountKnob->setValueTable (0, RouteTables::amountDisplay.data(), RouteTables::amountDisplaySize);
    amountKnob->setFormat (L"%.0f%%");
    amountKnob->setValue (64.0, juce::dontSendNotification);
    sourceCombo->setSelectedId (1, juce::dontSendNotification);

    for (auto& mark : markLabels)
        mark->setVisible (false);

    setSize (240, 120);
    setBufferedToImage (true);
}

RouterNode::~RouterNode() = default;

//==============================================================================
void RouterNode::updateDestinations (bool notify)
{
    // A link item that an earlier rebuild left out is still the route's
    // destination; it shows again once the list offers it again.
    const int previousId = heldId (*destinationCombo);
    destinationCombo->clear (juce::dontSendNotification);

    for (int v = 0; v < RouteTables::numSoundTargets; ++v)
        destinationCombo->addItem (juce::translate (RouteTables::soundTargetNames[v]), v + 1);

    // A route that another route already feeds offers no links, and no route
    // may feed one that feeds elsewhere: links never form chains or loops.
    const bool fedByAnotherRoute = std::any_of (linkMarks.begin(), linkMarks.end(), [] (int m) { return m != 0; });

    if (! fedByAnotherRoute)
    {
        const auto linking = router != nullptr ? router->updateRouteLinkMask() : RouteLinkMask (0);

        for (int j = 0; j < numRoutes; ++j)
        {
            if ((linking & (1u << j)) != 0 || j == routeIndex)
                continue;

            const int value = RouteTables::firstLinkValue + j;
            destinationCombo->addItem (juce::String (value) + ":To node " + juce::String (j + 1), value + 1);
        }
    }

    if (previousId != 0)
    {
        const juce::ScopedValueSetter<bool> rebuilding (rebuildingDestinations, true);
        destinationCombo->setSelectedId (previousId, notify ? juce::sendNotificationSync : juce::dontSendNotification);
    }
}

void RouterNode::setLinkMark (int route)
{
    if (! juce::isPositiveAndBelow (route, numRoutes))
        return;

    linkMarks[(size_t) route] = route + 1;
    auto& mark = *markLabels[(size_t) route];
    mark.setText (juce::String (route + 1), juce::dontSendNotification);
    mark.setVisible (true);
}

void RouterNode::clearLinkMark (int route)
{
    if (! juce::isPositiveAndBelow (route, numRoutes))
        return;

    linkMarks[(size_t) route] = 0;
    markLabels[(size_t) route]->setVisible (false);
}

bool RouterNode::hasLinkMark (int route) const
{
    return juce::isPositiveAndBelow (route, numRoutes) && linkMarks[(size_t) route] != 0;
}

void RouterNode::setTarget (int routeNumber)
{
    // Only a route number 1..16 is a link; anything else means none.
    targetRoute = juce::isPositiveAndNotGreaterThan (routeNumber, numRoutes) ? routeNumber : 0;
    numberLabel->setColour (juce::Label::outlineColourId, juce::Colour (targetRoute != 0 ? linkOutline : 0x00000000u));
}

//==============================================================================
void RouterNode::postPatchParam (int parameter, int value)
{
    postCustomMessage (messageTarget, MsgSetPatchParam, parameter, value, 0);
}

void RouterNode::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == nullptr)
        return;

    // A box set to an id it has no item for (a patch value without an item, or
    // a link item left out of the list) shows nothing but still holds the
    // patch's value, which is posted so that the instrument gets the whole
    // patch. A box that holds nothing posts nothing: -1 would put 0x7F 0x7F
    // into the patch.
    const int id = heldId (*combo);
    if (id <= 0)
        return;

    if (combo == sourceCombo.get())
    {
        postPatchParam (sourceParam, id - 1);
        if (router != nullptr)
            router->setRouteSource (routeIndex, id);
    }
    else if (combo == destinationCombo.get())
    {
        postPatchParam (destinationParam, id - 1);

        // The links follow what the box shows, whoever set it last; relinking
        // an unchanged destination leaves the same state.
        if (router != nullptr && ! rebuildingDestinations)
            router->setRouteDestination (routeIndex, id);
    }
}

void RouterNode::sliderValueChanged (juce::Slider* slider)
{
    if (slider == amountKnob.get())
        postPatchParam (amountParam, (int) slider->getValue());
}

void RouterNode::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The knob hands its double-clicks up unchanged; the main component then
    // puts back the amount stored for the patch.
    if (event.eventComponent == amountKnob.get())
        postCustomMessage (messageTarget, MsgRevertParam, amountParam, 0, 0);
}

//==============================================================================
void RouterNode::paint (juce::Graphics& g)
{
    if (! destinationCombo->isEnabled())
        g.fillAll (juce::Colour (0xD0CDCDCD));

    g.setColour (juce::Colour (textGrey));
    g.drawRect (0, 0, 240, 120, 1);

    // The multiplier: source times amount.
    g.drawEllipse (92.5f, 52.5f, 18.0f, 18.0f, 1.0f);
    g.drawLine (95.136f, 55.136f, 107.864f, 67.864f, 1.0f);
    g.drawLine (107.864f, 55.136f, 95.136f, 67.864f, 1.0f);

    // Source in from above, output down to the destination.
    g.drawLine (101.5f, 45.5f, 101.0f, 52.0f, 1.0f);
    g.drawLine (101.5f, 70.5f, 101.0f, 76.0f, 1.0f);
    juce::Path down;
    down.addTriangle (101.5f, 76.5f, 98.5f, 74.5f, 104.5f, 74.5f);
    g.fillPath (down);

    // Amount in from the knob.
    g.drawLine (111.5f, 61.5f, 190.5f, 61.5f, 1.0f);
    juce::Path left;
    left.addTriangle (110.5f, 61.5f, 113.5f, 58.5f, 113.5f, 64.5f);
    g.fillPath (left);
}
