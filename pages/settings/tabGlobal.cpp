/*
 * Builds and runs the advanced hardware page: keyboard scanner settings (filter type, sample
 * speed, noise floor and three valid ranges), four timing faders, the parameters of each key and
 * five 256-entry touch curves edited through a CurveEdit. Every user edit is posted at once to the
 * message target through post(), numbered as getExpertSetting and setExpertSetting number the
 * settings; values that come from the instrument are shown with dontSendNotification, so nothing
 * goes back. The curve tables are the stored state; the editor only ever holds 33 sampled points
 * of the current table, written back with renderCurveTable when a curve is left, saved or
 * smoothed. Apart from the warning label and the show button, every control stays hidden until
 * Show Settings is clicked, and the visibility of the key controls then depends on the chosen
 * key's curve type.
 */
#include "pages/settings/tabGlobal.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "resources/FactoryTouchCurves.h"
#include "widgets/CurveEdit.h"
#include "widgets/CustomComboBox.h"
#include "widgets/PageLook.h"

namespace
{
using namespace pageLook;

// ARGB words, as juce::Colour takes them.
constexpr juce::uint32 orangeSoft = 0xD0EE7A00;
constexpr juce::uint32 green = 0xFF17F8AD;
constexpr juce::uint32 transparent = 0x00000000;

// The curve number labels: the one of the curve being edited is orange.
constexpr juce::uint32 numberBackground = 0xD0EFEFEF;
constexpr juce::uint32 numberBackgroundCurrent = 0xD0EF7A00;

// Indexed by key index, that is the MIDI note minus firstKeyNote, as selectKey computes it.
const char* const keyNames[tabGlobal::numKeys] = {
    "C2", "C#2", "D2", "Eb2", "E2", "F2", "F#2", "G2", "G#2", "A2", "Bb2", "B2",
    "C3", "C#3", "D3", "Eb3", "E3", "F3", "F#3", "G3", "G#3", "A3", "Bb3", "B3", "C4"
};

// Tooltips of the curve select buttons, in curve order m, the same order as the number labels.
const char* const curveTips[tabGlobal::numCurves] = { "Soft", "Normal", "Hard 1", "Hard 2", "After Touch" };

// Curve type 4 uses a velocity range, type 5 a fixed velocity without gain.
constexpr int curveLinear = 4;
// The key curve list gives ids 1..6 and a key stores id - 1, so "5 Linear" is type 4 and "6 Fixed"
// is type 5; types 0..3 are also curve numbers in the editor.
constexpr int curveFixed = 5;

// What resetKey writes into a key before sending it.
const KeyParameters resetKeyValues { 2, 1, 127, 0 };

// The editor shows a curve as its values at 0, 8, .., 248 and 255.
constexpr int shownCurvePoints = 33;
// Example: i 31 gives 248 and i 32, the last point, gives 255, so both ends of the table are
// shown.
int shownCurvePosition (int i) { return i < shownCurvePoints - 1 ? 8 * i : 255; }

juce::Font regularFont (float height) { return juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular"); }
juce::Font boldFont (float height) { return juce::Font (height, juce::Font::bold).withTypefaceStyle ("Bold"); }

// The five label looks that styleLabel gives.
enum class LabelStyle
{
    title,
    caption,
    centredCaption,
    number,
    value
};

// The holder owns the component and the page holds it only as a child, so each holder must be
// reset before the page goes; each call puts the new child above the ones made earlier.
template <typename ComponentType, typename Owner>
ComponentType& make (Owner& page, std::unique_ptr<ComponentType>& holder, const juce::String& name)
{
    holder = std::make_unique<ComponentType> (name);
    page.addAndMakeVisible (*holder);
    return *holder;
}

// Every label is made read-only before it is styled, whatever the style.
void styleLabel (juce::Label& label, LabelStyle style)
{
    label.setEditable (false, false, false);
    switch (style)
    {
        case LabelStyle::title:
            label.setFont (boldFont (18.0f));
            label.setJustificationType (juce::Justification::centredLeft);
            label.setColour (juce::Label::textColourId, juce::Colour (green));
            break;
        case LabelStyle::caption:
        case LabelStyle::centredCaption:
            label.setFont (regularFont (16.0f));
            label.setJustificationType (style == LabelStyle::caption ? juce::Justification::centredLeft
                                                                     : juce::Justification::centred);
            label.setColour (juce::Label::textColourId, juce::Colour (textGrey));
            break;
        case LabelStyle::number:
            label.setFont (boldFont (22.0f).withExtraKerningFactor (-0.07f));
            label.setJustificationType (juce::Justification::centred);
            label.setColour (juce::Label::textColourId, juce::Colour (darkText));
            label.setColour (juce::Label::outlineColourId, juce::Colour (frameGrey));
            break;
        case LabelStyle::value:
            label.setFont (boldFont (24.0f));
            label.setJustificationType (juce::Justification::centred);
            label.setColour (juce::Label::textColourId, juce::Colour (orangeSoft));
            break;
    }
}

// Shared by the faders and the two-value sliders.
void styleSliderColours (juce::Slider& slider)
{
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x2017F8AD));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (headingOrange));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0x9017F8AD));
}

// Sets both text colours, so a toggled-on button has its own text colour as well.
void styleButton (juce::TextButton& button, juce::uint32 base, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (base));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
}

void styleGreyButton (juce::TextButton& b) { styleButton (b, 0xFFFFFFFF, 0xFFEFEFEF, textGrey, textGrey); }
void styleOrangeTextButton (juce::TextButton& b) { styleButton (b, 0xFFFFFFFF, 0xFFEFEFEF, headingOrange, orangeSoft); }

// Truncates toward zero; the controls that are read through it step by whole numbers, so nothing
// is lost.
int truncated (double value) { return (int) value; }
} // namespace

