/*
 * Sets up the choice boxes that the library panels share, so the patch selector and the transfer
 * dialog look alike, using the pages' palette through the panelLook aliases.
 */
#include "library/PanelLook.h"

namespace panelLook
{
void setUpChoiceBox (CustomComboBox& box, juce::Justification justification)
{
    box.setEditableText (false);
    box.setJustificationType (justification);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    // Background and text are fully transparent, so these colours draw only the grey frame and
    // arrow.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    box.setPopupItemHeight (22);
}
} // namespace panelLook
