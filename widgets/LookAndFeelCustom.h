#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The application-wide look: the framework's V4 look with flatter buttons and
    combo boxes, a dotted-ring knob, larger tooltips and tab texts, and wider
    scroll bars. */
class userLookAnddFeel_V4Custom : public LookAndFeel_V4
{
public:
    userLookAnddFeel_V4Custom() = default;

    /** Steps of the dot ring around a knob. */
    int rotaryDotCount = 18;
    /** Diameter of one ring dot as a proportion of the knob radius. */
    float rotaryDotSize = 0.15f;

    /** The typeface that texts without a typeface name of their own ask for. Where
        the system lacks it (or any other typeface asked for by name), a stand-in
        with close widths draws (see Typefaces). */
    void setDefaultTypefaceName (const String& name);
    const String& getDefaultTypefaceName() const noexcept { return defaultTypefaceName; }

    Typeface::Ptr getTypefaceForFont (const Font&) override;

    int getDefaultScrollbarWidth() override;

    void drawButtonBackground (Graphics&, Button&, const Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    Font getTextButtonFont (TextButton&, int buttonHeight) override;
    void drawButtonText (Graphics&, TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawComboBox (Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, ComboBox&) override;
    void positionComboBoxText (ComboBox&, Label&) override;

    void drawLabel (Graphics&, Label&) override;

    /** The font that a list box's text is drawn with: the box's own, or a smaller
        one where the text would otherwise be squeezed to less than about nine
        tenths of its width. */
    static Font fitListTextFont (const Font& font, const String& text, float width);

    void drawRotarySlider (Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, Slider&) override;

    Rectangle<int> getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int> parentArea) override;
    void drawTooltip (Graphics&, const String& text, int width, int height) override;

    void drawTabButton (TabBarButton&, Graphics&, bool isMouseOver, bool isMouseDown) override;

    void drawAlertBox (Graphics&, AlertWindow&, const Rectangle<int>& textArea, TextLayout&) override;

    void drawTableHeaderColumn (Graphics&, TableHeaderComponent&, const String& columnName, int columnId,
                                int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;

    /** The tooltip text as laid out by both tooltip operations. */
    TextLayout layoutTooltip (const String& text, Colour colour) const;

private:
    String defaultTypefaceName { "Microsoft YaHei" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (userLookAnddFeel_V4Custom)
};
} // namespace juce
