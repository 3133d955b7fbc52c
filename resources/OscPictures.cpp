/*
 * Draws small preview pictures for oscillator waveforms, LFO shapes and filter responses.
 * Oscillators and LFOs are each described as a Shape, a function from x in 0..1 to a level in
 * -1..1. plot samples that function across plotArea and strokes the result. Anything random is
 * drawn from a juce::Random seeded with the picture index, so the same index always yields the
 * same image. Oscillator pictures have an opaque white background, while LFO and filter pictures
 * are transparent. A filter picture shows a magnitude response in decibels with the area under the
 * curve filled.
 */
#include "resources/OscPictures.h"

#include "widgets/PageLook.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Where the curves are drawn inside the picture: a small margin all round.
const juce::Rectangle<float> plotArea (4.0f, 5.0f, (float) OscPictures::width - 8.0f, (float) OscPictures::height - 10.0f);

// Always lands in 0..1, also for negative input: frac(-0.25) is 0.75.
float frac (float x) { return x - std::floor (x); }
// High for the first width of each cycle: width 0.25 gives a quarter-cycle pulse.
float square (float phase, float width = 0.5f) { return frac (phase) < width ? 1.0f : -1.0f; }
float saw (float phase) { return 2.0f * frac (phase) - 1.0f; }
// Phase-aligned with sine: 0 at phase 0, 1 at phase 0.25 (frac 0.5 gives 1 - 0) and -1 at phase
// 0.75.
float triangle (float phase) { return 1.0f - 4.0f * std::abs (frac (phase + 0.25f) - 0.5f); }
float sine (float phase) { return std::sin (twoPi * phase); }

/** Values in -1..1 drawn by a seeded generator, so each picture always looks the same. */
std::vector<float> randomValues (int seed, int count)
{
    juce::Random random (seed);
    std::vector<float> values ((size_t) count);
    for (auto& v : values)
        v = random.nextFloat() * 2.0f - 1.0f;
    return values;
}

/** Smooths noise with a one-pole filter; coefficient 0 leaves it as it is. */
std::vector<float> smoothed (std::vector<float> values, float coefficient)
{
    // peak tracks the largest filtered magnitude so the output can be scaled back to a peak of 1.
    float state = 0.0f, peak = 0.0f;
    for (auto& v : values)
    {
        // With coefficient 0.85 each output keeps 85% of the previous one, so values nearer 1
        // smooth more.
        state = coefficient * state + (1.0f - coefficient) * v;
        v = state;
        peak = juce::jmax (peak, std::abs (v));
    }
    // An all-zero input leaves peak at 0 and is returned unscaled instead of being divided by
    // zero.
    if (peak > 0.0f)
        for (auto& v : values)
            v /= peak;
    return values;
}

/** A shape over the picture's width: x runs 0..1, the result is -1..1 (clipped). */
using Shape = std::function<float (float)>;

