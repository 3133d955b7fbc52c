#pragma once

#include "widgets/CSliderSpecial.h"

#include <vector>

/** A slider whose positions index a table of display values.

    Position p shows entry p - base through a printf format; typed text selects
    the position of the nearest table value (ties to the lower position). The
    table must be ascending.
*/
class SliderConvertText : public CSliderSpecial
{
public:
    explicit SliderConvertText (const juce::String& name = {});

    /** The printf format of one float entry, at most maxFormatLength characters;
        a longer format is refused and the old one kept. */
    void setFormat (const wchar_t* format);

    /** Copies the table, makes base the position of entry 0 and refreshes the
        shown text. The flag is accepted for the callers' sake and not used. */
    void setValueTable (int base, const juce::Array<float>& table, bool flag = false);
    void setValueTable (int base, const float* table, int size);

    juce::String textFromValue (double value);
    double valueFromText (const juce::String& text);

    static constexpr int maxFormatLength = 9;

private:
    std::vector<float> valueTable;
    wchar_t valueFormat[maxFormatLength + 1] = L"%.f";
    int tableBase = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderConvertText)
};
