/*
 * Implements the user-category manager panel. Its categories are rows of 64 references (bank << 8
 * | patch), ended by -1 when shorter. categoryRefs holds the stored rows, and the left list shows
 * the current one; storeCurrentList reads that list back before any switch, add, delete, sort or
 * posted request. The right list is rebuilt as every one of the 512 patches not in the left list.
 * The combo box holds the names, and its item count is the category count, with item id = index +
 * 1. snapshotRefs and the delete bookkeeping let collectChangedCategories tell which places need
 * writing on Exit.
 */
#include "library/category_manage.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"
#include "resources/FactoryPatches.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using namespace pageLook;

/** The categories a new panel starts from: category c holds patches 0 to 9 of
    bank c mod 4, then the end mark, then zeros. */
void fillDefaultCategories (int (&refs)[32][64])
{
    for (int c = 0; c < 32; ++c)
    {
        for (int i = 0; i < 64; ++i)
            refs[c][i] = 0;
        // For example, category 5 gets refs 0x100 to 0x109, which are patches 0 to 9 of bank 1.
        for (int p = 0; p < 10; ++p)
            refs[c][p] = ((c % 4) << 8) | p;
        // The zeros after this end mark are never read as entries.
        refs[c][10] = -1;
    }
}

void setUpButton (juce::TextButton& button, const juce::String& caption, const juce::String& tooltip)
{
    button.setButtonText (juce::translate (caption));
    // Exit passes an empty tooltip, so it gets none.
    if (tooltip.isNotEmpty())
        button.setTooltip (juce::translate (tooltip));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (headingOrange));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (headingOrange));
}

void setUpList (DraggableListBox& list, juce::uint32 outline)
{
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (outline));
    list.setColour (juce::ListBox::textColourId, juce::Colour (listOrange));
    list.setOutlineThickness (1);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (listOrange));
}
} // namespace

