// The firmware update: the two entries, the update source and its checks, the
// loader stages (resource data and firmware 1), step time-outs, progress and the
// end of the process; and the revert of one patch parameter. The flash stage and
// the update-mode ports are in MainContentComponent_UpdateFlash.cpp.

#include "app/MainContentComponent.h"

#include "widgets/Dialogs.h"
#include "device/FileAccess.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "pages/settings/allOther.h"
#include "update/UpdateFormat.h"
#include "update/UpdateMessage.h"
#include "widgets/MidiEventLog.h"
#include "widgets/sliderComboBox.h"

#include <cstring>

using namespace UpdateFormat;

namespace
{
// A step of the update is sent again at each of its time-outs, until the one
// that uses up this count and ends the update as failed.
constexpr int updateStepTimeOuts = 4;
// The end of a loader part is sent at most this often: it may take the
// instrument a long time, and the time-out of the last copy ends the update (its
// first copy leaves this many of the step's time-outs to run).
constexpr int finishTimeOuts = 2;
} // namespace

void MainContentComponent::showAlertBox (const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    // Every alert from the update path goes through here with a warning icon, so the title, text
    // and button label are the only parts that differ.
    dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, title, text, buttonText);
}

int MainContentComponent::chooseFirstUpdateStage()
{
    // A connected instrument that has reported a firmware 1 version starts with the resource data;
    // one that reports 0 has to receive firmware 1 first.
    if (connectionState == ConnectionConnected)
        return deviceFirmware1Version != 0 ? StageResource : StageFirmware1;

    // Without a connection the update-mode ports are opened from a cleared state; only an
    // instrument that answers in update mode leads to a firmware 2-only update, and -1 tells both
    // callers to stop.
    connectionState = 0;
    openUpdateOutput();
    openUpdateInput();
    if (connectionState == ConnectionUpdateMode)
        return StageFirmware2;

    showAlertBox ("Error", "Nelvor is not connected!", "OK");
    return -1;
}

void MainContentComponent::updateFromFile()
{
    // Only one update may run at a time; a second request while updateActive is set is ignored.
    if (updateActive)
        return;

    // The file comes first, so that cancelling the chooser leaves the ports alone.
    const auto file = dialogs.chooseFileToOpen ("Please Select a file for updating...", "*.bin");
    // A default juce::File means the chooser was cancelled, so nothing is changed.
    if (file == juce::File())
        return;

    // The path is kept so that openUpdateFile can reopen it; the image flag is cleared so that
    // every read goes to the file.
    updateFilePath = file.getFullPathName();
    useBuiltInImage = false;
    sUpdatePort = false;
    if (const int firstStage = chooseFirstUpdateStage(); firstStage >= 0)
        openUpdateFile (firstStage);
}

void MainContentComponent::updateFromBuiltInImage()
{
    if (updateActive)
        return;

    // Without a carried image there is nothing to update from: say so before the
    // ports or the log are touched.
    if (builtInImage.isEmpty())
    {
        showAlertBox ("Update firmware", "This editor carries no firmware image.\nUse \"Manual update\" to update from a file.", "OK");
        return;
    }

    // The reads in openUpdateFile and the loader stages go to the carried image while this flag is
    // set; no file is opened.
    useBuiltInImage = true;
    sUpdatePort = false;
    if (const int firstStage = chooseFirstUpdateStage(); firstStage >= 0)
        openUpdateFile (firstStage);
}

//==============================================================================
// The update source: a file or the image the program carries.

void MainContentComponent::seekUpdateSource (juce::int64 offset)
{
    // With no file open and no image in use, this does nothing.
    if (useBuiltInImage)
        imagePosition = offset;
    else if (updateFile != nullptr)
        std::fseek (updateFile.get(), (long) offset, SEEK_SET);
}

