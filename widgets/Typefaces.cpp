#include "widgets/Typefaces.h"

#include "widgets/FontFiles.h"

namespace Typefaces
{
namespace
{
/** Systems list a typeface under its English name or under the name in the
    user's language; either means that it is there. */
juce::StringArray namesOf (const juce::String& family)
{
    const juce::String yaHei ("Microsoft YaHei"), yaHeiChinese (juce::CharPointer_UTF8 ("\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91"));
    const juce::String kaiTi ("KaiTi"), kaiTiChinese (juce::CharPointer_UTF8 ("\xe6\xa5\xb7\xe4\xbd\x93"));

    juce::StringArray names;
    if (family == yaHei || family == yaHeiChinese)
        names.addArray (juce::StringArray (yaHei, yaHeiChinese));
    else if (family == kaiTi || family == kaiTiChinese)
        names.addArray (juce::StringArray (kaiTi, kaiTiChinese));
    else
        names.add (family);
    return names;
}
} // namespace

juce::String arialStandIn()
{
    // Liberation Sans has Arial's widths glyph for glyph.
    return "Liberation Sans";
}

juce::String defaultStandIn()
{
    // Of the open typefaces measured against the captions, M PLUS 1 leaves the
    // fewest of them squeezed or cut in the places laid out for the default
    // typeface, and it has the full-width forms that the texts use.
    return "M PLUS 1";
}

bool isInstalled (const juce::String& family)
{
#if JUCE_LINUX
    // The framework's own list would open every font file on the machine first.
    for (const auto& name : namesOf (family))
        for (const auto& face : FontFiles::installedFaces())
            if (face.family.equalsIgnoreCase (name))
                return true;
#else
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();

    for (const auto& name : namesOf (family))
        if (installed.contains (name, true))
            return true;
#endif

    return false;
}

juce::String familyFor (const juce::String& family, const juce::String& defaultFamily)
{
    const auto wanted = family == juce::Font::getDefaultSansSerifFontName() ? defaultFamily : family;

    if (isInstalled (wanted))
        return wanted;

    if (wanted == "Arial" && isInstalled (arialStandIn()))
        return arialStandIn();

    // Any other typeface that is missing is drawn as the default one.
    if (isInstalled (defaultFamily))
        return defaultFamily;

    if (isInstalled (defaultStandIn()))
        return defaultStandIn();

    return juce::Font::getDefaultSansSerifFontName();
}

juce::Typeface::Ptr typefaceFor (const juce::Font& font, const juce::String& defaultFamily)
{
    juce::Font f (font);
    f.setTypefaceName (familyFor (font.getTypefaceName(), defaultFamily));

#if JUCE_LINUX
    // Loaded from its own file, as the framework would draw it, without the
    // framework's reading of every font file on the machine.
    if (const auto* face = FontFiles::findFace (f.getTypefaceName(), f.getTypefaceStyle()))
        if (auto typeface = FontFiles::load (*face))
            return typeface;
#endif

    return juce::Font::getDefaultTypefaceForFont (f);
}
} // namespace Typefaces