category_manage::category_manage (juce::MessageListener* messageTarget) : target (messageTarget)
{
    for (int c = 0; c < 32; ++c)
    {
        categoryNames[c] = "Category " + juce::String (c + 1);
        // 32 names no category and fills every changedCategories slot that lists nothing.
        changedCategories[c] = 32;
    }
    fillDefaultCategories (categoryRefs);
    // The snapshot starts equal to the defaults, so no category counts as changed until one is
    // edited.
    std::copy (&categoryRefs[0][0], &categoryRefs[0][0] + 32 * 64, &snapshotRefs[0][0]);

    struct Placed
    {
        juce::TextButton& button;
        const char* caption;
        const char* tooltip;
        juce::Rectangle<int> bounds;
    };

    // Each Placed holds a reference to the member button, so the loop sets up the buttons
    // themselves.
    for (auto& b : { Placed { loadButton, "Load", "Load one category", { 48, 12, 75, 24 } },
                     Placed { saveWriteButton, "Save+Write", "Save to Nelvor", { 133, 12, 75, 24 } },
                     Placed { sortNumButton, "Sort(Num)", "Sort by number", { 218, 12, 75, 24 } },
                     Placed { exitButton, "Exit", "", { 370, 12, 88, 24 } },
                     Placed { addButton, "Add", "Add one category", { 48, 43, 75, 24 } },
                     Placed { deleteButton, "Delete", "Delete current category", { 133, 43, 75, 24 } },
                     Placed { sortNameButton, "Sort(Name)", "Sort by name", { 218, 43, 75, 24 } } })
    {
        setUpButton (b.button, b.caption, b.tooltip);
        b.button.setBounds (b.bounds);
        b.button.addListener (this);
        addAndMakeVisible (b.button);
    }

    // Exit's own colours override the ones setUpButton just gave it.
    exitButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xD0EE7A00));
    exitButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    exitButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF151515));
    exitButton.setColour (juce::TextButton::textColourOnId, juce::Colour (darkText));

    categoryBox.setEditableText (true);
    categoryBox.setJustificationType (juce::Justification::centred);
    categoryBox.setTextWhenNothingSelected ({});
    categoryBox.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    // Only 16 names are listed, so the manager starts with 16 categories even though all 32 rows
    // hold defaults. Ids start at 1, leaving 0 for "nothing selected".
    for (int i = 0; i < 16; ++i)
        categoryBox.addItem (categoryNames[i], i + 1);
    categoryBox.addSeparator();
    categoryBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    categoryBox.setColour (juce::ComboBox::textColourId, juce::Colour (darkText));
    categoryBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (listOrange));
    categoryBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (listOrange));
    categoryBox.setColour (juce::TextEditor::highlightColourId, juce::Colour (listOrange));
    categoryBox.setBounds (48, 72, 160, 24);
    categoryBox.addListener (this);
    addAndMakeVisible (categoryBox);

    setUpList (categoryListBox, textGrey);
    setUpList (availableListBox, lightFrameGrey);
    addAndMakeVisible (categoryListBox);
    addAndMakeVisible (availableListBox);

    // Shows category 0 in the left list. setCategoryRefs caps the count of 128 at 64.
    setCategoryRefs (0, categoryRefs[0], 128);
    initPatchNames();

    // Building the panel must post nothing: while the models are attached and the
    // lists laid out, the category list does not carry the id that posts.
    // Every edit the user makes in the category list is stored at once, whether
    // or not its first row is in view.
    categoryListBox.onItemsEdited = [this] {
        // Storing first keeps categoryRefs in step with every drag, reorder or removal before the
        // right list is checked.
        storeCurrentList();
        refreshAvailableList();
    };

    categoryModel.listId = 2;
    categoryModel.messageTarget = target;
    availableModel.messageTarget = target;
    categoryListBox.setModel (&categoryModel);
    categoryListBox.setRowHeight (24);
    availableListBox.setModel (&availableModel);
    availableListBox.setRowHeight (24);
    setSize (500, 512);
    fillAvailableList();
    // Restores the id that initPatchNames gave the category list, now that setup is done.
    categoryModel.listId = 0;

    currentCategory = 0;
    // With no notification, comboBoxChanged does not run during construction.
    categoryBox.setSelectedItemIndex (0, juce::dontSendNotification);
}

category_manage::~category_manage()
{
    // The models are declared after their list boxes and so are destroyed first. Detaching them
    // here keeps the lists from holding pointers to destroyed models.
    categoryListBox.setModel (nullptr);
    availableListBox.setModel (nullptr);
}

void category_manage::initPatchNames()
{
    // Each factory name goes into all three tables so that sorting and both lists show the same
    // names.
    const auto& names = factoryPatchNames();
    for (int b = 0; b < 4; ++b)
    {
        for (int p = 0; p < 128; ++p)
        {
            const juce::String name (names[(size_t) b][(size_t) p]);
            patchNames[b][p] = name;
            categoryData.setPatchName (b, p, name);
            availableData.setPatchName (b, p, name);
        }
    }

    categoryModel.listId = 0;
    // The category list can delete, reorder and take drops. The available list only offers patches
    // to drag out.
    categoryModel.showDeleteButton = categoryModel.allowReorder = categoryModel.acceptDrops = true;
    availableModel.listId = 1;
    availableModel.showDeleteButton = availableModel.allowReorder = availableModel.acceptDrops = false;
}

//==============================================================================
void category_manage::setPatchName (int bank, int patch, const juce::String& name)
{
    // The unsigned cast turns a negative index into a huge value, so one compare rejects both
    // ends.
    if ((unsigned int) bank >= 4 || (unsigned int) patch >= 128)
        return;

    patchNames[bank][patch] = name;
    categoryData.setPatchName (bank, patch, name);
    availableData.setPatchName (bank, patch, name);
    categoryListBox.repaint();
    availableListBox.repaint();
}

