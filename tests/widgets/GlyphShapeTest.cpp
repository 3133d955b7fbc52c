// Glyph shapes of a typeface loaded from its own file, against the framework's own
// loader, over whole blocks of characters rather than one text: there every kind
// of contour occurs, also the rarer ones (one that begins on a control point and
// ends with a line, one that begins half-way between two control points).
#include <juce_graphics/juce_graphics.h>

#if JUCE_LINUX
    #include "widgets/FontFiles.h"

    #include <gtest/gtest.h>

TEST (GlyphShapes, EveryGlyphUpToU0FFFIsTheFrameworksOwnPath)
{
    for (const auto* style : { "Book", "Bold" })
    {
        const auto* face = FontFiles::findFace ("DejaVu Sans", style);
        ASSERT_NE (face, nullptr) << style;
        ASSERT_EQ (face->style, style);
        const auto loaded = FontFiles::load (*face);
        ASSERT_NE (loaded, nullptr) << style;
        const auto framework = juce::Typeface::createSystemTypefaceFor (juce::Font (face->family, style, 10.0f));
        ASSERT_EQ (framework->getStyle(), style);

        int differing = 0;
        for (int character = 0x20; character < 0x1000; ++character)
        {
            juce::Path loadedShape, frameworkShape;
            loaded->getOutlineForGlyph (character, loadedShape);
            framework->getOutlineForGlyph (character, frameworkShape);
            if (! (loadedShape == frameworkShape) && ++differing <= 5)
                ADD_FAILURE() << style << " U+" << juce::String::toHexString (character).paddedLeft ('0', 4);
        }
        EXPECT_EQ (differing, 0) << style;
    }
}
#endif
