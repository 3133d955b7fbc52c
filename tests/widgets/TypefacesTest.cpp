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
        { sans, yaHei, "M PLUS 1" },               // the default typeface, missing
        { sans, "DejaVu Sans", "DejaVu Sans" },    // the default typeface, installed
        { "Tahoma", "Tahoma", "M PLUS 1" },        // the older systems' default, missing
        { "Arial", yaHei, "Liberation Sans" },     // its metric twin
        { "DejaVu Sans", yaHei, "DejaVu Sans" },   // any installed one by name
        { kaiTi, yaHei, "M PLUS 1" },              // a missing one: as the default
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