juce::String category_manage::getCategoryName (int n) const
{
    return juce::isPositiveAndBelow (n, getCategoryCount()) ? categoryBox.getItemText (n) : juce::String();
}

const int* category_manage::getCategoryRefs (int n) const
{
    return juce::isPositiveAndBelow (n, getCategoryCount()) ? categoryRefs[n] : nullptr;
}

void category_manage::setCategoryName (int n, const juce::String& name)
{
    // A name is refused if no item has id n + 1 or if it is empty. Reselecting without
    // notification keeps the box showing the current category.
    if (! juce::isPositiveAndBelow (n, getCategoryCount()) || categoryBox.indexOfItemId (n + 1) < 0 || name.isEmpty())
        return;

    categoryBox.changeItemText (n + 1, name);
    categoryNames[n] = name;
    categoryBox.setSelectedItemIndex (currentCategory, juce::dontSendNotification);
}

void category_manage::resetCategories()
{
    currentCategory = 0;
    // With the box empty the count is 0, so storeCurrentList, setCategoryRefs and getCategoryRefs
    // do nothing until names are added again.
    categoryBox.clear (juce::dontSendNotification);
}

//==============================================================================
void category_manage::storeCurrentList()
{
    // After a load that read no category the list still shows what it showed
    // before, and belongs to no category.
    if (! juce::isPositiveAndBelow (currentCategory, getCategoryCount()))
        return;

    // Copies entries up to the first one that ends the list and writes -1 in its place. A list
    // filled to all 64 entries gets no end mark.
    for (int i = 0; i < 64; ++i)
    {
        const int v = categoryData.itemAt (i);
        if (endsList (v))
        {
            categoryRefs[currentCategory][i] = -1;
            return;
        }
        categoryRefs[currentCategory][i] = v;
    }
}

void category_manage::showCategoryList()
{
    categoryListBox.updateContent();
    categoryListBox.repaint();
}

void category_manage::setCategoryRefs (int n, const int* refs, int count)
{
    // The unsigned compare also rejects a negative n.
    if (refs == nullptr || categoryBox.getNumItems() == 0 || (unsigned int) n >= (unsigned int) categoryBox.getNumItems())
        return;

    const bool current = n == currentCategory;
    const int m = juce::jmin (count, 64);

    // Only the current category is on screen, so only then is the left list rebuilt.
    if (current)
        categoryData.patchRefs.clearQuick();

    // refs may be this category's own row: each entry is read before it is written.
    int copied = 0;
    for (; copied < m; ++copied)
    {
        const int ref = refs[copied];
        if (endsList (ref))
            break;
        categoryRefs[n][copied] = ref;
        if (current)
            categoryData.appendItem (ref);
    }

    // A full row of 64 has no room for an end mark, and readers stop at 64.
    if (copied < 64)
        categoryRefs[n][copied] = -1;

    if (! current)
        return;

    // An emptied current category still shows one row, the -1 placeholder. A count of 0 shows
    // nothing.
    if (m >= 1 && copied == 0)
        categoryData.appendItem (-1);

    showCategoryList();
    fillAvailableList();
}

bool category_manage::hasCategoryName (const juce::String& name) const
{
    for (int i = 0; i < categoryBox.getNumItems(); ++i)
        if (categoryBox.getItemText (i) == name)
            return true;
    return false;
}

void category_manage::addCategory()
{
    // Storing first keeps the user's edits in the category being left.
    storeCurrentList();

    const int k = categoryBox.getNumItems();
    if (k >= 32)
        return;

    juce::String name;
    // Takes the lowest unused number. For example, with "Category 1" and "Category 3" taken, the
    // new name is "Category 2".
    for (int n = 1; n <= 32 && name.isEmpty(); ++n)
        if (const auto candidate = "Category " + juce::String (n); ! hasCategoryName (candidate))
            name = candidate;

    if (name.isEmpty())
        return;

    categoryBox.addItem (name, k + 1);
    // Turns editing back on after deleting the last category turned it off.
    categoryBox.setEditableText (true);

    categoryNames[k] = name;
    currentCategory = k;
    categoryRefs[k][0] = -1;

    categoryData.patchRefs.clearQuick();
    categoryData.appendItem (-1);
    showCategoryList();
    categoryBox.setSelectedItemIndex (k, juce::dontSendNotification);
    fillAvailableList();
}

