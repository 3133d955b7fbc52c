/*
 * Builds the editor's main window: its six pages in tabs, the library panels, the message log, the
 * on-screen keyboard and the MIDI device lists, and routes button and combo-box events into the
 * component's own handling. The constructor installs the look first, then runs buildChildren, then
 * buildControlTables, which asks the finished pages for the controls of each patch parameter. It
 * fills the device lists by opening the ports and closes them again, leaving the real connection
 * to the connect timer. The destructor stops every timer and restores the default look before it
 * destroys the pages, the other children and finally the ports. The transfer buttons open one
 * shared transfer dialog in a numbered mode and disable the main controls while it is shown.
 */
#include "app/MainContentComponent.h"

#include "widgets/Dialogs.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/ModulationRouter.h"
#include "pages/sound/tabArgOsc.h"
#include "pages/sound/tabMacro.h"
#include "resources/InitPatch.h"
#include "resources/Pictures.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"
#include "widgets/PageLook.h"
#include "widgets/SpeicalViewPort.h"
#include "widgets/sliderComboBox.h"

namespace
{
// Uses the platform's default sans-serif typeface; the style is a style name such as "Regular" or
// "Bold".
juce::Font plainFont (float height, const juce::String& style)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), style, height);
}

juce::Font namedFont (const juce::String& typeface, float height, const juce::String& style)
{
    return juce::Font (typeface, style, height);
}

// Returns an unparented label; the caller adds it as a child and places it. The TextEditor colours
// only matter for the editor a label shows while being edited.
std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Font font, juce::Justification justification, juce::uint32 textColour)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (font);
    label->setJustificationType (justification);
    // No single or double click opens an editor, so the text changes only from code.
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (textColour));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

/** The on-screen keyboard; faded while it is disabled (a dialog holds the window),
    as the other controls are. */
class OnScreenKeyboard final : public juce::MidiKeyboardComponent
{
public:
    using juce::MidiKeyboardComponent::MidiKeyboardComponent;

    // The wash is painted over the keys once they are drawn, and alpha 0.6 lets them show through;
    // an enabled keyboard gets nothing extra.
    void paintOverChildren (juce::Graphics& g) override
    {
        if (! isEnabled())
            g.fillAll (juce::Colours::white.withAlpha (0.6f));
    }

    // Without this repaint, the wash would only appear or vanish when something else repainted the
    // keyboard.
    void enablementChanged() override { repaint(); }
};

/** The transfer buttons of the right-hand column: orange text on white. */
void colourTransferButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::headingOrange));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xD0EE7A00));
}

/** The log's "Clear" and "Save" buttons. */
void colourLogButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::headingOrange));
    // Unlike the transfer buttons, the pressed text keeps the full heading orange.
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (pageLook::headingOrange));
}

// The device lists get a light-grey fill with grey text and frame; the constructor calls this
// after buildChildren has made both boxes.
void colourDeviceBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFFEFEFEF));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (pageLook::textGrey));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (pageLook::frameGrey));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (pageLook::lightFrameGrey));
}

// Shared setup for both device lists: the choices cannot be typed over, and this component becomes
// the listener, so every choice reaches comboBoxChanged.
void setUpDeviceBox (juce::ComboBox& box, juce::ComboBox::Listener* listener)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    // With nothing chosen, the box shows no text at all.
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    box.addListener (listener);
}
} // namespace

// Sets all 256 entries of each table, covering 16 inputs by 16 channels: both parameter numbers to
// 127 and the mode to 0.
void MainContentComponent::ControllerParserState::reset()
{
    for (int i = 0; i < 16; ++i)
        for (int ch = 0; ch < 16; ++ch)
        {
            rpnNumber[i][ch] = 127;
            nrpnNumber[i][ch] = 127;
            parameterNumberMode[i][ch] = 0;
        }
}

