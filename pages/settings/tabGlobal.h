#pragma once

#include "widgets/CurvePointSet.h"
#include "widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CurveEdit;
class CustomComboBox;

/** One key's scanner parameters (HARDWARE settings 16..40). */
struct KeyParameters
{
    int curveType = 1;      // 0..5: "1 Soft" .. "6 Fixed"; 0..3 also name user curves 0..3
    int velocityLow = 1;    // 7 bits
    int velocityHigh = 127; // 7 bits
    int gain = 0;           // 0..100; the gain slider shows gain x 2 + 100
};

/** The "EXPERT MODE" page: keyboard scanner, timing, valid ranges, the
    parameters of the 25 keys C2..C4 (notes 48..72) and the five user touch
    curves.

    HARDWARE settings are numbered 0..14 (scanner, timing, valid ranges; 3 and 5
    are fixed at 60 and 30, 15 is none) and 16 + k for key k. The page posts each
    change at once; values given by the main component (from the instrument or a
    SETUP file) post nothing and are taken whenever a control can show them.
    Building the page posts nothing.

    The page opens showing only its warning and "Show Settings". It also owns the
    application's one tooltip window, whose colours it sets on the default look. */
class tabGlobal : public juce::Component,
                  public juce::MessageListener,
                  public juce::ComboBox::Listener,
                  public juce::Button::Listener,
                  public juce::Slider::Listener
{
public:
    static constexpr int numKeys = 25;
    static constexpr int firstKeyNote = 48;
    static constexpr int firstKeySetting = 16;
    static constexpr int lastSetting = 40;
    static constexpr int numCurves = 5;

    /** The target receives every message of the page; it must outlive the page. */
    explicit tabGlobal (juce::MessageListener* target);
    ~tabGlobal() override;

    //==============================================================================
    // Settings
    /** The value written to a SETUP file; part 0..3 matters for keys only. */
    int getExpertSetting (int setting, int part) const;
    /** Applies a value from the instrument or a file without posting: a and b are
        the high and low 7 bits for 0..15, curveType x 256 + velocityLow and
        velocityHigh x 256 + gain for keys. A value that no control can take is
        dropped; a valid range's low and high are each taken as they come. */
    void setExpertSetting (int setting, int a, int b);

    void sendKeyParameters (int key);
    void sendAllKeyParameters();
    void sendScannerSettings();
    void sendTimingSettings();
    /** Scanner, timing, 25 keys, the five stored curves, then the store request. */
    void sendAllExpertSettings();
    void requestExpertSettings();

    void resetKey (int key);
    void resetAllKeys();
    void resetScannerToDefaults();
    void resetTimingToDefaults();

    /** Makes the key of a note 48..72 current and shows it; other notes do nothing. */
    void selectKey (int note);
    /** Shows a key-scan value (value / 128) beside the black- or white-key range. */
    void showKeyScanValue (int note, juce::uint16 value);

    //==============================================================================
    // Touch curves
    /** Stores user touch curve m from 256 bytes given from position 255 down to 0. */
    void setTouchCurveFromDevice (int m, const juce::uint8* bytes);
    /** Marks an incoming velocity as a point on the current curve. */
    void showIncomingVelocity (int velocity);
    void showCurveInEditor (juce::uint8 m);
    void selectTouchCurve (unsigned int m);
    void sendTouchCurve (juce::uint8 m);
    void sendAllTouchCurves();
    void resetCurveToFactory (int m);
    void resetAllCurvesToFactory();
    /** Curve m by position 0..255; null for m above 4. */
    const juce::uint8* getTouchCurveTable (juce::uint8 m) const;
    int getCurrentTouchCurve() const noexcept { return currentTouchCurve; }

    //==============================================================================
    /** True while the advanced settings are shown (the key-scan report follows it). */
    bool isSettingsShown() const { return settingsShown != 0; }
    /** Shows or hides the advanced settings as the "Show Settings" button does. */
    void setSettingsShown (bool shown);
    void updateSettingsVisibility();

    int getCurrentKey() const noexcept { return currentKey; }
    const KeyParameters& getKeyParameters (int key) const { return keyParameters[(size_t) key]; }
    int getValidRange (int index) const { return validRange[(size_t) index]; }
    const CurvePointSet& getCurvePoints() const noexcept { return curvePoints; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleMessage (const juce::Message&) override {}
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    /** The five user touch curves, value by position 0..255. */
    juce::uint8 touchCurves[numCurves][256] {};

private:
    int currentTouchCurve = 0;
    std::array<KeyParameters, numKeys> keyParameters {};
    std::array<int, 6> validRange { 2, 14, 2, 13, 2, 16 };
    int currentKey = 0;
    int settingsShown = 0;
    juce::MessageListener* messageTarget;
    CurvePointSet curvePoints;
    juce::TooltipWindow tooltipWindow { nullptr, 700 };

    void post (int type, int a = 0, int b = 0, int c = 0);
    void validRangeChanged (juce::Slider& slider, int firstSetting, juce::Label& minLabel, juce::Label& maxLabel);
    void setReceivedValidRange (int setting, int value);
    /** True when the editor's points differ from the ones the current table shows:
        a point moved, added or removed. */
    bool areCurvePointsEdited() const;
    void setCurveLabelHighlighted (int m, bool highlighted);
    void applyKeyControlVisibility (int curveType);

public:
    //==============================================================================
    // The children, in the order they are created (and deleted); public for tests.
    std::unique_ptr<juce::GroupComponent> curveGroup, timingGroup, scannerGroup;
    std::unique_ptr<CustomComboBox> filterTypeBox;
    std::unique_ptr<juce::TextButton> saveToDeviceButton, loadFromDeviceButton;
    std::unique_ptr<juce::Label> sampleSpeedLabel;
    std::unique_ptr<CustomComboBox> sampleSpeedBox;
    std::unique_ptr<juce::Label> scannerHeader, noiseFloorLabel;
    std::unique_ptr<ValueBoxSlider> afterTouchDelaySlider;
    std::unique_ptr<juce::Label> afterTouchDelayLabel;
    std::unique_ptr<ValueBoxSlider> smoothNoteTrigSlider;
    std::unique_ptr<juce::Label> smoothNoteTrigLabel;
    std::unique_ptr<ValueBoxSlider> afterTouchPeriodSlider;
    std::unique_ptr<juce::Label> afterTouchPeriodLabel;
    std::unique_ptr<ValueBoxSlider> modPitchPeriodSlider;
    std::unique_ptr<juce::Label> modPitchPeriodLabel, timingHeader;
    std::unique_ptr<CurveEdit> curveEdit;
    std::unique_ptr<juce::Label> userCurveHeader;
    std::array<std::unique_ptr<juce::Label>, numCurves> curveNumberLabels;
    std::unique_ptr<juce::TextButton> saveCurveButton, smoothCurveButton;
    std::array<std::unique_ptr<juce::ImageButton>, numCurves> curveSelectButtons;
    std::unique_ptr<ValueBoxSlider> noiseFloorSlider;
    std::unique_ptr<juce::Label> filterTypeLabel, keyCurveLabel;
    std::unique_ptr<CustomComboBox> keyCurveBox;
    std::unique_ptr<juce::Slider> velocityRangeSlider;
    std::unique_ptr<juce::Label> velocityRangeMinLabel, keyHeader;
    std::unique_ptr<ValueBoxSlider> velocityGainSlider;
    std::unique_ptr<juce::Label> keyNameLabel, gainUnitLabel, velocityRangeMaxLabel, keyHintLabel;
    std::unique_ptr<juce::Slider> modPitchRangeSlider;
    std::unique_ptr<juce::Label> modPitchRangeMinLabel, modPitchRangeMaxLabel;
    std::unique_ptr<juce::Slider> blackKeyRangeSlider;
    std::unique_ptr<juce::Label> blackKeyRangeMinLabel, blackKeyRangeMaxLabel;
    std::unique_ptr<juce::Slider> whiteKeyRangeSlider;
    std::unique_ptr<juce::Label> whiteKeyRangeMinLabel, whiteKeyRangeMaxLabel;
    std::unique_ptr<juce::Label> modPitchRangeLabel, blackKeyRangeLabel, whiteKeyRangeLabel, validRangeHeader;
    std::unique_ptr<juce::TextButton> resetScannerButton, resetKeyButton, resetTimingButton, resetCurveButton, resetAllKeysButton;
    std::unique_ptr<juce::Label> velocityRangeLabel, velocityGainLabel;
    std::unique_ptr<juce::Label> curveAxisZeroLabel, curveAxisTopLabel, curveAxisRightLabel, warningLabel;
    std::unique_ptr<juce::TextButton> saveFileButton, loadFileButton, resetAllButton;
    std::array<std::unique_ptr<juce::Label>, 4> timingUnitLabels;
    std::unique_ptr<juce::TextButton> showSettingsButton;
    std::unique_ptr<juce::Label> blackKeyScanLabel, whiteKeyScanLabel, velocityValueLabel;
    std::unique_ptr<juce::TextButton> saveInitPatchButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabGlobal)
};