void category_manage::deleteCategory()
{
    storeCurrentList();

    const int k = categoryBox.getNumItems();
    if (k == 0)
        return;

    // With the text just typed over, the box has no selection: the category shown
    // is the one to delete.
    int d = categoryBox.getSelectedItemIndex();
    // With no selection, getSelectedItemIndex gives -1, so the current category is used, clamped
    // into range.
    if (! juce::isPositiveAndBelow (d, k))
        d = juce::jlimit (0, k - 1, currentCategory);

    // Keeps the widest range touched since the snapshot. For example, with 10 categories, deleting
    // place 3 and then place 7 gives countBeforeDeletes 10 and firstDeletedPlace 3. Places 3 to 9
    // then all count as changed.
    countBeforeDeletes = juce::jmax (countBeforeDeletes, k);
    firstDeletedPlace = juce::jmin (firstDeletedPlace, d);

    categoryBox.clear (juce::dontSendNotification);

    // Shifts each later row down one place, copying up to and including its -1. Older entries left
    // behind that mark are never read.
    for (int j = d; j <= k - 2; ++j)
    {
        categoryNames[j] = categoryNames[j + 1];
        for (int i = 0; i < 64; ++i)
        {
            categoryRefs[j][i] = categoryRefs[j + 1][i];
            if (categoryRefs[j + 1][i] == -1)
                break;
        }
    }

    // Re-adds the names with ids i + 1, so ids match places again after the shift.
    for (int i = 0; i <= k - 2; ++i)
        if (categoryNames[i].isNotEmpty())
            categoryBox.addItem (categoryNames[i], i + 1);

    // Deleting the last category selects the one before it; otherwise the one that moved into
    // place d is selected. For example, with k = 5, d = 4 gives 3 and d = 2 gives 2.
    const int newIndex = d == k - 1 ? d - 1 : d;

    // With no category left the list is emptied and the box takes no typed text.
    if (k == 1)
    {
        categoryData.patchRefs.clearQuick();
        showCategoryList();
        categoryBox.setEditableText (false);
    }
    else
    {
        currentCategory = newIndex;
        setCategoryRefs (newIndex, categoryRefs[newIndex], 64);
        categoryBox.setSelectedItemIndex (newIndex, juce::dontSendNotification);
    }

    fillAvailableList();
}

void category_manage::selectCategory (int n)
{
    // The unsigned compare rejects negatives. Choosing the selected category again does not reload
    // it, but the available list is rebuilt either way.
    if ((unsigned int) n < (unsigned int) categoryBox.getNumItems() && n != categoryBox.getSelectedItemIndex())
    {
        currentCategory = n;
        categoryBox.setSelectedItemIndex (n, juce::dontSendNotification);
        setCategoryRefs (n, categoryRefs[n], 128);
    }

    fillAvailableList();
}

//==============================================================================
bool category_manage::listHasRef (int ref)
{
    // Stops at the first end mark, so the placeholder of an empty category hides no patch.
    for (int i = 0; i < categoryData.itemCount(); ++i)
    {
        const int v = categoryData.itemAt (i);
        if (endsList (v))
            return false;
        if (v == ref)
            return true;
    }
    return false;
}

void category_manage::fillAvailableList()
{
    availableData.patchRefs.clearQuick();
    for (int bank = 0; bank < 4; ++bank)
        for (int patch = 0; patch < 128; ++patch)
            if (const int ref = (bank << 8) | patch; ! listHasRef (ref))
                availableData.appendItem (ref);

    availableListBox.updateContent();
    availableListBox.repaint();
}

