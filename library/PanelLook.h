#pragma once

#include "widgets/CustomComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours of the library's panels (the patch selector and the transfer
    dialog) and the choice box they show alike. */
namespace panelLook
{
inline constexpr juce::uint32 textGrey = 0xFF585858;
inline constexpr juce::uint32 frameGrey = 0xFF9D9D9D;
inline constexpr juce::uint32 orange = 0xFFEE7A00;

/** A panel's choice box: not editable, see-through text and background inside a
    grey frame and arrow, "(no choices)" while it is empty, 22-pixel list items,
    its text placed by `justification`. */
void setUpChoiceBox (CustomComboBox& box, juce::Justification justification);
} // namespace panelLook