bool MainContentComponent::readUpdateData (juce::uint8* destination, int count)
{
    if (count <= 0)
        return true;

    size_t got = 0;
    if (useBuiltInImage)
    {
        // The copy stops at the image's end, but the position still moves by the full count, so a
        // later read past the end also stays past it and gets only zeros.
        const auto size = builtInImage.isEmpty() ? (juce::int64) 0 : (juce::int64) builtInImage.size;
        if (imagePosition >= 0 && imagePosition < size)
        {
            got = (size_t) juce::jmin ((juce::int64) count, size - imagePosition);
            std::memcpy (destination, builtInImage.data + imagePosition, got);
        }
        imagePosition += count;
    }
    else if (updateFile != nullptr)
    {
        // A short fread (end of file or error) leaves got below count and is handled below in the
        // same way as a short image read.
        got = std::fread (destination, 1, (size_t) count, updateFile.get());
    }

    // Bytes the source does not have are zeros, never stale buffer contents; but
    // they are not the source's, and the caller must not use them as such.
    if (got < (size_t) count)
    {
        std::memset (destination + got, 0, (size_t) count - got);
        return false;
    }
    return true;
}

juce::int64 MainContentComponent::getUpdateSourceSize()
{
    if (useBuiltInImage)
        return builtInImage.isEmpty() ? 0 : (juce::int64) builtInImage.size;
    // The size comes from seeking to the end and calling ftell; the source is then rewound to 0. A
    // missing file or a failed seek gives 0, which is passed to findLayout.
    if (updateFile == nullptr || std::fseek (updateFile.get(), 0, SEEK_END) != 0)
        return 0;
    const auto size = (juce::int64) std::ftell (updateFile.get());
    std::fseek (updateFile.get(), 0, SEEK_SET);
    return size;
}

void MainContentComponent::closeUpdateSource()
{
    // Only the file is closed; imagePosition is left as it is and is set again by the next seek.
    updateFile.reset();
}

bool MainContentComponent::sumUpdatePart (juce::int64 offset, juce::int64 size, juce::uint16& wordSum, juce::uint16& byteSum)
{
    seekUpdateSource (offset);
    PartSums sums;
    // The part is read in checkBlockSize pieces through updateBuffer, and only the last piece is
    // shorter. For example, a 10000-byte part with 4096-byte blocks is read as 4096, 4096 and 1808
    // bytes.
    for (juce::int64 done = 0; done < size; done += checkBlockSize)
    {
        const int n = (int) juce::jmin ((juce::int64) checkBlockSize, size - done);
        if (! readUpdateData (updateBuffer, n))
            return false; // a part that cannot be read whole has no sum
        sums.add (updateBuffer, (size_t) n);
    }
    // The outputs are written only after the whole part has been summed, so a failed read leaves
    // the caller's values unchanged.
    wordSum = sums.wordSum;
    byteSum = sums.byteSum;
    return true;
}

void MainContentComponent::refuseUpdateSource (const juce::String& text)
{
    // The refusal closes the source but sets no update state, so nothing has to be undone.
    showAlertBox ("Error", text, "EXIT");
    closeUpdateSource();
}

//==============================================================================
// Checking the source and asking the user.

