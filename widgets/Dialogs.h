#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dialogs the editor shows: alert windows, yes/no questions and file choosers.
    The program uses JUCE's; the tests script the answers. */
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /** An asynchronous message box with one button. */
    virtual void showAlert (juce::MessageBoxIconType icon,
                            const juce::String& title,
                            const juce::String& text,
                            const juce::String& buttonText) = 0;

    /** A modal question; true for the first button ("Yes"). */
    virtual bool askYesNo (juce::MessageBoxIconType icon,
                           const juce::String& title,
                           const juce::String& text,
                           const juce::String& yesText,
                           const juce::String& noText) = 0;

    /** A modal chooser for a file to read; an empty File when the user cancels. */
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::String& pattern) = 0;

    /** A modal chooser for a file to write, warning before it overwrites one; an
        empty File when the user cancels. A name chosen without an extension gets
        the pattern's ("*.syx" gives ".syx"), so that an open chooser with the same
        pattern lists the file; when that names a file that exists, the user is
        asked before it is replaced, as the chooser would have asked. */
    juce::File chooseFileToSave (const juce::String& title, const juce::String& pattern);

protected:
    /** The chooser itself: the file as the user chose it, or an empty File. */
    virtual juce::File browseForFileToSave (const juce::String& title, const juce::String& pattern) = 0;
};

/** The real dialogs, with JUCE's alert windows and native file choosers. */
class JuceDialogs final : public Dialogs
{
public:
    void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText) override;
    bool askYesNo (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& yesText, const juce::String& noText) override;
    juce::File chooseFileToOpen (const juce::String& title, const juce::String& pattern) override;

protected:
    juce::File browseForFileToSave (const juce::String& title, const juce::String& pattern) override;
};
