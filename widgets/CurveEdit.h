#pragma once

#include "widgets/CSliderSpecial.h"
#include "widgets/CurvePointSet.h"

#include <memory>

/** The touch-curve editor: a graph of the attached point set with a "POS" and
    a "VEL" knob for the selected point. A click selects or inserts a point,
    dragging moves it (far off the graph removes it). It renders the set into
    a 256-entry table and smooths such tables; it posts nothing. */
class CurveEdit : public juce::Component,
                  public juce::Slider::Listener
{
public:
    /** The argument is accepted for the page's sake and not used. */
    explicit CurveEdit (const void* unused = nullptr);
    ~CurveEdit() override;

    /** Attaches the page's set (not owned); null detaches. */
    void setCurve (CurvePointSet* set);
    CurvePointSet* getCurve() const noexcept { return curve; }

    /** Selects or inserts a point from outside; works while disabled too. */
    void addCurvePoint (int x, int y);

    /** Writes the attached points into the table; an empty or missing set
        leaves it unchanged. */
    void renderCurveTable (juce::uint8* table) const;

    /** Smooths a 256-entry table in place, keeping every value in 0..127. */
    static void smoothCurveTable (juce::uint8* table);

    /** The graph's mapping: a curve point's screen centre, and a mouse position's
        curve x and row (y = 127 - row). */
    juce::Point<int> curveToScreen (int x, int y) const;
    std::pair<int, int> screenToCurve (int mx, int my) const;

    CSliderSpecial& getPosSlider() noexcept { return *posSlider; }
    CSliderSpecial& getVelSlider() noexcept { return *velSlider; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override {}

private:
    void showSelectedPoint();
    void followSelectedPointLimits();

    CurvePointSet* curve = nullptr;
    bool dragging = false;
    std::unique_ptr<juce::Label> posLabel;
    std::unique_ptr<juce::Label> velLabel;
    std::unique_ptr<CSliderSpecial> posSlider;
    std::unique_ptr<CSliderSpecial> velSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveEdit)
};
