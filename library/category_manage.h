#pragma once

#include "widgets/CustomComboBox.h"
#include "widgets/DraggableListBox.h"
#include "widgets/MyListBoxItemData.h"
#include "widgets/MyListBoxModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The user-category manager: at most 32 named categories of at most 64 patch
    references (bank << 8 | patch) each.

    The left list shows the patches of the current category, the right list every
    patch that is not in it; patches are dragged across, reordered and removed
    with the rows' "-" buttons. The manager edits a copy: the main component loads
    the categories into it and sends the changed ones when it is closed. It never
    talks to the instrument itself; "Load", "Save+Write" and "Exit" post their
    requests to the main component. */
class category_manage : public juce::Component,
                        public juce::MessageListener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener
{
public:
    explicit category_manage (juce::MessageListener* target);
    ~category_manage() override;

    //==============================================================================
    // What the main component calls.

    /** Stores a name in the manager's and both lists' name tables; ignored unless
        bank < 4 and patch < 128. */
    void setPatchName (int bank, int patch, const juce::String& name);

    /** Reads the category list back into the current category. */
    void storeCurrentList();

    /** Sets category n from up to 64 references; the list ends at the first
        reference that ends a list. When n is current, both lists are refilled. */
    void setCategoryRefs (int n, const int* refs, int count);

    /** "Add": a new empty category with the first free name "Category N". */
    void addCategory();

    /** Rebuilds the available list when the two lists have lost a row. */
    void refreshAvailableList();

    /** Makes category n current and shows it; the available list is rebuilt. */
    void selectCategory (int n);

    void takeSnapshot();
    /** Category n as shown is what the instrument holds: "Exit" compares with it. */
    void takeSnapshotOf (int n);
    /** Lists the categories whose entries differ from the snapshot and, after a
        Delete, every place from the deleted one on that held a category before it:
        those moved down or fell free. */
    void collectChangedCategories();
    /** The changed categories in ascending order, then 32 in every other slot. */
    const int* getChangedCategories() const noexcept { return changedCategories; }
    /** The places that writing every category must cover: the categories, and
        after them the places that a Delete since the snapshot left free. */
    int getPlacesToWrite() const { return juce::jmax (getCategoryCount(), countBeforeDeletes); }

    int getCategoryCount() const { return categoryBox.getNumItems(); }
    juce::String getCategoryName (int n) const;
    /** The 64 entries of category n, or nullptr when there is no category n. */
    const int* getCategoryRefs (int n) const;
    int getCurrentCategory() const noexcept { return currentCategory; }

    /** Forgets every category before a reload; the lists and entries stay. */
    void resetCategories();
    void setCategoryName (int n, const juce::String& name);

    /** Whether a reference ends a list: above 1023 read unsigned, or bit 0x80. */
    static bool endsList (int ref) noexcept { return (juce::uint32) ref > 1023 || (ref & 0x80) != 0; }

    //==============================================================================
    void handleMessage (const juce::Message&) override {}
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    juce::MessageListener* target;
    juce::String patchNames[4][128];

    MyListBoxItemData categoryData;
    DraggableListBox categoryListBox;
    MyListBoxModel categoryModel { categoryListBox, categoryData };

    MyListBoxItemData availableData;
    DraggableListBox availableListBox;
    MyListBoxModel availableModel { availableListBox, availableData };

    int currentCategory = 0;
    int categoryRefs[32][64];
    int snapshotRefs[32][64];
    int changedCategories[32];
    // Since the snapshot: the most categories there were when one was deleted, and
    // the lowest place deleted (32: none).
    int countBeforeDeletes = 0;
    int firstDeletedPlace = 32;
    juce::String categoryNames[32];

    juce::TextButton addButton, exitButton, deleteButton;
    CustomComboBox categoryBox { juce::String() };
    juce::TextButton sortNumButton, loadButton, saveWriteButton, sortNameButton;

private:
    void deleteCategory();
    void sortCurrentList (bool byName);
    bool lessByName (const juce::String& a, const juce::String& b) const;
    static bool lessByNumber (int a, int b) noexcept { return a < b; }
    void fillAvailableList();
    void initPatchNames();
    bool hasCategoryName (const juce::String& name) const;
    bool listHasRef (int ref);
    void renameCurrentCategory();
    void showCategoryList();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (category_manage)
};