void plot (juce::Graphics& g, const Shape& shape, juce::Colour colour, float thickness, bool unipolar = false)
{
    // Two samples per pixel of width; the loop runs to samples inclusive, so x reaches exactly 1.
    const int samples = (int) plotArea.getWidth() * 2;
    juce::Path path;

    for (int i = 0; i <= samples; ++i)
    {
        const float x = (float) i / (float) samples;
        // Clipping happens before the unipolar mapping. LFO shape 1 (0.05..0.95) therefore becomes
        // -0.9..0.9 after mapping.
        float v = juce::jlimit (-1.0f, 1.0f, shape (x));
        if (unipolar)
            v = 2.0f * v - 1.0f; // 0..1 fills the whole height
        // Screen y grows downwards, so v = 1 maps to the top of plotArea and v = -1 to its bottom.
        const juce::Point<float> p (plotArea.getX() + x * plotArea.getWidth(),
                                    plotArea.getCentreY() - v * plotArea.getHeight() * 0.5f);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawBaseline (juce::Graphics& g, juce::Colour colour, bool atBottom)
{
    // A unipolar picture's zero sits at the bottom, a bipolar one's in the middle.
    const float y = atBottom ? plotArea.getBottom() : plotArea.getCentreY();
    g.setColour (colour);
    g.drawHorizontalLine ((int) y, plotArea.getX(), plotArea.getRight());
}

/** Sum of harmonics with amplitudes drawn from the seed: each preset gets a timbre of its own. */
Shape harmonicShape (int seed, int harmonics, float cycles, float tilt)
{
    juce::Random random (seed);
    std::vector<float> amplitudes ((size_t) harmonics), phases ((size_t) harmonics);
    float total = 0.0f;
    for (int h = 0; h < harmonics; ++h)
    {
        // Dividing by (h+1)^tilt weakens higher harmonics; with tilt 1.2, the fifth harmonic's
        // random amplitude is divided by about 6.9.
        amplitudes[(size_t) h] = random.nextFloat() / std::pow ((float) (h + 1), tilt);
        phases[(size_t) h] = random.nextFloat();
        total += amplitudes[(size_t) h];
    }
    // Captures the amplitude and phase vectors by value, so the returned shape keeps them after
    // this function returns.
    return [=] (float x) {
        float v = 0.0f;
        for (int h = 0; h < harmonics; ++h)
            v += amplitudes[(size_t) h] * sine ((float) (h + 1) * cycles * x + phases[(size_t) h]);
        // Dividing by the sum of amplitudes bounds |v| by 1.6, and plot clips anything beyond 1.
        // jmax keeps the divisor positive if every amplitude comes out zero.
        return v / juce::jmax (0.001f, total) * 1.6f;
    };
}

/** Noise through an envelope: the soundscapes and the drum kits. */
Shape noiseShape (int seed, float smoothing, std::function<float (float)> envelope)
{
    const auto values = smoothed (randomValues (seed, 224), smoothing);
    return [values, envelope] (float x) {
        // Maps x 0..1 onto the 224 values, stepping to the next value about every 1/223 of the
        // width.
        const auto i = juce::jlimit (0, (int) values.size() - 1, (int) (x * (float) (values.size() - 1)));
        return values[(size_t) i] * envelope (x);
    };
}

/** A few hits, each decaying: a drum pattern. */
Shape drumShape (int seed)
{
    juce::Random random (seed);
    std::vector<float> starts, levels;
    // Hits start at 0 and are spaced 0.125 to under 0.325 apart until t reaches 1, which gives
    // between four and eight hits.
    for (float t = 0.0f; t < 1.0f; t += 0.125f + random.nextFloat() * 0.2f)
    {
        starts.push_back (t);
        levels.push_back (0.5f + random.nextFloat() * 0.5f);
    }
    // The noise comes from its own generator seeded with seed + 1000, separate from the one that
    // placed the hits.
    const auto noise = randomValues (seed + 1000, 224);
    return [=] (float x) {
        float v = 0.0f;
        for (size_t k = 0; k < starts.size(); ++k)
        {
            const float t = x - starts[k];
            if (t >= 0.0f)
            {
                const auto i = juce::jlimit (0, (int) noise.size() - 1, (int) (x * (float) (noise.size() - 1)));
                // Even-numbered hits are a tone and odd ones noise. Each decays with exp(-40t),
                // falling to about 2% by t = 0.1.
                const float body = (k % 2 == 0) ? sine (t * 40.0f) : noise[(size_t) i];
                v += levels[k] * body * std::exp (-t * 40.0f);
            }
        }
        return v;
    };
}

// Cases 0..8 and 21, 22 and 34..40 are fixed; the range checks below cover 9..20, 23..33 and
// 41..52, and every other index falls to drumShape.
Shape oscillatorShape (int index)
{
    constexpr float cycles = 2.0f;

    switch (index)
    {
        case 0:  return [] (float x) { return 0.8f * square (cycles * x); };
        case 1:  return [] (float x) { return 0.8f * square (cycles * x, 0.25f); };
        // The pulse width sweeps from 0.15 at the left edge to 0.85 at the right.
        case 2:  return [] (float x) { return 0.8f * square (3.0f * x, 0.15f + 0.7f * x); };
        case 3:  return [] (float x) { return 0.85f * saw (cycles * x); };
        case 4:  return [] (float x) { return 0.45f * (saw (cycles * x) + saw (cycles * 1.5f * x)); };
        case 5:  return [] (float x) { return 0.85f * triangle (cycles * x); };
        case 6:  return [] (float x) { return 0.85f * sine (cycles * x); };
        case 7:  return [] (float x) { return 0.75f * (sine (cycles * x) + sine (3.0f * cycles * x) / 3.0f); };
        case 8:  return [] (float x) { return 0.7f * saw (cycles * x) + 0.2f * sine (8.0f * cycles * x); };
        case 21: // "GtrClean": a plucked string dying away
            return [] (float x) { return 0.9f * std::exp (-3.0f * x) * (sine (6.0f * x) + 0.4f * sine (12.0f * x + 0.2f)); };
        case 22: // "GtrDist": the same, clipped hard
            return [] (float x) { return 0.9f * std::tanh (5.0f * std::exp (-1.5f * x) * sine (6.0f * x)); };
        // These three noise pictures differ in seed and in how strongly the noise is smoothed.
        case 34: return noiseShape (index, 0.85f, [] (float) { return 0.9f; }); // low noise
        case 35: return noiseShape (index, 0.5f, [] (float) { return 0.9f; });  // pink noise
        case 36: return noiseShape (index, 0.0f, [] (float) { return 0.9f; });  // white noise
        case 37: // "Alarm": two tones in turn
            return [] (float x) { return 0.8f * square (x < 0.5f ? 4.0f * x : 8.0f * x); };
        case 38: return [] (float x) { return 0.9f * std::tanh (3.0f * sine (5.0f * x) * sine (0.5f * x)); };
        case 39: return [] (float x) { return 0.85f * sine (2.0f * x + 6.0f * x * x); };   // a rising screech
        // |sin|^8 stays near zero except around its peaks, so the noise comes in short bursts.
        case 40: return noiseShape (index, 0.0f, [] (float x) { return std::pow (std::abs (sine (3.0f * x)), 8.0f); });
        default: break;
    }

    if (index >= 9 && index <= 16)   // bass: few, strong low harmonics
        return harmonicShape (index, 5, cycles, 1.2f);
    if (index >= 17 && index <= 20)  // complex: many harmonics, slowly swelling
    {
        auto base = harmonicShape (index, 9, cycles, 0.6f);
        return [base] (float x) { return base (x) * (0.6f + 0.4f * sine (x * 0.5f)); };
    }
    if (index >= 23 && index <= 28)  // keys: a bell-like FM tone fading out
    {
        // Modulator ratio 1.0 for index 23 up to 3.5 for index 28, in steps of 0.5.
        const float ratio = 1.0f + (float) (index - 23) * 0.5f;
        return [ratio] (float x) {
            // The modulation depth starts at 3 and decays, so the tone loses its brightness along
            // the picture.
            const float depth = 3.0f * std::exp (-2.5f * x);
            return 0.9f * std::exp (-1.2f * x) * std::sin (twoPi * 3.0f * x + depth * std::sin (twoPi * 3.0f * ratio * x));
        };
    }
    if (index >= 29 && index <= 33)  // leads: detuned saws
    {
        // Spread of the two detuned saws: 0.06 for index 29 up to 0.22 for index 33.
        const float spread = 0.06f + (float) (index - 29) * 0.04f;
        return [spread] (float x) {
            return 0.32f * (saw (cycles * x) + saw (cycles * (1.0f + spread) * x + 0.3f) + saw (cycles * (1.0f - spread) * x + 0.6f));
        };
    }
    if (index >= 41 && index <= 52)  // soundscapes: noise under an envelope of its own
    {
        // Six envelopes cover twelve indices: 41 and 47 share one envelope but use different noise
        // seeds.
        switch ((index - 41) % 6)
        {
            case 0:  return noiseShape (index, 0.2f, [] (float x) { return 0.4f + 0.5f * std::pow (std::abs (sine (7.0f * x)), 6.0f); });
            case 1:  return noiseShape (index, 0.6f, [] (float x) { return x < 0.15f ? x / 0.15f : std::exp (-3.0f * (x - 0.15f)); });
            case 2:  return noiseShape (index, 0.4f, [] (float x) { return 0.3f + 0.6f * std::abs (sine (2.0f * x)); });
            case 3:  return noiseShape (index, 0.7f, [] (float x) { return 0.5f + 0.45f * sine (x - 0.25f); });
            case 4:  return noiseShape (index, 0.8f, [] (float x) { return 0.35f + 0.55f * std::abs (sine (1.3f * x + 0.1f)); });
            default: return noiseShape (index, 0.3f, [] (float x) { return 0.9f * std::exp (-1.5f * x); });
        }
    }
    return drumShape (index); // drum kits
}

/** Random levels joined by a curve: t runs 0..1 within one step. */
Shape steppedShape (int seed, int steps, std::function<float (float)> join)
{
    // steps + 1 levels, so the last step k = steps - 1 still has a level k + 1 to move towards.
    const auto levels = randomValues (seed, steps + 1);
    return [levels, steps, join] (float x) {
        const float position = x * (float) steps;
        // The clamp keeps x = 1 in the last step with t = 1, ending exactly on the final level.
        const int k = juce::jlimit (0, steps - 1, (int) position);
        const float t = position - (float) k;
        const float from = levels[(size_t) k] * 0.85f, to = levels[(size_t) k + 1] * 0.85f;
        return from + (to - from) * join (t);
    };
}

Shape lfoShape (int index)
{
    constexpr float cycles = 2.0f;
    const auto logCurve = [] (float t) { return 1.0f - std::pow (1.0f - t, 4.0f); };
    const auto expCurve = [] (float t) { return std::pow (t, 4.0f); };

    switch (index)
    {
        case 0:  return [] (float x) { return 0.85f * sine (cycles * x); };
        case 1:  return [] (float x) { return 0.5f + 0.45f * sine (cycles * x); }; // unipolar
        case 2:  return [] (float x) { return 0.85f * triangle (cycles * x); };
        case 3:  return [] (float x) { return 0.85f * saw (cycles * x); };
        case 4:  return [] (float x) { return 0.8f * square (cycles * x); };
        // A join that always returns 0 holds each level for its whole step; case 6 ramps linearly
        // and case 7 along logCurve.
        case 5:  return steppedShape (5, 8, [] (float) { return 0.0f; });
        case 6:  return steppedShape (6, 8, [] (float t) { return t; });
        case 7:  return steppedShape (7, 8, logCurve);
        case 8:  // edges that rise fast and settle
            // Within each cycle the first half rises from -1 to 1 and the second half falls back.
            return [logCurve] (float x) { const float t = frac (cycles * x); return 0.85f * (t < 0.5f ? 2.0f * logCurve (2.0f * t) - 1.0f : 1.0f - 2.0f * logCurve (2.0f * t - 1.0f)); };
        case 9:  // edges that start slowly and shoot up
            return [expCurve] (float x) { const float t = frac (cycles * x); return 0.85f * (t < 0.5f ? 2.0f * expCurve (2.0f * t) - 1.0f : 1.0f - 2.0f * expCurve (2.0f * t - 1.0f)); };
        case 10: return [logCurve] (float x) { return 0.85f * (2.0f * logCurve (frac (cycles * x)) - 1.0f); };
        case 11: return [expCurve] (float x) { return 0.85f * (2.0f * expCurve (frac (cycles * x)) - 1.0f); };
        case 12: return [] (float x) { return -0.85f * saw (cycles * x); };
        // Index 13 draws plain noise with a fixed seed; the caller's range check sends only
        // 0..numLfoPictures-1 here.
        default: return noiseShape (13, 0.0f, [] (float) { return 0.85f; });
    }
}

/** Magnitude of a two-pole section at frequency w (cutoff 1): low, band or high pass. */
float twoPoleMagnitude (int kind, float w, float q)
{
    // Normalised second-order response. At the cutoff w = 1 the denominator is 1/q, so with q 1.4
    // the low pass peaks at 1.4, about +2.9 dB.
    const float denominator = std::sqrt ((1.0f - w * w) * (1.0f - w * w) + (w / q) * (w / q));
    const float numerator = kind == 0 ? 1.0f : kind == 1 ? w / q : w * w;
    return numerator / denominator;
}

juce::Image blankPicture (bool opaque)
{
    // The true argument clears the image to transparent; only oscillator pictures are then filled
    // white.
    juce::Image image (juce::Image::ARGB, OscPictures::width, OscPictures::height, true);
    if (opaque)
        image.clear (image.getBounds(), juce::Colours::white);
    return image;
}
} // namespace

juce::Image OscPictures::drawOscillatorPicture (int index)
{
    // An out-of-range index returns a null image rather than a blank one.
    if (! juce::isPositiveAndBelow (index, numOscillatorPictures))
        return {};

    auto image = blankPicture (true);
    juce::Graphics g (image);
    drawBaseline (g, juce::Colour (0xFFD0D0D0), false);
    plot (g, oscillatorShape (index), juce::Colour (pageLook::listOrange), 1.5f);
    return image;
}

juce::Image OscPictures::drawLfoPicture (int index)
{
    if (! juce::isPositiveAndBelow (index, numLfoPictures))
        return {};

    auto image = blankPicture (false);
    juce::Graphics g (image);
    // Only LFO shape 1 lies in 0..1, so only it gets the bottom baseline and the unipolar mapping.
    const bool unipolar = index == 1;
    drawBaseline (g, juce::Colour (0x60585858), unipolar);
    plot (g, lfoShape (index), juce::Colour (pageLook::textGrey), 1.6f, unipolar);
    return image;
}

juce::Image OscPictures::drawFilterPicture (int index)
{
    if (! juce::isPositiveAndBelow (index, numFilterPictures))
        return {};

    auto image = blankPicture (false);
    if (index == 0)
        return image; // no filter, nothing to show

    // Indices 1, 2, 3 give two-pole low, band and high pass; from index 4 the same three kinds
    // repeat with four poles.
    const int kind = (index - 1) % 3;        // low, band, high pass
    const bool fourPole = index >= 4;
    const float topDb = 12.0f, bottomDb = -36.0f;

    juce::Path curve;
    const int samples = (int) plotArea.getWidth();
    for (int i = 0; i <= samples; ++i)
    {
        // Two decades either side of the cutoff, on a logarithmic axis.
        const float x = (float) i / (float) samples;
        // x = 0 gives w = 10^-1.3 (about 0.05) and x = 1 gives 10^1.3 (about 20), with the cutoff
        // w = 1 at the centre.
        const float w = std::pow (10.0f, -1.3f + 2.6f * x);
        float magnitude = twoPoleMagnitude (kind, w, 1.4f);
        // A four-pole response is the product of two sections with different q, 1.4 and 0.8.
        if (fourPole)
            magnitude *= twoPoleMagnitude (kind, w, 0.8f);
        // Held to -36..+12 dB; the 1e-6 floor keeps log10 away from zero.
        const float db = juce::jlimit (bottomDb, topDb, 20.0f * std::log10 (juce::jmax (1.0e-6f, magnitude)));
        const juce::Point<float> p (plotArea.getX() + x * plotArea.getWidth(),
                                    juce::jmap (db, topDb, bottomDb, plotArea.getY(), plotArea.getBottom()));
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }

    juce::Graphics g (image);
    // A copy of the curve, closed along the bottom edge, gives the filled area under the response.
    auto area = curve;
    area.lineTo (plotArea.getRight(), plotArea.getBottom());
    area.lineTo (plotArea.getX(), plotArea.getBottom());
    area.closeSubPath();
    g.setColour (juce::Colour (0x50EF7A00));
    g.fillPath (area);
    g.setColour (juce::Colour (pageLook::listOrange));
    g.strokePath (curve, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}
