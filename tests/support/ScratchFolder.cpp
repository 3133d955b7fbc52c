#include "support/ScratchFolder.h"

#include <filesystem>
#include <system_error>

namespace nelvor::test
{
namespace
{
/** Makes a folder of a name no other process holds (making a folder fails where
    the name is taken, so two programs cannot both get it) and removes it again
    when the program ends. */
class ProcessFolder
{
public:
    ProcessFolder()
    {
        const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto& random = juce::Random::getSystemRandom();

        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt)
        {
            const auto candidate = base.getChildFile ("nelvor-tests-" + juce::String::toHexString (random.nextInt64()));
            const auto p = std::filesystem::u8path (candidate.getFullPathName().toStdString());
            std::error_code error;
            if (std::filesystem::create_directory (p, error))
            {
                path = p;
                folder = candidate;
            }
        }

        // Without it every test that writes a file would fail in some obscure way.
        if (path.empty())
        {
            std::fprintf (stderr, "no scratch folder could be made in %s\n", base.getFullPathName().toRawUTF8());
            std::abort();
        }
    }

    ~ProcessFolder()
    {
        std::error_code error;
        std::filesystem::remove_all (path, error);
    }

    juce::File folder;

private:
    std::filesystem::path path;
};
} // namespace

juce::File scratchFolder()
{
    static ProcessFolder processFolder;
    return processFolder.folder;
}
} // namespace nelvor::test
