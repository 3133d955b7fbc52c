/*
 * Wraps a TableListBox that uses this object as its model and fills the component apart from a
 * two-pixel margin; derived classes supply the model's rows and cell painting.
 */
#include "widgets/CJuceTableList.h"

CJuceTableList::CJuceTableList()
    : tableBox (std::make_unique<juce::TableListBox> ("default table", this))
{
    addAndMakeVisible (*tableBox);
}

CJuceTableList::~CJuceTableList()
{
    // The table calls back into this object as its model: it has to go first.
    tableBox.reset();
}

void CJuceTableList::setColumnVisible (int columnId, bool visible)
{
    tableBox->getHeader().setColumnVisible (columnId, visible);
}

void CJuceTableList::setColumnWidth (int columnId, int width)
{
    tableBox->getHeader().setColumnWidth (columnId, width);
}

void CJuceTableList::setBackgroundColour (juce::Colour colour)
{
    tableBox->setColour (juce::ListBox::backgroundColourId, colour);
}

void CJuceTableList::scrollToRow (int row)
{
    tableBox->updateContent();
    tableBox->scrollToEnsureRowIsOnscreen (row);
}

void CJuceTableList::resized()
{
    // A 2-pixel inset on every side: at 200 by 100 the table sits at (2, 2), 196 by 96.
    tableBox->setBounds (getLocalBounds().reduced (2));
}