MainContentComponent::MainContentComponent (MidiDevices& devices, Dialogs& dialogsToUse)
    : midiDevices (devices), dialogs (dialogsToUse)
{
    // The controller state is cleared before any input port can deliver a message.
    controllerParserState.reset();

    // The application-wide look. Where Windows' own typefaces are missing, the
    // look draws with stand-ins of close widths.
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (pageLook::listOrange));
    lookAndFeel.rotaryDotSize = 0.1f;
    lookAndFeel.rotaryDotCount = 18;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // The default typeface is chosen by comparing the operating-system type with 0x202: Tahoma at
    // or below it, Microsoft YaHei above it.
    lookAndFeel.setDefaultTypefaceName (juce::SystemStats::getOperatingSystemType() <= 0x202 ? "Tahoma" : "Microsoft YaHei");
    // Typefaces that an earlier look chose may still be cached.
    juce::Typeface::clearTypefaceCache();

    // The children are built after the look is installed, and before anything below that touches
    // them.
    buildChildren();

    // Every child has absolute bounds laid out for this 1200 × 900 size; resized() does nothing.
    setSize (1200, 900);
    colourDeviceBox (*deviceOutCombo);
    colourDeviceBox (*deviceInCombo);
    // buildChildren makes the update panel visible, so it is hidden here.
    updatePanel->setVisible (false);

    // Any output left open is closed and the patch store is zeroed before the ports are probed.
    closeMidiOutput();
    patchMemory.resetToZeros();

    // Fill the device lists; the ports found are closed again below and opened
    // for real by the connect timer.
    connectionState = 0;
    openMidiOutput();
    openMidiInput();

    // The pages must exist by now: this fills paramControl, paramExtraControls, paramCombo and
    // paramRateControl for every patch parameter.
    buildControlTables();

    editBufferModified = false;
    // From here on, keys played on the on-screen keyboard reach handleNoteOn and handleNoteOff.
    keyboardState.addListener (this);

    // In the log, column 3 is shown and column 4 is hidden.
    midiLog->setColumnVisible (3, true);
    midiLog->setColumnVisible (4, false);
    midiLog->setBackgroundColour (juce::Colour (0x00000000));
    auto& table = midiLog->getTable();
    table.getHeader().setColour (juce::TableHeaderComponent::textColourId, juce::Colour (pageLook::darkText));
    table.getHeader().setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0x70EF7A00));
    table.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xFFEFEFEF));
    table.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (pageLook::textGrey));

    // The window is cached as an image, so its own painting is redone only when it is repainted.
    setBufferedToImage (true);
    // Channel 1 is preselected without a notification; comboBoxChanged ignores this box in any
    // case.
    sendChannelCombo->setSelectedItemIndex (0, juce::dontSendNotification);
    sendChannelCombo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    sendChannelCombo->setColour (juce::ComboBox::textColourId, juce::Colour (pageLook::listOrange));
    sendChannelCombo->setColour (juce::ComboBox::outlineColourId, juce::Colour (pageLook::lightFrameGrey));
    sendChannelCombo->setColour (juce::ComboBox::arrowColourId, juce::Colour (pageLook::lightFrameGrey));

    // These colours go on the shared look, so every component that uses it picks them up, not only
    // this window's children.
    lookAndFeel.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (pageLook::listOrange));
    lookAndFeel.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (pageLook::textGrey));
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    lookAndFeel.setColour (juce::ComboBox::outlineColourId, juce::Colour (pageLook::textGrey));

    categoryManager->setVisible (false);
    transferDialog->setVisible (false);

    // The ports opened above only served to fill the lists. With connectionState at 0 they are
    // closed again, and the connect timer makes the real attempts, the first after
    // Waits::connectRetry.
    connectionState = 0;
    closeMidiOutput();
    closeMidiInput();

    loadFactoryWhenOffline = true;
    startTimer (TimerConnect, Waits::connectRetry);

    lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    lookAndFeel.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::darkText));
    lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colour (0xFFEFEFEF));
    lookAndFeel.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (pageLook::listOrange));

    // initPatch receives the built-in table; std::copy requires InitPatchTable to hold no more
    // entries than initPatch's numPatchParams.
    std::copy (std::begin (InitPatchTable), std::end (InitPatchTable), initPatch);
}

