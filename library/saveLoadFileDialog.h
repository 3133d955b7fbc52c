#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a chosen patch file holds. */
enum PatchFileKind : int
{
    PatchFileWrong = -1,
    PatchFileAll = 0,
    PatchFileSingle = 1,
    PatchFileBank = 2
};

/** The transfer mode of the patch transfer dialog. */
enum TransferMode : int
{
    TransferExport = 0,
    TransferLoadFile = 1,
    TransferLoadDevice = 2,
    TransferSaveDevice = 3,
    TransferSaveSlot = 4
};

/** The patch transfer dialog: export, load from file, load from or save to the
    instrument, save to a slot. */
class saveLoadFileDialog : public juce::Component
{
public:
    explicit saveLoadFileDialog (juce::MessageListener* target) : messageTarget (target) { setSize (620, 430); }

    void setMode (int newMode) { mode = newMode; }
    int getMode() const { return mode; }

    void setPatchName (int bank, int slot, const juce::String& name)
    {
        if (juce::isPositiveAndBelow (bank, 4) && juce::isPositiveAndBelow (slot, 128))
            names[bank][slot] = name;
    }

    void setPatchNameAndSelect (int bank, int slot, const juce::String& name)
    {
        setPatchName (bank, slot, name);
        patchNameText = name;
    }

    void choosePatchFile() {}
    void examinePatchFile (const juce::String&) {}
    int getFileContents() const { return fileKind; }
    juce::String getFilePath() const { return filePath; }
    juce::String getPatchName() const { return patchNameText; }

private:
    juce::MessageListener* messageTarget;
    int mode = 0;
    int fileKind = PatchFileWrong;
    juce::String filePath, patchNameText;
    juce::String names[4][128];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (saveLoadFileDialog)
};
