#pragma once

#include <juce_graphics/juce_graphics.h>

#if JUCE_LINUX
    #include <vector>

/** The typefaces of a Linux system, as the framework knows them, without the
    framework's own font list: the first time that a process asks it for any
    typeface, that list opens every font file on the machine, which holds up the
    first paint of the window. Here the system's font configuration (from its
    cache) tells which typefaces there are and in which files, and a typeface is
    loaded from its own file. The names, the order and the drawing are the
    framework's, so that a font is drawn exactly as the framework would draw it. */
namespace FontFiles
{
/** One typeface in a font file. */
struct Face
{
    juce::String family, style;
    juce::File file;
    /** The typeface's number within its file (a collection holds several). */
    int index = 0;
};

/** The scalable typefaces in the kinds of font file that the framework reads,
    named and ordered as in its list: by family, and within a family the regular
    style first. */
const std::vector<Face>& installedFaces();

/** The typeface that the framework draws a family in a style with: the family's
    typeface of that style, else the family's first one; null when the family is
    missing. */
const Face* findFace (const juce::String& family, const juce::String& style);

/** The face loaded from its file, drawn as the framework draws the typefaces that
    it loads; null when the file cannot be read or names another typeface. */
juce::Typeface::Ptr load (const Face& face);
} // namespace FontFiles
#endif