MainContentComponent::~MainContentComponent()
{
    // Timers stop first, so no expiry can reach children that are being destroyed.
    for (auto id : allTimerIds())
        stopTimer (id);

    // The listener is removed before the keyboard that shares keyboardState is destroyed.
    keyboardState.removeListener (this);

    // Hand the application back its own look before anything goes: the change
    // repaints the window, which must still find every child in place.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // The pages first, while the tabs still hold the viewports that show them.
    oscPage.reset();
    modPage.reset();
    globalPage.reset();
    auxPage.reset();
    expertPage.reset();
    macroPage.reset();

    // Then the other children in the order they were created.
    categoryManager.reset();
    sendChannelLabel.reset();
    deviceOutCombo.reset();
    // Resetting tabs deletes the viewports it owns; addTab was given true for that. The pages
    // those viewports showed are already gone.
    tabs.reset();
    refreshButton.reset();
    deviceOutLabel.reset();
    loadPatchesButton.reset();
    patchFileLabel.reset();
    clearLogButton.reset();
    exportPatchesButton.reset();
    patchSelectorPanel.reset();
    sendChannelCombo.reset();
    tempoValueLabel.reset();
    deviceInLabel.reset();
    deviceInCombo.reset();
    saveToDeviceButton.reset();
    loadFromDeviceButton.reset();
    saveLogButton.reset();
    patchHeading.reset();
    messageHeading.reset();
    keyboardHeading.reset();
    initSoundButton.reset();
    midiLog.reset();
    connectionButton.reset();
    tempoHeading.reset();
    expertTabMarker.reset();
    updatePanel.reset();
    computerHeading.reset();
    hardwareHeading.reset();
    transferDialog.reset();
    keyboard.reset();

    // Then the ports: the output, then the input (stopped before it goes).
    midiOutput.reset();
    closeMidiInput();
    for (auto* input : openedInputs)
        input->stop();
    openedInputs.clear();
}

