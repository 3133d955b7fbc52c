#include "widgets/ValueBoxSlider.h"

double readTypedSliderText (juce::Slider& slider, const juce::String& text)
{
    // The number the slider would read: blanks, a value suffix and "+" signs
    // first, then the run of number characters. Without a digit in that run the
    // slider would read 0 and send it.
    auto t = text.trimStart();
    if (const auto suffix = slider.getTextValueSuffix(); suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    if (! t.initialSectionContainingOnly ("0123456789.,-").containsAnyOf ("0123456789"))
        return slider.getValue();

    return slider.juce::Slider::getValueFromText (text);
}

double ValueBoxSlider::getValueFromText (const juce::String& text)
{
    return readTypedSliderText (*this, text);
}
