#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "AUX" page: insert effect, reverb, chorus/delay, EQ, arpeggiator, tempo and
    audio routing. It also holds the global tempo, the clock start/stop switch and
    the audio-routing bits. */
class InsertEffect : public juce::Component
{
public:
    explicit InsertEffect (juce::MessageListener* target) : messageTarget (target)
    {
        tempoKnob.setRange (40.0, 240.0, 1.0);
        tempoKnob.setValue (120.0, juce::dontSendNotification);
        fx3SpeedKnob.setRange (0.0, 127.0, 1.0);
        setSize (1018, 550);
    }

    juce::Slider* getSliderForParam (int) { return nullptr; }
    juce::ComboBox* getComboForParam (int) { return nullptr; }
    void addExtraControlsForParam (int, juce::Array<juce::Button*>&) {}

    /** The tempo knob (global setting 11), set with synchronous notification. */
    void setTempo (int bpm) { tempoKnob.setValue (bpm, juce::sendNotificationSync); }
    int getTempo() const { return (int) tempoKnob.getValue(); }

    /** The clock start/stop switch: true while on. */
    bool getClockStartStop() const { return clockToggle.getToggleState(); }
    void setClockStartStop (bool on) { clockToggle.setToggleState (on, juce::dontSendNotification); }

    /** The audio-routing switches as the bits 0x01, 0x02, 0x04 and 0x10. */
    int getAudioRouting() const { return audioRouting; }
    void setAudioRouting (int bits) { audioRouting = bits & 0x17; }

    void refresh (int) {}
    void setFx3TempoSyncFromFlags (int rateFlags) { fx3TempoSyncToggle.setToggleState ((rateFlags & 0x40) != 0, juce::dontSendNotification); }
    void setFx3SpeedValue (int value) { fx3SpeedKnob.setValue (value, juce::dontSendNotification); }
    void updateArpModeControls() {}

    juce::Slider tempoKnob;
    juce::ToggleButton clockToggle;
    juce::ToggleButton fx3TempoSyncToggle;
    juce::ComboBox fx3SyncCombo;
    juce::Slider fx3SpeedKnob;

private:
    juce::MessageListener* messageTarget;
    int audioRouting = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsertEffect)
};
