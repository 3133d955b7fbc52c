/*
 * Finds text that does not fit. Each visible label or button under a subtree is painted alone into
 * an offscreen image through a recording renderer, and the glyphs it draws are compared with the
 * text the control should show. A text is reported when its ink leaves the clip, when the typeface
 * lacks a glyph, when the font is squeezed below minimumScale, or when the drawn characters differ
 * from the expected ones (whitespace ignored). Lines of different labels that share a row and come
 * closer than minimumGap are reported too, as are combo items and tooltips. Findings pile up in
 * offenders, and combosChecked and tooltipsChecked keep each combo and each tooltip text to one
 * check across calls.
 */
#include "window/TextFitCheck.h"

#include "widgets/LookAndFeelToggleButton.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace nelvor::test
{
/** The software renderer, noting every glyph it is asked to draw with the font, the
    ink's bounds and the clip in force, all in the drawing's own coordinates. */
class TextFitCheck::Recorder final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    // The recorder draws into the given image, so the component is painted as usual while its
    // glyphs are noted.
    explicit Recorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    // The drawing's coordinates are followed so that each glyph's place in the
    // image (the component's own pixels) is known too.
    void setOrigin (juce::Point<int> o) override
    {
        // toImage maps drawing coordinates to image pixels, and a new origin applies before the
        // transform already in force. For example, origin (10, 5) under an existing translation of
        // (3, 0) sends a glyph at (0, 0) to (13, 5).
        toImage = juce::AffineTransform::translation (o).followedBy (toImage);
        juce::LowLevelGraphicsSoftwareRenderer::setOrigin (o);
    }

    void addTransform (const juce::AffineTransform& t) override
    {
        toImage = t.followedBy (toImage);
        juce::LowLevelGraphicsSoftwareRenderer::addTransform (t);
    }

    void saveState() override
    {
        // The tracked values are pushed together with the renderer's own state, so nested paints
        // of children restore them in step.
        saved.push_back ({ toImage, fillAlpha, opacity });
        juce::LowLevelGraphicsSoftwareRenderer::saveState();
    }

    void restoreState() override
    {
        // An unmatched restore leaves the tracked values as they are, while the base class handles
        // its own stack.
        if (! saved.empty())
        {
            std::tie (toImage, fillAlpha, opacity) = saved.back();
            saved.pop_back();
        }
        juce::LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    // Text drawn in a transparent colour (kept under another control's text) is
    // not seen, so it is not looked at.
    void setFill (const juce::FillType& fill) override
    {
        // Gradients and images count as fully opaque before the fill's opacity is applied. A
        // colour with alpha 0.5 at opacity 1 gives 0.5.
        fillAlpha = (fill.isColour() ? fill.colour.getFloatAlpha() : 1.0f) * fill.getOpacity();
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void setOpacity (float newOpacity) override
    {
        opacity = newOpacity;
        juce::LowLevelGraphicsSoftwareRenderer::setOpacity (newOpacity);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        // A combined alpha under 0.02 counts as unseen; for example, alpha 0.1 at opacity 0.1
        // gives 0.01. paintAndCheck uses this count to pass over controls whose text is only
        // hidden.
        if (fillAlpha * opacity < 0.02f)
        {
            ++unseenGlyphs;
            return;
        }

        const auto& font = getFont();
        juce::Path outline;
        font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);

        // The renderer scales a glyph's outline exactly so.
        const auto height = font.getHeight();
        // The outline is in units of the font height, so it is scaled by the height times the
        // horizontal scale across and by the height down, then placed by the glyph's transform.
        // The ink is then in drawing coordinates, the same space as getClipBounds.
        const auto placed = juce::AffineTransform::scale (height * font.getHorizontalScale(), height).followedBy (transform);
        const auto ink = outline.getBoundsTransformed (placed);

        // The transform's translation is the glyph's origin on its baseline, and its y in image
        // pixels later groups glyphs into lines.
        auto baseline = juce::Point<float> (transform.getTranslationX(), transform.getTranslationY());
        baseline.applyTransform (toImage);
        // The ink is kept twice: in drawing coordinates to test against the clip, and in image
        // coordinates to lay out lines.
        glyphs.push_back ({ font, glyphNumber, ink, getClipBounds(), ink.transformedBy (toImage), baseline.y });

        // The glyph is still drawn, so the image stays a complete picture of the component.
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    std::vector<DrawnGlyph> glyphs;
    int unseenGlyphs = 0;

private:
    // toImage starts as the identity, matching the image's own pixels.
    juce::AffineTransform toImage;
    float fillAlpha = 1.0f, opacity = 1.0f;
    std::vector<std::tuple<juce::AffineTransform, float, float>> saved;
};

namespace
{
// Returns true only if every component from this one up to and including root is visible; a
// component that is not under root gives false.
bool isShownIn (juce::Component& component, juce::Component& root)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        if (c == &root)
            return true;
    }
    return false;
}

/** The part of the component that its parents leave visible, in its own coordinates. */
juce::Rectangle<int> visiblePart (juce::Component& component, juce::Component& root)
{
    // The area is cut by each parent's bounds up to root, all in the component's coordinates. For
    // example, a component 100 wide at x = -20 in a parent 50 wide keeps x from 20 to 70.
    auto area = component.getLocalBounds();
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        area = area.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));
        if (parent == &root)
            break;
    }
    return area;
}

