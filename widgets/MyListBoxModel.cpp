#include "widgets/MyListBoxModel.h"

#include "widgets/MyListComponent.h"
#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"

MyListBoxModel::MyListBoxModel (DraggableListBox& list, MyListBoxItemData& data)
    : DraggableListBoxModel (list, data), patchData (data)
{
}

int MyListBoxModel::getNumRows()
{
    return itemData.itemCount();
}

juce::Component* MyListBoxModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existingComponentToUpdate)
{
    if (rowNumber >= itemData.itemCount())
        return existingComponentToUpdate;

    // Rows are rebuilt, never updated in place.
    delete existingComponentToUpdate;

    auto* row = new MyListComponent (ownerList, patchData, rowNumber);
    row->deleteButton.setVisible (showDeleteButton);
    row->showDeleteButton = showDeleteButton;
    row->allowReorder = allowReorder;
    row->acceptDrops = acceptDrops;
    row->listId = listId;

    // The category manager reads the left list back whenever its first row is rebuilt.
    if (listId == 0 && rowNumber == 0)
        postCustomMessage (messageTarget, MsgRefreshCategoryLists, 0, 0, 0);

    return row;
}