// Creates every child in one fixed order, which the header's numbered member list mirrors and the
// destructor follows. The pages come first because the tabs wrap them.
void MainContentComponent::buildChildren()
{
    // The pages, panels and dialogs are all handed this component as their MessageListener.
    auto* listener = static_cast<juce::MessageListener*> (this);

    // addLabel makes, shows and places a label, then passes ownership to the member it is assigned
    // to.
    auto addLabel = [this] (const juce::String& text, juce::Font font, juce::Justification justification, juce::uint32 colour, juce::Rectangle<int> bounds) {
        auto label = makeLabel (text, font, justification, colour);
        addAndMakeVisible (*label);
        label->setBounds (bounds);
        return label;
    };

    // makeButton translates its text and registers this component, so every button made with it
    // reaches buttonClicked.
    auto makeButton = [this] (const juce::String& text) {
        auto button = std::make_unique<juce::TextButton> (juce::translate (text));
        addAndMakeVisible (*button);
        button->addListener (this);
        return button;
    };

    // The pages are not added as children here; each is shown through a SpeicalViewPort that its
    // tab owns.
    oscPage = std::make_unique<tabArgOsc> (listener);
    modPage = std::make_unique<ModulationRouter> (listener);
    globalPage = std::make_unique<allOther> (listener);
    auxPage = std::make_unique<InsertEffect> (listener);
    expertPage = std::make_unique<tabGlobal> (listener);
    macroPage = std::make_unique<tabMacro> (listener);

    categoryManager = std::make_unique<category_manage> (listener);
    addAndMakeVisible (*categoryManager);
    categoryManager->setBounds (700, 88, 492, 512);

    sendChannelLabel = addLabel (juce::translate ("Send Channel\n"), plainFont (16.0f, "Regular"), juce::Justification::centred, pageLook::textGrey, { 1032, 677, 96, 24 });

    deviceOutCombo = std::make_unique<CustomComboBox> (juce::String());
    addAndMakeVisible (*deviceOutCombo);
    setUpDeviceBox (*deviceOutCombo, this);
    deviceOutCombo->setBounds (158, 21, 220, 22);

    tabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (32);
    const juce::Colour tabColour (0x00000000);
    // The order of the tabs fixes their indices: EXPERT MODE is added sixth, at index 5, which
    // expertTabIndex must match.
    tabs->addTab (juce::translate ("OSC"), tabColour, new SpeicalViewPort (oscPage.get()), true);
    tabs->addTab (juce::translate ("MOD"), tabColour, new SpeicalViewPort (modPage.get()), true);
    tabs->addTab (juce::translate ("AUX"), tabColour, new SpeicalViewPort (auxPage.get()), true);
    tabs->addTab (juce::translate ("MACRO"), tabColour, new SpeicalViewPort (macroPage.get()), true);
    tabs->addTab (juce::translate ("GLOBAL"), tabColour, new SpeicalViewPort (globalPage.get()), true);
    tabs->addTab (juce::translate ("EXPERT MODE"), tabColour, new SpeicalViewPort (expertPage.get()), true);
    tabs->setCurrentTabIndex (0, true);
    tabs->setBounds (2, 53, 1021, 587);

    refreshButton = makeButton ("Refresh");
    refreshButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    refreshButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    refreshButton->setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::darkText));
    refreshButton->setColour (juce::TextButton::textColourOnId, juce::Colour (pageLook::darkText));
    refreshButton->setBounds (706, 20, 75, 24);

    deviceOutLabel = addLabel (juce::translate ("Device Out:"), plainFont (18.0f, "Regular"), juce::Justification::centredLeft, pageLook::darkText, { 76, 19, 80, 24 });

    loadPatchesButton = makeButton ("Load Patch(es)");
    colourTransferButton (*loadPatchesButton);
    loadPatchesButton->setBounds (1032, 459, 156, 28);

    // Holds the path that the patch-file loaders put here; never visible.
    patchFileLabel = addLabel ({}, plainFont (18.0f, "Regular"), juce::Justification::centredLeft, 0x00000000, { 438, 58, 586, 20 });

    clearLogButton = makeButton ("Clear");
    colourLogButton (*clearLogButton);
    clearLogButton->setBounds (1032, 761, 75, 24);

    exportPatchesButton = makeButton ("Export Patch(es)");
    colourTransferButton (*exportPatchesButton);
    exportPatchesButton->setBounds (1032, 493, 156, 28);

    patchSelectorPanel = std::make_unique<patchSelector> (listener);
    addAndMakeVisible (*patchSelectorPanel);
    patchSelectorPanel->setBounds (1026, 110, 172, 265);

    sendChannelCombo = std::make_unique<juce::ComboBox> (juce::String());
    addAndMakeVisible (*sendChannelCombo);
    sendChannelCombo->setExplicitFocusOrder (1);
    sendChannelCombo->setEditableText (false);
    sendChannelCombo->setJustificationType (juce::Justification::centred);
    // Item ids equal the channel numbers 1 to 16, so channel n sits at index n − 1.
    for (int ch = 1; ch <= 16; ++ch)
        sendChannelCombo->addItem (juce::String (ch), ch);
    sendChannelCombo->setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    sendChannelCombo->addListener (this);
    sendChannelCombo->setBounds (1136, 677, 55, 24);

    tempoValueLabel = addLabel ("120", plainFont (40.0f, "Bold"), juce::Justification::centredTop, 0xFFEFEFEF, { 1028, 10, 128, 42 });
    tempoValueLabel->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));

    deviceInLabel = addLabel (juce::translate ("Device In:"), plainFont (18.0f, "Regular"), juce::Justification::centredLeft, pageLook::darkText, { 400, 19, 80, 24 });

    deviceInCombo = std::make_unique<juce::ComboBox> (juce::String());
    addAndMakeVisible (*deviceInCombo);
    setUpDeviceBox (*deviceInCombo, this);
    deviceInCombo->setBounds (474, 21, 220, 22);

    saveToDeviceButton = makeButton ("Save to Nelvor");
    colourTransferButton (*saveToDeviceButton);
    saveToDeviceButton->setBounds (1032, 589, 156, 28);

    loadFromDeviceButton = makeButton ("Load from Nelvor");
    colourTransferButton (*loadFromDeviceButton);
    loadFromDeviceButton->setBounds (1032, 554, 156, 28);

    saveLogButton = makeButton ("Save");
    colourLogButton (*saveLogButton);
    saveLogButton->setBounds (1116, 761, 75, 24);

    auto patchFont = namedFont ("Arial", 20.0f, "Bold");
    patchFont.setExtraKerningFactor (0.15f);
    patchHeading = addLabel (juce::translate ("PATCH"), patchFont, juce::Justification::centred, pageLook::textGrey, { 1048, 86, 128, 30 });

    messageHeading = addLabel (juce::translate ("MESSAGE"), namedFont ("Arial", 19.0f, "Bold"), juce::Justification::centred, pageLook::textGrey, { 1032, 719, 160, 24 });

    keyboardHeading = addLabel (juce::translate ("VIRTUAL KEYBOARD"), namedFont ("Arial", 19.0f, "Bold"), juce::Justification::centred, pageLook::textGrey, { 1022, 640, 180, 24 });

    initSoundButton = makeButton ("INIT  SOUND");
    initSoundButton->setColour (juce::TextButton::buttonColourId, juce::Colour (pageLook::headingOrange));
    initSoundButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xD0EE7A00));
    initSoundButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFEFEFEF));
    initSoundButton->setColour (juce::TextButton::textColourOnId, juce::Colour (pageLook::lightFrameGrey));
    initSoundButton->setBounds (1064, 387, 94, 34);

    midiLog = std::make_unique<CMidiEventTableList>();
    addAndMakeVisible (*midiLog);
    midiLog->setBounds (0, 712, 1025, 184);

    connectionButton = std::make_unique<juce::ImageButton> (juce::String());
    addAndMakeVisible (*connectionButton);
    connectionButton->addListener (this);
    // This needs the button to exist; it starts out showing the disconnected picture.
    showConnectionPicture (false);
    connectionButton->setBounds (7, 17, 55, 32);

    tempoHeading = addLabel (juce::translate ("TEMPO:"), plainFont (36.0f, "Regular"), juce::Justification::centredBottom, 0xFFEFEFEF, { 926, 9, 130, 42 });
    tempoHeading->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));

    // This label has no text; paintOverChildren uses its visibility to record whether the
    // expert-tab underline is drawn.
    expertTabMarker = addLabel ({}, plainFont (15.0f, "Regular"), juce::Justification::centredLeft, 0xF051D3FF, { 1032, 736, 32, 23 });

    updatePanel = std::make_unique<UpdateMessage> (listener);
    addAndMakeVisible (*updatePanel);
    updatePanel->setBounds (340, 244, 400, 200);

    computerHeading = addLabel (juce::translate ("Computer"), namedFont ("Arial", 16.0f, "Bold"), juce::Justification::centred, pageLook::textGrey, { 1048, 435, 128, 24 });

    hardwareHeading = addLabel (juce::translate ("Hardware"), namedFont ("Arial", 16.0f, "Bold"), juce::Justification::centred, pageLook::textGrey, { 1048, 530, 128, 24 });

    transferDialog = std::make_unique<saveLoadFileDialog> (listener, dialogs);
    addAndMakeVisible (*transferDialog);
    transferDialog->setExplicitFocusOrder (1);
    transferDialog->setBounds (330, 180, 620, 430);

    // The keyboard shares keyboardState, so its key presses notify this component through the
    // listener added in the constructor.
    keyboard = std::make_unique<OnScreenKeyboard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (*keyboard);
    keyboard->setKeyWidth (13.6f);
    keyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x80EF7A00));
    keyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (pageLook::listOrange));
    keyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (pageLook::frameGrey));
    keyboard->setBounds (2, 635, 1020, 79);

    // The text buttons draw their outline in the combo-box outline colour.
    for (auto* button : { refreshButton.get(), loadPatchesButton.get(), clearLogButton.get(), exportPatchesButton.get(), saveToDeviceButton.get(), loadFromDeviceButton.get(), saveLogButton.get() })
        button->setColour (juce::ComboBox::outlineColourId, juce::Colour (pageLook::lightFrameGrey));
}