void category_manage::refreshAvailableList()
{
    // The placeholder of an emptied category is no patch: counting it would hide
    // the patch just removed from both lists.
    int inCategory = 0;
    while (inCategory < categoryData.itemCount() && ! endsList (categoryData.itemAt (inCategory)))
        ++inCategory;

    // When the lists are in step they hold all 512 patches between them. For example, 10 + 502
    // needs nothing, but after a removal 9 + 502 = 511 causes a rebuild.
    if (inCategory + availableData.itemCount() < 512)
        fillAvailableList();
}

//==============================================================================
bool category_manage::lessByName (const juce::String& a, const juce::String& b) const
{
    // Both names are upper-cased, so the order ignores case.
    return a.toUpperCase().compare (b.toUpperCase()) < 0;
}

void category_manage::sortCurrentList (bool byName)
{
    storeCurrentList();
    refreshAvailableList();

    // At most 64 entries are sorted, and one or none needs no sort.
    const int b = juce::jmin (categoryData.itemCount(), 64);
    if (b <= 1)
        return;

    std::vector<std::pair<int, juce::String>> entries;
    entries.reserve ((size_t) b);
    for (int i = 0; i < b; ++i)
    {
        const int ref = categoryRefs[currentCategory][i];
        // The masks keep the table index in range: the bank takes two bits and the patch seven.
        entries.emplace_back (ref, patchNames[(ref >> 8) & 3][ref & 0x7F]);
    }

    std::sort (entries.begin(), entries.end(), [this, byName] (const auto& x, const auto& y) {
        return byName ? lessByName (x.second, y.second) : lessByNumber (x.first, y.first);
    });

    for (int i = 0; i < b; ++i)
        categoryRefs[currentCategory][i] = entries[(size_t) i].first;
    // The end mark goes straight after the sorted entries unless all 64 are used.
    if (b < 64)
        categoryRefs[currentCategory][b] = -1;

    // Passing b copies only the sorted entries and redraws both lists.
    setCategoryRefs (currentCategory, categoryRefs[currentCategory], b);
}

//==============================================================================
void category_manage::takeSnapshot()
{
    std::copy (&categoryRefs[0][0], &categoryRefs[0][0] + 32 * 64, &snapshotRefs[0][0]);
    // A fresh snapshot forgets earlier deletes; 0 and 32 mean none.
    countBeforeDeletes = 0;
    firstDeletedPlace = 32;
}

void category_manage::takeSnapshotOf (int n)
{
    // A category number outside 0 to 31 is ignored.
    if (juce::isPositiveAndBelow (n, 32))
        std::copy (categoryRefs[n], categoryRefs[n] + 64, snapshotRefs[n]);
}

void category_manage::collectChangedCategories()
{
    // Every slot starts at 32, so slots after the last found one read as no category.
    for (auto& c : changedCategories)
        c = 32;

    int found = 0;
    for (int c = 0; c < 32; ++c)
    {
        // A delete moves every later category down one place and frees the last:
        // all of them change on the instrument, whatever their entries.
        if (c >= firstDeletedPlace && c < countBeforeDeletes)
        {
            changedCategories[found++] = c;
            continue;
        }

        for (int i = 0; i < 64; ++i)
        {
            // Compares entry by entry up to the first -1 in the current row; differences after it
            // do not count. A snapshot entry of -2 differs from any entry, so even an empty added
            // category counts.
            if (categoryRefs[c][i] != snapshotRefs[c][i])
            {
                changedCategories[found++] = c;
                break;
            }
            if (categoryRefs[c][i] == -1)
                break;
        }
    }
}

