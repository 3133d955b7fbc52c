#include "widgets/DraggableListBox.h"

DraggableListBox::DraggableListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
}

void DraggableListBox::suspendScrollOnDrag()
{
    auto* listViewport = getViewport();

    if (listViewport == nullptr)
        return;

    if (! savedScrolling.has_value())
        savedScrolling = SavedScrolling { listViewport->getScrollOnDragMode(), listViewport->isVerticalScrollBarShown() };

    listViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    listViewport->setScrollBarsShown (false, listViewport->isHorizontalScrollBarShown());
}

void DraggableListBox::resumeScrollOnDrag()
{
    auto* listViewport = getViewport();

    if (listViewport == nullptr || ! savedScrolling.has_value())
        return;

    // Restore the mode that was in force: switching scroll-on-drag "on" would
    // pick a mode of its own, not necessarily the list's.
    listViewport->setScrollOnDragMode (savedScrolling->mode);
    listViewport->setScrollBarsShown (savedScrolling->verticalBarShown, listViewport->isHorizontalScrollBarShown());
    savedScrolling.reset();
}