//==============================================================================
tabGlobal::tabGlobal (juce::MessageListener* target)
    : messageTarget (target)
{
    // The label text goes through juce::translate, so the captions follow the application's
    // translation.
    auto label = [this] (std::unique_ptr<juce::Label>& holder, const juce::String& text, LabelStyle style) -> juce::Label& {
        auto& l = make (*this, holder, "new label");
        l.setText (juce::translate (text), juce::dontSendNotification);
        styleLabel (l, style);
        return l;
    };

    // The outline is transparent, so a group draws no frame of its own; paint draws the rounded
    // frames instead.
    auto group = [this] (std::unique_ptr<juce::GroupComponent>& holder, juce::Rectangle<int> bounds) {
        auto& g = make (*this, holder, "new group");
        g.setColour (juce::GroupComponent::outlineColourId, juce::Colour (transparent));
        g.setColour (juce::GroupComponent::textColourId, juce::Colour (textGrey));
        g.setBounds (bounds);
    };

    // Items get ids 1..n, so for these lists getSelectedId() - 1 equals the item index that is
    // sent; the pointer is returned so the call can be chained.
    auto combo = [this] (std::unique_ptr<CustomComboBox>& holder, juce::StringArray items) {
        auto& c = make (*this, holder, "new combo box");
        c.setEditableText (false);
        c.setJustificationType (juce::Justification::centredLeft);
        c.setTextWhenNothingSelected ({});
        c.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
        for (int i = 0; i < items.size(); ++i)
            c.addItem (juce::translate (items[i]), i + 1);
        c.addListener (this);
        return &c;
    };

    // The style is a plain function pointer; the captureless lambdas passed further down convert
    // to it.
    auto button = [this] (std::unique_ptr<juce::TextButton>& holder, const juce::String& text, void (*style) (juce::TextButton&),
                          const juce::String& tip = {}) -> juce::TextButton& {
        auto& b = make (*this, holder, "new button");
        b.setButtonText (juce::translate (text));
        if (style != nullptr)
            style (b);
        if (tip.isNotEmpty())
            b.setTooltip (juce::translate (tip));
        b.addListener (this);
        return b;
    };

    // A fader's value box keeps its value for typed text without a number.
    auto linear = [this] (std::unique_ptr<ValueBoxSlider>& holder, double low, double high, double interval,
                          int boxWidth = 40, int boxHeight = 20) -> juce::Slider& {
        auto& s = make (*this, holder, "new slider");
        s.setRange (low, high, interval);
        s.setSliderStyle (juce::Slider::LinearHorizontal);
        s.setTextBoxStyle (juce::Slider::TextBoxRight, false, boxWidth, boxHeight);
        styleSliderColours (s);
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (transparent));
        s.addListener (this);
        return s;
    };

    // No text box: the min and max labels beside each two-value slider show its ends instead.
    auto range = [this] (std::unique_ptr<juce::Slider>& holder, double low, double high) -> juce::Slider& {
        auto& s = make (*this, holder, "new slider");
        s.setSliderStyle (juce::Slider::TwoValueHorizontal);
        s.setRange (low, high, 1.0);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        styleSliderColours (s);
        s.addListener (this);
        return s;
    };

    // Children in the order of creation: each lies on top of those before it.
    group (curveGroup, { 480, 240, 536, 304 });
    group (timingGroup, { 480, 84, 532, 153 });
    group (scannerGroup, { 4, 72, 464, 472 });
    // The explicit focus order puts the sample speed list before the filter list.
    combo (filterTypeBox, { "1:None", "2:Soft", "3:Normal", "4:Hard" })->setExplicitFocusOrder (3);
    button (saveToDeviceButton, "Save to Nelvor", styleGreyButton).setBounds (667, 67, 110, 24);
    button (loadFromDeviceButton, "Load from Nelvor", styleGreyButton).setBounds (786, 67, 110, 24);
    label (sampleSpeedLabel, "Sample speed", LabelStyle::centredCaption);
    combo (sampleSpeedBox, { "1:Fast", "2:Normal", "3:Slow", "4:Very slow" })->setExplicitFocusOrder (2);
    label (scannerHeader, "Keyboard Scanner", LabelStyle::title);
    label (noiseFloorLabel, "Noise floor", LabelStyle::caption);
    linear (afterTouchDelaySlider, 10.0, 400.0, 1.0);
    label (afterTouchDelayLabel, "After touch delay time", LabelStyle::caption);
    linear (smoothNoteTrigSlider, 10.0, 200.0, 1.0);
    label (smoothNoteTrigLabel, "Smooth note trig time", LabelStyle::caption);
    linear (afterTouchPeriodSlider, 10.0, 200.0, 1.0);
    label (afterTouchPeriodLabel, "After touch Period", LabelStyle::caption);
    linear (modPitchPeriodSlider, 10.0, 200.0, 1.0);
    label (modPitchPeriodLabel, "Modulation/Pitch period", LabelStyle::caption);
    label (timingHeader, "TIMING", LabelStyle::title);

    // Made by hand instead of through make, because its constructor takes the message target.
    curveEdit = std::make_unique<CurveEdit> (messageTarget);
    curveEdit->setName ("new component");
    addAndMakeVisible (*curveEdit);

    label (userCurveHeader, "User Touch Curve", LabelStyle::title);
    const char* const numbers[numCurves] = { "1", "2", "3", "4", "AT" };
    for (int m = 0; m < numCurves; ++m)
    {
        // Label 0 starts highlighted, matching currentTouchCurve 0 set further down.
        auto& l = label (curveNumberLabels[(size_t) m], numbers[m], LabelStyle::number);
        l.setColour (juce::Label::backgroundColourId, juce::Colour (m == 0 ? headingOrange : numberBackground));
    }
    button (saveCurveButton, "Save to Nelvor", styleGreyButton);
    button (smoothCurveButton, "Smooth", styleGreyButton, "Smooth current curve");
    for (int m = 0; m < numCurves; ++m)
    {
        // An image button without images: it lies over the number label of the
        // same curve and takes the clicks there.
        auto& b = make (*this, curveSelectButtons[(size_t) m], "new button");
        b.setTooltip (juce::translate (curveTips[m]));
        // No images and a hit threshold of 0: the whole area of the button takes clicks, and only
        // the overlay colours show its state.
        b.setImages (false, true, true,
                     juce::Image(), 1.0f, juce::Colour (0xFFEFEFEF),
                     juce::Image(), 1.0f, juce::Colour (transparent),
                     juce::Image(), 1.0f, juce::Colour (transparent), 0.0f);
        b.addListener (this);
    }
    // 0..63 is the same range setExpertSetting accepts for the noise floor.
    linear (noiseFloorSlider, 0.0, 63.0, 1.0, 32, 16);
    label (filterTypeLabel, "Filter type", LabelStyle::centredCaption);
    label (keyCurveLabel, "Curve", LabelStyle::caption);
    // Item id = curve type + 1; selectKey and comboBoxChanged both rely on this.
    combo (keyCurveBox, { "1 Soft", "2 Normal", "3 Hard 1", "4 Hard 2", "5 Linear", "6 Fixed" });
    range (velocityRangeSlider, 1.0, 127.0);
    label (velocityRangeMinLabel, "0", LabelStyle::centredCaption);
    label (keyHeader, "KEY Parameters", LabelStyle::title);
    // Gain in percent, 100..300 in steps of 2; a key stores (value - 100) / 2, so 250 % is stored
    // as 75 and stored 50 shows as 200 %.
    linear (velocityGainSlider, 100.0, 300.0, 2.0);
    {
        auto& l = label (keyNameLabel, "C2", LabelStyle::value);
        l.setFont (boldFont (40.0f));
        l.setColour (juce::Label::textColourId, juce::Colour (headingOrange));
        l.setColour (juce::Label::backgroundColourId, juce::Colour (transparent));
        l.setColour (juce::Label::outlineColourId, juce::Colour (transparent));
        l.setTooltip (juce::translate ("\n   Key name   \n"));
    }
    {
        auto& l = label (gainUnitLabel, "%", LabelStyle::centredCaption);
        l.setFont (regularFont (18.0f));
    }
    label (velocityRangeMaxLabel, "127", LabelStyle::centredCaption);
    {
        auto& l = label (keyHintLabel, "Note: Please click keyboard to get KEY parameters ", LabelStyle::caption);
        l.setFont (regularFont (18.0f));
        l.setColour (juce::Label::textColourId, juce::Colour (orangeSoft));
    }
    range (modPitchRangeSlider, 0.0, 32.0);
    label (modPitchRangeMinLabel, "0", LabelStyle::centredCaption);
    label (modPitchRangeMaxLabel, "32", LabelStyle::centredCaption);
    range (blackKeyRangeSlider, 0.0, 32.0);
    label (blackKeyRangeMinLabel, "0", LabelStyle::centredCaption);
    label (blackKeyRangeMaxLabel, "32", LabelStyle::centredCaption);
    range (whiteKeyRangeSlider, 0.0, 32.0);
    label (whiteKeyRangeMinLabel, "0", LabelStyle::centredCaption);
    label (whiteKeyRangeMaxLabel, "32", LabelStyle::centredCaption);
    label (modPitchRangeLabel, "Modulation/Pitch", LabelStyle::caption);
    label (blackKeyRangeLabel, "Black key", LabelStyle::caption);
    label (whiteKeyRangeLabel, "White key", LabelStyle::caption);
    {
        // Built from its own text: the full-width colon is part of the caption.
        auto& l = make (*this, validRangeHeader, "new label");
        l.setText (juce::String (juce::CharPointer_UTF8 ("Valid Range\xef\xbc\x9a")), juce::dontSendNotification);
        l.setEditable (false, false, false);
        l.setFont (regularFont (18.0f));
        l.setJustificationType (juce::Justification::centredLeft);
        l.setColour (juce::Label::textColourId, juce::Colour (headingOrange));
    }
    button (resetScannerButton, "Reset", styleOrangeTextButton);
    button (resetKeyButton, "Reset", styleOrangeTextButton, "Reset current key's parameters  ");
    button (resetTimingButton, "Reset", styleOrangeTextButton, "Reset timing paramters to default").setBounds (929, 104, 75, 24);
    button (resetCurveButton, "Reset", styleOrangeTextButton, "Reset current curve to default");
    button (resetAllKeysButton, "Reset All", styleOrangeTextButton, " Reset all keyes' parameters ");
    label (velocityRangeLabel, "Velocity Range", LabelStyle::caption);
    label (velocityGainLabel, "Velocity Gain", LabelStyle::caption);
    label (curveAxisZeroLabel, "0", LabelStyle::centredCaption);
    label (curveAxisTopLabel, "127", LabelStyle::centredCaption);
    label (curveAxisRightLabel, "255", LabelStyle::centredCaption);
    {
        auto& l = label (warningLabel,
                         "WARNING:  The settings on this page are for advanced users.\n"
                         "                Normally, these settings do not have to be changed. \n"
                         "                Do not modify them, unless you know what you are doing.",
                         LabelStyle::caption);
        l.setFont (regularFont (18.0f).withExtraKerningFactor (0.14f));
        l.setColour (juce::Label::textColourId, juce::Colour (darkText));
        l.setColour (juce::Label::outlineColourId, juce::Colour (transparent));
        l.setBounds (11, 1, 997, 56);
    }
    button (saveFileButton, "Save file", styleGreyButton).setBounds (485, 67, 75, 24);
    button (loadFileButton, "Load file", styleGreyButton).setBounds (570, 67, 75, 24);
    // A captureless lambda is used where a plain style function does not exist.
    button (resetAllButton, "Reset All", [] (juce::TextButton& b) { styleButton (b, headingOrange, orangeSoft, darkText, darkText); })
        .setBounds (918, 67, 88, 24);
    // One "ms" unit label for each of the four timing faders; resized puts them in the same rows.
    for (auto& unit : timingUnitLabels)
        label (unit, "ms", LabelStyle::caption);
    button (showSettingsButton, "Show Settings", [] (juce::TextButton& b) { styleButton (b, green, 0xB017F8AD, darkText, textGrey); })
        .setBounds (11, 61, 110, 30);
    label (blackKeyScanLabel, "-", LabelStyle::value);
    label (whiteKeyScanLabel, "-", LabelStyle::value);
    label (velocityValueLabel, "-", LabelStyle::value);
    button (saveInitPatchButton, "Save current patch as Init patch", styleGreyButton);

    // The page has a fixed size; resized uses fixed positions that match it.
    setSize (1018, 550);

    // Nothing below notifies: building the page posts nothing.
    for (auto* box : { filterTypeBox.get(), sampleSpeedBox.get(), keyCurveBox.get() })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (transparent));
        box->setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
        box->setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    }
    // Id 3 is "3:Normal" and id 2 of the speed list is "2:Normal": the same defaults
    // resetScannerToDefaults sets.
    filterTypeBox->setSelectedId (3, juce::dontSendNotification);
    sampleSpeedBox->setSelectedId (2, juce::dontSendNotification);

    // The same timing defaults as resetTimingToDefaults, here without posting.
    afterTouchDelaySlider->setValue (120.0, juce::dontSendNotification);
    smoothNoteTrigSlider->setValue (35.0, juce::dontSendNotification);
    afterTouchPeriodSlider->setValue (16.0, juce::dontSendNotification);
    modPitchPeriodSlider->setValue (16.0, juce::dontSendNotification);
    keyParameters.fill (KeyParameters {});
    currentKey = 0;
    // The key name stays empty and the key controls disabled until selectKey fills them for a key.
    keyNameLabel->setText ({}, juce::dontSendNotification);
    velocityRangeSlider->setVisible (false);
    velocityGainSlider->setEnabled (false);
    keyCurveBox->setEnabled (false);

    // Tables are kept reversed against the factory order: entry j is factory entry 255 - j, so
    // entry 0 holds the factory's last byte. setTouchCurveFromDevice and resetCurveToFactory use
    // the same mapping.
    for (int m = 0; m < numCurves; ++m)
        for (int j = 0; j < 256; ++j)
            touchCurves[m][j] = FactoryTouchCurves[m][255 - j];
    currentTouchCurve = 0;
    // Must follow the table fill, since the editor points are read from the table.
    showCurveInEditor (0);

    modPitchRangeSlider->setMinAndMaxValues (2.0, 14.0, juce::dontSendNotification);
    blackKeyRangeSlider->setMinAndMaxValues (2.0, 13.0, juce::dontSendNotification);
    whiteKeyRangeSlider->setMinAndMaxValues (2.0, 16.0, juce::dontSendNotification);
    modPitchRangeMinLabel->setText ("2", juce::dontSendNotification);
    modPitchRangeMaxLabel->setText ("14", juce::dontSendNotification);
    blackKeyRangeMinLabel->setText ("2", juce::dontSendNotification);
    blackKeyRangeMaxLabel->setText ("13", juce::dontSendNotification);
    whiteKeyRangeMinLabel->setText ("2", juce::dontSendNotification);
    whiteKeyRangeMaxLabel->setText ("16", juce::dontSendNotification);
    // Settings 9..14 in order: modulation/pitch low and high, black key low and high, white key
    // low and high; it matches the three sliders set above.
    validRange = { 2, 14, 2, 13, 2, 16 };

    // The page's tooltip window is the application's only one; its look is the
    // application's default look-and-feel.
    tooltipWindow.setMillisecondsBeforeTipAppears (300);
    auto& look = tooltipWindow.getLookAndFeel();
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xB0E0E0E0));
    look.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFA52A2A));
    look.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xFFEFEFEF));
    tooltipWindow.setAlpha (0.9f);

    // The same noise floor default as resetScannerToDefaults.
    noiseFloorSlider->setValue (4.0, juce::dontSendNotification);

    velocityRangeLabel->setVisible (false);
    velocityRangeMinLabel->setVisible (false);
    velocityRangeMaxLabel->setVisible (false);

    // The application look draws a button's outline in the combo-box outline colour.
    for (auto* b : { saveToDeviceButton.get(), loadFromDeviceButton.get(), saveCurveButton.get(), smoothCurveButton.get(),
                     resetScannerButton.get(), resetKeyButton.get(), resetTimingButton.get(), resetCurveButton.get(),
                     resetAllKeysButton.get(), saveFileButton.get(), loadFileButton.get(), resetAllButton.get() })
        b->setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));

    // Must come after every child exists, since updateSettingsVisibility walks getChildren(); the
    // page starts with its settings hidden.
    settingsShown = 0;
    updateSettingsVisibility();

    // The scan and velocity labels stay blank until the first values arrive.
    blackKeyScanLabel->setText (" ", juce::dontSendNotification);
    whiteKeyScanLabel->setText (" ", juce::dontSendNotification);
    velocityValueLabel->setText (" ", juce::dontSendNotification);
}