void MainContentComponent::openUpdateFile (int firstStage)
{
    int stage = firstStage;
    // The log is cleared and any earlier source is closed before a new one is opened, so no
    // earlier file handle is left open.
    midiLog->clearLog();
    closeUpdateSource();

    if (! useBuiltInImage)
    {
        updateFile.reset (FileAccess::openFile (updateFilePath, "rb"));
        if (updateFile == nullptr)
        {
            showAlertBox ("Error", "Error opening file!", "EXIT");
            return;
        }
    }

    // Both the image position and the loader position start at 0, and the size is measured once
    // here for findLayout.
    imagePosition = 0;
    updatePosition = 0;
    updateSourceSize = getUpdateSourceSize();

    Layout layout;
    // The size alone selects the layout: which parts are present, their sizes and the progress
    // marks for each stage.
    if (! findLayout (updateSourceSize, layout))
    {
        refuseUpdateSource ("File size is not correct!");
        return;
    }

    updateParts = layout.parts;
    resourceSize = layout.resourceSize;
    // Firmware 1 has a fixed size when it is present. Without it the size is 0, so firmware 2
    // begins right after the resource data.
    firmware1Size = (layout.parts & PartFirmware1) != 0 ? firmware1PartSize : 0;
    firmware2Size = layout.firmware2Size;
    progressAfterResource = layout.progressAfterResource;
    progressAfterFirmware1 = layout.progressAfterFirmware1;
    progressAtFlashStart = layout.progressAtFlashStart;
    const juce::int64 firmware2Start = resourceSize + firmware1Size;

    juce::uint16 wordSum = 0, byteSum = 0;
    // In update mode only firmware 2 can be written, so the resource and firmware 1 checks are
    // skipped.
    if (stage != StageFirmware2)
    {
        if ((updateParts & PartResource) != 0)
        {
            const bool read = sumUpdatePart (0, resourceSize, wordSum, byteSum);
            // The byte sum is kept even when the word sum fails. At the end of the part it is
            // compared with the sum the instrument sends back.
            resourceByteSum = byteSum;
            if (! read || wordSum != expectedWordSum (PartResource, resourceSize))
            {
                logStatus ("The checksum of resource data is not correct! Ignore");
                // A part that fails its checksum is dropped from updateParts and the rest are
                // still tried; only the stage choice below decides whether that is enough.
                updateParts &= ~PartResource;
            }
        }
        if ((updateParts & PartFirmware1) != 0)
        {
            const bool read = sumUpdatePart (resourceSize, firmware1Size, wordSum, byteSum);
            firmware1ByteSum = byteSum;
            if (! read || wordSum != expectedWordSum (PartFirmware1, firmware1Size))
            {
                logStatus ("The checksum of firmware 1 is not correct! Ignore");
                updateParts &= ~PartFirmware1;
            }
        }
    }

    if ((updateParts & PartFirmware2) != 0)
    {
        const bool read = sumUpdatePart (firmware2Start, firmware2Size, wordSum, byteSum);
        if (! read || wordSum != expectedWordSum (PartFirmware2, firmware2Size))
        {
            logStatus ("The checksum of firmware 2 is not correct! Ignore");
            updateParts &= ~PartFirmware2;
            // Only a source left empty by firmware 2 ends here; one emptied by the
            // earlier parts is refused by its first stage below.
            if (updateParts == 0)
            {
                refuseUpdateSource ("Not valid update file! Exit 1");
                return;
            }
        }
    }

    if (stage != StageFirmware2)
    {
        if ((updateParts & PartResource) != 0)
        {
            seekUpdateSource (0);
            // The first 10 bytes of the resource data hold its tag, and the version is read from
            // the same buffer.
            if (! readUpdateData (updateBuffer, 10) || ! hasResourceTag (updateBuffer))
            {
                logStatus ("Check resource data ID error! Ignore");
                updateParts &= ~PartResource;
                if (updateParts == 0)
                {
                    refuseUpdateSource ("Not valid update file! Exit 2");
                    return;
                }
            }
            else
            {
                deviceResourceVersion = resourceVersion (updateBuffer);
            }
        }
        if ((updateParts & PartFirmware1) != 0)
        {
            // The firmware 1 tag sits at a fixed offset inside its part, which begins at
            // resourceSize.
            seekUpdateSource (resourceSize + firmware1TagOffset);
            if (! readUpdateData (updateBuffer, 8) || ! hasFirmware1Tag (updateBuffer))
            {
                logStatus ("Check firmware 1 ID error! Ignore");
                updateParts &= ~PartFirmware1;
                if (updateParts == 0)
                {
                    refuseUpdateSource ("Not valid update file! Exit 3");
                    return;
                }
            }
            else
            {
                deviceFirmware1Version = firmware1Version (updateBuffer);
            }
        }
    }

    if ((updateParts & PartFirmware2) != 0)
    {
        // The firmware 2 tag is read as 8 bytes beginning 16 bytes before the end of the part.
        seekUpdateSource (firmware2Start + firmware2Size - 16);
        if (! readUpdateData (updateBuffer, 8) || ! hasFirmware2Tag (updateBuffer))
        {
            logStatus ("Check firmware 2 ID error! Ignore");
            updateParts &= ~PartFirmware2;
            if (updateParts == 0)
            {
                refuseUpdateSource ("Not valid update file! Exit 4");
                return;
            }
        }
        else
        {
            deviceFirmware2Version = firmware2Version (updateBuffer);
        }
    }

    if (stage == StageFirmware2)
    {
        if ((updateParts & PartFirmware2) == 0)
        {
            refuseUpdateSource ("Not valid update file! Exit 6");
            return;
        }
        // In update mode the other parts are removed from updateParts, so continueAfterLoaderPart
        // and the progress marks treat firmware 2 as the whole update.
        updateParts = PartFirmware2;
    }
    else if (stage == StageResource)
    {
        // A connected instrument with firmware 1 starts with the first part that is still valid,
        // in file order: resource data, then firmware 1, then firmware 2.
        if ((updateParts & PartResource) != 0)
            stage = StageResource;
        else if ((updateParts & PartFirmware1) != 0)
            stage = StageFirmware1;
        else if ((updateParts & PartFirmware2) != 0)
            stage = StageFirmware2;
        else
        {
            refuseUpdateSource ("Not valid update file! Exit 5");
            return;
        }
    }
    else if ((updateParts & PartFirmware1) == 0)
    {
        // An instrument without firmware 1 needs it first; no other data may be
        // written in its place.
        refuseUpdateSource ("Not valid update file! Exit 5");
        return;
    }

    // The text lists only the parts still set in updateParts, each with the version that was just
    // read from the source.
    juce::String text (versionText ((std::uint8_t) updateParts, deviceFirmware2Version, deviceFirmware1Version, deviceResourceVersion));
    const juce::String proceed (" \n\n   The update may take several minutes.\n   Do you want to proceed?");

    if (useBuiltInImage)
    {
        // The instrument's versions are those the GLOBAL page shows: the version
        // members hold the source's now, and a declined file's after its check.
        const auto& device = globalPage->getFirmwareVersion();
        const auto imageKey = versionKey (deviceFirmware2Version, deviceFirmware1Version, deviceResourceVersion);
        // The keys compare all three versions as one value. An image that is not newer still
        // allows the update, but the text says so before the question.
        if (imageKey <= versionKey (device[0], device[1], device[2]))
        {
            lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colour (0xFF151515));
            text << "\n\n\n\n\n   You already have the newest version included in this editor.  \n"
                 << proceed;
        }
    }
    else
    {
        lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colour (0xFFEFEFEF));
        text << proceed;
    }

    if (! dialogs.askYesNo (juce::MessageBoxIconType::QuestionIcon, "Update", text, "Yes", "No"))
    {
        // A declined update calls endTransfer on updateActive and closes the source, and the ports
        // are left as they were.
        endTransfer (updateActive);
        closeUpdateSource();
        return;
    }

    // The loader and the flash take the ports over: what runs with the instrument
    // ends now, and a load that was about to start is left to the reload that
    // closing the progress panel starts.
    endTransfersWithLines ("for the update");
    // The pending load-all start is stopped here because the reload after the progress panel takes
    // its place.
    stopTimer (TimerLoadAllStart);
    startTransfer (updateActive);
    // The category manager is toggled through a posted message, so it closes after this handler
    // returns.
    if (categoryManager->isVisible())
        postCustomMessage (this, MsgToggleCategoryManager);
    setMainControlsEnabled (false);

    // Each start function sends its stage's first message and starts its time-out, so replies and
    // time-outs drive the update from here on.
    if (stage == StageFirmware1)
        startFirmware1Update();
    else if (stage == StageFirmware2)
        startFirmware2Update();
    else
        startResourceUpdate();
}