bool isTextControl (juce::Component& c)
{
    // Only labels and buttons have their text painted and compared.
    return dynamic_cast<juce::Label*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr;
}

juce::String withoutWhitespace (const juce::String& text)
{
    juce::String result;
    // Spacing and line breaks are removed from both sides of the comparison, so wrapping a text
    // differently is not a mismatch.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (! juce::CharacterFunctions::isWhitespace (c) && c != 0xA0)
            result << juce::String::charToString (c);
    }
    return result;
}

juce::String codePoint (juce::juce_wchar c)
{
    // For example, 0x41 becomes "U+0041", padded to at least four hex digits.
    return "U+" + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);
}
} // namespace

juce::String TextFitCheck::describe (juce::Component& component, juce::Component& root)
{
    juce::String kind = "component";
    juce::String text;

    if (auto* label = dynamic_cast<juce::Label*> (&component))
    {
        // A label inside a combo box or a slider shows that control's text, and the message names
        // the outer control.
        kind = dynamic_cast<juce::ComboBox*> (component.getParentComponent()) != nullptr ? "combo box"
             : dynamic_cast<juce::Slider*> (component.getParentComponent()) != nullptr   ? "knob text box"
                                                                                         : "label";
        text = label->getText();
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&component))
    {
        kind = dynamic_cast<juce::ToggleButton*> (&component) != nullptr ? "toggle"
             : dynamic_cast<juce::TabBarButton*> (&component) != nullptr ? "tab"
                                                                         : "button";
        text = button->getButtonText();
    }

    // Newlines are escaped so each offender stays on one line, and the bounds are given in root
    // coordinates.
    return kind + " \"" + text.replace ("\n", "\\n") + "\" at " + root.getLocalArea (&component, component.getLocalBounds()).toString();
}

juce::StringArray TextFitCheck::expectedTexts (juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        return { label->isBeingEdited() ? juce::String() : label->getText() };

    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&component))
    {
        auto& look = toggle->getLookAndFeel();
        if (auto* switchLook = dynamic_cast<juce::userLookAndFeel_toggleButton2*> (&look))
        {
            // Style 0 draws ON or OFF in its box as well as the caption.
            if (switchLook->toggleStyle == 0)
                return { toggle->getToggleState() ? "ON" : "OFF", toggle->getButtonText() };
            return { toggle->getButtonText() };
        }
        if (auto* twoColour = dynamic_cast<juce::userLookAndFeel_toggleButton*> (&look))
            return { toggle->getToggleState() ? toggle->getButtonText() : twoColour->offText };
        return { toggle->getButtonText() };
    }

    if (dynamic_cast<juce::TextButton*> (&component) != nullptr || dynamic_cast<juce::TabBarButton*> (&component) != nullptr)
        return { static_cast<juce::Button&> (component).getButtonText() };

    // An empty list means checkGlyphs does not compare the drawn text at all.
    return {};
}

bool TextFitCheck::typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character)
{
    // A missing character is drawn with the typeface's "missing" glyph, the one that
    // a noncharacter gets.
    juce::Path glyph, missing;
    // The glyph number used here is the character code itself.
    typeface.getOutlineForGlyph ((int) character, glyph);
    typeface.getOutlineForGlyph (0xFFFF, missing);
    // An empty outline, or one equal to the missing glyph's, means the typeface has no such
    // character. Callers leave whitespace out because it has no outline.
    return ! glyph.isEmpty() && ! (glyph == missing);
}

