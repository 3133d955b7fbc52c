#include "widgets/DraggableListBoxItem.h"

#include "widgets/PageLook.h"

DraggableListBoxItem::DraggableListBoxItem (DraggableListBox& list, DraggableListBoxItemData& data, int row)
    : rowNumber (row), itemData (data), ownerList (list)
{
}

void DraggableListBoxItem::mouseEnter (const juce::MouseEvent&)
{
    savedCursor = getMouseCursor();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (savedCursor);
    ownerList.resumeScrollOnDrag();
}

void DraggableListBoxItem::mouseDrag (const juce::MouseEvent&)
{
    // The container ignores the call while this row is already being dragged.
    // Each list is its own container; a drag image kept inside the source list
    // would only ever find targets in that list, so the image floats on the
    // desktop, where the drop can find the rows of the other list.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging ("DraggableListBoxItem", this, juce::ScaledImage(), true);
}

void DraggableListBoxItem::paint (juce::Graphics& g)
{
    paintInsertionBar (g);
}

void DraggableListBoxItem::paintInsertionBar (juce::Graphics& g)
{
    if (! acceptDrops)
        return;

    g.setColour (juce::Colour (pageLook::listOrange));

    if (insertBelow)
        g.fillRect (0, getHeight() - 3, getWidth(), 3);
    else if (insertAbove)
        g.fillRect (0, 0, getWidth(), 3);
}

void DraggableListBoxItem::updateInsertFlags (const SourceDetails& details)
{
    insertAbove = details.localPosition.y < getHeight() / 2;
    insertBelow = ! insertAbove;
    repaint();
}

void DraggableListBoxItem::itemDragEnter (const SourceDetails& details)
{
    updateInsertFlags (details);
    ownerList.suspendScrollOnDrag();
}

void DraggableListBoxItem::itemDragMove (const SourceDetails& details)
{
    updateInsertFlags (details);
}

void DraggableListBoxItem::itemDragExit (const SourceDetails&)
{
    insertAbove = false;
    insertBelow = false;
    repaint();
}

void DraggableListBoxItem::itemDropped (const SourceDetails& details)
{
    // The list updates below rebuild their visible rows at once, deleting this
    // row and maybe the source row: finish with this row first, take what is
    // needed into locals, and touch neither row afterwards.
    insertAbove = false;
    insertBelow = false;
    repaint();

    auto* source = dynamic_cast<DraggableListBoxItem*> (details.sourceComponent.get());

    if (source == nullptr)
        return;

    auto& sourceData = source->itemData;
    auto& sourceList = source->ownerList;
    const auto sourceRow = source->rowNumber;
    const auto sourceListId = source->listId;

    auto& targetData = itemData;
    auto& targetList = ownerList;
    const auto targetRow = rowNumber;
    const auto upperHalf = details.localPosition.y < getHeight() / 2;

    const auto value = sourceData.itemAt (sourceRow);

    if (targetData.hasItem (value))
    {
        if (allowReorder && sourceListId == listId && sourceRow != targetRow)
        {
            if (upperHalf)
                targetData.moveItemAbove (sourceRow, targetRow);
            else
                targetData.moveItemBelow (sourceRow, targetRow);

            targetList.updateContent();
            targetList.itemsEdited();
        }

        return;
    }

    if (! acceptDrops)
        return;

    const auto count = targetData.itemCount();

    if (count == 1 && targetData.itemAt (0) == -1)
        targetData.removeItem (0);
    else if (count >= maxItems)
        return;

    sourceData.removeItem (sourceRow);
    sourceList.updateContent();

    targetData.insertItemAt (targetRow + (upperHalf ? 0 : 1), value);
    targetList.updateContent();

    sourceList.itemsEdited();
    targetList.itemsEdited();
}
