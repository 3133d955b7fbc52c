#pragma once

#include "support/MessagePump.h"
#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/MyListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>
#include <vector>

namespace nelvor::test
{
/** A mouse event as the framework would deliver it to the component. */
inline juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                       juce::int64 timeMs = 1000,
                                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                       int clicks = 1)
{
    const juce::Time time (timeMs);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, time, position, time, clicks, false);
}

inline juce::MouseWheelDetails wheel (float deltaX, float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

/** A parent that records the wheel events and double-clicks that reach it. */
struct RecordingParent : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheelEvents; }
    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        ++doubleClicks;
        lastDoubleClickComponent = e.eventComponent;
    }

    int wheelEvents = 0;
    int doubleClicks = 0;
    juce::Component* lastDoubleClickComponent = nullptr;
};

/** The box a slider shows its value in and takes typed text from; null when it
    has none. */
inline juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** The plain values of one posted widget message. */
struct Posted
{
    int type, a, b, c;
    bool operator== (const Posted& other) const
    {
        return type == other.type && a == other.a && b == other.b && c == other.c;
    }
};

inline std::ostream& operator<< (std::ostream& out, const Posted& p)
{
    return out << "{" << std::hex << p.type << std::dec << ", " << p.a << ", " << p.b << ", " << p.c << "}";
}

/** The items of a draggable list's store, in order. */
inline std::vector<int> listItems (const MyListBoxItemData& data)
{
    return { data.patchRefs.begin(), data.patchRefs.end() };
}

/** The row that shows item `index` of a draggable list; null while it is out of view. */
inline MyListComponent* listRow (DraggableListBox& list, int index)
{
    return dynamic_cast<MyListComponent*> (list.getComponentForRowNumber (index));
}

/** Drops row `from` of one list onto row `to` of another (or the same), in its
    upper or lower half, as the framework's drag and drop hands it over: the drag
    enters the target row, then drops. False when either row is out of view. */
inline bool dropRow (DraggableListBox& fromList, int from, DraggableListBox& toList, int to, bool upperHalf)
{
    auto* source = listRow (fromList, from);
    auto* target = listRow (toList, to);
    if (source == nullptr || target == nullptr)
        return false;

    const juce::Point<int> at (20, upperHalf ? 5 : target->getHeight() - 4);
    target->itemDragEnter ({ "DraggableListBoxItem", source, at });
    target->itemDropped ({ "DraggableListBoxItem", source, at });
    return true;
}

/** Clicks the "-" button of a row (the click arrives through the message loop).
    False when the row is out of view. */
inline bool clickDeleteButton (DraggableListBox& list, int row)
{
    auto* component = listRow (list, row);
    if (component == nullptr)
        return false;

    component->deleteButton.triggerClick();
    return true;
}

/** Stands in for the main component: records every widget message it receives. */
struct RecordingTarget : juce::MessageListener
{
    void handleMessage (const juce::Message& message) override
    {
        if (auto* m = dynamic_cast<const CCustomMessage*> (&message))
            received.push_back ({ m->type, m->a, m->b, m->c });
    }

    /** Delivers what was posted and hands it over, leaving the record empty. */
    std::vector<Posted> take()
    {
        drainMessages();
        auto out = received;
        received.clear();
        return out;
    }

    /** Runs the action and returns what it posted, once delivered; what was posted
        before it is delivered and forgotten first. */
    std::vector<Posted> postedBy (const std::function<void()>& action)
    {
        drainMessages();
        received.clear();
        action();
        drainMessages();
        return received;
    }

    std::vector<Posted> received;
};
} // namespace nelvor::test
