/*
 * Keeps one patch list as an array of references and turns each reference into row text through a
 * 4 by 128 table of names. The move, insert and remove methods check or clamp indices before
 * touching the array, and drawItem paints a row from getRowText.
 */
#include "widgets/MyListBoxItemData.h"

#include "widgets/PageLook.h"

int MyListBoxItemData::itemCount()
{
    return patchRefs.size();
}

int MyListBoxItemData::itemAt (int index)
{
    // Out-of-range indices read as -1, the same value as the placeholder.
    return juce::isPositiveAndBelow (index, patchRefs.size()) ? patchRefs.getUnchecked (index) : -1;
}

juce::String MyListBoxItemData::getRowText (int row)
{
    if (! juce::isPositiveAndBelow (row, patchRefs.size()))
        return {};

    const auto ref = patchRefs.getUnchecked (row);

    if (ref == -1)
        return {};

    // Bits 8 and 9 pick the bank and bits 0 to 6 the patch: reference 0x105 reads as bank 1, patch
    // 5, shown as B006.
    const auto bank = (ref >> 8) & 3;
    const auto patch = ref & 0x7F;
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank))
         + juce::String::formatted ("%03d", patch + 1)
         + "  " + patchNames[bank][patch];
}

void MyListBoxItemData::drawItem (int row, juce::Graphics& g, juce::Rectangle<int> bounds)
{
    if (row >= itemCount())
        return;

    g.setColour (juce::Colour (pageLook::textGrey));
    g.drawRect (bounds, 1);
    // Text height is 70 percent of the row but never below 16, so a 20-pixel row still gets 16.
    g.setFont (g.getCurrentFont().withHeight (juce::jmax (0.7f * (float) bounds.getHeight(), 16.0f)));
    g.drawText (getRowText (row), bounds.translated (4, 0), juce::Justification::centredLeft, true);
}

void MyListBoxItemData::moveItemTo (int fromIndex, int targetIndex)
{
    if (! juce::isPositiveAndBelow (fromIndex, patchRefs.size()))
        return;

    // A target beyond the end means the last place.
    patchRefs.move (fromIndex, juce::jlimit (0, patchRefs.size() - 1, targetIndex));
}

void MyListBoxItemData::moveItemAbove (int fromIndex, int toIndex)
{
    // Above a later row, the target shifts up by one once the item leaves its place: moving 1
    // above 4 ends at index 3.
    if (fromIndex != toIndex)
        moveItemTo (fromIndex, toIndex >= fromIndex ? toIndex - 1 : toIndex);
}

void MyListBoxItemData::moveItemBelow (int fromIndex, int toIndex)
{
    // Below an earlier row, the target is one past it: moving 4 below 1 ends at index 2.
    if (fromIndex != toIndex)
        moveItemTo (fromIndex, toIndex >= fromIndex ? toIndex : toIndex + 1);
}

void MyListBoxItemData::removeItem (int index)
{
    // The unsigned cast also rejects negative indices.
    if ((unsigned int) index < (unsigned int) patchRefs.size())
        patchRefs.remove (index);
}

void MyListBoxItemData::appendItem (int value)
{
    patchRefs.add (value);
}

void MyListBoxItemData::insertItemAt (int index, int value)
{
    // An index at or past the end appends instead.
    if (index >= patchRefs.size())
        patchRefs.add (value);
    else
        patchRefs.insert (index, value);
}

bool MyListBoxItemData::hasItem (int value)
{
    return patchRefs.contains (value);
}

void MyListBoxItemData::setPatchName (int bank, int patch, const juce::String& name)
{
    if ((unsigned int) bank < 4u && (unsigned int) patch < 128u)
        patchNames[bank][patch] = name;
}
