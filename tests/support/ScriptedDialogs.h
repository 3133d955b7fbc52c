#pragma once

#include "widgets/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace nelvor::test
{
/** Dialogs that answer from a script and record what was shown. Unscripted
    questions are answered "No"; unscripted choosers are cancelled. */
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        juce::String kind, title, text, button;
    };

    void showAlert (juce::MessageBoxIconType, const juce::String& title, const juce::String& text, const juce::String& buttonText) override
    {
        shown.push_back ({ "alert", title, text, buttonText });
    }

    bool askYesNo (juce::MessageBoxIconType, const juce::String& title, const juce::String& text, const juce::String& yesText, const juce::String&) override
    {
        shown.push_back ({ "question", title, text, yesText });
        if (whileAsking)
            whileAsking();
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    juce::File chooseFileToOpen (const juce::String& title, const juce::String& pattern) override
    {
        shown.push_back ({ "open", title, pattern, {} });
        return next (filesToOpen);
    }

    juce::File browseForFileToSave (const juce::String& title, const juce::String& pattern) override
    {
        shown.push_back ({ "save", title, pattern, {} });
        return next (filesToSave);
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    /** Runs while a question is open, before its answer: what the message loop
        delivers under a modal question (a timer starting a transfer, say). */
    std::function<void()> whileAsking;
    std::deque<juce::File> filesToOpen, filesToSave;

private:
    static juce::File next (std::deque<juce::File>& files)
    {
        if (files.empty())
            return {};
        auto f = files.front();
        files.pop_front();
        return f;
    }
};
} // namespace nelvor::test