tabGlobal::~tabGlobal()
{
    // Children go in the order they were created; the editor before the points it shows.
    curveGroup.reset();
    timingGroup.reset();
    scannerGroup.reset();
    filterTypeBox.reset();
    saveToDeviceButton.reset();
    loadFromDeviceButton.reset();
    sampleSpeedLabel.reset();
    sampleSpeedBox.reset();
    scannerHeader.reset();
    noiseFloorLabel.reset();
    afterTouchDelaySlider.reset();
    afterTouchDelayLabel.reset();
    smoothNoteTrigSlider.reset();
    smoothNoteTrigLabel.reset();
    afterTouchPeriodSlider.reset();
    afterTouchPeriodLabel.reset();
    modPitchPeriodSlider.reset();
    modPitchPeriodLabel.reset();
    timingHeader.reset();
    curveEdit.reset();
    userCurveHeader.reset();
    for (auto& l : curveNumberLabels)
        l.reset();
    saveCurveButton.reset();
    smoothCurveButton.reset();
    for (auto& b : curveSelectButtons)
        b.reset();
    noiseFloorSlider.reset();
    filterTypeLabel.reset();
    keyCurveLabel.reset();
    keyCurveBox.reset();
    velocityRangeSlider.reset();
    velocityRangeMinLabel.reset();
    keyHeader.reset();
    velocityGainSlider.reset();
    keyNameLabel.reset();
    gainUnitLabel.reset();
    velocityRangeMaxLabel.reset();
    keyHintLabel.reset();
    modPitchRangeSlider.reset();
    modPitchRangeMinLabel.reset();
    modPitchRangeMaxLabel.reset();
    blackKeyRangeSlider.reset();
    blackKeyRangeMinLabel.reset();
    blackKeyRangeMaxLabel.reset();
    whiteKeyRangeSlider.reset();
    whiteKeyRangeMinLabel.reset();
    whiteKeyRangeMaxLabel.reset();
    modPitchRangeLabel.reset();
    blackKeyRangeLabel.reset();
    whiteKeyRangeLabel.reset();
    validRangeHeader.reset();
    resetScannerButton.reset();
    resetKeyButton.reset();
    resetTimingButton.reset();
    resetCurveButton.reset();
    resetAllKeysButton.reset();
    velocityRangeLabel.reset();
    velocityGainLabel.reset();
    curveAxisZeroLabel.reset();
    curveAxisTopLabel.reset();
    curveAxisRightLabel.reset();
    warningLabel.reset();
    saveFileButton.reset();
    loadFileButton.reset();
    resetAllButton.reset();
    for (auto& l : timingUnitLabels)
        l.reset();
    showSettingsButton.reset();
    blackKeyScanLabel.reset();
    whiteKeyScanLabel.reset();
    velocityValueLabel.reset();
    saveInitPatchButton.reset();
}