void TextFitCheck::checkTree (juce::Component& subtree, juce::Component& root, const juce::String& place, juce::Component* skip)
{
    // Only the lines drawn by labels are collected for the overlap check.
    std::vector<DrawnLine> lines;

    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        // An invisible component is skipped together with all of its children, and so is skip.
        if (! c.isVisible() || &c == skip)
            return;

        if (isTextControl (c))
        {
            const auto what = place + ": " + describe (c, root);
            const auto drawnLines = paintAndCheck (c, root, what, expectedTexts (c));
            // Captions and the texts of lists and text boxes are all labels.
            if (dynamic_cast<juce::Label*> (&c) != nullptr)
                lines.insert (lines.end(), drawnLines.begin(), drawnLines.end());
        }

        // Combo items are checked apart from the label's current text, which is checked like any
        // other label.
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            checkComboItems (*combo, root, place);

        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (subtree);

    // Texts of different controls must not run into each other.
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
        {
            const auto& a = lines[i];
            const auto& b = lines[j];
            // Lines that belong to the same control are not compared with each other.
            if (a.what == b.what)
                continue;
            // Rows overlap when the lower of the two tops lies above the higher of the two
            // bottoms. The gap becomes negative on horizontal overlap: ink spanning x 0 to 50 and
            // 48 to 90 gives a gap of -2.
            const auto sameRow = juce::jmin (a.ink.getBottom(), b.ink.getBottom()) > juce::jmax (a.ink.getY(), b.ink.getY());
            const auto gap = juce::jmax (a.ink.getX(), b.ink.getX()) - juce::jmin (a.ink.getRight(), b.ink.getRight());
            if (sameRow && gap < minimumGap)
                offenders.addIfNotAlreadyThere (a.what + ": runs into " + b.what.fromFirstOccurrenceOf (": ", false, false));
        }
}

void TextFitCheck::checkComboItems (juce::ComboBox& combo, juce::Component& root, const juce::String& place)
{
    // Each combo is checked once across calls, and only while it is shown under root.
    if (! isShownIn (combo, root) || ! combosChecked.insert (&combo).second)
        return;

    // The first child must be the combo's label; otherwise the items are not checked.
    auto* label = dynamic_cast<juce::Label*> (combo.getChildren().getFirst());
    if (label == nullptr)
        return;

    // Each item is shown once in the box, then the box is left as it was.
    const auto shownId = combo.getSelectedId();
    const auto shownText = combo.getText();
    for (int i = 0; i < combo.getNumItems(); ++i)
    {
        // dontSendNotification keeps listeners from reacting while the items are cycled through.
        combo.setSelectedItemIndex (i, juce::dontSendNotification);
        paintAndCheck (*label, root, place + ": " + describe (*label, root) + " (item " + juce::String (i + 1) + ")",
                       { combo.getItemText (i) });
    }
    // An id of 0 means no item is selected (the text was typed or is empty), so the text is
    // restored instead of an id.
    if (shownId != 0)
        combo.setSelectedId (shownId, juce::dontSendNotification);
    else
        combo.setText (shownText, juce::dontSendNotification);
}

void TextFitCheck::checkPainted (juce::Component& component, juce::Component& root, const juce::String& what,
                                 const juce::StringArray& expected)
{
    // This public entry point discards the lines that paintAndCheck returns.
    paintAndCheck (component, root, what, expected);
}

juce::Rectangle<float> TextFitCheck::inkOf (juce::Component& component)
{
    // The image is at least 1 by 1, so a component with no size still paints.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    Recorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paintEntireComponent (g, true);
    }

    juce::Rectangle<float> ink;
    // The result is the union of all glyph ink, and it stays empty when nothing was drawn.
    for (const auto& g : recorder.glyphs)
        ink = ink.isEmpty() ? g.inkInComponent : ink.getUnion (g.inkInComponent);
    return ink;
}

