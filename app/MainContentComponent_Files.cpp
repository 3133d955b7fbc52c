// The text patch table and the settings files (GLOBAL, SETUP/EXPERT and MACRO).

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "widgets/Dialogs.h"
#include "device/SettingsFiles.h"
#include "device/TextPatchTable.h"
#include "library/patchSelector.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"

namespace
{
// The file's path is appended straight after this text, with no separator.
const juce::String saveErrorText ("Fail to save file!");
// The path follows the colon with no space between them.
const juce::String openErrorText ("Error openning file:");
} // namespace

//==============================================================================
void MainContentComponent::importTextPatchFile (const juce::String& path)
{
    // The memory is cleared first, so a blank path, an unreadable file or a short table all leave
    // it incomplete, and the factory refill below runs.
    patchMemory.clear();

    // The offline reset passes a single blank, which names no file: it must always
    // end with the factory patches, even where a file of that name could exist.
    if (path.trim().isNotEmpty())
    {
        std::vector<int> values;
        // The cleared memory is replaced only when readTable reports success for the expected
        // patchMemorySize values.
        if (TextPatchTable::readTable (path, values, (size_t) patchMemorySize))
            patchMemory = PatchMemory (std::move (values));
    }

    // A table that was read but is still not complete counts as a failure: the label and status
    // keep their old text, and the factory patches take its place.
    if (patchMemory.isComplete())
    {
        patchFileLabel->setText (path, juce::dontSendNotification);
        logStatus ("Load " + path);
    }
    else
    {
        refillFromFactory();
    }

    // Whichever source filled the memory, it is shown here.
    showLoadedMemory();
}

//==============================================================================
// Settings files. A file is read and checked whole before anything is applied, so
// a wrong file changes nothing and sends nothing. A file is written beside its
// target first, so that a failed write is reported and leaves an old file whole.

void MainContentComponent::saveGlobalFile (const juce::String& path)
{
    // The settings as the GLOBAL dump carries them.
    int settings[25];
    // Fills all 25 settings, in the order the GLOBAL dump uses.
    getGlobalSettings (settings);

    int ccNumbers[16];
    getMidiCcNumbers (ccNumbers);

    // The file holds the settings and the 16 controller numbers together, so one GLOBAL file
    // restores both.
    if (! SettingsFiles::writeFileReplacing (path, SettingsFiles::makeGlobalFile (settings, ccNumbers)))
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", saveErrorText + path, "OK");
}

