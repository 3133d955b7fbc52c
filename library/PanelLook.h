#pragma once

#include "widgets/CustomComboBox.h"
#include "widgets/PageLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours of the library's panels (the patch selector and the transfer
    dialog), taken from the pages' palette, and the choice box they show alike. */
namespace panelLook
{
using pageLook::lightFrameGrey;
using pageLook::textGrey;
inline constexpr juce::uint32 orange = pageLook::headingOrange;

/** A panel's choice box: not editable, see-through text and background inside a
    grey frame and arrow, "(no choices)" while it is empty, 22-pixel list items,
    its text placed by `justification`. */
void setUpChoiceBox (CustomComboBox& box, juce::Justification justification);
} // namespace panelLook