std::vector<TextFitCheck::DrawnLine> TextFitCheck::paintAndCheck (juce::Component& component, juce::Component& root,
                                                                  const juce::String& what, const juce::StringArray& expected)
{
    if (! isShownIn (component, root))
        return {};

    const auto visible = visiblePart (component, root);
    if (visible.isEmpty())
        return {}; // scrolled or placed out of sight: nothing of it is drawn

    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    Recorder recorder (image);
    {
        juce::Graphics g (recorder);
        // Clipping to the visible part makes glyphs hidden by a parent fall outside the clip, so
        // they are reported as cut.
        g.reduceClipRegion (visible);
        component.paintEntireComponent (g, true);
    }

    // Nothing to see: no text, or one kept invisible under another control's.
    if (recorder.glyphs.empty() && (recorder.unseenGlyphs > 0 || withoutWhitespace (expected.joinIntoString ({})).isEmpty()))
        return {};

    checkGlyphs (recorder.glyphs, expected, what);

    // The ink of each line (glyphs on one baseline), in root coordinates.
    std::map<int, juce::Rectangle<float>> byBaseline;
    for (const auto& g : recorder.glyphs)
    {
        if (g.inkInComponent.isEmpty())
            continue;
        // Baselines are keyed in half pixels: 12.1 and 12.2 both give 24 and share a line, while
        // 12.4 gives 25.
        auto& line = byBaseline[juce::roundToInt (g.baselineInComponent * 2.0f)];
        line = line.isEmpty() ? g.inkInComponent : line.getUnion (g.inkInComponent);
    }

    std::vector<DrawnLine> lines;
    // This is the component's origin in root coordinates, which moves each line's ink into the
    // space shared by all controls.
    const auto offset = root.getLocalPoint (&component, juce::Point<int>()).toFloat();
    for (const auto& [baseline, ink] : byBaseline)
        lines.push_back ({ what, ink + offset });
    return lines;
}

void TextFitCheck::checkTooltips (juce::Component& subtree, juce::Component& root, const juce::String& place)
{
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        if (! c.isVisible())
            return;

        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
        {
            const auto tip = client->getTooltip();
            // Each distinct tip text is checked once across calls, and only when its component is
            // shown under root.
            if (tip.isNotEmpty() && isShownIn (c, root) && tooltipsChecked.insert (tip).second)
            {
                auto& look = c.getLookAndFeel();
                // The bounds are laid out with no anchor point inside a 1600 by 1200 area.
                const auto bounds = look.getTooltipBounds (tip, {}, { 0, 0, 1600, 1200 });

                juce::Image image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()), true);
                Recorder recorder (image);
                {
                    juce::Graphics g (recorder);
                    look.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
                }
                // The tooltip's lines are laid out to fit its window: the glyphs
                // and the window's area are checked.
                checkGlyphs (recorder.glyphs, { tip }, place + ": tooltip \"" + tip.replace ("\n", "\\n") + "\" of " + describe (c, root));
            }
        }

        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (subtree);
}

void TextFitCheck::checkGlyphs (const std::vector<DrawnGlyph>& glyphs, const juce::StringArray& expected, const juce::String& what)
{
    // Every text passed here is counted, whether or not it has problems.
    ++textsChecked;

    juce::StringArray problems;
    juce::String drawn;
    float smallestScale = 1.0f;
    bool cut = false;

    for (const auto& g : glyphs)
    {
        // The glyph number is taken as a character code when the drawn text is rebuilt.
        const auto character = (juce::juce_wchar) g.glyph;
        drawn << juce::String::charToString (character);

        auto typeface = g.font.getTypefacePtr();
        typefacesUsed.addIfNotAlreadyThere (typeface->getName() + " " + typeface->getStyle());

        if (! juce::CharacterFunctions::isWhitespace (character) && ! typefaceHasGlyph (*typeface, character))
            problems.addIfNotAlreadyThere ("no glyph for " + codePoint (character) + " in " + typeface->getName());

        // The smallest horizontal scale among the glyphs is kept, starting at 1, which means no
        // squeeze.
        smallestScale = juce::jmin (smallestScale, g.font.getHorizontalScale());

        // Half a pixel of antialiasing may fall outside.
        if (! g.ink.isEmpty() && ! g.clip.toFloat().expanded (0.5f).contains (g.ink))
            cut = true;
    }

    if (cut)
        problems.add ("drawn outside its area");

    // For example, a scale of 0.72 is reported as "squeezed to 72 %".
    if (smallestScale < minimumScale)
        problems.add ("squeezed to " + juce::String (juce::roundToInt (smallestScale * 100.0f)) + " %");

    // An empty expected list skips the text comparison, while glyphs, clip and scale are still
    // checked.
    if (! expected.isEmpty())
    {
        const auto wanted = withoutWhitespace (expected.joinIntoString ({}));
        if (withoutWhitespace (drawn) != wanted)
            problems.add ("drew \"" + withoutWhitespace (drawn) + "\" of \"" + wanted + "\"");
    }

    // All problems of one text are joined into a single offender line.
    if (! problems.isEmpty())
        offenders.add (what + ": " + problems.joinIntoString ("; "));
}
} // namespace nelvor::test
