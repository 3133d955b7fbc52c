#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The item store behind a draggable list. The values are patch references
    (bank << 8 | patch); -1 is the placeholder of an empty list. */
class DraggableListBoxItemData
{
public:
    virtual ~DraggableListBoxItemData() = default;

    virtual int itemCount() = 0;
    virtual int itemAt (int index) = 0;
    virtual void drawItem (int row, juce::Graphics&, juce::Rectangle<int> bounds) = 0;
    virtual void moveItemAbove (int fromIndex, int toIndex) = 0;
    virtual void moveItemBelow (int fromIndex, int toIndex) = 0;
    virtual void removeItem (int) {}
    virtual void appendItem (int) {}
    virtual void insertItemAt (int, int) {}
    virtual bool hasItem (int) { return false; }
};

/** A list box whose rows can be dragged and dropped; it is the drag-and-drop
    container of its own rows. */
class DraggableListBox : public juce::ListBox,
                         public juce::DragAndDropContainer
{
public:
    explicit DraggableListBox (const juce::String& name = {}, juce::ListBoxModel* listModel = nullptr);

    /** Keeps the list still while a row is dragged over it: scrolling on drag
        and the vertical scroll bar are turned off until resumeScrollOnDrag(). */
    void suspendScrollOnDrag();

    /** Gives back the scroll-on-drag mode and vertical scroll bar that were in
        force before suspendScrollOnDrag(); does nothing when none is suspended. */
    void resumeScrollOnDrag();

    /** Called after the user has changed the list's items through its rows (a
        drop, a move, a "-"), whatever rows are in view; the list's content has
        already been updated. */
    std::function<void()> onItemsEdited;

    /** Tells the owner that the user has changed the items (onItemsEdited). */
    void itemsEdited()
    {
        if (onItemsEdited != nullptr)
            onItemsEdited();
    }

private:
    struct SavedScrolling
    {
        juce::Viewport::ScrollOnDragMode mode;
        bool verticalBarShown;
    };

    std::optional<SavedScrolling> savedScrolling;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBox)
};

/** The base of the list models: the list and its store, neither owned. */
class DraggableListBoxModel : public juce::ListBoxModel
{
public:
    DraggableListBoxModel (DraggableListBox& list, DraggableListBoxItemData& data)
        : ownerList (list), itemData (data) {}

    DraggableListBox& ownerList;
    DraggableListBoxItemData& itemData;
};