// Builds four lookups indexed by patch parameter, from 0 to numPatchParams − 1: the slider, the
// extra buttons, the combo box and the rate control that show that parameter. An entry stays null
// when no page offers such a control.
void MainContentComponent::buildControlTables()
{
    for (int i = 0; i < numPatchParams; ++i)
    {
        // Sliders: the first page that has one wins.
        juce::Slider* slider = oscPage->getSliderForParam (i);
        // The search runs OSC, MOD, GLOBAL, AUX. A parameter with a slider on both the MOD and the
        // AUX page maps to the MOD one; the MACRO and EXPERT pages are never asked.
        if (slider == nullptr)
            slider = modPage->getSliderForParam (i);
        if (slider == nullptr)
            slider = globalPage->getSliderForParam (i);
        if (slider == nullptr)
            slider = auxPage->getSliderForParam (i);
        paramControl[(size_t) i] = slider;

        // clearQuick makes each build start empty; the OSC page's buttons are listed before the
        // AUX page's.
        paramExtraControls[(size_t) i].clearQuick();
        oscPage->addExtraControlsForParam (i, paramExtraControls[(size_t) i]);
        auxPage->addExtraControlsForParam (i, paramExtraControls[(size_t) i]);

        // Combo boxes: the last page that has one wins.
        juce::ComboBox* combo = modPage->getComboForParam (i);
        if (auto* c = oscPage->getComboForParam (i))
            combo = c;
        if (auto* c = globalPage->getComboForParam (i))
            combo = c;
        if (auto* c = auxPage->getComboForParam (i))
            combo = c;
        paramCombo[(size_t) i] = combo;

        // Only the OSC page supplies rate controls; every other parameter's entry is whatever that
        // page returns for it.
        paramRateControl[(size_t) i] = oscPage->getRateControlForParam (i);
    }
}

