#include "widgets/FontFiles.h"

#if JUCE_LINUX
 #include <algorithm>
 #include <fontconfig/fontconfig.h>
 #include <ft2build.h>
 #include FT_FREETYPE_H
 #include <tuple>

namespace FontFiles
{
namespace
{
// Within a family the framework lists the regular styles first.
int styleRank (const juce::String& style)
{
    if (style == "Regular")
        return 0;
    if (style == "Roman")
        return 1;
    if (style == "Book")
        return 2;
    if (style.containsIgnoreCase ("Bold"))
        return 3;
    if (style.containsIgnoreCase ("Italic"))
        return 4;
    return 5;
}

juce::String stringOf (FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString (pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (value));
}

std::vector<Face> listFaces()
{
    std::vector<Face> faces;

    // A configuration of its own, freed as soon as the list is read: the list is
    // all that is needed of it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return faces;

    FcPattern* any = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild (FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_OUTLINE, nullptr);
    FcFontSet* found = FcFontList (config, any, objects);

    for (int i = 0; found != nullptr && i < found->nfont; ++i)
    {
        FcPattern* font = found->fonts[i];
        FcBool outline = FcFalse;
        int index = 0;
        FcPatternGetBool (font, FC_OUTLINE, 0, &outline);
        FcPatternGetInteger (font, FC_INDEX, 0, &index);
        const auto path = stringOf (font, FC_FILE);

        // The framework lists only scalable typefaces of these kinds of file, and
        // not the named instances of a variable typeface (numbered from 0x10000).
        if (outline == FcFalse || path.isEmpty() || index < 0 || index >= 0x10000
            || ! juce::File (path).hasFileExtension ("ttf;pfb;pcf;otf"))
            continue;

        // The first of a typeface's names is the one that FreeType, and so the
        // framework, gives it.
        faces.push_back ({ stringOf (font, FC_FAMILY), stringOf (font, FC_STYLE), juce::File (path), index });
    }

    if (found != nullptr)
        FcFontSetDestroy (found);
    FcObjectSetDestroy (objects);
    FcPatternDestroy (any);
    FcConfigDestroy (config);

    std::sort (faces.begin(), faces.end(), [] (const Face& a, const Face& b)
    {
        const auto key = [] (const Face& f)
        { return std::make_tuple (f.family, styleRank (f.style), f.style, f.index, f.file.getFullPathName()); };
        return key (a) < key (b);
    });
    return faces;
}

/** A typeface loaded with FreeType from its file, its glyphs turned into paths
    exactly as the framework turns those of the typefaces it loads itself. */
class FileTypeface final : public juce::CustomTypeface
{
public:
    explicit FileTypeface (const Face& f)
    {
        if (FT_Init_FreeType (&library) != 0)
        {
            library = nullptr;
            return;
        }

        if (FT_New_Face (library, f.file.getFullPathName().toRawUTF8(), f.index, &face) != 0)
        {
            face = nullptr;
            return;
        }

        if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
            FT_Set_Charmap (face, face->charmaps[0]);

        setCharacteristics (f.family, f.style,
                            (float) face->ascender / (float) (face->ascender - face->descender), L' ');
    }

    ~FileTypeface() override
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    /** Whether the file held the typeface that the font list named. */
    bool holds (const Face& f) const
    {
        return face != nullptr && face->family_name != nullptr && face->style_name != nullptr
            && juce::String::fromUTF8 (face->family_name) == f.family
            && juce::String::fromUTF8 (face->style_name) == f.style;
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        if (face == nullptr)
            return false;

        const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);

        if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        const auto scale = 1.0f / (float) (face->ascender - face->descender);
        juce::Path shape;

        if (! addOutline (shape, face->glyph->outline, scale))
            return false;

        addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);

        if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
            addKerning (character, glyphIndex);

