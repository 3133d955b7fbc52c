#pragma once

#include "widgets/DraggableListBox.h"
#include "widgets/MyListBoxItemData.h"

/** The model of a patch list: it builds a new row component at every refresh.
    The list with listId 0 posts MsgRefreshCategoryLists (a CCustomMessage) to
    messageTarget whenever it refreshes its first row. */
class MyListBoxModel : public DraggableListBoxModel
{
public:
    MyListBoxModel (DraggableListBox& list, MyListBoxItemData& data);

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;
    void listWasScrolled() override {}

    int listId = 0;
    bool showDeleteButton = true;
    bool allowReorder = true;
    bool acceptDrops = true;
    juce::MessageListener* messageTarget = nullptr;

private:
    MyListBoxItemData& patchData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListBoxModel)
};
