/*
 * Launches the editor: JUCE's entry macro creates and runs SynthEditorApplication.
 */
#include "app/SynthEditorApplication.h"

START_JUCE_APPLICATION (SynthEditorApplication)