// Every message of the page goes through here to the one target given to the constructor.
void tabGlobal::post (int type, int a, int b, int c)
{
    postCustomMessage (messageTarget, type, a, b, c);
}

//==============================================================================
int tabGlobal::getExpertSetting (int setting, int part) const
{
    switch (setting)
    {
        case 0: return filterTypeBox->getSelectedItemIndex();
        case 1: return sampleSpeedBox->getSelectedItemIndex();
        case 2: return truncated (noiseFloorSlider->getValue());
        // Settings 3 and 5 have no control on the page; these fixed values are what a file gets
        // for them.
        case 3: return 60;
        case 4: return truncated (afterTouchDelaySlider->getValue());
        case 5: return 30;
        case 6: return truncated (smoothNoteTrigSlider->getValue());
        case 7: return truncated (afterTouchPeriodSlider->getValue());
        case 8: return truncated (modPitchPeriodSlider->getValue());
        // What the page sends for the valid ranges, so that a file holds the same.
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14: return validRange[(size_t) (setting - 9)];
        default: break;
    }

    // Numbers in neither block, and unknown parts further down, give 0.
    if (setting < firstKeySetting || setting > lastSetting)
        return 0;

    const auto& key = keyParameters[(size_t) (setting - firstKeySetting)];
    switch (part)
    {
        case 0: return key.curveType;
        case 1: return key.velocityLow;
        case 2: return key.velocityHigh;
        case 3: return key.gain;
        default: return 0;
    }
}

