// An update file is opened under whatever name the user gave it.

#include "support/MainComponentFixture.h"
#include "support/UnicodeNames.h"

namespace nelvor::test
{
namespace
{
class UpdateFileNameTest : public MainComponentFixture
{
protected:
    void SetUp() override { build(); }
    void TearDown() override
    {
        MainComponentFixture::TearDown();
        folder.deleteRecursively();
    }

    const juce::File folder = scratchFolder().getNonexistentChildFile ("update", {}, false);
};

// A file of a size that no update has: it must be opened and measured to be
// refused for its size, rather than for not opening at all.
TEST_F (UpdateFileNameTest, AFileWhoseNameIsNotAsciiIsOpenedAndChecked)
{
    for (const auto& name : unicodeFileNames())
    {
        const auto file = folder.getChildFile (name).getChildFile (name + ".bin");
        ASSERT_TRUE (file.getParentDirectory().createDirectory()) << name;
        ASSERT_TRUE (file.replaceWithData (std::vector<char> (1000, 0x11).data(), 1000)) << name;

        main->connectionState = ConnectionConnected;
        dialogs.filesToOpen.push_back (file);
        dialogs.shown.clear();
        post (MsgUpdateFromFile);

        ASSERT_FALSE (dialogs.shown.empty()) << name;
        EXPECT_EQ (dialogs.shown.back().title, "Error") << name;
        EXPECT_EQ (dialogs.shown.back().text, juce::String ("File size is not correct!")) << name;
        EXPECT_EQ (main->updateFile, nullptr) << name;
    }
}
} // namespace
} // namespace nelvor::test