// Only the normal image is set, at opacity 0.9 when connected and 0.286 when not; the over and
// down images stay empty.
void MainContentComponent::showConnectionPicture (bool connected)
{
    const auto picture = connected ? Pictures::getConnectedPicture() : Pictures::getDisconnectedPicture();
    connectionButton->setImages (false, true, true, picture, connected ? 0.9f : 0.286f, juce::Colour(), juce::Image(), 1.0f, juce::Colour(), juce::Image(), 1.0f, juce::Colour());
}

// Paints the white background, three one-pixel rules across the right-hand column at y 84, 635 and
// 714, and the orange bar along the top 54 pixels. Last comes a one-pixel vertical rule at x 1022
// beside the keyboard.
void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));

    g.setColour (juce::Colour (pageLook::frameGrey));
    g.fillRoundedRectangle (1022.0f, 635.0f, 178.0f, 1.0f, 1.0f);
    g.setColour (juce::Colour (pageLook::lightFrameGrey));
    g.fillRoundedRectangle (1022.0f, 84.0f, 178.0f, 1.0f, 1.0f);
    g.setColour (juce::Colour (pageLook::frameGrey));
    g.fillRoundedRectangle (1022.0f, 714.0f, 179.0f, 1.0f, 1.0f);

    g.setColour (juce::Colour (pageLook::headingOrange));
    g.fillRect (0, 0, 1200, 54);

    g.setColour (juce::Colour (pageLook::frameGrey));
    g.fillRoundedRectangle (1022.0f, 635.0f, 1.0f, 80.0f, 10.0f);
}

// Drawing happens only on the paint in which the expert tab's state changes against the marker's
// visibility. When the tab has become current, the marker is shown and a 200-pixel orange bar is
// painted at y 630. When it has been left, the marker is hidden and the fill is fully transparent.
// While the state holds, nothing is drawn.
void MainContentComponent::paintOverChildren (juce::Graphics& g)
{
    // A paint can come while either child is absent, as the destructor resets them one by one.
    if (tabs == nullptr || expertTabMarker == nullptr)
        return;

    const bool expertTabShown = tabs->getCurrentTabIndex() == expertTabIndex;

    if (expertTabShown && ! expertTabMarker->isVisible())
    {
        expertTabMarker->setVisible (true);
        g.setColour (juce::Colour (pageLook::listOrange));
        g.fillRoundedRectangle (384.0f, 630.0f, 200.0f, 4.0f, 3.0f);
    }
    else if (! expertTabShown && expertTabMarker->isVisible())
    {
        expertTabMarker->setVisible (false);
        g.setColour (juce::Colour (0x00000000));
        g.fillRoundedRectangle (384.0f, 630.0f, 200.0f, 4.0f, 3.0f);
    }
}

