#pragma once

#include "widgets/DraggableListBoxItem.h"
#include "widgets/MyListBoxItemData.h"

/** A row of a patch list: the patch text, the insertion bar and a "-" button
    that removes the row's patch (an emptied list keeps a placeholder). */
class MyListComponent : public DraggableListBoxItem
{
public:
    MyListComponent (DraggableListBox& list, MyListBoxItemData& data, int row);

    void paint (juce::Graphics&) override;
    void resized() override;

    void onDeleteClicked();

    juce::TextButton deleteButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListComponent)
};