void tabGlobal::setExpertSetting (int setting, int a, int b)
{
    // Every value a control can take is taken, and nothing is posted back.
    const int v = a * 128 + b;
    auto setTiming = [v] (juce::Slider& slider) {
        if (v >= (int) slider.getMinimum() && v <= (int) slider.getMaximum())
            slider.setValue ((double) v, juce::dontSendNotification);
    };

    switch (setting)
    {
        case 0:
        case 1:
            // For the two lists b is the item index, 0..3.
            if (b >= 0 && b <= 3)
                (setting == 0 ? filterTypeBox : sampleSpeedBox)->setSelectedItemIndex (b, juce::dontSendNotification);
            return;
        case 2:
            if (b >= 0 && b <= 63)
                noiseFloorSlider->setValue ((double) b, juce::dontSendNotification);
            return;
        case 4: setTiming (*afterTouchDelaySlider); return;
        case 6: setTiming (*smoothNoteTrigSlider); return;
        case 7: setTiming (*afterTouchPeriodSlider); return;
        case 8: setTiming (*modPitchPeriodSlider); return;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            setReceivedValidRange (setting, b);
            return;
        default: break;
    }

    // Settings 3, 5 and any number outside both blocks are ignored.
    if (setting < firstKeySetting || setting > lastSetting)
        return;

    const int k = setting - firstKeySetting;
    auto& key = keyParameters[(size_t) k];
    // The words are unpacked as sendKeyParameters packs them: a = type * 256 + low, b = high * 256
    // + gain. Example: a 1034 and b 25650 give type 4, low 10, high 100 and gain 50.
    const int type = (a >> 8) & 0xFF;
    // A type above 5 keeps the key's old type, as a gain above 100 keeps its old gain.
    if (type < 6)
        key.curveType = type;
    key.velocityLow = a & 0x7F;
    const int high = (b >> 8) & 0x7F;
    // A high below the low is replaced by 127, so the stored range never runs backwards.
    key.velocityHigh = high >= key.velocityLow ? high : 127;
    const int gain = b & 0x7F;
    if (gain <= 100)
        key.gain = gain;

    // Only the key on show needs its controls redone.
    if (k == currentKey)
        selectKey (k + firstKeyNote);
}

void tabGlobal::sendKeyParameters (int key)
{
    if (! juce::isPositiveAndBelow (key, numKeys))
        return;

    const auto& p = keyParameters[(size_t) key];
    // The setting number of a key is firstKeySetting + its index, the same numbering
    // getExpertSetting and setExpertSetting use.
    post (MsgSetHardwareParam, firstKeySetting + key, p.curveType * 256 + p.velocityLow, p.velocityHigh * 256 + p.gain);
}

void tabGlobal::sendAllKeyParameters()
{
    for (int k = 0; k < numKeys; ++k)
        sendKeyParameters (k);
}

void tabGlobal::sendScannerSettings()
{
    // The valid ranges below are sent from validRange and not read back from the sliders, so what
    // is sent matches what a file holds.
    post (MsgSetHardwareParam, 2, truncated (noiseFloorSlider->getValue()));
    post (MsgSetHardwareParam, 0, filterTypeBox->getSelectedId() - 1);
    post (MsgSetHardwareParam, 1, sampleSpeedBox->getSelectedId() - 1);
    for (int i = 0; i < 6; ++i)
        post (MsgSetHardwareParam, 9 + i, validRange[(size_t) i]);
}

void tabGlobal::sendTimingSettings()
{
    post (MsgSetHardwareParam, 4, truncated (afterTouchDelaySlider->getValue()));
    post (MsgSetHardwareParam, 6, truncated (smoothNoteTrigSlider->getValue()));
    post (MsgSetHardwareParam, 7, truncated (afterTouchPeriodSlider->getValue()));
    post (MsgSetHardwareParam, 8, truncated (modPitchPeriodSlider->getValue()));
}

// The store request is posted last, after every value and curve, so it follows them in the message
// queue.
void tabGlobal::sendAllExpertSettings()
{
    sendScannerSettings();
    sendTimingSettings();
    sendAllKeyParameters();
    sendAllTouchCurves();
    post (MsgStoreHardware);
}

void tabGlobal::requestExpertSettings()
{
    post (MsgRequestHardware);
}

// Resetting posts the key at once; an index outside 0..numKeys-1 does nothing.
void tabGlobal::resetKey (int key)
{
    if (! juce::isPositiveAndBelow (key, numKeys))
        return;

    keyParameters[(size_t) key] = resetKeyValues;
    sendKeyParameters (key);
    if (key == currentKey)
        selectKey (key + firstKeyNote);
}

void tabGlobal::resetAllKeys()
{
    for (int k = 0; k < numKeys; ++k)
        resetKey (k);
}

// Synchronous notifications, so each change runs through sliderValueChanged or comboBoxChanged and
// is posted; a control already at its default posts nothing. The range sliders post only the ends
// that change.
void tabGlobal::resetScannerToDefaults()
{
    constexpr auto notify = juce::sendNotificationSync;
    filterTypeBox->setSelectedId (3, notify);
    sampleSpeedBox->setSelectedId (2, notify);
    noiseFloorSlider->setValue (4.0, notify);
    modPitchRangeSlider->setMinAndMaxValues (2.0, 14.0, notify);
    blackKeyRangeSlider->setMinAndMaxValues (2.0, 13.0, notify);
    whiteKeyRangeSlider->setMinAndMaxValues (2.0, 16.0, notify);
}

void tabGlobal::resetTimingToDefaults()
{
    constexpr auto notify = juce::sendNotificationSync;
    afterTouchDelaySlider->setValue (120.0, notify);
    smoothNoteTrigSlider->setValue (35.0, notify);
    afterTouchPeriodSlider->setValue (16.0, notify);
    modPitchPeriodSlider->setValue (16.0, notify);
}

// Range controls show only for a linear key and only while the settings are shown. A fixed key
// hides its gain controls; with the settings hidden, any other key's gain controls are left as
// updateSettingsVisibility set them.
void tabGlobal::applyKeyControlVisibility (int curveType)
{
    const bool shown = settingsShown != 0;
    const bool range = curveType == curveLinear;
    velocityRangeSlider->setVisible (range && shown);
    for (auto* l : { velocityRangeMaxLabel.get(), velocityRangeMinLabel.get(), velocityRangeLabel.get() })
        l->setVisible (range && shown);

    if (curveType == curveFixed)
    {
        velocityGainSlider->setEnabled (false);
        velocityGainSlider->setVisible (false);
        gainUnitLabel->setVisible (false);
        velocityGainLabel->setVisible (false);
    }
    else if (shown)
    {
        velocityGainSlider->setEnabled (true);
        velocityGainSlider->setVisible (true);
        gainUnitLabel->setVisible (true);
        velocityGainLabel->setVisible (true);
    }
}

