/*
 * Plays the instrument in the update tests. respond drops anything without the expected header or
 * with the wrong mode, and stepOf classifies what remains as a Step. plannedFault and then
 * pageFault decide whether the message goes unanswered or is refused. loader or flashReply then
 * applies the message's effect to loaderMemory or flash and builds the reply frames. Occurrence
 * counts, the write address, the read-back cursor and the pending test-block flag persist between
 * calls, so messages must arrive in dialogue order. A Sector message with a zero flag sets the
 * address that the following page writes fill.
 */
#include "support/UpdateModel.h"

#include "update/UpdateFormat.h"

#include <algorithm>

namespace nelvor::test
{
namespace
{
// Builds header, model byte, body and F7; each body int is narrowed to a byte, so callers keep
// values within 7 bits.
Bytes reply (int model, std::initializer_list<int> body)
{
    Bytes m { 0xF0, 0x00, 0x20, 0x54, (juce::uint8) model };
    for (auto b : body)
        m.push_back ((juce::uint8) b);
    m.push_back (0xF7);
    return m;
}

// Flash status reply; the code here sends 0 for done and 1 for refused.
Bytes flashStatus (int status) { return reply (0x7D, { 0x00, status }); }

// Joins four 7-bit groups, most significant first, into a 28-bit value: 00 18 00 00 gives 0x18 <<
// 14 = 0x60000.
std::uint32_t highFirst (const Bytes& m, size_t at)
{
    return ((std::uint32_t) m[at] << 21) | ((std::uint32_t) m[at + 1] << 14) | ((std::uint32_t) m[at + 2] << 7) | m[at + 3];
}

// Same groups, least significant first: 00 00 40 00 gives 0x40 << 14 = 0x100000.
std::uint32_t lowFirst (const Bytes& m, size_t at)
{
    return (std::uint32_t) m[at] | ((std::uint32_t) m[at + 1] << 7) | ((std::uint32_t) m[at + 2] << 14) | ((std::uint32_t) m[at + 3] << 21);
}

} // namespace

Bytes UpdateModel::nextReadBackReply()
{
    // Every reply carries the full count; bytes past the end of flash stay zero, and
    // corruptReadBack entries replace the real byte at their offset.
    const size_t count = (size_t) readBackReplyBytes;
    Bytes data (count, 0);
    for (size_t i = 0; i < count && readCursor + i < flash.size(); ++i)
    {
        auto c = corruptReadBack.find (readCursor + i);
        data[i] = c != corruptReadBack.end() ? c->second : flash[readCursor + i];
    }
    // The cursor advances by the full count even past flash. With the default 4096 bytes per
    // reply, every reply lands on a page boundary and gets the four extra bytes; with other
    // counts, only replies that end exactly on a multiple of 4096 get them.
    readCursor += count;
    // Such a port closes each page with four bytes that are not flash content.
    if (fmidiPort && readCursor % 4096 == 0)
        data.insert (data.end(), 4, 0x55);

    // Flash content goes out packed seven-in-eight behind the read-back header.
    auto body = UpdateFormat::packSevenInEight (data.data(), (int) data.size());
    Bytes r { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x01, 0x00 };
    // Reserving first also spares an optimised MinGW build GCC 12's false
    // -Warray-bounds report on the insert.
    r.reserve (r.size() + body.size() + 1);
    r.insert (r.end(), body.begin(), body.end());
    r.push_back (0xF7);
    return r;
}

void UpdateModel::fault (Step step, Fault kind, int after, int times)
{
    // times < 0 stores to = -1 for ever; after 2, times 3 covers occurrences 2, 3 and 4.
    planned.push_back ({ step, kind, after, times < 0 ? -1 : after + times });
}

const UpdateModel::Fault* UpdateModel::plannedFault (Step step)
{
    // The step is counted whether or not a fault matches, so onStep's occurrence index matches
    // this count. The first matching plan in insertion order wins.
    const int n = occurrences[step]++;
    for (const auto& p : planned)
    {
        if (p.step == step && n >= p.from && (p.to < 0 || n < p.to))
        {
            ++faultsApplied;
            return &p.kind;
        }
    }
    return nullptr;
}

void UpdateModel::faultPage (size_t offset, Fault kind, int times)
{
    // A later call for the same offset replaces the earlier one. The key must equal writeAddress
    // exactly as the Sector message set it, and a count that reaches 0 stops the fault.
    pageFaults[offset] = { kind, times };
}

const UpdateModel::Fault* UpdateModel::pageFault()
{
    auto p = pageFaults.find (writeAddress);
    if (p == pageFaults.end() || p->second.left == 0)
        return nullptr;
    if (p->second.left > 0)
        --p->second.left;
    ++faultsApplied;
    return &p->second.kind;
}

// Callers must ensure m has at least seven bytes, which respond checks. For loader messages,
// target 1 is the resource and any other target is firmware 1; Start always counts as
// ResourceStart, and the offset message 0x0C is no step.
bool UpdateModel::stepOf (const Bytes& m, Step& step) const
{
    if (m[4] == 0x7B)
    {
        const bool resource = m[5] == 1;
        switch (m[6])
        {
            case 0x00: step = Step::ResourceStart; return true;
            case 0x02: step = resource ? Step::ResourcePrepare : Step::Firmware1Prepare; return true;
            case 0x06: step = resource ? Step::ResourceWrite : Step::Firmware1Write; return true;
            case 0x08: step = resource ? Step::ResourceFinish : Step::Firmware1Finish; return true;
            default: return false;
        }
    }
    switch (m[5])
    {
        case 0x00: step = Step::Next; return true;
        // While a test block is pending, its write is covered by the TestBlock step's fault
        // instead of being counted as a page write.
        case 0x01: step = Step::PageWrite; return ! testWritePending; // a test block counts with its WriteBegin
        // Only a Sector message whose flag byte is 1 starts a read-back; one with flag 0 only sets
        // the write address and is no step.
        case 0x02: step = Step::ReadBack; return m.size() > 10 && m[10] == 1;
        case 0x03: step = Step::TestBlock; return true;
        case 0x04: step = Step::Erase; return true;
        case 0x05: step = Step::TestCheck; return true;
        case 0x08:
        case 0x0A: step = Step::EnterUpdate; return true;
        default: return false;
    }
}

std::vector<Bytes> UpdateModel::respond (const Bytes& sent)
{
    if (sent.size() < 7 || sent[0] != 0xF0 || sent[1] != 0x00 || sent[2] != 0x20 || sent[3] != 0x54)
        return {};
    if (sent[4] != 0x7B && sent[4] != 0x7D)
        return {};
    // This is recorded before the current message's fault is counted, so the message that received
    // the first fault is not in afterFault; everything after it is.
    if (faultsApplied > 0)
        afterFault.push_back (sent);

    // Outside update mode, flash messages get no answer; only the two enter commands switch the
    // mode, and they too go unanswered.
    if (sent[4] == 0x7D && ! inUpdateMode)
    {
        if (sent[5] == 0x08 || sent[5] == 0x0A)
        {
            inUpdateMode = true;
            if (onEnterUpdate != nullptr)
                onEnterUpdate();
        }
        return {};
    }
    // In update mode the loader dialogue is silent.
    if (sent[4] == 0x7B && inUpdateMode)
        return {};

    Step step {};
    const bool known = stepOf (sent, step);
    const Fault* fault = known ? plannedFault (step) : nullptr;
    // The count was already raised in plannedFault, hence the minus one.
    if (known && onStep != nullptr)
        onStep (step, occurrences[step] - 1);
    // Page faults apply only when no planned fault already matched.
    if (known && fault == nullptr && step == Step::PageWrite)
        fault = pageFault();
    return sent[4] == 0x7B ? loader (sent, fault) : flashReply (sent, fault);
}

// Memory and write offset are kept per target byte m[5].
std::vector<Bytes> UpdateModel::loader (const Bytes& m, const Fault* fault)
{
    const int target = m[5];
    auto& memory = loaderMemory[target];
    std::vector<Bytes> out;
    switch (m[6])
    {
        case 0x00:
            out = { reply (0x7B, { target, 0x01, startSaysUpToDate ? 0 : 1, 0, 0, 0 }) };
            break;
        case 0x02:
            loaderOffset[target] = 0;
            out = { reply (0x7B, { target, 0x03 }) };
            break;
        case 0x0C:
            loaderOffset[target] = lowFirst (m, 7);
            // Returns before the fault check at the end, so an offset message is answered even
            // when its step would be faulted.
            return { reply (0x7B, { target, 0x0D }) };
        case 0x06:
        {
            // A refused write stores nothing and answers with status 1.
            if (fault != nullptr && *fault == Fault::Refuse)
                return { reply (0x7B, { target, 0x07, 1 }) };
            auto& offset = loaderOffset[target];
            if (memory.size() < offset + 32)
                memory.resize (offset + 32);
            for (size_t i = 0; i < 32; ++i)
                memory[offset + i] = (juce::uint8) (m[7 + 2 * i] | (m[8 + 2 * i] << 7));
            offset += 32;
            out = { reply (0x7B, { target, 0x07, 0 }) };
            break;
        }
        case 0x08:
        {
            // The sum covers the size given in the message, clipped to what was written. It
            // reports the low 16 bits as two pairs: 0x12FE goes out as 7E 01 12 00.
            const auto size = (size_t) lowFirst (m, 7);
            unsigned sum = 0;
            for (size_t i = 0; i < size && i < memory.size(); ++i)
                sum += memory[i];
            sum += finishSumError[target];
            const int lo = (int) (sum & 0xFF), hi = (int) ((sum >> 8) & 0xFF);
            out = { reply (0x7B, { target, 0x09, lo & 0x7F, lo >> 7, hi & 0x7F, hi >> 7 }) };
            break;
        }
        default:
            break;
    }
    // A Silent fault drops the reply even though the effect was applied; a Refuse on any step
    // other than Write also ends here unanswered.
    return fault != nullptr ? std::vector<Bytes>() : out;
}

std::vector<Bytes> UpdateModel::flashReply (const Bytes& m, const Fault* fault)
{
    const bool refused = fault != nullptr && *fault == Fault::Refuse;
    // The packed body lies between the command byte and the closing F7.
    const Bytes packed (m.begin() + 6, m.end() - 1);
    std::vector<Bytes> out;

    switch (m[5])
    {
        case 0x08: out = { reply (0x7D, { 0x09, 0 }) }; break;
        case 0x0A: out = { reply (0x7D, { 0x0B, 0 }) }; break;
        case 0x03:
            testWritePending = true; // the block follows at once, refused or not
            out = { flashStatus (refused ? 1 : 0) };
            break;
        case 0x05: out = { flashStatus (refused ? 1 : 0) }; break;
        case 0x04:
        {
            if (refused)
                return { flashStatus (1) };
            // Erase takes a word address. Doubling it gives the byte offset, and 0x20000 bytes
            // from there are set to FF, clipped at the end of flash.
            const auto word = highFirst (m, 6);
            erasedWordAddresses.push_back (word);
            for (size_t i = (size_t) word * 2; i < (size_t) word * 2 + 0x20000 && i < flash.size(); ++i)
                flash[i] = 0xFF;
            out = { flashStatus (0) };
            break;
        }
        case 0x01:
        {
            const auto data = UpdateFormat::unpackSevenInEight (packed.data(), (int) packed.size());
            // The test block that follows TestBlock is stored but not written to flash, and it
            // neither advances writeAddress nor counts as a page write.
            if (testWritePending)
            {
                // Answered by the status to WriteBegin; kept as received.
                testWritePending = false;
                testBlocks.push_back (data);
                return {};
            }
            if (refused)
                return { flashStatus (1) };
            // Copying stops at the end of flash, but writeAddress still advances by the full
            // unpacked size, so consecutive writes fill consecutive pages.
            for (size_t i = 0; i < data.size() && writeAddress + i < flash.size(); ++i)
                flash[writeAddress + i] = data[i];
            writeAddress += data.size();
            ++pageWrites;
            out = { flashStatus (0) };
            break;
        }
        case 0x02:
        {
            // Word address doubled to a byte offset; m[10] is the read flag.
            const size_t offset = (size_t) highFirst (m, 6) * 2;
            if (m[10] == 0)
            {
                writeAddress = offset;
                return {};
            }
            readCursor = offset;
            reading = true;
            out = { nextReadBackReply() };
            break;
        }
        case 0x00:
            // Next is ignored until a read-back has started.
            if (! reading)
                return {};
            out = { nextReadBackReply() };
            break;
        default:
            return {};
    }

    // A refusal is a status; a step that answers otherwise just goes unanswered.
    const bool answersWithStatus = m[5] == 0x03 || m[5] == 0x05;
    // A Silent fault drops any reply. A Refuse keeps status 1 only for TestBlock and TestCheck;
    // Erase and page writes already returned their refusal above.
    return fault != nullptr && ! (refused && answersWithStatus) ? std::vector<Bytes>() : out;
}
} // namespace nelvor::test
