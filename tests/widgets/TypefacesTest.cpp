// Which typeface draws a text: the one asked for where the system has it, else
// its stand-in. The stand-ins are installed by scripts/setup-deps.sh.
#include "widgets/LookAndFeelCustom.h"
#include "widgets/Typefaces.h"

#include <gtest/gtest.h>

TEST (Typefaces, AnInstalledTypefaceStaysAndAMissingOneGetsItsStandIn)
{
    ASSERT_TRUE (Typefaces::isInstalled (Typefaces::defaultStandIn())) << "install the packages of scripts/setup-deps.sh";
    ASSERT_TRUE (Typefaces::isInstalled (Typefaces::arialStandIn())) << "install the packages of scripts/setup-deps.sh";
    ASSERT_TRUE (Typefaces::isInstalled ("DejaVu Sans"));
    ASSERT_FALSE (Typefaces::isInstalled ("Microsoft YaHei")) << "this test needs a system without Windows' typefaces";

    const auto sans = juce::Font::getDefaultSansSerifFontName();
    const juce::String yaHei ("Microsoft YaHei"), kaiTi (juce::CharPointer_UTF8 ("\xe6\xa5\xb7\xe4\xbd\x93"));

    const struct
    {
        juce::String family, defaultFamily, drawnWith;
    } cases[] = {
        { sans, yaHei, "M PLUS 1" },             // the default typeface, missing
        { sans, "DejaVu Sans", "DejaVu Sans" },  // the default typeface, installed
        { "Tahoma", "Tahoma", "M PLUS 1" },      // the older systems' default, missing
        { "Arial", yaHei, "Liberation Sans" },   // its metric twin
        { "DejaVu Sans", yaHei, "DejaVu Sans" }, // any installed one by name
        { kaiTi, yaHei, "M PLUS 1" },            // a missing one: as the default
        { kaiTi, "DejaVu Sans", "DejaVu Sans" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Typefaces::familyFor (c.family, c.defaultFamily), c.drawnWith) << c.family << " with default " << c.defaultFamily;
}

TEST (Typefaces, TheApplicationLookDrawsInTheStandInsOwnStyleWithEveryGlyphItsTextsNeed)
{
    juce::userLookAnddFeel_V4Custom look;
    ASSERT_EQ (look.getDefaultTypefaceName(), "Microsoft YaHei");

    const auto sans = juce::Font::getDefaultSansSerifFontName();
    for (const auto* style : { "Regular", "Bold" })
    {
        const auto typeface = look.getTypefaceForFont (juce::Font (sans, style, 15.0f));
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "M PLUS 1");
        EXPECT_EQ (typeface->getStyle(), style);

        // "Valid Range：" and the master-tune tooltip use the full-width colon; a
        // missing glyph would be drawn as the typeface's empty box.
        juce::Path colon, missing;
        typeface->getOutlineForGlyph (0xFF1A, colon);
        typeface->getOutlineForGlyph (0xFFFF, missing);
        EXPECT_FALSE (colon.isEmpty());
        EXPECT_FALSE (colon == missing) << style;
    }

    const auto heading = look.getTypefaceForFont (juce::Font ("Arial", "Bold", 19.0f));
    EXPECT_EQ (heading->getName(), "Liberation Sans");
    EXPECT_EQ (heading->getStyle(), "Bold");
}

#if JUCE_LINUX
    #include "widgets/FontFiles.h"

    #include <cstdlib>
    #include <dlfcn.h>
    #include <iostream>
    #include <map>
    #include <set>

namespace
{
// Every font file that this process asks FreeType to open, the framework's font
// list and the look's own loading alike. A watch on the font folders would also
// see the files that other programs open at the same time.
std::set<std::string>* fontFilesOpened = nullptr;
} // namespace

// Stands in front of FreeType's own, which it calls.
extern "C" int FT_New_Face (void* library, const char* path, long faceIndex, void** face);
extern "C" int FT_New_Face (void* library, const char* path, long faceIndex, void** face)
{
    using Opener = int (*) (void*, const char*, long, void**);
    static const auto freeTypesOwn = reinterpret_cast<Opener> (dlsym (RTLD_NEXT, "FT_New_Face"));
    if (fontFilesOpened != nullptr && path != nullptr)
        fontFilesOpened->insert (path);
    return freeTypesOwn (library, path, faceIndex, face);
}