        return true;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Contours of on-curve points, conic (quadratic) and cubic control points; two
    // conic control points in a row imply an on-curve point half-way between them.
    static bool addOutline (juce::Path& shape, const FT_Outline& outline, float scaleX)
    {
        const auto scaleY = -scaleX;
        const auto* contours = outline.contours;
        const auto* tags = outline.tags;
        const auto* points = outline.points;

        for (int c = 0; c < outline.n_contours; ++c)
        {
            const int startPoint = (c == 0) ? 0 : contours[c - 1] + 1;
            const int endPoint = contours[c];

            for (int p = startPoint; p <= endPoint; ++p)
            {
                auto x = scaleX * (float) points[p].x;
                auto y = scaleY * (float) points[p].y;

                if (p == startPoint)
                {
                    if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
                    {
                        auto x2 = scaleX * (float) points[endPoint].x;
                        auto y2 = scaleY * (float) points[endPoint].y;

                        if (FT_CURVE_TAG (tags[endPoint]) != FT_CURVE_TAG_ON)
                        {
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }

                        shape.startNewSubPath (x2, y2);
                    }
                    else
                    {
                        shape.startNewSubPath (x, y);
                    }
                }

                if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_ON)
                {
                    if (p != startPoint)
                        shape.lineTo (x, y);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
                {
                    const int next = (p == endPoint) ? startPoint : p + 1;
                    auto x2 = scaleX * (float) points[next].x;
                    auto y2 = scaleY * (float) points[next].y;

                    if (FT_CURVE_TAG (tags[next]) == FT_CURVE_TAG_CONIC)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }
                    else
                    {
                        ++p;
                    }

                    shape.quadraticTo (x, y, x2, y2);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CUBIC)
                {
                    const int next1 = p + 1;
                    const int next2 = (p == (endPoint - 1)) ? startPoint : (p + 2);

                    if (p >= endPoint
                        || FT_CURVE_TAG (tags[next1]) != FT_CURVE_TAG_CUBIC
                        || FT_CURVE_TAG (tags[next2]) != FT_CURVE_TAG_ON)
                        return false;

                    shape.cubicTo (x, y,
                                   scaleX * (float) points[next1].x, scaleY * (float) points[next1].y,
                                   scaleX * (float) points[next2].x, scaleY * (float) points[next2].y);
                    p += 2;
                }
            }

            shape.closeSubPath();
        }

        return true;
    }

    // The kerning of this character before every other character of the typeface.
    void addKerning (juce::juce_wchar character, FT_UInt glyphIndex)
    {
        const auto height = (float) (face->ascender - face->descender);

        FT_UInt rightGlyphIndex = 0;
        auto rightCharCode = FT_Get_First_Char (face, &rightGlyphIndex);

        while (rightGlyphIndex != 0)
        {
            FT_Vector kerning {};

            if (FT_Get_Kerning (face, glyphIndex, rightGlyphIndex, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                addKerningPair (character, (juce::juce_wchar) rightCharCode, (float) kerning.x / height);

            rightCharCode = FT_Get_Next_Char (face, rightCharCode, &rightGlyphIndex);
        }
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileTypeface)
};
} // namespace

const std::vector<Face>& installedFaces()
{
    static const std::vector<Face> faces = listFaces();
    return faces;
}

const Face* findFace (const juce::String& family, const juce::String& style)
{
    const Face* first = nullptr;
    bool hasStyle = false;

    for (const auto& f : installedFaces())
        if (f.family == family)
        {
            if (first == nullptr)
                first = &f;
            hasStyle = hasStyle || f.style == style;
        }

    if (first == nullptr || ! hasStyle)
        return first;

    for (const auto& f : installedFaces())
        if (f.family == family && f.style.equalsIgnoreCase (style))
            return &f;

    return first;
}

juce::Typeface::Ptr load (const Face& face)
{
    auto* typeface = new FileTypeface (face);
    juce::Typeface::Ptr loaded (typeface);
    return typeface->holds (face) ? loaded : nullptr;
}
} // namespace FontFiles
#endif