//==============================================================================
// Progress and the end of the process.

void MainContentComponent::showUpdateProgress (double fraction)
{
    // The first progress call shows the panel with its Ok button hidden, so it cannot be closed in
    // the middle of the update.
    if (! updatePanel->isVisible())
    {
        updatePanel->setMessage ("Updating... Please wait!\nDo not switch off or disconnect the device until the process is finished!");
        updatePanel->setVisible (true);
        updatePanel->setButtonVisible (false);
    }

    updatePanel->setProgress (fraction * 100.0);

    // Only finishUpdate(true) passes exactly 1.0, because animateUpdateProgress stops below it.
    // Only then does the GLOBAL page take the source's versions.
    if (fraction == 1.0)
    {
        updatePanel->setMessage ("Update finished, please restart device!\n\nClick [Ok] to restart Editor");
        updatePanel->setButtonVisible (true);
        globalPage->setFirmwareVersion (deviceFirmware2Version, deviceFirmware1Version, deviceResourceVersion);
    }
}

void MainContentComponent::showUpdateFailed()
{
    updatePanel->setMessage ("Update failed! please try again!");
    updatePanel->setButtonVisible (true);
    // Failure can come before any progress has been shown, so the panel is made visible here if it
    // is not already.
    if (! updatePanel->isVisible())
        updatePanel->setVisible (true);
}