namespace
{
// The font files opened while the application look finds the typefaces of its
// texts: the default one and "Arial", each regular and bold.
std::set<std::string> fontFilesOpenedByTheLook()
{
    std::set<std::string> opened;
    fontFilesOpened = &opened;
    {
        juce::userLookAnddFeel_V4Custom look;
        const juce::String text (juce::CharPointer_UTF8 ("Valid Range\xef\xbc\x9a"));
        for (const auto& family : { juce::Font::getDefaultSansSerifFontName(), juce::String ("Arial") })
            for (const auto* style : { "Regular", "Bold" })
                look.getTypefaceForFont (juce::Font (family, style, 15.0f))->getStringWidth (text);
    }
    fontFilesOpened = nullptr;
    return opened;
}
} // namespace

// The framework's own font list opens every font file on the machine the first
// time that a process draws a text, which holds up the window's first paint.
TEST (Typefaces, TheLookOpensTheFilesOfItsOwnTypefacesOnlyNotEveryFontOnTheMachine)
{
    // That list is read once a process: look in a fresh one.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const auto opened = fontFilesOpenedByTheLook();
            for (const auto& file : opened)
                std::cerr << "opened " << file << "\n";
            std::cerr << opened.size() << " font files opened" << std::endl;
            std::_Exit (! opened.empty() && opened.size() <= 4 ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

// Each typeface that the framework's own font list knows is loaded from its own
// file, named, chosen and drawn as the framework would. (The system may know
// typefaces in folders that the framework does not read.)
TEST (Typefaces, ATypefaceLoadedFromItsOwnFileDrawsAsTheFrameworksOwn)
{
    const juce::String text (juce::CharPointer_UTF8 (" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                                     "abcdefghijklmnopqrstuvwxyz{|}~\xef\xbc\x9a AVAWATLTLYPAToTaVaWeYoFA"));

    const auto families = juce::Font::findAllTypefaceNames();
    ASSERT_TRUE (families.contains (Typefaces::defaultStandIn()));
    ASSERT_TRUE (families.contains (Typefaces::arialStandIn()));

    for (const auto& family : families)
    {
        const auto styles = juce::Font::findAllTypefaceStyles (family);
        juce::StringArray stylesListed;
        for (const auto& face : FontFiles::installedFaces())
            if (face.family == family)
                stylesListed.addIfNotAlreadyThere (face.style);
        EXPECT_EQ (stylesListed, styles) << family;

        // A style that the family lacks: its first one.
        const auto* other = FontFiles::findFace (family, "No Such Style");
        ASSERT_NE (other, nullptr) << family;
        EXPECT_EQ (other->style, juce::Font::getDefaultTypefaceForFont (juce::Font (family, "No Such Style", 10.0f))->getStyle()) << family;

        for (const auto& style : styles)
        {
            const auto* face = FontFiles::findFace (family, style);
            ASSERT_NE (face, nullptr) << family << " " << style;
            const auto loaded = FontFiles::load (*face);
            ASSERT_NE (loaded, nullptr) << family << " " << style;
            const auto framework = juce::Typeface::createSystemTypefaceFor (juce::Font (family, style, 10.0f));

            EXPECT_EQ (loaded->getName(), framework->getName());
            EXPECT_EQ (loaded->getStyle(), framework->getStyle());
            EXPECT_EQ (loaded->getAscent(), framework->getAscent()) << family << " " << style;
            EXPECT_EQ (loaded->getDescent(), framework->getDescent()) << family << " " << style;

            juce::Array<int> loadedGlyphs, frameworkGlyphs;
            juce::Array<float> loadedOffsets, frameworkOffsets;
            loaded->getGlyphPositions (text, loadedGlyphs, loadedOffsets);
            framework->getGlyphPositions (text, frameworkGlyphs, frameworkOffsets);
            EXPECT_EQ (loadedGlyphs, frameworkGlyphs) << family << " " << style;
            EXPECT_EQ (loadedOffsets, frameworkOffsets) << family << " " << style;

            for (const auto glyph : frameworkGlyphs)
            {
                juce::Path loadedOutline, frameworkOutline;
                loaded->getOutlineForGlyph (glyph, loadedOutline);
                framework->getOutlineForGlyph (glyph, frameworkOutline);
                EXPECT_TRUE (loadedOutline == frameworkOutline) << family << " " << style << " glyph " << glyph;
            }
        }
    }
}
#endif
