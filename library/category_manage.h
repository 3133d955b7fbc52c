#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The user-category manager: 32 categories of up to 64 patch references. */
class category_manage : public juce::Component
{
public:
    explicit category_manage (juce::MessageListener* target) : messageTarget (target)
    {
        for (auto& list : refs)
            for (auto& ref : list)
                ref = -1;
        for (auto& n : changed)
            n = 32;
        setSize (500, 512);
    }

    int getCategoryCount() const { return categoryBox.getNumItems(); }
    juce::String getCategoryName (int n) const { return juce::isPositiveAndBelow (n, 32) ? names[n] : juce::String(); }
    const int* getCategoryRefs (int n) const { return refs[juce::jlimit (0, 31, n)]; }
    int getCurrentCategory() const { return currentCategory; }

    void setCategoryName (int n, const juce::String& name)
    {
        if (! juce::isPositiveAndBelow (n, 32))
            return;
        names[n] = name;
        if (n < categoryBox.getNumItems())
            categoryBox.changeItemText (n + 1, name);
    }

    void setCategoryRefs (int, const int*, int) {}
    void addCategory() {}
    void selectCategory (int n) { currentCategory = n; }
    void storeCurrentList() {}
    void refreshAvailableList() {}
    void takeSnapshot() {}
    void collectChangedCategories() {}
    const int* getChangedCategories() const { return changed; }
    void resetCategories()
    {
        currentCategory = 0;
        categoryBox.clear (juce::dontSendNotification);
    }
    void setPatchName (int, int, const juce::String&) {}

    juce::ComboBox categoryBox;

private:
    juce::MessageListener* messageTarget;
    int currentCategory = 0;
    int refs[32][64];
    int changed[32];
    juce::String names[32];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (category_manage)
};