void MainContentComponent::finishUpdate (bool succeeded)
{
    closeUpdateSource();
    endTransfer (updateActive);
    // All three update timers are stopped so that no late time-out or animation frame runs after
    // the end; updateActive is already cleared before this point.
    stopTimer (TimerUpdateStep);
    stopTimer (TimerUpdatePorts);
    stopTimer (TimerUpdateProgress);
    // The instrument restarts after an update, written or not: nothing asked
    // before it will be answered, and what answers next answers what is asked
    // after it.
    owedAnswers.forgetAll();

    if (succeeded)
        showUpdateProgress (1.0);
    else
        showUpdateFailed();
}

void MainContentComponent::failUpdateRead (juce::int64 partOffset)
{
    // The offset is the part's own, as in the read-back's check line.
    const auto part = updateStage == StageResource ? "Resource data" : updateStage == StageFirmware1 ? "Firmware 1"
                                                                                                     : "Firmware 2";
    // The offset is printed as eight hex digits, for example " 00002000 " for 8192.
    logStatus (juce::String (part) + " read error! addr: " + juce::String::formatted (" %08x ", (unsigned) partOffset) + "Update failed!");
    finishUpdate (false);
}

void MainContentComponent::animateUpdateProgress()
{
    if (! updateActive)
        return;

    double next = updateProgress;
    int interval = 0;
    // During the resource data the bar moves 0.001 per frame until progressAfterResource. Between
    // the firmware 1 mark and the flash start it moves a tenth of that gap per frame. For example,
    // marks of 0.5 and 0.6 give steps of 0.01. Outside these ranges it stops.
    if (updateProgress < progressAfterResource)
    {
        next = updateProgress + 0.001;
        interval = Waits::resourceProgressFrame;
    }
    else if (updateProgress >= progressAfterFirmware1 && updateProgress < progressAtFlashStart)
    {
        next = updateProgress + (progressAtFlashStart - progressAfterFirmware1) / 10.0;
        interval = Waits::updateProgressFrame;
    }

    // Only the confirmed end of the process may show 1.0, which reads as success.
    if (interval == 0 || next >= 1.0)
        return;

    updateProgress = next;
    showUpdateProgress (updateProgress);
    // Each frame starts the next one, so the animation ends as soon as a range is passed or the
    // update ends.
    startTimer (TimerUpdateProgress, interval);
}