void tabGlobal::selectKey (int note)
{
    // The note is cut to a byte before the first key is subtracted; a note one below the first key
    // gives 255 and is rejected with every note outside the keys.
    const auto k = (juce::uint8) ((juce::uint8) note - firstKeyNote);
    if (k >= numKeys)
        return;

    const auto& key = keyParameters[k];
    keyNameLabel->setText (keyNames[k], juce::dontSendNotification);

    // The values follow the key even while the settings are hidden, so that
    // showing them later shows this key's values.
    if (key.curveType == curveLinear)
        velocityRangeSlider->setMinAndMaxValues ((double) key.velocityLow, (double) key.velocityHigh, juce::dontSendNotification);
    if (key.curveType != curveFixed)
    {
        velocityGainSlider->setValue ((double) (key.gain * 2 + 100), juce::dontSendNotification);
        velocityRangeMinLabel->setText (juce::String (key.velocityLow), juce::dontSendNotification);
        velocityRangeMaxLabel->setText (juce::String (key.velocityHigh), juce::dontSendNotification);
    }
    applyKeyControlVisibility (key.curveType);

    keyCurveBox->setEnabled (true);
    keyCurveBox->setSelectedId (key.curveType + 1, juce::dontSendNotification);
    currentKey = k;

    // Types 0..3 are user curves 1..4, so selecting such a key also moves the curve editor to its
    // curve; linear and fixed keys leave the editor where it is.
    if (key.curveType < 4 && key.curveType != currentTouchCurve)
        selectTouchCurve ((unsigned int) key.curveType);
}

void tabGlobal::showKeyScanValue (int note, juce::uint16 value)
{
    // A zero value and a hidden page change nothing.
    if (value == 0 || settingsShown == 0)
        return;

    // The scan value is shown divided by 128 with one decimal: 640 is shown as "5.0".
    const auto text = juce::String::formatted ("%2.1f", (double) ((float) value / 128.0f));
    // Notes 1, 3, 6, 8 and 10 above a C are the black keys; every other note goes to the white key
    // label.
    switch ((juce::uint8) note % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            blackKeyScanLabel->setText (text, juce::dontSendNotification);
            break;
        default:
            whiteKeyScanLabel->setText (text, juce::dontSendNotification);
            break;
    }
}

//==============================================================================
void tabGlobal::showCurveInEditor (juce::uint8 m)
{
    if (m >= numCurves)
        return;

    curvePoints.points.clearQuick();
    for (int i = 0; i < shownCurvePoints; ++i)
        curvePoints.points.add ({ shownCurvePosition (i), touchCurves[m][shownCurvePosition (i)] });
    curvePoints.selectedIndex = 0;
    curveEdit->setCurve (&curvePoints);
}

// Compares the editor's points with the 33 samples of the current table; a point added or removed,
// so that the count differs, counts as an edit.
bool tabGlobal::areCurvePointsEdited() const
{
    const auto& points = curvePoints.points;
    if (points.size() != shownCurvePoints)
        return true;

    for (int i = 0; i < shownCurvePoints; ++i)
    {
        const int x = shownCurvePosition (i);
        if (points.getReference (i).x != x || points.getReference (i).y != touchCurves[currentTouchCurve][x])
            return true;
    }
    return false;
}

void tabGlobal::setCurveLabelHighlighted (int m, bool highlighted)
{
    auto& l = *curveNumberLabels[(size_t) m];
    l.setColour (juce::Label::backgroundColourId, juce::Colour (highlighted ? numberBackgroundCurrent : numberBackground));
    // The highlighted curve gets the orange background; the others go back to the plain one.
    l.setColour (juce::Label::textColourId, juce::Colour (highlighted ? textGrey : 0xFF003050));
}

void tabGlobal::selectTouchCurve (unsigned int m)
{
    // Choosing the curve already shown does nothing, so its points are not thrown away.
    if (m >= (unsigned int) numCurves || (int) m == currentTouchCurve)
        return;

    // The edits of the curve being left stay in its table. A curve nobody edited
    // keeps its table as it is: rendered from its 33 points it would lose every
    // value between them.
    if (areCurvePointsEdited())
        curveEdit->renderCurveTable (touchCurves[currentTouchCurve]);
    // The old curve is rendered and unhighlighted before currentTouchCurve changes, since both act
    // on the curve number held there.
    setCurveLabelHighlighted (currentTouchCurve, false);
    currentTouchCurve = (int) m;
    showCurveInEditor ((juce::uint8) m);
    setCurveLabelHighlighted (currentTouchCurve, true);
}

void tabGlobal::sendTouchCurve (juce::uint8 m)
{
    // Only the curve number is posted; the table itself is not in the message.
    post (MsgSendTouchCurve, m);
}

void tabGlobal::sendAllTouchCurves()
{
    for (int m = 0; m < numCurves; ++m)
        sendTouchCurve ((juce::uint8) m);
}

void tabGlobal::resetCurveToFactory (int m)
{
    // Each curve reset posts its own send message, so resetAllCurvesToFactory posts one message
    // per curve.
    if (! juce::isPositiveAndBelow (m, numCurves))
        return;

    for (int j = 0; j < 256; ++j)
        touchCurves[m][j] = FactoryTouchCurves[m][255 - j];
    if (m == currentTouchCurve)
        showCurveInEditor ((juce::uint8) m);
    post (MsgSendTouchCurve, m);
}

void tabGlobal::resetAllCurvesToFactory()
{
    for (int m = 0; m < numCurves; ++m)
        resetCurveToFactory (m);
}

// Null for a curve number at or above numCurves.
const juce::uint8* tabGlobal::getTouchCurveTable (juce::uint8 m) const
{
    return m < numCurves ? touchCurves[m] : nullptr;
}

void tabGlobal::setTouchCurveFromDevice (int m, const juce::uint8* bytes)
{
    // The instrument also sends a sixth block of its own, which is not kept.
    if (! juce::isPositiveAndBelow (m, numCurves) || bytes == nullptr)
        return;

    for (int j = 0; j < 256; ++j)
        touchCurves[m][255 - j] = bytes[j];
    if (m == currentTouchCurve)
        showCurveInEditor ((juce::uint8) m);
}

void tabGlobal::showIncomingVelocity (int velocity)
{
    // The velocity is cut to a byte; the search finds the first table entry at or above it, for
    // example the first x where the table reaches 64 for a velocity of 64.
    const auto v = (juce::uint8) velocity;
    const auto* table = touchCurves[currentTouchCurve];
    int x = 0;
    while (x < 256 && v > table[x])
        ++x;

    // Velocity 0 adds no point and leaves the label unchanged.
    if (v == 0)
        return;

    // x 256 (a curve that stays below v) matches no point and changes nothing.
    curveEdit->addCurvePoint (x, v);
    velocityValueLabel->setText (juce::String::formatted ("%d", (int) v), juce::dontSendNotification);
}

//==============================================================================
void tabGlobal::setSettingsShown (bool shown)
{
    settingsShown = shown ? 1 : 0;
    showSettingsButton->setButtonText (juce::translate (shown ? "Hide Settings" : "Show Settings"));
    updateSettingsVisibility();
}

// The blanket show would also show range and gain controls the current key does not use, so the
// key's own visibility is applied again after it.
void tabGlobal::updateSettingsVisibility()
{
    const bool shown = settingsShown != 0;
    for (auto* child : getChildren())
        if (child != warningLabel.get() && child != showSettingsButton.get())
            child->setVisible (shown);

    if (shown)
        applyKeyControlVisibility (keyParameters[(size_t) currentKey].curveType);

    repaint();
}