void MainContentComponent::openGlobalFile()
{
    const auto chosen = dialogs.chooseFileToOpen ("Open GLOBAL parameters file", "*.syx");
    // A default File from the chooser ends the open, with nothing read and no alert.
    if (chosen == juce::File())
        return;

    const auto path = chosen.getFullPathName();

    SettingsFiles::Bytes bytes;
    std::optional<SettingsFiles::GlobalFile> file;
    // The bytes are parsed only when readFileStart succeeds, so a failed read and a bad file both
    // leave file empty and give the same alert.
    if (SettingsFiles::readFileStart (path, SettingsFiles::globalFileLength, bytes))
        file = SettingsFiles::readGlobalFile (bytes.data(), (int) bytes.size());

    if (! file.has_value())
    {
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", openErrorText + path, "OK");
        return;
    }

    // A load running now would put the instrument's values over the file's.
    if (refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return;

    // Settings 11, 20 and 24 go to the AUX page. Every other setting goes to the GLOBAL page under
    // its own number.
    for (int n = 0; n < file->pairCount; ++n)
    {
        const int v = file->values[(size_t) n];

        switch (n)
        {
            case 11:
                auxPage->setTempo (v);
                break;

            case 20:
                // Bit 0x100 carries the clock start/stop and the low seven bits carry the setting
                // itself. For example, v = 0x105 turns the clock on and sets setting 20 to 5.
                auxPage->setClockStartStop ((v & 0x100) != 0, juce::sendNotificationSync);
                globalPage->setGlobalSetting (20, v & 0x7F, true);
                break;

            case 24:
                auxPage->setAudioRouting (v, true);
                break;

            default:
                globalPage->setGlobalSetting (n, v, true);
                break;
        }
    }

    // The GLOBAL dump goes out before the CC slots change, and the MIDI CC dump follows it.
    sendGlobalDump();

    for (int s = 0; s < 16; ++s)
        globalPage->setCcSlotFromNumber (s, file->ccNumbers[(size_t) s]);

    sendMidiCcDump();
}

void MainContentComponent::saveSetupFile (const juce::String& path)
{
    SettingsFiles::ExpertSettings settings;

    // Each short setting is read with part 0 only.
    for (int n = 0; n < SettingsFiles::shortHardwareSettings; ++n)
        settings.values[(size_t) n] = expertPage->getExpertSetting (n, 0);

    // Each per-key setting is numbered from firstKeySetting and is saved in 4 parts.
    for (int k = 0; k < SettingsFiles::keyHardwareSettings; ++k)
        for (int part = 0; part < 4; ++part)
            settings.keyParts[(size_t) k][(size_t) part] = expertPage->getExpertSetting (SettingsFiles::firstKeySetting + k, part);

    for (int m = 0; m < SettingsFiles::userTouchCurves; ++m)
        std::copy (std::begin (expertPage->touchCurves[m]), std::end (expertPage->touchCurves[m]), settings.curves[(size_t) m].begin());

    if (! SettingsFiles::writeFileReplacing (path, SettingsFiles::makeSetupFile (settings)))
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", saveErrorText + path, "OK");
}

void MainContentComponent::openExpertFile()
{
    const auto chosen = dialogs.chooseFileToOpen ("Open EXPERT parameters file", "*.syx");
    if (chosen == juce::File())
        return;

    const auto path = chosen.getFullPathName();

    SettingsFiles::Bytes bytes;
    std::optional<SettingsFiles::ExpertFile> file;
    if (SettingsFiles::readFileStart (path, SettingsFiles::setupFileLength, bytes))
        file = SettingsFiles::readExpertFile (bytes.data(), (int) bytes.size());

    if (! file.has_value())
    {
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", openErrorText + path, "OK");
        return;
    }

    if (refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return;

    // Only the settings the file marks present are applied; the rest keep their current values.
    for (int n = 0; n < (int) file->settings.size(); ++n)
        if (const auto& setting = file->settings[(size_t) n]; setting.present)
            expertPage->setExpertSetting (n, setting.b, setting.c);

    for (int m = 0; m < SettingsFiles::userTouchCurves; ++m)
        if (file->curvePresent[(size_t) m])
            expertPage->setTouchCurveFromDevice (m, file->curveBytes[(size_t) m].data());

    // The settings are sent in one go, after every setting and curve from the file has been
    // applied.
    expertPage->sendAllExpertSettings();
}

void MainContentComponent::saveMacroFile()
{
    const auto chosen = dialogs.chooseFileToSave ("save MACRO parameters to file...", "*.syx");
    if (chosen == juce::File())
        return;

    const auto path = chosen.getFullPathName();

    int settings[64];
    // All 64 settings are written, including 4 to 15, which an open skips.
    for (int n = 0; n < 64; ++n)
        settings[n] = macroPage->getMacroSetting (n);

    // The file's content is the MACRO dump itself, as DataBlocks builds it.
    if (! SettingsFiles::writeFileReplacing (path, DataBlocks::makeMacroDump (settings)))
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", saveErrorText + path, "OK");
}

void MainContentComponent::openMacroFile()
{
    const auto chosen = dialogs.chooseFileToOpen ("Open MACRO parameters file", "*.syx");
    if (chosen == juce::File())
        return;

    const auto path = chosen.getFullPathName();

    SettingsFiles::Bytes bytes;
    std::optional<std::array<int, 64>> settings;
    if (SettingsFiles::readFileStart (path, SettingsFiles::macroFileLength, bytes))
        settings = SettingsFiles::readMacroFile (bytes.data(), (int) bytes.size());

    if (! settings.has_value())
    {
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", openErrorText + path, "OK");
        return;
    }

    // The file has been read and checked by this point, but a running transfer still ends the open
    // before anything changes.
    if (refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return;

    // Settings 4..15 are not used by the page and are not applied.
    for (int n = 0; n < 64; ++n)
        if (n < 4 || n >= 16)
            macroPage->setMacroSetting (n, (*settings)[(size_t) n]);

    // The dump goes out once, after every applied setting is set.
    sendMacroDump();
}
