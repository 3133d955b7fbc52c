#pragma once

#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton2.h"
#include "widgets/SliderConvertText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The "GLOBAL" page: the instrument's global settings, the current patch's
    channel strip and tremolo, MIDI channels and the 16 MIDI CC slots, system
    information and the load, save, reset and update buttons.

    The controls are the settings: nothing is kept beside them but the CC slot
    choices and the version words. Every edit is posted to the main component
    as a CCustomMessage; values set from code with notify false post nothing. */
class allOther : public juce::Component,
                 public juce::Slider::Listener,
                 public juce::ComboBox::Listener,
                 public juce::Button::Listener
{
public:
    /** The target receives every message of the page; it must outlive the page. */
    explicit allOther (juce::MessageListener* target);
    ~allOther() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    // Lookups for the main component's control tables: 117..121 and 128..130 are
    // knobs, 127 the tremolo waveform list; null for anything else.
    juce::Slider* getSliderForParam (int parameter);
    juce::ComboBox* getComboForParam (int parameter);

    /** Shows the picture of the chosen tremolo waveform; no selection keeps the
        picture that is shown. */
    void updateWaveformPicture();

    //==============================================================================
    // Global settings by number (0..24) as the instrument takes them.
    /** Lists give their item index (-1 with no selection), switches 0 or 1, the
        octave and transpose knobs their value + 64. 0 for 11, 24 and numbers
        outside 0..23. */
    int getGlobalSetting (int number) const;
    /** Puts a device value into the control of the setting. A value the setting
        does not take is ignored. With notify the change is reported at once, so
        that it is sent to the instrument; an unchanged control reports nothing. */
    void setGlobalSetting (int number, int value, bool notify);
    /** Every setting but 23 to its default, each change reported (and sent). */
    void resetGlobalDefaults();

    /** Shows the instrument's version words (firmware 2, firmware 1, resource data). */
    void setFirmwareVersion (int firmware2, int firmware1, int resource);
    /** The version words last shown: firmware 2, firmware 1, resource data. */
    const std::array<int, 3>& getFirmwareVersion() const noexcept { return deviceVersion; }
    void setSerialNumber (const juce::String& text);
    juce::String getSerialNumber() const;
    void setProductName (const juce::String& text);
    juce::String getProductName() const;

    //==============================================================================
    // MIDI CC slots 0..15, each holding the item id (1..118) of its controller.
    /** Shows slot page 0..3; the page on show is redone only when forced. */
    void showCcPage (int page, bool force);
    /** Stores the item id (1..118) of a slot and sends the controller number; the
        lists are not touched. Other slots and ids are ignored. */
    void setCcSlot (int slot, int itemId);
    /** Shows a controller number (0..119) in a slot without sending it;
        controllers 0 and 6, which the lists do not offer, become "CC1". */
    void setCcSlotFromNumber (int slot, int ccNumber);
    /** The item id chosen in slot s; 0 for a slot outside 0..15. */
    int getCcSlotId (int slot) const;
    int getCcPage() const noexcept { return ccPage; }
    /** Sends the 16 default assignments and shows page 1. */
    void resetCcSlotsToDefaults();

    static constexpr std::array<std::uint8_t, 16> defaultCcSlotIds { 44, 45, 46, 47, 65, 66, 67, 68, 79, 80, 81, 91, 93, 94, 95, 96 };

private:
    int ccPage = 0;
    std::array<std::uint8_t, 16> ccSlotIds = defaultCcSlotIds;
    std::array<int, 3> deviceVersion {};
    juce::MessageListener* messageTarget;
    juce::userLookAndFeel_toggleButton2 switchLookAndFeel;
    // Deletes the controls in the order they were made.
    std::vector<std::function<void()>> deleteInOrder;
    std::unique_ptr<juce::Slider> levelMeterHolder;
    std::unique_ptr<juce::Label> levelUnitHolder;

public:
    //==============================================================================
    // The controls, in the order they are made (a later one lies above an earlier one).
    std::unique_ptr<juce::Label> ccPageLabel4, ccPageLabel3, ccPageLabel2, ccPageLabel1;
    std::unique_ptr<CSliderSpecial> tremoloRateSlider;
    std::unique_ptr<juce::Label> tremoloRateLabel;
    std::unique_ptr<CSliderSpecial> tremoloVolDepthSlider;
    std::unique_ptr<juce::Label> tremoloVolDepthLabel;
    std::unique_ptr<CSliderSpecial> tremoloPanDepthSlider;
    std::unique_ptr<juce::Label> tremoloPanDepthLabel;
    std::unique_ptr<CSliderSpecial> volumeSlider;
    std::unique_ptr<juce::Label> volumeLabel;
    std::unique_ptr<CSliderSpecial> panSlider;
    std::unique_ptr<juce::Label> panLabel;
    std::unique_ptr<CSliderSpecial> directSlider;
    std::unique_ptr<juce::Label> directLabel;
    std::unique_ptr<CSliderSpecial> fx2SendSlider;
    std::unique_ptr<juce::Label> fx2SendLabel;
    std::unique_ptr<CSliderSpecial> fx3SendSlider;
    std::unique_ptr<juce::Label> fx3SendLabel;
    std::unique_ptr<CustomComboBox> tremoloWaveformCombo;
    std::unique_ptr<juce::Label> tremoloHeader;
    std::unique_ptr<juce::Label> atCurveLabel;
    std::unique_ptr<CustomComboBox> touchCurveCombo;
    std::unique_ptr<juce::Label> touchCurveHeader;
    std::unique_ptr<juce::Label> touchCurveLabel;
    std::unique_ptr<CustomComboBox> atCurveCombo;
    std::unique_ptr<CSliderSpecial> fixedValueSlider;
    std::unique_ptr<juce::Label> fixedValueLabel;
    std::unique_ptr<juce::Label> midiInChannelLabel;
    std::unique_ptr<CustomComboBox> midiInChannelCombo;
    std::unique_ptr<juce::Label> midiOutChannelLabel;
    std::unique_ptr<CustomComboBox> midiOutChannelCombo;
    std::unique_ptr<juce::Label> midiHeader;
    std::unique_ptr<juce::ImageButton> tremoloPicture;
    std::unique_ptr<juce::ToggleButton> receiveClockToggle;
    std::unique_ptr<juce::Label> receiveClockLabel;
    std::unique_ptr<juce::ToggleButton> localToggle;
    std::unique_ptr<juce::Label> patchChangeLabel;
    std::unique_ptr<juce::Label> waveDisplayLabel;
    std::unique_ptr<CustomComboBox> patchChangeCombo;
    std::unique_ptr<juce::Label> defaultViewLabel;
    std::unique_ptr<CustomComboBox> defaultViewCombo;
    std::unique_ptr<juce::Label> displayTimeLabel;
    std::unique_ptr<CustomComboBox> displayTimeCombo;
    std::unique_ptr<juce::Label> sustainModeLabel;
    std::unique_ptr<CustomComboBox> sustainModeCombo;
    std::unique_ptr<juce::Label> powerOffLabel;
    std::unique_ptr<CustomComboBox> powerOffCombo;
    std::unique_ptr<juce::Label> atTypeLabel;
    std::unique_ptr<CustomComboBox> atTypeCombo;
    std::unique_ptr<juce::Label> productNameCaption;
    std::unique_ptr<juce::Label> systemInfoHeader;
    std::unique_ptr<juce::Label> serialNumberCaption;
    std::unique_ptr<juce::Label> firmwareVersionCaption;
    std::unique_ptr<juce::Label> productNameValue;
    std::unique_ptr<juce::Label> serialNumberValue;
    std::unique_ptr<juce::Label> firmwareVersionValue;
    std::unique_ptr<juce::TextButton> manualUpdateButton;
    std::unique_ptr<juce::TextButton> factoryResetButton;
    std::unique_ptr<juce::Label> appVersionCaption;
    std::unique_ptr<juce::Label> appVersionValue;
    std::unique_ptr<juce::ToggleButton> globalMidiChannelToggle;
    std::unique_ptr<juce::ToggleButton> globalTouchCurveToggle;
    std::unique_ptr<juce::Label> atFirstValueLabel;
    std::unique_ptr<CustomComboBox> atFirstValueCombo;
    std::unique_ptr<juce::Label> modModeLabel;
    std::unique_ptr<CustomComboBox> modModeCombo;
    std::unique_ptr<juce::TextButton> loadFromDeviceButton;
    std::unique_ptr<juce::TextButton> saveToDeviceButton;
    std::unique_ptr<juce::Label> systemHeader;
    std::unique_ptr<CSliderSpecial> globalOctaveSlider;
    std::unique_ptr<juce::Label> globalOctaveLabel;
    std::unique_ptr<CSliderSpecial> globalTransposeSlider;
    std::unique_ptr<juce::Label> globalTransposeLabel;
    std::unique_ptr<juce::TextButton> resetGlobalButton;
    std::unique_ptr<SliderConvertText> masterTuneSlider;
    std::unique_ptr<juce::Label> masterTuneLabel;
    /** The instrument's level report (0..100), hidden until the first report;
        the main component shows and sets it. */
    juce::Slider& levelMeter;
    juce::Label& levelUnitLabel;
    std::unique_ptr<CSliderSpecial> realWaveSensiSlider;
    std::unique_ptr<juce::Label> realWaveSensiLabel;
    std::unique_ptr<juce::TextButton> saveFileButton;
    std::unique_ptr<juce::TextButton> loadFileButton;
    std::unique_ptr<juce::Label> globalTouchCurveLabel;
    std::unique_ptr<juce::Label> channelHeader;
    std::unique_ptr<juce::ToggleButton> waveDisplayToggle;
    std::unique_ptr<juce::Label> ccSlotLabel2;
    std::unique_ptr<CustomComboBox> ccSlotCombo1;
    std::unique_ptr<juce::Label> ccSlotLabel1;
    std::unique_ptr<CustomComboBox> ccSlotCombo2;
    std::unique_ptr<juce::Label> ccSlotLabel3;
    std::unique_ptr<CustomComboBox> ccSlotCombo3;
    std::unique_ptr<juce::Label> ccSlotLabel4;
    std::unique_ptr<CustomComboBox> ccSlotCombo4;
    std::unique_ptr<juce::Label> midiCcHeader;
    std::unique_ptr<juce::TextButton> ccResetButton;
    std::unique_ptr<juce::ImageButton> ccPageButton1, ccPageButton2, ccPageButton3, ccPageButton4;
    std::unique_ptr<juce::ToggleButton> dinMidiOutToggle;
    std::unique_ptr<juce::ToggleButton> dinMidiInToggle;
    std::unique_ptr<juce::Label> dinMidiInLabel;
    std::unique_ptr<juce::Label> dinMidiOutLabel;
    std::unique_ptr<juce::Label> audioInterfaceHeader;
    std::unique_ptr<juce::ToggleButton> audioInterfaceToggle;
    std::unique_ptr<juce::Label> audioInterfaceLabel;
    std::unique_ptr<juce::TextButton> updateFirmwareButton;

private:
    template <typename ComponentType>
    ComponentType& make (std::unique_ptr<ComponentType>& member, const char* name);
    template <typename ComponentType>
    void adopt (std::unique_ptr<ComponentType>& holder);

    juce::Label& makeCaption (std::unique_ptr<juce::Label>& member, const juce::String& text, float height,
                              juce::Justification justification = juce::Justification::centred);
    juce::Label& makeHeader (std::unique_ptr<juce::Label>& member, const juce::String& text, juce::uint32 colour);
    CSliderSpecial& makeKnob (std::unique_ptr<CSliderSpecial>& member, int low, int high, juce::Slider::SliderStyle style);
    CustomComboBox& makeList (std::unique_ptr<CustomComboBox>& member, juce::StringArray items,
                              juce::Justification justification = juce::Justification::centredLeft);
    juce::ToggleButton& makeSwitch (std::unique_ptr<juce::ToggleButton>& member);
    juce::TextButton& makeCommand (std::unique_ptr<juce::TextButton>& member, const juce::String& text,
                                   juce::uint32 buttonColour, juce::uint32 onColour, juce::uint32 textOff,
                                   std::optional<juce::uint32> textOn, std::optional<juce::uint32> outline);
    juce::ImageButton& makePageButton (std::unique_ptr<juce::ImageButton>& member);

    void post (int type, int a = 0, int b = 0, int c = 0);
    CustomComboBox* ccSlotCombo (int k) const;
    juce::Label* ccSlotLabel (int k) const;
    juce::Label* ccPageLabel (int page) const;
    juce::ComboBox* comboForSetting (int number) const;
    juce::Button* toggleForSetting (int number) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (allOther)
};
