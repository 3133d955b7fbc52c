#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <vector>

namespace nelvor::test
{
/** Paints components with the program's own drawing and looks at every glyph that
    they draw: whether it lies inside what the component shows of itself, how far
    its line was squeezed, whether the typeface has the character, and whether the
    component drew its whole text (no "..." in place of a cut end).

    Glyph numbers are read as characters, as the framework's FreeType typefaces
    number them (the window tests run on Linux). */
class TextFitCheck
{
public:
    /** A line squeezed below this share of its natural width is an offender. */
    static constexpr float minimumScale = 0.9f;

    /** Texts of two controls on one row closer than this (pixels) run together. */
    static constexpr float minimumGap = 2.0f;

    /** Checks every visible label, button (text, toggle and tab buttons) and combo
        box (its text label showing each of its items in turn) inside subtree, but
        not inside skip, painted as they sit in root, which clips them as the window
        does; and that no two texts of labels (captions, list and text-box texts)
        run into each other. The place names the page or dialog in the offender
        lines. */
    void checkTree (juce::Component& subtree, juce::Component& root, const juce::String& place,
                    juce::Component* skip = nullptr);

    /** Checks everything that a component and its children draw, as it sits in root,
        against the texts given in drawing order (none: the glyphs alone are checked). */
    void checkPainted (juce::Component& component, juce::Component& root, const juce::String& what,
                       const juce::StringArray& expected);

    /** Checks the tooltip of every visible component inside subtree that has one, as
        the application look-and-feel lays it out and draws it. */
    void checkTooltips (juce::Component& subtree, juce::Component& root, const juce::String& place);

    /** One line per offender; empty when every text fits. */
    juce::StringArray offenders;

    /** How many texts were looked at. */
    int textsChecked = 0;

    /** The typefaces that drew the checked texts (family and style). */
    juce::StringArray typefacesUsed;

    /** The union of the ink of every glyph that the component (with its children)
        draws, in its own coordinates. */
    static juce::Rectangle<float> inkOf (juce::Component& component);

    /** The texts a component is expected to draw, in drawing order; empty when it
        is not a kind of control that the check knows. */
    static juce::StringArray expectedTexts (juce::Component& component);

    /** A description for offender lines: the component's kind, text and bounds in root. */
    static juce::String describe (juce::Component& component, juce::Component& root);

    /** Whether the typeface has a glyph of its own for the character (not the
        empty box that stands for a missing one). */
    static bool typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character);

private:
    struct DrawnGlyph
    {
        juce::Font font;
        int glyph = 0;
        juce::Rectangle<float> ink; // in the drawing's coordinates
        juce::Rectangle<int> clip;  // in the drawing's coordinates
        juce::Rectangle<float> inkInComponent;
        float baselineInComponent = 0;
    };

    /** The ink of one line of a text, in root coordinates. */
    struct DrawnLine
    {
        juce::String what;
        juce::Rectangle<float> ink;
    };

    std::vector<DrawnLine> paintAndCheck (juce::Component& component, juce::Component& root, const juce::String& what,
                                          const juce::StringArray& expected);
    void checkComboItems (juce::ComboBox& combo, juce::Component& root, const juce::String& place);
    void checkGlyphs (const std::vector<DrawnGlyph>& glyphs, const juce::StringArray& expected, const juce::String& what);

    std::set<juce::ComboBox*> combosChecked;
    std::set<juce::String> tooltipsChecked;

    class Recorder;
};

} // namespace nelvor::test
