/*
 * Maps slider positions onto a table of float values: textFromValue prints the entry through a
 * wide printf format, and valueFromText binary-searches the ascending table for the entry nearest
 * the typed number. Both are wired into the slider's text conversion in the constructor, and
 * setFormat and setValueTable refresh the shown text after each change.
 */
#include "widgets/SliderConvertText.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <sstream>

SliderConvertText::SliderConvertText (const juce::String& name)
    : CSliderSpecial (name)
{
    valueFromTextFunction = [this] (const juce::String& text) { return valueFromText (text); };
    textFromValueFunction = [this] (double value) { return textFromValue (value); };
}

void SliderConvertText::setFormat (const wchar_t* format)
{
    // The format lives in a fixed buffer; a longer one is refused.
    if (format == nullptr || std::wcslen (format) > (size_t) maxFormatLength)
        return;

    std::wcscpy (valueFormat, format);
    updateText();
}

void SliderConvertText::setValueTable (int base, const juce::Array<float>& table, bool)
{
    // The flag is dropped; the array's elements are copied through the pointer overload.
    setValueTable (base, table.begin(), table.size());
}

void SliderConvertText::setValueTable (int base, const float* table, int size)
{
    // Passing the table's own data skips the copy, so only the base changes.
    if (table != valueTable.data())
    {
        if (table != nullptr && size > 0)
            valueTable.assign (table, table + size);
        else
            valueTable.clear();
    }

    tableBase = base;
    updateText();
}

juce::String SliderConvertText::textFromValue (double value)
{
    // Fractions are cut off: with base 10, value 12.7 shows entry 2.
    const auto index = std::trunc (value) - (double) tableBase;

    if (index >= 0.0 && index < (double) valueTable.size())
    {
        wchar_t text[128] {};

        if (std::swprintf (text, juce::numElementsInArray (text), valueFormat,
                           (double) valueTable[(size_t) index])
            >= 0)
            return juce::String (text);
    }

    // Positions outside the table, or a failed format, show the plain number.
    std::ostringstream plain;
    plain << value;
    return juce::String (plain.str());
}

double SliderConvertText::valueFromText (const juce::String& text)
{
    // Read the number as the framework's own slider parser does.
    auto t = text.trimStart();

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    const auto number = t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();

    // An empty table has no position but its base.
    if (valueTable.empty())
        return (double) tableBase;

    // Clamps to the float range before the cast, so huge typed numbers compare as infinities.
    const auto wanted = number > (double) FLT_MAX  ? HUGE_VALF
                      : number < -(double) FLT_MAX ? -HUGE_VALF
                                                   : (float) number;
    const auto size = (int) valueTable.size();

    // Numbers below the first entry give the base; numbers above the last give base + size.
    if (wanted < valueTable.front())
        return (double) tableBase;

    if (wanted > valueTable.back())
        return (double) tableBase + size;

    int lower = 0, upper = size - 1, middle = upper / 2;

    // Narrows lower and upper until middle meets lower, leaving middle at the entry just below or
    // at the wanted value.
    while (middle != lower)
    {
        const auto entry = valueTable[(size_t) middle];

        if (entry == wanted)
            break;

        if (entry < wanted)
            lower = middle;
        else
            upper = middle;

        middle = (lower + upper) / 2;
    }

    // Example: table 1, 2, 4, 8 and typed 3 stop at entry 2; entry 4 is no closer, so the tie
    // keeps the lower position.
    if (middle < size - 1
        && std::abs (valueTable[(size_t) middle + 1] - wanted) < std::abs (valueTable[(size_t) middle] - wanted))
        ++middle;

    return (double) tableBase + middle;
}
