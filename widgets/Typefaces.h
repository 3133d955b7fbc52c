#pragma once

#include <juce_graphics/juce_graphics.h>

/** Which typeface draws a text. The program asks for Windows' typefaces by name:
    "Microsoft YaHei" (or "Tahoma") as its default sans-serif, "Arial" for the
    headings of the side column and KaiTi for the message log. Where the system has
    the typeface asked for, that one draws. Where it lacks it, an open typeface with
    close widths stands in, so that the captions keep fitting the places laid out
    for them: for "Arial" its metric twin, for any other name the default typeface
    or, where that is missing too, its stand-in. The framework draws a text with one
    typeface, so the default stand-in also has the full-width colon (U+FF1A) that
    some texts use. On Linux the typefaces are looked up and loaded with FontFiles,
    which spares the start the framework's reading of every font file. */
namespace Typefaces
{
/** The family that "Arial" is drawn with when the system lacks it. */
juce::String arialStandIn();

/** The family that the default typeface (and any other missing one) is drawn with
    when the system lacks it. */
juce::String defaultStandIn();

/** Whether the system has a typeface family of this name. */
bool isInstalled (const juce::String& family);

/** The family that a font naming `family` is drawn with: the family itself when
    installed, else its stand-in, else the default typeface's. `defaultFamily` is
    the program's default sans-serif typeface, which the framework's placeholder
    name stands for. */
juce::String familyFor (const juce::String& family, const juce::String& defaultFamily);

/** The typeface that draws the font, by familyFor, in the font's style (bold or
    regular) where the family has it. */
juce::Typeface::Ptr typefaceFor (const juce::Font& font, const juce::String& defaultFamily);
} // namespace Typefaces
