/*
 * Paints the image button's own picture, then writes the button text over it in white, half as
 * tall as the button and at half strength when disabled, inset like a text button's caption and
 * moved two pixels right and down while pressed; a double-click goes to the parent unchanged.
 */
#include "widgets/ImageButtonWithText.h"

ImageButtonWithText::ImageButtonWithText (const juce::String& name)
    : juce::ImageButton (name)
{
}

void ImageButtonWithText::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void ImageButtonWithText::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    juce::ImageButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    const auto width = getWidth();
    const auto height = getHeight();
    const juce::Font font ((float) height * 0.5f);

    g.setFont (font);
    g.setColour (juce::Colour (0xFFFFFFFF).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));

    // The indents of a text button, so the caption sits where a text button's would.
    const auto yIndent = juce::jmin (4, proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For a 100 by 24 unjoined button: cornerSize 12, fontHeight roundToInt (7.2) = 7, so each
    // indent is jmin (7, 8) = 7 and the text gets 86 pixels.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // A button too narrow for its indents writes no caption.
    if (textWidth <= 0)
        return;

    const auto shift = shouldDrawButtonAsDown ? 2 : 0;
    g.drawFittedText (getButtonText(),
                      leftIndent + shift, yIndent + shift, textWidth, height - yIndent * 2,
                      juce::Justification::centred, 2);
}