void MainContentComponent::onUpdateStepTimeout()
{
    if (! updateActive)
        return;

    // Because of the pre-increment, the first three time-outs resend the step and the fourth ends
    // the update. The counter is reset only by starting a stage or by an accepted write.
    if (++updateRetries >= updateStepTimeOuts)
    {
        finishUpdate (false);
        return;
    }

    // The firmware 2 stage has its own resend in the flash code.
    if (updateStage == StageFirmware2)
    {
        resendFlashStep();
        return;
    }

    const bool resource = updateStage == StageResource;
    switch (lastUpdateCommand)
    {
        case SysexLoaderCmdStart:
            if (resource)
                sendLoaderMessage (SysexLoaderTargetResource, SysexLoaderCmdStart, nullptr, 0);
            else
                startTimer (TimerUpdateStep, Waits::loaderAnswer); // nothing to resend; the budget still runs
            break;

        case SysexLoaderCmdPrepare:
            sendLoaderMessage (updateStage, SysexLoaderCmdPrepare, nullptr, 0);
            break;

        case SysexLoaderCmdWrite:
            if (resource)
            {
                // A resource write is retried from the position one chunk back, rounded down to a
                // multiple of 8192 and never below 0. For example, 20736 with a 256-byte chunk
                // gives 16384. The new address is sent before the data.
                updatePosition = juce::jmax ((juce::int64) 0, ((updatePosition - loaderChunkSize) / 8192) * 8192);
                seekUpdateSource (updatePosition);
                const auto address = encodeLowFirst ((std::uint32_t) updatePosition);
                sendLoaderMessage (SysexLoaderTargetResource, SysexLoaderCmdAddress, address.data(), (int) address.size());
                sendLoaderWriteStep(); // a failed read ends the update there
            }
            else
            {
                // A firmware 1 write that times out restarts the whole part with a new prepare.
                updatePosition = resourceSize;
                seekUpdateSource (updatePosition);
                sendLoaderMessage (SysexLoaderTargetFirmware1, SysexLoaderCmdPrepare, nullptr, 0);
                lastUpdateCommand = SysexLoaderCmdPrepare;
            }
            break;

        case SysexLoaderCmdFinish:
        {
            // The finish is sent again with the part's size and the longer wait for that part.
            const auto size = encodeLowFirst ((std::uint32_t) (resource ? resourceSize : firmware1Size));
            sendLoaderMessage (updateStage, SysexLoaderCmdFinish, size.data(), (int) size.size());
            startTimer (TimerUpdateStep, resource ? Waits::loaderFinishResource : Waits::loaderFinishFirmware1);
            break;
        }

        default:
            startTimer (TimerUpdateStep, Waits::loaderAnswer);
            break;
    }
}

//==============================================================================
// Loader stages: resource data (target 1) and firmware 1 (target 0).

void MainContentComponent::sendLoaderMessage (int target, int command, const juce::uint8* data, int count)
{
    // The data count is limited to 0 to 255. If buildLoaderMessage returns an empty message,
    // nothing is sent and no time-out starts.
    const auto message = buildLoaderMessage (target, command, data, juce::jlimit (0, 255, count));
    if (message.empty())
        return;

    if (midiOutput != nullptr)
        midiOutput->sendMessageNow (juce::MidiMessage (message.data(), (int) message.size(), 0.0));
    // The time-out starts even when there is no output, so a missing port uses up the retries and
    // the update ends as failed.
    startTimer (TimerUpdateStep, Waits::loaderAnswer);
}

bool MainContentComponent::sendLoaderWriteStep()
{
    // Bytes the file did not give must never be written in their place.
    if (! readUpdateData (updateBuffer, loaderChunkSize))
    {
        // The offset given is counted from the start of the current part.
        failUpdateRead (updateStage == StageResource ? updatePosition : updatePosition - resourceSize);
        return false;
    }
    // The position moves on only after a whole chunk has been read, so a retry can always seek
    // back to it.
    updatePosition += loaderChunkSize;
    const auto data = encodeLoaderWrite (updateBuffer);
    sendLoaderMessage (updateStage, SysexLoaderCmdWrite, data.data(), (int) data.size());
    lastUpdateCommand = SysexLoaderCmdWrite;
    return true;
}

void MainContentComponent::startResourceUpdate()
{
    seekUpdateSource (0);
    updatePosition = 0;
    sendLoaderMessage (SysexLoaderTargetResource, SysexLoaderCmdStart, nullptr, 0);
    updateStage = StageResource;
    lastUpdateCommand = SysexLoaderCmdStart;
    updateRetries = 0;
}

void MainContentComponent::startFirmware1Update()
{
    // Firmware 1 begins at resourceSize, whether or not the resource data was written.
    seekUpdateSource (resourceSize);
    updatePosition = resourceSize;
    sendLoaderMessage (SysexLoaderTargetFirmware1, SysexLoaderCmdPrepare, nullptr, 0);
    lastUpdateCommand = SysexLoaderCmdPrepare;
    updateStage = StageFirmware1;
    updateRetries = 0;
}

