#pragma once

/** The controller list of the MIDI CC slots: item id k stands for controller k for
    k = 1..5 and for controller k + 1 for k = 6..118 (controllers 0 and 6 are not
    offered). */
inline int ccNumberByIndex (int itemId)
{
    if (itemId >= 1 && itemId <= 5)
        return itemId;
    if (itemId >= 6 && itemId <= 118)
        return itemId + 1;
    return 0;
}

/** The item id that shows a controller number; 0 and 6, which the list does not
    offer, show as item 1. Numbers above 119 have no item (0). */
inline int ccIndexByNumber (int number)
{
    if (number == 0 || number == 6)
        return 1;
    if (number >= 1 && number <= 5)
        return number;
    if (number >= 7 && number <= 119)
        return number - 1;
    return 0;
}