// The four section frames are drawn only while the settings are shown; the orange band lies behind
// the warning label at the top.
void tabGlobal::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (settingsShown != 0 ? frameGrey : transparent));
    g.drawRoundedRectangle (6.5f, 345.5f, 460.0f, 195.0f, 10.0f, 1.0f);
    g.drawRoundedRectangle (7.5f, 97.5f, 460.0f, 238.0f, 10.0f, 1.0f);
    g.drawRoundedRectangle (482.5f, 97.5f, 528.0f, 134.0f, 10.0f, 1.0f);
    g.drawRoundedRectangle (482.5f, 241.5f, 528.0f, 299.0f, 10.0f, 1.0f);

    g.setColour (juce::Colour (headingOrange));
    g.fillRoundedRectangle (0.0f, 0.0f, 1018.0f, 56.0f, 1.0f);
}

void tabGlobal::resized()
{
    // Positions are fixed; the groups, the top buttons and the warning label are placed in the
    // constructor instead.
    saveInitPatchButton->setBounds (280, 64, 182, 24);

    scannerHeader->setBounds (16, 100, 160, 26);
    resetScannerButton->setBounds (387, 103, 75, 24);
    filterTypeLabel->setBounds (18, 127, 90, 16);
    filterTypeBox->setBounds (18, 149, 90, 20);
    sampleSpeedLabel->setBounds (120, 127, 94, 16);
    sampleSpeedBox->setBounds (122, 149, 90, 20);
    noiseFloorLabel->setBounds (288, 127, 75, 16);
    noiseFloorSlider->setBounds (232, 138, 216, 36);

    validRangeHeader->setBounds (16, 186, 104, 26);
    juce::Slider* rangeSliders[] = { modPitchRangeSlider.get(), blackKeyRangeSlider.get(), whiteKeyRangeSlider.get() };
    juce::Label* minLabels[] = { modPitchRangeMinLabel.get(), blackKeyRangeMinLabel.get(), whiteKeyRangeMinLabel.get() };
    juce::Label* maxLabels[] = { modPitchRangeMaxLabel.get(), blackKeyRangeMaxLabel.get(), whiteKeyRangeMaxLabel.get() };
    for (int i = 0; i < 3; ++i)
    {
        // Each range row is 40 pixels below the one before it, with its min label to the left and
        // its max label to the right.
        rangeSliders[i]->setBounds (162, 212 + 40 * i, 208, 36);
        minLabels[i]->setBounds (118, 222 + 40 * i, 48, 16);
        maxLabels[i]->setBounds (370, 222 + 40 * i, 48, 16);
    }
    modPitchRangeLabel->setBounds (18, 220, 110, 16);
    blackKeyRangeLabel->setBounds (18, 260, 70, 16);
    whiteKeyRangeLabel->setBounds (18, 300, 70, 16);
    blackKeyScanLabel->setBounds (418, 262, 48, 20);
    whiteKeyScanLabel->setBounds (418, 298, 48, 20);

    keyHeader->setBounds (16, 349, 152, 26);
    resetAllKeysButton->setBounds (298, 352, 75, 24);
    resetKeyButton->setBounds (387, 352, 75, 24);
    keyNameLabel->setBounds (24, 387, 90, 48);
    keyCurveLabel->setBounds (160, 400, 45, 16);
    keyCurveBox->setBounds (224, 400, 90, 20);
    velocityGainLabel->setBounds (26, 440, 100, 16);
    velocityGainSlider->setBounds (162, 430, 248, 36);
    gainUnitLabel->setBounds (395, 440, 32, 16);
    velocityRangeLabel->setBounds (26, 478, 100, 16);
    velocityRangeMinLabel->setBounds (118, 481, 48, 16);
    velocityRangeSlider->setBounds (162, 471, 208, 36);
    velocityRangeMaxLabel->setBounds (370, 481, 48, 16);
    keyHintLabel->setBounds (16, 508, 376, 26);

    timingHeader->setBounds (492, 100, 104, 26);
    juce::Label* timingCaptions[] = { afterTouchDelayLabel.get(), smoothNoteTrigLabel.get(), afterTouchPeriodLabel.get(), modPitchPeriodLabel.get() };
    juce::Slider* timingSliders[] = { afterTouchDelaySlider.get(), smoothNoteTrigSlider.get(), afterTouchPeriodSlider.get(), modPitchPeriodSlider.get() };
    for (int i = 0; i < 4; ++i)
    {
        timingCaptions[i]->setBounds (491, 128 + 24 * i, 150, 16);
        timingSliders[i]->setBounds (660, 120 + 24 * i, 320, 36);
        timingUnitLabels[(size_t) i]->setBounds (976, 128 + 24 * i, 25, 16);
    }

    userCurveHeader->setBounds (488, 245, 144, 26);
    saveCurveButton->setBounds (720, 248, 105, 24);
    smoothCurveButton->setBounds (839, 248, 75, 24);
    resetCurveButton->setBounds (927, 248, 75, 24);
    for (int i = 0; i < numCurves; ++i)
    {
        curveNumberLabels[(size_t) i]->setBounds (840 + 32 * i, 278, 33, 26);
        // Each select button gets the same bounds as its number label and, being made later, lies
        // above it and takes its clicks.
        curveSelectButtons[(size_t) i]->setBounds (840 + 32 * i, 278, 33, 26);
    }
    velocityValueLabel->setBounds (568, 280, 48, 20);
    curveAxisTopLabel->setBounds (480, 289, 48, 16);
    curveEdit->setBounds (490, 304, 510, 220);
    curveAxisZeroLabel->setBounds (480, 523, 48, 16);
    curveAxisRightLabel->setBounds (914, 522, 48, 16);
}

//==============================================================================
void tabGlobal::setReceivedValidRange (int setting, int value)
{
    // All three pairs are checked against the modulation/pitch slider's top, which every range
    // slider shares.
    if (value < 0 || value > (int) modPitchRangeSlider->getMaximum())
        return;

    // The low and the high come one at a time: each is stored as it comes, never
    // held against the other's old value, so the pair ends as it was sent. The
    // slider shows it without notification, so nothing goes back.
    validRange[(size_t) (setting - 9)] = value;

    // The low of a pair is the odd number: setting 10 gives first 9, 12 gives 11 and 13 gives 13.
    const int first = setting - (setting - 9) % 2;
    const int low = validRange[(size_t) (first - 9)];
    const int high = validRange[(size_t) (first - 8)];
    auto& slider = first == 9 ? *modPitchRangeSlider : (first == 11 ? *blackKeyRangeSlider : *whiteKeyRangeSlider);
    auto& minLabel = first == 9 ? *modPitchRangeMinLabel : (first == 11 ? *blackKeyRangeMinLabel : *whiteKeyRangeMinLabel);
    auto& maxLabel = first == 9 ? *modPitchRangeMaxLabel : (first == 11 ? *blackKeyRangeMaxLabel : *whiteKeyRangeMaxLabel);

    // The slider needs its ends in order, so they are sorted for it while the labels show low and
    // high as received. Example: low 20 arrives while the stored high is still 16; the slider
    // shows 16..20 and the labels 20 and 16 until the new high comes.
    slider.setMinAndMaxValues ((double) juce::jmin (low, high), (double) juce::jmax (low, high), juce::dontSendNotification);
    minLabel.setText (juce::String (low), juce::dontSendNotification);
    maxLabel.setText (juce::String (high), juce::dontSendNotification);
}

