// The firmware 2 stage of the update: the update-mode ports, entering update
// mode, the flash test, erasing, page writes and the read-back comparison.

#include "app/MainContentComponent.h"

#include "pages/settings/allOther.h"
#include "resources/UpdateImageData.h"
#include "update/UpdateFormat.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"

#include <cstring>

using namespace UpdateFormat;

namespace
{
// Both update port names are matched exactly; the second one also sets sUpdatePort in the two open
// methods below.
bool isUpdatePortName (const juce::String& name)
{
    return name == "KVORB-FMIDI" || name == "KVORB S-Update";
}

// The two data bytes sent with either enter-update command, both in scanUpdatePorts and in
// startFirmware2Update.
const juce::uint8 enterUpdateData[2] = { 0x01, 0x01 };
} // namespace

//==============================================================================
// Update-mode ports

void MainContentComponent::openUpdateOutput()
{
    const auto names = midiDevices.getOutputNames();
    fillDeviceList (*deviceOutCombo, names);
    // The old output is closed before the search, so when no update port is listed the output
    // stays closed and ConnectionUpdateOutputOpen stays unset.
    midiOutput.reset();

    for (int i = 0; i < names.size(); ++i)
    {
        if (! isUpdatePortName (names[i]))
            continue;

        // Only the first update port in the list is used, and sUpdatePort follows its name even
        // when openOutput gave nullptr.
        deviceOutCombo->setSelectedItemIndex (i, juce::dontSendNotification);
        midiOutput = midiDevices.openOutput (i);
        if (midiOutput != nullptr)
            connectionState |= ConnectionUpdateOutputOpen;
        sUpdatePort = names[i] == "KVORB S-Update";
        return;
    }

    // With no update port the first listed output is selected with an asynchronous notification,
    // unlike the silent selection above, so the combo's own change handling runs later.
    if (! names.isEmpty())
        deviceOutCombo->setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void MainContentComponent::openUpdateInput()
{
    // Any open input is closed first; like the output, the input then stays closed when no update
    // port is listed or the first one fails to open.
    closeMidiInput();
    const auto names = midiDevices.getInputNames();
    fillDeviceList (*deviceInCombo, names);

    for (int i = 0; i < names.size(); ++i)
    {
        if (! isUpdatePortName (names[i]))
            continue;

        midiInput = midiDevices.openInput (i, this);
        if (midiInput != nullptr)
        {
            midiInput->start();
            deviceInCombo->setSelectedItemIndex (i, juce::dontSendNotification);
            midiInputIndex = i;
            connectionState |= ConnectionUpdateInputOpen;
            globalPage->setProductName (names[i]);
            sUpdatePort = names[i] == "KVORB S-Update";
        }
        return;
    }
}

void MainContentComponent::scanUpdatePorts()
{
    if (! updateActive)
        return;

    // Both are cleared so that they reflect only what this scan's two opens set.
    connectionState = 0;
    sUpdatePort = false;
    openUpdateOutput();
    openUpdateInput();

    // On the alternative port its own enter command goes out twice; lastUpdateCommand records
    // which command was sent, because handleFlashStatus and resendFlashStep switch on it.
    if (sUpdatePort)
    {
        sendFlashMessage (SysexFlashCmdEnterUpdateAlt, enterUpdateData, 2);
        sendFlashMessage (SysexFlashCmdEnterUpdateAlt, enterUpdateData, 2);
        lastUpdateCommand = SysexFlashCmdEnterUpdateAlt;
    }
    else
    {
        sendFlashMessage (SysexFlashCmdEnterUpdate, enterUpdateData, 2);
        lastUpdateCommand = SysexFlashCmdEnterUpdate;
    }
    updateStage = StageFirmware2;

    // connectionState holds only this scan's flags, and until it equals ConnectionUpdateMode the
    // scan repeats after Waits::updatePortScan; handleFlashReply stops that timer once the
    // instrument answers in update mode.
    if (connectionState != ConnectionUpdateMode)
        startTimer (TimerUpdatePorts, Waits::updatePortScan);
}

//==============================================================================
// Senders

void MainContentComponent::sendFlashMessage (int command, const juce::uint8* data, int count)
{
    // Without an output the message is dropped but the answer time-out still starts, so a missing
    // port ends in a time-out rather than a wait for ever.
    const auto message = buildFlashMessage (command, data, count);
    if (midiOutput != nullptr)
        midiOutput->sendMessageNow (juce::MidiMessage (message.data(), (int) message.size(), 0.0));
    // Every send restarts TimerUpdateStep, so the time-out counts from the last message; after two
    // sends in a row only the second one's wait runs.
    startTimer (TimerUpdateStep, Waits::flashAnswer);
}

void MainContentComponent::sendFlashAddress()
{
    // The block at skippedBlockWordAddress is never addressed: with eraseBlockWords of, say, 2048
    // and flashAddress at that address, the message names the next block and flashAddress ends
    // 4096 words past the skipped one.
    if (flashAddress == skippedBlockWordAddress)
        flashAddress = skippedBlockWordAddress + eraseBlockWords;
    const auto address = encodeHighFirst ((std::uint32_t) flashAddress);
    sendFlashMessage (SysexFlashCmdAddress, address.data(), (int) address.size());
    // flashAddress is a word address advanced after sending, so it names the next block;
    // resendFlashStep takes one block off to repeat the last one.
    flashAddress += eraseBlockWords;
}

void MainContentComponent::sendFlashSector (juce::int64 wordAddress, int mode)
{
    auto data = encodeHighFirst ((std::uint32_t) wordAddress);
    // The mode byte follows the address; this file passes 0 before pages are written and 1 before
    // they are read back.
    data.push_back ((juce::uint8) mode);
    sendFlashMessage (SysexFlashCmdSector, data.data(), (int) data.size());
}

const juce::uint8* MainContentComponent::getFlashTestBlock() const
{
    // flashTestIndex picks the test block; handleFlashStatus tries indices 0 to 3.
    return UpdateImageData::getFlashTestBlock (flashTestIndex);
}

void MainContentComponent::sendFlashTestBlock()
{
    // WriteBegin and the page go out back to back; the status that answers them is handled as
    // WriteBegin's, because lastUpdateCommand names it.
    sendFlashMessage (SysexFlashCmdWriteBegin, nullptr, 0);
    sendFlashMessage (SysexFlashCmdWrite, flashPageData, flashPageSize);
    lastUpdateCommand = SysexFlashCmdWriteBegin;
    updateStage = StageFirmware2;
    updateRetries = 0;
}

//==============================================================================
// The firmware 2 stage

void MainContentComponent::startFirmware2Update()
{
    // The source holds the resource and firmware 1 ahead of firmware 2, so reading starts at their
    // summed size.
    seekUpdateSource (resourceSize + firmware1Size);
    updatePosition = 0;

    // Both start clear, so the first acknowledged page counts as progress.
    flashBlockReErased = false;
    flashWrittenTo = 0;
    const int command = sUpdatePort ? SysexFlashCmdEnterUpdateAlt : SysexFlashCmdEnterUpdate;
    sendFlashMessage (command, enterUpdateData, 2);
    lastUpdateCommand = command;
    updateStage = StageFirmware2;
    updateRetries = 0;

    // No step time-out runs here: the port scan timer repeats until an update-mode reply, and the
    // progress timer animates from progressAfterFirmware1 until the flash test passes, where
    // handleFlashStatus stops it.
    stopTimer (TimerUpdateStep);
    startTimer (TimerUpdatePorts, Waits::updatePortScan);
    updateProgress = progressAfterFirmware1;
    startTimer (TimerUpdateProgress, Waits::updateProgressFrame);
}

void MainContentComponent::handleFlashReply (const juce::uint8* bytes, int length)
{
    // Flash messages answer only the firmware 2 stage; one that arrives while a
    // loader part is written must not touch that step's time-out.
    if (! updateActive || updateStage != StageFirmware2 || bytes == nullptr || length < 7)
        return;

    stopTimer (TimerUpdateStep);

    // Byte 5 holds the reply class; the seven-byte guard above keeps it and the byte after it in
    // range.
    const int replyClass = bytes[5];
    if (replyClass == SysexFlashReplyUpdateMode || replyClass == SysexFlashReplyUpdateModeAlt)
    {
        // An update-mode reply, in either form, ends the port scan and starts the flash test with
        // test block 0.
        stopTimer (TimerUpdatePorts);
        flashTestIndex = 0;
        flashPageData = getFlashTestBlock();
        sendFlashTestBlock();
        return;
    }

    // A status needs its status byte: a bare frame must not read as "done".
    if (replyClass == SysexFlashReplyStatus && length >= 8)
    {
        handleFlashStatus (bytes[6]);
        return;
    }

    // Data replies count only during read-back and only after a sector request; any other falls
    // through and restarts the time-out.
    if (replyClass == SysexFlashReplyData && flashVerifying != 0 && lastUpdateCommand == SysexFlashCmdSector)
    {
        handleFlashReadBack (bytes, length);
        return;
    }

    // Anything else is not an answer to the step: its time-out runs on.
    startTimer (TimerUpdateStep, Waits::flashAnswer);
}

void MainContentComponent::handleFlashStatus (int status)
{
    const int last = lastUpdateCommand;
    // g is the progress shown when flashing began; erase, write and read-back share the rest as
    // 20, 40 and 40 percent.
    const double g = progressAtFlashStart;
    const auto firmware2Start = resourceSize + firmware1Size;

    if (status != 0)
    {
        // A non-zero status after a command whose value lies from Write to Address fires the step
        // timer after Waits::updateAtOnce instead of a full answer wait.
        if (last >= SysexFlashCmdWrite && last <= SysexFlashCmdAddress)
        {
            startTimer (TimerUpdateStep, Waits::updateAtOnce);
        }
        else if (last == SysexFlashCmdTestCheck)
        {
            // A failed test check moves to the next test block through sendFlashTestBlock, which
            // also resets updateRetries; indices 0 to 3 are tried.
            if (++flashTestIndex < 4)
            {
                flashPageData = getFlashTestBlock();
                sendFlashTestBlock();
            }
            else
            {
                finishUpdate (false); // every test block failed
            }
        }
        else
        {
            startTimer (TimerUpdateStep, Waits::flashAnswer);
        }
        return;
    }

    // A zero status advances from the step just answered: test block to test check, passed check
    // to erasing from address 0, erase to the next block or the first page, page or sector to the
    // next page or the read-back.
    switch (last)
    {
        case SysexFlashCmdWriteBegin:
        {
            const juce::uint8 zeros[2] = { 0, 0 };
            // The acknowledged test block is checked with two zero data bytes; a passing check
            // starts the erase, a failing one the next test block.
            sendFlashMessage (SysexFlashCmdTestCheck, zeros, 2);
            lastUpdateCommand = SysexFlashCmdTestCheck;
            updateRetries = 0;
            break;
        }

        case SysexFlashCmdTestCheck:
            // The animated progress ends here; from now on progress follows flashAddress and
            // updatePosition.
            stopTimer (TimerUpdateProgress);
            flashAddress = 0;
            sendFlashAddress();
            lastUpdateCommand = SysexFlashCmdAddress;
            updateRetries = 0;
            flashVerifying = 0;
            break;

        case SysexFlashCmdAddress:
            // flashAddress counts words and firmware2Size bytes, so erasing ends after
            // firmware2Size / 2 words; with g of 0.4 and flashAddress at firmware2Size / 4 the bar
            // shows 0.4 + 0.6 * 0.2 * 0.5 = 0.46.
            if (flashAddress < firmware2Size / 2)
            {
                updateProgress = g + (1.0 - g) * 0.2 * (2.0 * (double) flashAddress / (double) firmware2Size);
                showUpdateProgress (updateProgress);
                sendFlashAddress();
            }
            else
            {
                // Writing starts from the beginning of firmware 2: sector 0 in write mode and the
                // first page go out together, and updatePosition then points past that page.
                updatePosition = 0;
                flashWrittenTo = 0;
                seekUpdateSource (firmware2Start);
                flashAddress = 0;
                sendFlashSector (0, 0);
                if (! readUpdateData (updateBuffer, flashPageSize))
                {
                    failUpdateRead (0);
                    return;
                }
                updatePosition = flashPageSize;
                sendFlashMessage (SysexFlashCmdWrite, updateBuffer, flashPageSize);
                lastUpdateCommand = SysexFlashCmdWrite;
                updateRetries = 0;
            }
            break;

        case SysexFlashCmdWrite:
        case SysexFlashCmdSector:
            // During the read-back nothing may be written again.
            if (flashVerifying != 0)
            {
                startTimer (TimerUpdateStep, Waits::flashAnswer);
                break;
            }
            // Only a page beyond every one acknowledged before is progress. The
            // erase of a block written again, and the pages before the failing one
            // in that block, are not: else a page that never takes, anywhere but
            // first in its block, would be retried for ever.
            if (! flashBlockReErased && updatePosition > flashWrittenTo)
            {
                flashWrittenTo = updatePosition;
                updateRetries = 0;
            }
            // The flag is cleared after this one answer, so only the first answer after a re-erase
            // is kept from counting.
            flashBlockReErased = false;
            // After the last page the read-back starts at word 0 in mode 1 with the source
            // rewound; flashVerifying blocks further writes and lets data replies reach
            // handleFlashReadBack.
            if (updatePosition >= firmware2Size)
            {
                sendFlashSector (0, 1);
                seekUpdateSource (firmware2Start);
                updatePosition = 0;
                lastUpdateCommand = SysexFlashCmdSector;
                updateRetries = 0;
                flashVerifying = 1;
                readBackCount = 0;
                break;
            }
            // At skippedBlockOffset writing jumps to afterSkippedBlockOffset: the source seeks
            // there and a sector at its word address, half the byte offset, goes out before the
            // page.
            if (updatePosition == skippedBlockOffset)
            {
                updatePosition = afterSkippedBlockOffset;
                seekUpdateSource (firmware2Start + updatePosition);
                flashAddress = afterSkippedBlockOffset / 2;
                sendFlashSector (flashAddress, 0);
            }
            if (! readUpdateData (updateBuffer, flashPageSize))
            {
                failUpdateRead (updatePosition);
                return;
            }
            sendFlashMessage (SysexFlashCmdWrite, updateBuffer, flashPageSize);
            updatePosition += flashPageSize;
            lastUpdateCommand = SysexFlashCmdWrite;
            // Writing fills 20 to 60 percent of what remains after g; with g of 0.5 and
            // updatePosition at half of firmware2Size that is 0.5 + 0.1 + 0.1 = 0.7.
            updateProgress = g + (1.0 - g) * 0.2 + (1.0 - g) * 0.4 * (double) updatePosition / (double) firmware2Size;
            showUpdateProgress (updateProgress);
            break;

        default:
            startTimer (TimerUpdateStep, Waits::flashAnswer);
            break;
    }
}

void MainContentComponent::handleFlashReadBack (const juce::uint8* bytes, int length)
{
    // The packed data runs from byte 7 to the byte before F7.
    const auto data = unpackSevenInEight (bytes + 7, juce::jmax (0, length - 8));
    auto n = (juce::int64) data.size();

    // readBackCount adds up unpacked bytes across replies until they make one page.
    readBackCount += (int) n;
    if (readBackCount >= flashPageSize && ! sUpdatePort)
    {
        // Such a port ends each page with four bytes that are not flash content.
        readBackCount = 0;
        n = juce::jmax ((juce::int64) 0, n - 4);
    }

    // Never compare beyond the part.
    n = juce::jmin (n, firmware2Size - updatePosition);

    // updateBuffer holds the file's bytes in its first flashPageSize bytes and the flash's in the
    // next flashPageSize, so each round compares at most one page.
    for (juce::int64 done = 0; done < n;)
    {
        const int chunk = (int) juce::jmin ((juce::int64) flashPageSize, n - done);
        // The flash is compared with the file's bytes only, never with filler.
        if (! readUpdateData (updateBuffer, chunk))
        {
            failUpdateRead (updatePosition + done);
            return;
        }
        std::memcpy (updateBuffer + flashPageSize, data.data() + done, (size_t) chunk);

        for (int i = 0; i < chunk; ++i)
        {
            if (updateBuffer[i] == updateBuffer[flashPageSize + i])
                continue;

            // The logged address is that of the first differing byte: with updatePosition 0x400,
            // done 0 and i 3 it is 0x403.
            updatePosition += done + i;
            logStatus ("Check error! addr: " + juce::String::formatted (" %08x ", (unsigned) updatePosition)
                       + "read data: " + juce::String::formatted (" 0x%02x ", (unsigned) updateBuffer[flashPageSize + i])
                       + "should be: " + juce::String::formatted (" 0x%02x ", (unsigned) updateBuffer[i]));
            finishUpdate (false);
            return;
        }
        done += chunk;
    }

    updatePosition += n;
    if (updatePosition >= firmware2Size)
    {
        finishUpdate (true);
        return;
    }

    // Inside a page the instrument is asked for its next piece; at a page boundary a new mode 1
    // sector request names the word address, for example 128 when updatePosition reaches a
    // flashPageSize of 256.
    if (updatePosition % flashPageSize != 0)
    {
        const juce::uint8 zero = 0;
        sendFlashMessage (SysexFlashCmdNext, &zero, 1);
    }
    else
    {
        const double g = progressAtFlashStart;
        flashAddress = updatePosition / 2;
        sendFlashSector (flashAddress, 1);
        // Read-back fills the last 40 percent of what remains after g.
        updateProgress = g + (1.0 - g) * 0.6 + (1.0 - g) * 0.4 * (double) updatePosition / (double) firmware2Size;
        showUpdateProgress (updateProgress);
    }
}

// Repeats the step named by lastUpdateCommand and leaves that value as it is, so the next status
// is taken as that step's answer.
void MainContentComponent::resendFlashStep()
{
    const auto firmware2Start = resourceSize + firmware1Size;
    // A block spans 2 * eraseBlockWords bytes, since flash addresses count words.
    const juce::int64 blockBytes = 2 * eraseBlockWords;

    switch (lastUpdateCommand)
    {
        case SysexFlashCmdWrite:
            // The block of the page that failed is erased and written again. The
            // position is past that page, unless the block's erase is what failed.
            if (! flashBlockReErased)
                updatePosition -= flashPageSize;
            // With eraseBlockWords of 2048, so 4096-byte blocks, and pages of 256, a failed page
            // ending at 4608 steps back to 4352, the block from 4096 is erased at word 2048 and
            // rewritten, and sendFlashAddress leaves flashAddress at 4096.
            updatePosition = juce::jmax ((juce::int64) 0, (updatePosition / blockBytes) * blockBytes);
            seekUpdateSource (firmware2Start + updatePosition);
            sendFlashSector (updatePosition / 2, 0);
            flashAddress = updatePosition / 2;
            sendFlashAddress();
            // The flag keeps the next write answer from counting as progress and, should this
            // erase fail, keeps the next resend from stepping back another page.
            flashBlockReErased = true;
            break;

        case SysexFlashCmdSector:
            if (flashVerifying == 0)
            {
                startTimer (TimerUpdateStep, Waits::flashAnswer);
                break;
            }
            // The comparison restarts at the block start, and the instrument is asked
            // for that same address.
            updatePosition = (updatePosition / blockBytes) * blockBytes;
            flashAddress = updatePosition / 2;
            readBackCount = 0;
            sendFlashSector (flashAddress, 1);
            seekUpdateSource (firmware2Start + updatePosition);
            break;

        case SysexFlashCmdWriteBegin:
        {
            // Sending a test block starts the count afresh, but a resend must not,
            // or a block that is never answered would be sent for ever.
            const int retries = updateRetries;
            sendFlashTestBlock();
            updateRetries = retries;
            break;
        }

        case SysexFlashCmdAddress:
            // sendFlashAddress advanced flashAddress past the block it sent, so one block is taken
            // off to send the same address again.
            flashAddress -= eraseBlockWords;
            sendFlashAddress();
            break;

        default:
            // No resend exists for this step; the time-out keeps counting so that
            // the process ends instead of waiting for ever.
            startTimer (TimerUpdateStep, Waits::flashAnswer);
            break;
    }
}
