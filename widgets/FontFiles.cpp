#include "widgets/FontFiles.h"

#if JUCE_LINUX
    #include <algorithm>
    #include <fontconfig/fontconfig.h>
    #include <ft2build.h>
    #include FT_FREETYPE_H
    #include FT_OUTLINE_H
    #include <iterator>
    #include <tuple>
    #include <utility>

namespace FontFiles
{
namespace
{
// Within a family the framework lists the regular styles first: these three names
// in this order, then the bold styles, then the italic ones, then the rest.
int styleRank (const juce::String& style)
{
    const char* const regularNames[] = { "Regular", "Roman", "Book" };
    const int others = (int) std::size (regularNames);

    for (int rank = 0; rank < others; ++rank)
        if (style == regularNames[rank])
            return rank;

    if (style.containsIgnoreCase ("Bold"))
        return others;
    return style.containsIgnoreCase ("Italic") ? others + 1 : others + 2;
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

    std::sort (faces.begin(), faces.end(), [] (const Face& a, const Face& b) {
        const auto key = [] (const Face& f) { return std::make_tuple (f.family, styleRank (f.style), f.style, f.index, f.file.getFullPathName()); };
        return key (a) < key (b);
    });
    return faces;
}

/** A glyph's shape in a path, from FreeType's walk over its outline
    (FT_Outline_Decompose), in units of the typeface's height and with y downwards.

    The walk hands over the points where segments end, but not whether such a point
    is one that the glyph stores or one that the walk implies half-way between two
    control points, nor whether a contour's last line is the one that closes it.
    The framework's paths tell these apart (an implied point is the mean of its two
    controls after they are scaled; a contour that begins on the curve is closed by
    closeSubPath alone), and a glyph is drawn exactly as the framework draws it. So
    the walk runs over a copy of the points with a mark in the two lowest bits of
    each coordinate: a control point is 4v, a point on the curve 4v + 1, and the
    point on the curve that a contour begins with 4v + 3. A point that the walk
    implies is the mean of two controls, 4a and 4b, so 2 (a + b): of the points
    where a contour begins or a segment ends, those are the only even ones. */
class GlyphShape
{
public:
    static bool build (juce::Path& shape, const FT_Outline& outline, float scale)
    {
        const auto pointCount = juce::jmax (0, (int) outline.n_points);
        std::vector<FT_Vector> marked ((size_t) pointCount);
        int contourBegin = 0;

        for (int contour = 0; contour < outline.n_contours; ++contour)
        {
            const auto contourEnd = juce::jmin ((int) outline.contours[contour] + 1, pointCount);

            for (int i = contourBegin; i < contourEnd; ++i)
            {
                FT_Pos mark = control;
                if (FT_CURVE_TAG (outline.tags[i]) == FT_CURVE_TAG_ON)
                    mark = i == contourBegin ? contourStart : onCurve;
                marked[(size_t) i] = { outline.points[i].x * 4 + mark, outline.points[i].y * 4 + mark };
            }

            contourBegin = juce::jmax (contourBegin, contourEnd);
        }

        auto copy = outline;
        copy.points = marked.data();

        // Marked, as the walk alone tells neither stored points from implied ones nor a contour's closing line. The marks
        // survive it only because its shift and delta stay zero, and font units (FT_LOAD_NO_SCALE) keep 4v + 3 inside FT_Pos.
        FT_Outline_Funcs walk {};
        walk.move_to = moveTo;
        walk.line_to = lineTo;
        walk.conic_to = conicTo;
        walk.cubic_to = cubicTo;

        GlyphShape builder (shape, scale);
        if (FT_Outline_Decompose (&copy, &walk, &builder) != 0 || builder.startBetweenControls)
            return false;

        shape.closeSubPath();
        return true;
    }

private:
    static constexpr FT_Pos control = 0, onCurve = 1, contourStart = 3;

    GlyphShape (juce::Path& p, float scale) : shape (p), scaleX (scale), scaleY (-scale) {}

    static FT_Pos unmarked (FT_Pos v) { return (v - (v & 3)) / 4; }
    static bool implied (const FT_Vector& v) { return (v.x & 1) == 0; }

    juce::Point<float> stored (const FT_Vector& v) const
    {
        return { scaleX * (float) unmarked (v.x), scaleY * (float) unmarked (v.y) };
    }

    // The point that the walk implies after a control point: half-way to the next
    // control, which is the sum that it hands over less this control.
    juce::Point<float> impliedAfter (const FT_Vector& first, const FT_Vector& point) const
    {
        const auto ax = unmarked (first.x), ay = unmarked (first.y);
        const auto bx = point.x / 2 - ax, by = point.y / 2 - ay;
        return { (scaleX * (float) ax + scaleX * (float) bx) * 0.5f,
                 (scaleY * (float) ay + scaleY * (float) by) * 0.5f };
    }

    static GlyphShape& of (void* user) { return *static_cast<GlyphShape*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.shape.closeSubPath();

        // A contour that begins between two controls (its first and last points):
        // that point is known once the first of them arrives.
        b.startBetweenControls = implied (*to);
        if (b.startBetweenControls)
            b.start = *to;
        else
            b.shape.startNewSubPath (b.stored (*to));
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        // The walk's line back to the point on the curve that the contour began
        // with is left to closeSubPath.
        auto& b = of (user);
        if ((to->x & 3) != contourStart)
            b.shape.lineTo (b.stored (*to));
        return 0;
    }

    static int conicTo (const FT_Vector* ctrl, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        if (b.startBetweenControls)
        {
            b.shape.startNewSubPath (b.impliedAfter (*ctrl, b.start));
            b.startBetweenControls = false;
        }

        b.shape.quadraticTo (b.stored (*ctrl), implied (*to) ? b.impliedAfter (*ctrl, *to) : b.stored (*to));
        return 0;
    }

    static int cubicTo (const FT_Vector* ctrl1, const FT_Vector* ctrl2, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.shape.cubicTo (b.stored (*ctrl1), b.stored (*ctrl2), b.stored (*to));
        return 0;
    }

    juce::Path& shape;
    const float scaleX, scaleY;
    bool startBetweenControls = false;
    FT_Vector start {};
};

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

        if (! GlyphShape::build (shape, face->glyph->outline, scale))
            return false;

        addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);

        if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
            addKerning (character, glyphIndex);

        return true;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::pair<FT_ULong, FT_UInt>> characters;
    bool charactersRead = false;

    // The characters that the typeface maps, with their glyphs: read once, the
    // first time that a glyph's kerning is looked up.
    const std::vector<std::pair<FT_ULong, FT_UInt>>& mappedCharacters()
    {
        if (! charactersRead)
        {
            charactersRead = true;
            FT_UInt glyph = 0;
            for (auto code = FT_Get_First_Char (face, &glyph); glyph != 0; code = FT_Get_Next_Char (face, code, &glyph))
                characters.emplace_back (code, glyph);
        }
        return characters;
    }

    // The kerning of this character before each character that the typeface maps,
    // in units of the typeface's height.
    void addKerning (juce::juce_wchar character, FT_UInt glyphIndex)
    {
        const auto height = (float) (face->ascender - face->descender);

        for (const auto& [next, nextGlyph] : mappedCharacters())
        {
            FT_Vector kerning {};
            const auto found = FT_Get_Kerning (face, glyphIndex, nextGlyph, FT_KERNING_UNSCALED, &kerning) == 0;
            if (found && kerning.x != 0)
                addKerningPair (character, (juce::juce_wchar) next, (float) kerning.x / height);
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
