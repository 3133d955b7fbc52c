#pragma once

#include "app/CustomMessage.h"
#include "app/MessageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The firmware-update progress panel; hidden until an update starts. Its button
    hides it and tells the main component. */
class UpdateMessage : public juce::Component
{
public:
    explicit UpdateMessage (juce::MessageListener* target) : messageTarget (target)
    {
        addAndMakeVisible (closeButton);
        closeButton.onClick = [this] {
            setVisible (false);
            postCustomMessage (messageTarget, MsgProgressClosed);
        };
        setSize (400, 200);
    }

    void setMessage (const juce::String& text) { message = text; }
    void setProgress (double) {}
    void setButtonVisible (bool visible) { closeButton.setVisible (visible); }

    juce::TextButton closeButton { "OK" };

private:
    juce::MessageListener* messageTarget;
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateMessage)
};