// Only an end that differs from validRange is stored and posted; dragging the low end from 2 to 3
// posts setting 9 with value 3 and nothing for the high.
void tabGlobal::validRangeChanged (juce::Slider& slider, int firstSetting, juce::Label& minLabel, juce::Label& maxLabel)
{
    const int low = truncated (slider.getMinValue());
    const int high = truncated (slider.getMaxValue());
    auto& storedLow = validRange[(size_t) (firstSetting - 9)];
    auto& storedHigh = validRange[(size_t) (firstSetting - 8)];

    if (low != storedLow)
    {
        storedLow = low;
        post (MsgSetHardwareParam, firstSetting, low);
        minLabel.setText (juce::String (low), juce::dontSendNotification);
    }
    if (high != storedHigh)
    {
        storedHigh = high;
        post (MsgSetHardwareParam, firstSetting + 1, high);
        maxLabel.setText (juce::String (high), juce::dontSendNotification);
    }
}

// Each change of a fader is posted at once, so a drag posts every value it passes through; the
// setting numbers match getExpertSetting.
void tabGlobal::sliderValueChanged (juce::Slider* slider)
{
    // The two-value sliders have no single value; only the linear ones are read here.
    auto value = [slider] { return truncated (slider->getValue()); };

    if (slider == noiseFloorSlider.get())
        post (MsgSetHardwareParam, 2, value());
    else if (slider == afterTouchDelaySlider.get())
        post (MsgSetHardwareParam, 4, value());
    else if (slider == smoothNoteTrigSlider.get())
        post (MsgSetHardwareParam, 6, value());
    else if (slider == afterTouchPeriodSlider.get())
        post (MsgSetHardwareParam, 7, value());
    else if (slider == modPitchPeriodSlider.get())
        post (MsgSetHardwareParam, 8, value());
    else if (slider == modPitchRangeSlider.get())
        validRangeChanged (*slider, 9, *modPitchRangeMinLabel, *modPitchRangeMaxLabel);
    else if (slider == blackKeyRangeSlider.get())
        validRangeChanged (*slider, 11, *blackKeyRangeMinLabel, *blackKeyRangeMaxLabel);
    else if (slider == whiteKeyRangeSlider.get())
        validRangeChanged (*slider, 13, *whiteKeyRangeMinLabel, *whiteKeyRangeMaxLabel);
    else if (juce::isPositiveAndBelow (currentKey, numKeys))
    {
        auto& key = keyParameters[(size_t) currentKey];
        if (slider == velocityRangeSlider.get())
        {
            key.velocityLow = truncated (slider->getMinValue());
            key.velocityHigh = truncated (slider->getMaxValue());
            velocityRangeMinLabel->setText (juce::String (key.velocityLow), juce::dontSendNotification);
            velocityRangeMaxLabel->setText (juce::String (key.velocityHigh), juce::dontSendNotification);
            sendKeyParameters (currentKey);
        }
        else if (slider == velocityGainSlider.get())
        {
            // Reverses the display mapping: 250 % gives gain 75.
            key.gain = truncated ((slider->getValue() - 100.0) * 0.5);
            sendKeyParameters (currentKey);
        }
    }
}

void tabGlobal::comboBoxChanged (juce::ComboBox* box)
{
    if (box == filterTypeBox.get())
        post (MsgSetHardwareParam, 0, box->getSelectedId() - 1);
    else if (box == sampleSpeedBox.get())
        post (MsgSetHardwareParam, 1, box->getSelectedId() - 1);
    else if (box == keyCurveBox.get() && juce::isPositiveAndBelow (currentKey, numKeys) && box->getSelectedId() > 0)
    {
        keyParameters[(size_t) currentKey].curveType = box->getSelectedId() - 1;
        sendKeyParameters (currentKey);
        // Redoes the key's controls so that range and gain show for the new type, and for types
        // 0..3 moves the editor to that curve.
        selectKey (currentKey + firstKeyNote);
    }
}

void tabGlobal::buttonClicked (juce::Button* button)
{
    if (button == saveToDeviceButton.get())
        sendAllExpertSettings();
    else if (button == loadFromDeviceButton.get())
        post (MsgRequestHardware);
    else if (button == saveFileButton.get())
        post (MsgSaveExpertFile);
    else if (button == loadFileButton.get())
        post (MsgOpenExpertFile);
    else if (button == resetAllButton.get())
    {
        // Scanner, keys, timing and curves each post their own changes; nothing is stored on the
        // instrument until Save is clicked.
        resetScannerToDefaults();
        resetAllKeys();
        resetTimingToDefaults();
        for (int m = 0; m < numCurves; ++m)
            resetCurveToFactory (m);
    }
    else if (button == showSettingsButton.get())
        setSettingsShown (settingsShown == 0);
    else if (button == saveInitPatchButton.get())
        post (MsgSaveInitPatch);
    else if (button == resetScannerButton.get())
        resetScannerToDefaults();
    else if (button == resetTimingButton.get())
        resetTimingToDefaults();
    else if (button == resetKeyButton.get())
        resetKey (currentKey);
    else if (button == resetAllKeysButton.get())
        resetAllKeys();
    else if (button == saveCurveButton.get())
    {
        // The edited points go into the table first, the editor is refilled from the table's
        // samples, and only then is the curve posted.
        curveEdit->renderCurveTable (touchCurves[currentTouchCurve]);
        showCurveInEditor ((juce::uint8) currentTouchCurve);
        sendTouchCurve ((juce::uint8) currentTouchCurve);
    }
    else if (button == smoothCurveButton.get())
    {
        // The smoothed curve is shown but not posted; it is sent with Save.
        curveEdit->renderCurveTable (touchCurves[currentTouchCurve]);
        CurveEdit::smoothCurveTable (touchCurves[currentTouchCurve]);
        showCurveInEditor ((juce::uint8) currentTouchCurve);
    }
    else if (button == resetCurveButton.get())
        resetCurveToFactory (currentTouchCurve);
    else
    {
        // Any other button is one of the curve select buttons, found by its index.
        for (int m = 0; m < numCurves; ++m)
            if (button == curveSelectButtons[(size_t) m].get())
                selectTouchCurve ((unsigned int) m);
    }
}