void MainContentComponent::continueAfterLoaderPart (bool partWritten)
{
    // After the resource data comes firmware 1 if it is present, and otherwise firmware 2. After
    // firmware 1, the first condition is false, so firmware 2 follows or the update ends.
    if (updateStage == StageResource && (updateParts & PartFirmware1) != 0)
    {
        // A skipped resource part does not move the bar to the resource mark.
        if (partWritten)
            showUpdateProgress (progressAfterResource);
        startFirmware1Update();
    }
    else if ((updateParts & PartFirmware2) != 0)
    {
        if (partWritten)
            showUpdateProgress (progressAfterFirmware1);
        startFirmware2Update();
    }
    else
    {
        finishUpdate (true);
    }
}

void MainContentComponent::handleLoaderReply (const juce::uint8* bytes)
{
    if (! updateActive || bytes == nullptr)
        return;

    const int target = bytes[5];
    const int reply = bytes[6];
    // A reply counts only if it answers the last command sent. Its target must also match
    // updateStage, which is the value those commands were sent with, except for the start reply.
    // Any other message is ignored and the time-out keeps running.
    if (reply != lastUpdateCommand + 1 || (target != updateStage && reply != SysexLoaderCmdStart + 1))
        return;

    // The time-out is stopped before each case, and each case then sends its next message or ends
    // the update.
    stopTimer (TimerUpdateStep);
    const bool resource = updateStage == StageResource;
    const juce::int64 partEnd = resource ? resourceSize : resourceSize + firmware1Size;

    switch (reply)
    {
        case SysexLoaderCmdStart + 1:
            // If the resource start reply carries four zero bytes, the resource part is skipped
            // without being written, and the update moves on to the next part.
            if (resource && bytes[7] == 0 && bytes[8] == 0 && bytes[9] == 0 && bytes[10] == 0)
            {
                continueAfterLoaderPart (false);
                return;
            }
            sendLoaderMessage (updateStage, SysexLoaderCmdPrepare, nullptr, 0);
            lastUpdateCommand = SysexLoaderCmdPrepare;
            showUpdateProgress (0.0);
            break;

        case SysexLoaderCmdPrepare + 1:
            sendLoaderWriteStep();
            break;

        case SysexLoaderCmdWrite + 1:
            // A non-zero status makes the step time out at once, so the write is resent through
            // the retry path and counts against the retries.
            if (bytes[7] != 0)
            {
                startTimer (TimerUpdateStep, Waits::updateAtOnce);
                return;
            }
            updateRetries = 0;
            // The bar is updated only at 4096-byte boundaries within a part. For resource data it
            // reaches only 90% of the resource mark, and the animation fills the rest while the
            // instrument finishes. For example, byte 4096 of 40960 with a mark of 0.3 gives 0.027.
            if (updatePosition < partEnd)
            {
                if (! sendLoaderWriteStep())
                    return;
                if (resource && updatePosition % 4096 == 0)
                {
                    updateProgress = (double) updatePosition / (double) resourceSize * progressAfterResource * 0.9;
                    showUpdateProgress (updateProgress);
                }
                else if (! resource && (updatePosition - resourceSize) % 4096 == 0)
                {
                    // Firmware 1 moves the bar from the resource mark up to 0.002 below the
                    // firmware 1 mark.
                    updateProgress = progressAfterResource
                                   + (progressAfterFirmware1 - 0.002 - progressAfterResource)
                                         * (double) (updatePosition - resourceSize) / (double) firmware1Size;
                    showUpdateProgress (updateProgress);
                }
            }
            else
            {
                const auto size = encodeLowFirst ((std::uint32_t) (resource ? resourceSize : firmware1Size));
                sendLoaderMessage (updateStage, SysexLoaderCmdFinish, size.data(), (int) size.size());
                lastUpdateCommand = SysexLoaderCmdFinish;
                startTimer (TimerUpdateStep, resource ? Waits::loaderFinishResource : Waits::loaderFinishFirmware1);
                // With 4 time-outs and 2 finish copies, the counter starts at 2. The next time-out
                // resends the finish, and the one after that ends the update.
                updateRetries = updateStepTimeOuts - finishTimeOuts;
                if (resource)
                    startTimer (TimerUpdateProgress, Waits::resourceProgressFrame);
            }
            break;

        case SysexLoaderCmdFinish + 1:
        {
            const auto deviceSum = loaderReplySum (bytes);
            const auto expected = resource ? resourceByteSum : firmware1ByteSum;
            // loaderSumAccepted compares the instrument's sum with the byte sum from
            // openUpdateFile, and is told whether this is the resource part.
            if (loaderSumAccepted (deviceSum, expected, resource))
            {
                continueAfterLoaderPart (true);
                return;
            }
            logStatus ((resource ? "Resource data checksum: " : "Firmware 1 checksum: ")
                       + juce::String::formatted ("%04x", (unsigned) deviceSum) + " error! Update failed! need:"
                       + juce::String::formatted ("%04x", (unsigned) expected));
            finishUpdate (false);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
// Double-click revert of one patch parameter to its stored value.

void MainContentComponent::refreshParamFromMemory (int param)
{
    // Nothing is reverted for an index out of range, or while the patch memory has not been fully
    // received.
    if (! juce::isPositiveAndBelow (param, numPatchParams) || ! patchMemory.isComplete())
        return;

    const auto* values = patchMemory.slot (currentBank, currentPatch);
    const int stored = values[param];
    const auto async = juce::sendNotificationAsync;

    // Parameters 106 and 107 form one control: 106 is the high part and the low 7 bits of 107 are
    // the low part. For example, 3 and 10 give 3 * 128 + 10 = 394. The patch is marked modified
    // even when nothing differs.
    if (param == 106)
    {
        const int stored107 = values[107];
        if ((stored != editBuffer[106] || stored107 != editBuffer[107]) && paramControl[106] != nullptr)
            paramControl[106]->setValue (stored * 128 + (stored107 & 0x7F), async);
        markModified();
        return;
    }

    // An unchanged value returns without marking the patch modified.
    if (stored == editBuffer[param])
        return;

    // The edit buffer is written before the control, so the async notification sees the stored
    // value already in place.
    editBuffer[param] = stored;

    auto setSlider = [this, param] (int value) {
        if (paramControl[(size_t) param] != nullptr)
            paramControl[(size_t) param]->setValue (value, async);
    };
    auto setCombo = [this, param] (int index) {
        if (paramCombo[(size_t) param] != nullptr)
            paramCombo[(size_t) param]->setSelectedItemIndex (index, async);
    };

    // clang-format off
    switch (param)
    {
        case 27: case 28: case 30: case 31: case 33: case 34: case 111: case 112:
            // These parameters are shown centred on 0: a stored 64 shows as 0, and a stored 0
            // shows as -64.
            setSlider (stored - 64);
            break;
        case 38: case 43: case 48:
            // Rate controls get the raw stored value through their own setter.
            if (paramRateControl[(size_t) param] != nullptr)
                paramRateControl[(size_t) param]->setRateValue (stored, true);
            break;
        case 0: case 26: case 29: case 32: case 37: case 42: case 47: case 104: case 105:
            setCombo (stored);
            break;
        case 114:
            if (! paramExtraControls[114].isEmpty() && paramExtraControls[114][0] != nullptr)
                // A button notifies only synchronously; its page posts the change.
                paramExtraControls[114][0]->setToggleState (stored >= 64, juce::sendNotification);
            break;
        default:
            // From 52 to 99 the parameters come in groups of three: the first two of each group
            // are combo boxes and the third is a slider. For example, 52 and 53 are combos and 54
            // is a slider.
            if (param >= 52 && param <= 99 && (param - 52) % 3 != 2)
                setCombo (stored);
            else
                setSlider (stored);
            break;
    }
    // clang-format on

    markModified();
}
