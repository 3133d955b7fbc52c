#pragma once

#include "widgets/DraggableListBox.h"

/** The store of one patch list: patch references in display order (-1 is the
    placeholder of an empty category) and the names that the rows show. */
class MyListBoxItemData : public DraggableListBoxItemData
{
public:
    MyListBoxItemData() = default;

    int itemCount() override;
    int itemAt (int index) override;
    void drawItem (int row, juce::Graphics&, juce::Rectangle<int> bounds) override;
    void moveItemAbove (int fromIndex, int toIndex) override;
    void moveItemBelow (int fromIndex, int toIndex) override;
    void removeItem (int index) override;
    void appendItem (int value) override;
    void insertItemAt (int index, int value) override;
    bool hasItem (int value) override;

    /** Stores one name; ignored unless bank < 4 and patch < 128. */
    void setPatchName (int bank, int patch, const juce::String& name);

    /** The text a row shows: "B005  name", empty for the placeholder. */
    juce::String getRowText (int row);

    juce::Array<int> patchRefs;
    juce::String patchNames[4][128];

private:
    void moveItemTo (int fromIndex, int targetIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListBoxItemData)
};
