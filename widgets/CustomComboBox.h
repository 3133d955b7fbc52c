#pragma once

#include "widgets/WheelStepper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The combo box of every page, dialog and panel.

    Its list opens in the program's colours with the selected item ticked; each
    wheel event steps one item (a repeated time stamp is dropped); a
    double-click goes to the parent unchanged.
*/
class CustomComboBox : public juce::ComboBox
{
public:
    explicit CustomComboBox (const juce::String& name = {});

    /** The popup's item height; while unset the box's own height is used. */
    std::optional<int> popupItemHeight;

    void setPopupItemHeight (int height) { popupItemHeight = height; }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void showPopup() override;

    /** Ticks the selected item (and only it) in the box's own item list. */
    void tickSelectedItem();

    /** Puts the popup-menu colours of the combo boxes on a look-and-feel. */
    static void applyPopupColours (juce::LookAndFeel&);

    /** Called when the popup closes; the box is null when it was deleted meanwhile. */
    static void comboPopupFinished (int result, CustomComboBox* box);

private:
    WheelStepper wheelStepper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComboBox)
};
