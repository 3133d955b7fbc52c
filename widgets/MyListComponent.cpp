/*
 * A patch-list row that paints itself through the shared item data and removes its own patch when
 * its button is clicked. Deletion edits the data first, then asks the owner list to rebuild, which
 * destroys this row.
 */
#include "widgets/MyListComponent.h"

#include "widgets/PageLook.h"

MyListComponent::MyListComponent (DraggableListBox& list, MyListBoxItemData& data, int row)
    : DraggableListBoxItem (list, data, row)
{
    deleteButton.setButtonText (juce::translate ("-"));
    deleteButton.onClick = [this] { onDeleteClicked(); };
    deleteButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    deleteButton.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::listOrange));
    addAndMakeVisible (deleteButton);
}

void MyListComponent::paint (juce::Graphics& g)
{
    itemData.drawItem (rowNumber, g, getLocalBounds());
    paintInsertionBar (g);
}

void MyListComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The button is centred in a right-hand column one eighth of the width plus 6: w 200 gives a
    // 31-pixel column and a 25-pixel button at x 172, two thirds of the row high.
    const auto columnWidth = juce::jmin (w, w / 8 + 6);
    const auto buttonWidth = w / 8;
    const auto buttonHeight = (2 * h) / 3;

    deleteButton.setBounds (w - columnWidth + (columnWidth - buttonWidth) / 2,
                            (h - buttonHeight) / 2,
                            buttonWidth, buttonHeight);
}

void MyListComponent::onDeleteClicked()
{
    auto& data = itemData;
    auto& list = ownerList;
    const auto count = data.itemCount();

    // The lone placeholder cannot be removed, so clicking its button changes nothing.
    if (count == 1 && data.itemAt (rowNumber) == -1)
        return;

    data.removeItem (rowNumber);

    // A list is never left empty: the placeholder stands for "no patch".
    if (count == 1)
        data.appendItem (-1);

    // This rebuilds the visible rows and so deletes this one: only locals after it.
    list.updateContent();
    list.itemsEdited();
}