//==============================================================================
void category_manage::buttonClicked (juce::Button* button)
{
    if (button == &addButton)
    {
        // The count before adding is the index the new category will take.
        const int place = getCategoryCount();
        addCategory();
        // What the user adds is new on the instrument whatever this place held
        // before (an Add and a Delete since the snapshot leave it empty already):
        // "Exit" writes it even while it is empty, and no later one goes past it.
        if (getCategoryCount() > place)
            snapshotRefs[place][0] = -2; // no entry and no end mark
    }
    else if (button == &deleteButton)
        deleteCategory();
    else if (button == &sortNumButton)
        sortCurrentList (false);
    else if (button == &sortNameButton)
        sortCurrentList (true);
    else if (target == nullptr)
        return;
    else if (button == &loadButton)
    {
        storeCurrentList();
        // Storing first means the main component reads what the list shows.
        postCustomMessage (target, MsgRequestCategories);
    }
    else if (button == &saveWriteButton)
    {
        storeCurrentList();
        refreshAvailableList();
        postCustomMessage (target, MsgDumpAllCategories);
    }
    else if (button == &exitButton)
    {
        storeCurrentList();
        // Storing first means the main component, when it compares for Exit, sees the last edits.
        postCustomMessage (target, MsgToggleCategoryManager);
    }
}

void category_manage::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &categoryBox)
        return;

    // Id 0 means text was typed rather than an item chosen, so it is a rename.
    if (categoryBox.getSelectedId() != 0)
    {
        storeCurrentList();
        // The current index changes only after the store, so the edits go to the category being
        // left.
        currentCategory = categoryBox.getSelectedItemIndex();
        setCategoryRefs (currentCategory, categoryRefs[currentCategory], 128);
        fillAvailableList();
        return;
    }

    renameCurrentCategory();
}

void category_manage::renameCurrentCategory()
{
    if (categoryBox.getNumItems() == 0)
    {
        categoryBox.setText ({}, juce::dontSendNotification);
        currentCategory = 0;
        return;
    }

    auto text = categoryBox.getText();
    // Longer text is cut to its first 14 characters.
    if (text.length() > 14)
        text = text.substring (0, 14);

    // The name travels as 14 plain bytes, and an empty name reads back on the
    // instrument as "no such category" (and would leave the category out of the
    // filter box): both are refused.
    bool plain = text.isNotEmpty();
    for (auto p = text.getCharPointer(); plain && ! p.isEmpty(); ++p)
        plain = *p < 0x80;

    // When a name is refused, the box shows the current category's name again.
    if (! plain || categoryBox.indexOfItemId (currentCategory + 1) < 0)
    {
        categoryBox.setSelectedItemIndex (currentCategory, juce::dontSendNotification);
        return;
    }

    categoryBox.changeItemText (currentCategory + 1, text);
    categoryNames[currentCategory] = text;
    // Selects by id so the box again has a selection after the text changed.
    categoryBox.setSelectedId (currentCategory + 1, juce::dontSendNotification);
}

//==============================================================================
void category_manage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);

    const juce::Rectangle<float> frame (25.0f, 2.0f, 453.0f, 501.0f);
    // The panel is drawn as a translucent orange fill with a stronger orange rim.
    g.setColour (juce::Colour (0x40EE7A00));
    g.fillRoundedRectangle (frame, 16.0f);
    g.setColour (juce::Colour (0x80EE7A00));
    g.drawRoundedRectangle (frame, 16.0f, 4.0f);

    g.setColour (juce::Colour (0xFF151515));
    // Frames the right list. The half-pixel offsets put the 1-pixel line on whole pixels, and 384
    // is the list height at the panel's height of 512.
    g.drawRoundedRectangle ({ 303.5f, 102.5f, 161.0f, 384.0f }, 1.0f, 1.0f);
}

void category_manage::resized()
{
    // Both lists start at y 102 and leave 26 pixels below: at the height of 512 they are 384 high.
    categoryListBox.setBounds (48, 102, 160, getHeight() - 128);
    availableListBox.setBounds (303, 102, 160, getHeight() - 128);
}
