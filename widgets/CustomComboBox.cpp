#include "widgets/CustomComboBox.h"

#include "widgets/PageLook.h"

CustomComboBox::CustomComboBox (const juce::String& name)
    : juce::ComboBox (name)
{
}

void CustomComboBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void CustomComboBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
    {
        // A disabled box lets the page around it scroll.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    const int step = wheelStepper.stepFor (e, wheel);

    if (step == 0)
        return;

    auto index = getSelectedItemIndex();

    if (step > 0)
    {
        if (index != 0)
            --index;
    }
    else if (index < getNumItems() - 1)
    {
        ++index;
    }

    setSelectedId (index >= 0 ? getItemId (index) : 0, juce::sendNotificationSync);
}

void CustomComboBox::tickSelectedItem()
{
    const auto selectedId = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu(), true); it.next();)
    {
        auto& item = it.getItem();

        if (item.itemID != 0)
            item.isTicked = (item.itemID == selectedId);
    }
}

void CustomComboBox::applyPopupColours (juce::LookAndFeel& lf)
{
    lf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFEFEFEF));
    lf.setColour (juce::PopupMenu::textColourId, juce::Colour (pageLook::darkText));
    lf.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (pageLook::darkText));
    lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (pageLook::listOrange));
    lf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFEFEFEF));
}

void CustomComboBox::showPopup()
{
    // An empty menu never opens and never calls back, which would leave the box
    // believing its popup is still open: close it at once instead.
    if (getRootMenu()->getNumItems() == 0)
    {
        hidePopup();
        return;
    }

    // The ticks stay in the box's own list; the menu shown is a copy that names
    // the look-and-feel, so the box keeps no reference to a look-and-feel that
    // might be deleted before it.
    tickSelectedItem();

    auto& lf = getLookAndFeel();
    applyPopupColours (lf);

    auto menu = *getRootMenu();
    menu.setLookAndFeel (&lf);

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withStandardItemHeight (popupItemHeight.value_or (getHeight()));

    menu.showMenuAsync (options, juce::ModalCallbackFunction::forComponent (comboPopupFinished, this));
}

void CustomComboBox::comboPopupFinished (int result, CustomComboBox* box)
{
    if (box == nullptr)
        return;

    box->hidePopup();

    if (result != 0)
        box->setSelectedId (result, juce::sendNotificationAsync);
}