// The list is written out by hand, so a new main control is locked while a dialog is shown only if
// it is added here. computerHeading, hardwareHeading and expertTabMarker are not in it either.
void MainContentComponent::setMainControlsEnabled (bool enabled)
{
    for (juce::Component* c : { static_cast<juce::Component*> (sendChannelLabel.get()),
                                static_cast<juce::Component*> (deviceOutCombo.get()),
                                static_cast<juce::Component*> (tabs.get()),
                                static_cast<juce::Component*> (refreshButton.get()),
                                static_cast<juce::Component*> (deviceOutLabel.get()),
                                static_cast<juce::Component*> (loadPatchesButton.get()),
                                static_cast<juce::Component*> (patchFileLabel.get()),
                                static_cast<juce::Component*> (clearLogButton.get()),
                                static_cast<juce::Component*> (exportPatchesButton.get()),
                                static_cast<juce::Component*> (patchSelectorPanel.get()),
                                static_cast<juce::Component*> (sendChannelCombo.get()),
                                static_cast<juce::Component*> (tempoValueLabel.get()),
                                static_cast<juce::Component*> (deviceInLabel.get()),
                                static_cast<juce::Component*> (deviceInCombo.get()),
                                static_cast<juce::Component*> (saveToDeviceButton.get()),
                                static_cast<juce::Component*> (loadFromDeviceButton.get()),
                                static_cast<juce::Component*> (saveLogButton.get()),
                                static_cast<juce::Component*> (patchHeading.get()),
                                static_cast<juce::Component*> (messageHeading.get()),
                                static_cast<juce::Component*> (keyboardHeading.get()),
                                static_cast<juce::Component*> (keyboard.get()),
                                static_cast<juce::Component*> (initSoundButton.get()),
                                static_cast<juce::Component*> (tempoHeading.get()) })
        c->setEnabled (enabled);
}

// The clicked button is matched by pointer against each owned child; a click from any other
// button, the connection button among them, does nothing here.
void MainContentComponent::buttonClicked (juce::Button* button)
{
    // The dialog's mode follows the button: 1 for Load Patch(es), 0 for Export Patch(es), 2 for
    // Load from Nelvor, 3 for Save to Nelvor. This code only disables the main controls; it does
    // not enable them again.
    auto openTransferDialog = [this] (int mode) {
        setMainControlsEnabled (false);
        transferDialog->setMode (mode);
        transferDialog->setVisible (true);
    };

    if (button == refreshButton.get())
    {
        // Refresh posts MsgDisconnected with −1 to this component, so the disconnection runs later
        // from handleMessage rather than inside the click.
        postCustomMessage (this, MsgDisconnected, -1);
    }
    else if (button == loadPatchesButton.get())
    {
        openTransferDialog (1);
    }
    else if (button == exportPatchesButton.get())
    {
        openTransferDialog (0);
    }
    else if (button == loadFromDeviceButton.get())
    {
        openTransferDialog (2);
    }
    else if (button == saveToDeviceButton.get())
    {
        openTransferDialog (3);
    }
    else if (button == clearLogButton.get())
    {
        midiLog->clearLog();
    }
    else if (button == saveLogButton.get())
    {
        const auto file = dialogs.chooseFileToSave (juce::translate ("save MIDI messages to file..."), "*.txt");
        // A default-constructed File is taken as no choice, and then nothing is written.
        if (file != juce::File())
            saveMidiLog (file.getFullPathName());
    }
    else if (button == initSoundButton.get())
    {
        // The initial patch goes to the instrument value by value: not to closed ports.
        if (refuseWhileReconnecting())
            return;
        // Bit 7 on the bank makes selectPatch load the initial patch into the current slot; bank
        // 2, for example, is passed as 0x82. The edit buffer and the selector then mark that slot
        // as modified.
        selectPatch (currentBank | 0x80, currentPatch);
        editBufferModified = true;
        patchSelectorPanel->setModified (currentBank, currentPatch, true);
    }
}

// Device choices are posted rather than handled at once, so each port opens from handleMessage
// after the combo box has finished its change. Changes of any other box, such as the send channel,
// are ignored.
void MainContentComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == deviceOutCombo.get())
        postCustomMessage (this, MsgOpenOutputDevice);
    else if (box == deviceInCombo.get())
        postCustomMessage (this, MsgOpenInputDevice);
}
