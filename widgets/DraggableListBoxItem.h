#pragma once

#include "widgets/DraggableListBox.h"

/** One row of a draggable list: a drag source and a drop target. A value
    dropped from another list moves into this one above or below the row (when
    the list accepts drops and has room); a value of the same list reorders it
    (when the list allows it). */
class DraggableListBoxItem : public juce::Component,
                             public juce::DragAndDropTarget
{
public:
    DraggableListBoxItem (DraggableListBox& list, DraggableListBoxItemData& data, int row);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    /** Lists hold at most this many items. */
    static constexpr int maxItems = 64;

    int listId = 0;
    bool showDeleteButton = true;
    bool allowReorder = true;
    bool acceptDrops = true;
    int rowNumber;
    DraggableListBoxItemData& itemData;
    DraggableListBox& ownerList;
    juce::MouseCursor savedCursor;
    bool insertBelow = false;
    bool insertAbove = false;

protected:
    /** The orange bar where a hovering drop would go. */
    void paintInsertionBar (juce::Graphics&);

private:
    void updateInsertFlags (const SourceDetails&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBoxItem)
};
