#pragma once

#include "resources/ControllerTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The "GLOBAL" page: the instrument's global settings, MIDI channels and controller
    slots, system information and the update buttons. */
class allOther : public juce::Component
{
public:
    explicit allOther (juce::MessageListener* target) : messageTarget (target)
    {
        levelMeter.setRange (0.0, 100.0, 1.0);
        addChildComponent (levelMeter);
        addChildComponent (levelUnitLabel);
        setSize (1018, 550);
    }

    juce::Slider* getSliderForParam (int) { return nullptr; }
    juce::ComboBox* getComboForParam (int) { return nullptr; }

    /** Global setting n as the instrument takes it; 0 for 11, 24 and numbers above 24. */
    int getGlobalSetting (int n) const
    {
        if (n == 11 || ! juce::isPositiveAndBelow (n, 24))
            return 0;
        return globalSettings[n];
    }

    void setGlobalSetting (int n, int value, bool)
    {
        if (n == 11 || value < 0 || ! juce::isPositiveAndBelow (n, 24))
            return;
        globalSettings[n] = value;
    }

    /** Stores the controller list's item id for `number` as slot `slot`'s choice. */
    void setCcSlotFromNumber (int slot, int number)
    {
        if (! juce::isPositiveAndBelow (slot, 16) || number < 0 || number > 119)
            return;
        ccSlotIds[slot] = ccIndexByNumber (number);
    }

    /** The item id chosen in MIDI CC slot s. */
    int getCcSlotId (int slot) const { return juce::isPositiveAndBelow (slot, 16) ? ccSlotIds[slot] : 0; }
    void resetGlobalDefaults() {}
    void resetCcSlotsToDefaults() {}

    void setFirmwareVersion (int firmware2, int firmware1, int resource)
    {
        versions[0] = firmware2;
        versions[1] = firmware1;
        versions[2] = resource;
    }

    void setSerialNumber (const juce::String& text) { serialNumber = text; }
    void setProductName (const juce::String& text) { productName = text; }
    juce::String getSerialNumber() const { return serialNumber; }
    juce::String getProductName() const { return productName; }

    void updateWaveformPicture() {}

    /** The instrument's level report, hidden until the first report arrives. */
    juce::Slider levelMeter;
    juce::Label levelUnitLabel { {}, "%" };

private:
    juce::MessageListener* messageTarget;
    int globalSettings[24] {};
    int ccSlotIds[16] {};
    int versions[3] {};
    juce::String serialNumber, productName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (allOther)
};
