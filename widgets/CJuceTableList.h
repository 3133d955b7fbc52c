#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/** A component that holds a table and is that table's model, so that a derived
    class only supplies the rows and paints the cells.

    The cells are never edited: clicks, double-clicks, Return, Delete and clicks on
    the background keep the framework's default handling, which changes nothing
    but the table's own row selection. A derived class sets the row height, the
    header height, the outline and the columns itself. */
class CJuceTableList : public juce::Component,
                       public juce::TableListBoxModel
{
public:
    CJuceTableList();
    ~CJuceTableList() override;

    /** The table, for its header and scroll-bar colours and the like. */
    juce::TableListBox& getTable() noexcept { return *tableBox; }

    void setColumnVisible (int columnId, bool visible);
    void setColumnWidth (int columnId, int width);

    /** Sets the colour behind the rows (the table's ListBox background). */
    void setBackgroundColour (juce::Colour colour);

    /** Re-reads the row count, then scrolls just far enough for the row to be fully
        in view: a row above the view goes to the top, a row at or below its last
        whole row goes to the bottom, and a row already in view moves nothing. A row
        past the end (such as the row count) shows the last row at the bottom. */
    void scrollToRow (int row);

    void resized() override;

    /** No rows; the derived class supplies them. */
    int getNumRows() override { return 0; }

protected:
    std::unique_ptr<juce::TableListBox> tableBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CJuceTableList)
};
