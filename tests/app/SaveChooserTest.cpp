// Files saved through the save choosers: a name chosen without an extension
// gets the chooser's own, so that the open choosers list the file again.

#include "LoadedEditorFixture.h"

#include <functional>

using namespace nelvor::test;

namespace
{
class SaveChooserTest : public LoadedEditorFixture
{
protected:
    void TearDown() override
    {
        // The editor is torn down first; then the folder is deleted along with whatever the
        // choosers wrote into it.
        LoadedEditorFixture::TearDown();
        dir.deleteRecursively();
    }

    // The name is picked when the fixture is built and is not yet taken; each test creates the
    // folder itself.
    juce::File dir = scratchFolder().getNonexistentChildFile ("save", {}, false);
};
} // namespace

TEST_F (SaveChooserTest, ANameWithoutAnExtensionGetsTheChoosersOwn)
{
    ASSERT_TRUE (dir.createDirectory());

    struct Case
    {
        const char* what;
        std::function<void()> save;
        const char* chosen;
        const char* written;
    };

    // Each case posts one save, the name the chooser returns, and the file that must appear. The
    // last two cases show that a name with any extension, even one that is not the chooser's, is
    // written as chosen.
    const Case cases[] = {
        { "export", [this] { post (MsgTransferExecute, TransferModeExport, 0, 0); }, "patches", "patches.syx" },
        { "GLOBAL", [this] { post (MsgSaveGlobalFile); }, "global", "global.syx" },
        { "SETUP", [this] { post (MsgSaveExpertFile); }, "setup", "setup.syx" },
        { "MACRO", [this] { post (MsgSaveMacroFile); }, "macro", "macro.syx" },
        { "log", [this] { click (*main->saveLogButton); }, "messages", "messages.txt" },
        { "an extension is kept", [this] { post (MsgSaveGlobalFile); }, "kept.syx", "kept.syx" },
        { "another extension is kept", [this] { post (MsgSaveGlobalFile); }, "global.bak", "global.bak" },
    };

    for (const auto& c : cases)
    {
        // This is queued before the save so the stubbed chooser returns it; each save takes one
        // entry.
        dialogs.filesToSave.push_back (dir.getChildFile (c.chosen));
        c.save();

        EXPECT_TRUE (dir.getChildFile (c.written).existsAsFile()) << c.what;
        // This check runs only when an extension was added: the bare name must not also have been
        // written.
        if (juce::String (c.chosen) != c.written)
        {
            EXPECT_FALSE (dir.getChildFile (c.chosen).exists()) << c.what;
        }
    }
    // An empty queue shows that every save showed its chooser and took its name.
    EXPECT_TRUE (dialogs.filesToSave.empty());
}

TEST_F (SaveChooserTest, AnExistingFileNamedByTheAddedExtensionIsReplacedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE (dir.createDirectory());
    const auto existing = dir.getChildFile ("global.syx");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    dialogs.filesToSave.push_back (dir.getChildFile ("global"));
    // The overwrite question is answered no, so the existing file must keep its text.
    dialogs.answers.push_back (false);
    post (MsgSaveGlobalFile);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    ASSERT_FALSE (dialogs.shown.empty());
    EXPECT_EQ (dialogs.shown.back().kind, "question");
    // The question names the full path of the file that would be replaced, not the name that was
    // chosen.
    EXPECT_TRUE (dialogs.shown.back().text.contains (existing.getFullPathName()));

    dialogs.filesToSave.push_back (dir.getChildFile ("global"));
    dialogs.answers.push_back (true);
    post (MsgSaveGlobalFile);
    EXPECT_NE (existing.loadFileAsString(), "keep me");
    // 90 bytes is the size of a written GLOBAL file.
    EXPECT_EQ (existing.getSize(), 90);
}
