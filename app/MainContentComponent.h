#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
class MidiDevices; class Dialogs;
class MainContentComponent : public juce::Component
{
public:
    MainContentComponent (MidiDevices&, Dialogs&) { setSize (1200, 900); }
};
