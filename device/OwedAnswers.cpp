/*
 * Turns editor messages into what they are owed (Asked::of) and instrument messages into what they
 * answer (Answer::of), then keeps the owed messages in a deque in sending order. Both readers look
 * at the command in byte 6, the sub-command in byte 7 and the bytes after them. sent() appends a
 * message stamped with the wait clock. answered() gives an answer to the oldest owed message that
 * admits() accepts, and waited() drops what has timed out or gone unanswered through a silence.
 * The remaining members only read the deque.
 */
#include "device/OwedAnswers.h"

#include "device/SysexCodes.h"

#include <algorithm>

namespace
{
/** The block a refusal of this load or dump names: a touch curve is asked for with
    the HARDWARE request, and refused as HARDWARE. */
int refusalBlockOf (const Asked& asked)
{
    // Only a load is remapped: a dump keeps its own block for its refusal.
    if (asked.kind == Asked::Kind::load && asked.block == SysexBlockTouchCurve)
        return SysexBlockHardware;
    return asked.block;
}

// Only these replies carry an index that must equal the request's. A patch slot is judged apart in
// admits(), and every other block's index is 0.
bool hasIndexedReply (int block)
{
    return block == SysexBlockCategory || block == SysexBlockTouchCurve;
}

// Example: a patch reply naming slot 130 (bank 1, patch 2) is admitted by a request for slot 5 or
// for the current patch, but not by the initial patch's request (512).
bool admits (const Asked& asked, const Answer& answer)
{
    switch (answer.kind)
    {
        case Answer::Kind::versions: return asked.kind == Asked::Kind::versions;
        case Answer::Kind::deviceId: return asked.kind == Asked::Kind::deviceId;

        case Answer::Kind::reply:
            if (asked.kind != Asked::Kind::load || asked.block != answer.block)
                return false;
            // A reply too short to name anything fits any load of its block, whatever that load
            // asked for.
            if (answer.index == Answer::noSlotNamed)
                return true;
            if (answer.block == SysexBlockPatch)
            {
                // A patch's own values 2 and 3 may name another slot than the one
                // it is stored in: only the initial patch is told by them.
                if (asked.index == Asked::initPatchSlot)
                    return answer.index == Asked::initPatchSlot;
                // A request for a numbered slot takes any patch reply. The request for the current
                // patch takes any reply except one naming bank 4.
                return asked.index != Asked::currentPatchSlot || answer.index != Asked::initPatchSlot;
            }
            // Every other block's reply fits any load of its block.
            return ! hasIndexedReply (answer.block) || asked.index == answer.index;

        case Answer::Kind::acknowledged: return asked.kind == Asked::Kind::dump && asked.block == answer.block;

        case Answer::Kind::refused:
            if (asked.kind == Asked::Kind::dump)
                return asked.block == answer.block;
            // A touch-curve load fits a HARDWARE refusal through refusalBlockOf(). The patch form
            // 7F 01 only ever fits a dump.
            return asked.kind == Asked::Kind::load && ! answer.patchForm && refusalBlockOf (asked) == answer.block;
    }
    // Reached only for an answer kind outside the enumerators.
    return false;
}

/** Whether some answer could be taken for either message. */
bool shareAnAnswer (const Asked& a, const Asked& b)
{
    const bool aAnswersAlone = a.kind == Asked::Kind::versions || a.kind == Asked::Kind::deviceId;
    const bool bAnswersAlone = b.kind == Asked::Kind::versions || b.kind == Asked::Kind::deviceId;
    // Example: a touch-curve load and a HARDWARE dump share an answer, because both map to the
    // HARDWARE refusal.
    if (aAnswersAlone || bAnswersAlone)
        return a.kind == b.kind;
    // Every load and dump of a block may be refused with that block's refusal.
    return refusalBlockOf (a) == refusalBlockOf (b);
}

/** The slot a patch request or a patch dump of 11 bytes or more names: its bank
    (4 for the initial patch) and number, bytes 8 and 9. */
int slotAskedBy (const std::uint8_t* message)
{
    // Example: bank byte 1 and number 5 give 1 * 128 + 5 = 133. The mask keeps banks 0..3, so bank
    // byte 5 gives bank 1.
    return message[8] == 4 ? Asked::initPatchSlot : (message[8] & 3) * 128 + (message[9] & 0x7F);
}

// Reads bytes 12 and 13, so it needs 15 bytes. A shorter patch gives noSlotNamed, which admits()
// lets any patch load take.
int slotNamedBy (const std::uint8_t* message, int count)
{
    // Values 2 and 3 of the patch: its bank (4 for the initial patch) and number.
    if (count < 15)
        return Answer::noSlotNamed;
    if (message[12] == 4)
        return Asked::initPatchSlot;
    return (message[12] & 3) * 128 + (message[13] & 0x7F);
}
} // namespace

//==============================================================================
std::optional<Asked> Asked::of (const std::uint8_t* message, int count)
{
    // Byte 8 must exist to be read below, although it may be the F7.
    if (! isEditorSysex (message, count) || count < 9)
        return std::nullopt;

    const int command = message[6];
    const int sub = message[7];
    // The byte after the sub-command, when the message has one before its F7.
    const int data = count >= 10 ? message[8] : -1;
    const auto load = [] (int block, int index = 0) { return Asked { Kind::load, block, index }; };

    switch (command)
    {
        // Any versions command is owed an answer, whatever its sub-command.
        case SysexCmdVersions: return Asked { Kind::versions, 0, 0 };
        case SysexCmdDeviceId:
            if (sub == SysexSubDeviceId)
                return Asked { Kind::deviceId, 0, 0 };
            break;

        case SysexCmdRequestBlock:
            if (sub == SysexBlockMacro)
                return load (SysexBlockMacro);
            if (sub == SysexBlockCategory && data >= 0)
                return load (SysexBlockCategory, data);
            break;

        // A block request for PATCH names no slot, so it waits for the current patch. A patch
        // request of 11 bytes or more names its slot in bytes 8 and 9.
        case SysexCmdRequest:
            if (sub == SysexSubBlock && (data == SysexBlockGlobal || data == SysexBlockMidiCc))
                return load (data);
            if (sub == SysexSubBlock && data == SysexBlockPatch)
                return load (SysexBlockPatch, currentPatchSlot);
            if (sub == SysexSubPatch && count >= 11)
                return load (SysexBlockPatch, slotAskedBy (message));
            if (sub == SysexSubHardwareParam && data >= 0)
                return load (SysexBlockTouchCurve, data);
            break;

        // A patch dump too short to name a slot is recorded as slot 0.
        case SysexCmdData:
            if (sub == SysexSubPatch)
                return Asked { Kind::dump, SysexBlockPatch, count >= 11 ? slotAskedBy (message) : 0 };
            if (sub == SysexSubBlock && data >= 0)
                return Asked { Kind::dump, data, 0 };
            // The store command among the HARDWARE values: 16 00 7F 00 7F 00.
            if (sub == SysexSubHardwareParam && count >= 14 && message[8] == 0x00 && message[9] == 0x7F
                && message[10] == 0x00 && message[11] == 0x7F)
                return Asked { Kind::dump, SysexBlockHardware, 0 };
            break;

        default: break;
    }
    // Messages the instrument does not answer are never recorded.
    return std::nullopt;
}

std::optional<Answer> Answer::of (const std::uint8_t* message, int count)
{
    if (! isEditorSysex (message, count) || count < 9)
        return std::nullopt;

    const int command = message[6];
    const int sub = message[7];
    // Byte 8 holds the block only when the message is long enough for it not to be the F7.
    const bool namesBlock = count >= 10 && sub == SysexSubBlock;

    switch (command)
    {
        case SysexCmdVersions: return Answer { Kind::versions, 0, 0, false };
        case SysexCmdDeviceId:
            if (sub == SysexSubDeviceId)
                return Answer { Kind::deviceId, 0, 0, false };
            break;

        case SysexCmdData:
            if (namesBlock)
            {
                // For a reply, block and index together decide which load admits() pairs it with.
                const int block = message[8];
                int index = 0;
                if (block == SysexBlockPatch)
                    index = slotNamedBy (message, count);
                else if (block == SysexBlockCategory || block == SysexBlockTouchCurve)
                    index = count >= 11 ? message[9] : noSlotNamed;
                return Answer { Kind::reply, block, index, false };
            }
            break;

        case SysexCmdAck:
        case SysexCmdNak:
        {
            const auto kind = command == SysexCmdAck ? Kind::acknowledged : Kind::refused;
            if (namesBlock)
                return Answer { kind, message[8], 0, false };
            if (sub == SysexSubPatch)
                return Answer { kind, SysexBlockPatch, 0, true };
            // A refusal whose sub-command byte is the device-id command counts as a device-id
            // answer, so it still ends its barrier.
            if (command == SysexCmdNak && sub == SysexCmdDeviceId)
                return Answer { Kind::deviceId, 0, 0, false };
            break;
        }

        default: break;
    }
    return std::nullopt;
}

//==============================================================================
void OwedAnswers::sent (int owner, const Asked& asked)
{
    // answered() and waited() both assume oldest-first, so calls must follow the order in which
    // the messages went out.
    owed.push_back ({ owner, asked, clock });
}

// The clock always advances (a negative wait counts as 0). The silence only grows while something
// is owed, and only answered() or forgetAll() resets it. Once past lostAfter, every later wait
// that finds something owed empties the record again.
OwedAnswers::Lost OwedAnswers::waited (int ms)
{
    // A wait with nothing owed tells nothing of the instrument.
    clock += std::max (ms, 0);
    if (owed.empty())
        return {};
    silence += std::max (ms, 0);

    // Sent in order, so the oldest go first; in a silence all of them.
    Lost lost;
    lost.silence = silence > lostAfter;
    // Example: with waits of 3,000 ms and no answers, a message sent at clock 0 times out at clock
    // 21,000, the first count at or past 20,000. The silence reaches 21,000 at the same wait,
    // which is over lostAfter, so everything owed goes with it.
    while (! owed.empty() && (lost.silence || clock - owed.front().sentAt >= lostAfter))
    {
        const int owner = owed.front().owner;
        // Owner 0 is never reported, and each other owner is reported once.
        if (owner != 0 && std::find (lost.owners.begin(), lost.owners.end(), owner) == lost.owners.end())
            lost.owners.push_back (owner);
        ++lost.messages;
        owed.pop_front();
    }
    if (lost.silence)
        ++silences;
    return lost;
}

// The silence ends even when no owed message takes the answer.
OwedAnswers::Taken OwedAnswers::answered (const Answer& answer)
{
    // Whatever it answers, the instrument answers.
    silence = 0;

    auto at = std::find_if (owed.begin(), owed.end(), [&answer] (const Message& m) { return admits (m.asked, answer); });
    if (at == owed.end())
    {
        // The record is left untouched, and the owner stays nothingOwed.
        Taken nobodys;
        nobodys.answer = answer;
        return nobodys;
    }

    Taken taken { at->owner, at->asked, {}, answer };

    // Only a device-id request admits this answer, so `at` is a barrier. It and everything older
    // leave the record.
    if (answer.kind == Answer::Kind::deviceId)
    {
        // Everything sent before the barrier has been answered, or never will be.
        for (auto it = owed.begin(); it != at; ++it)
            if (it->owner != 0 && std::find (taken.forgotten.begin(), taken.forgotten.end(), it->owner) == taken.forgotten.end())
                taken.forgotten.push_back (it->owner);
        owed.erase (owed.begin(), at + 1);
        return taken;
    }

    // A barrier sent before this message would have had its reply by now.
    const auto lostBarriers = std::remove_if (owed.begin(), at, [] (const Message& m) { return m.asked.kind == Asked::Kind::deviceId; });
    const auto answeredAt = owed.erase (lostBarriers, at);
    owed.erase (answeredAt);
    return taken;
}

void OwedAnswers::disown (int owner)
{
    // The messages stay owed, so their late answers are still used up here.
    if (owner == 0)
        return;
    for (auto& message : owed)
        if (message.owner == owner)
            message.owner = 0;
}

void OwedAnswers::forgetAll() noexcept
{
    // The clock and the silence count are kept, so getWaited() and getSilences() keep counting.
    owed.clear();
    silence = 0;
}

int OwedAnswers::owedBy (int owner) const
{
    // owedBy(0) counts the messages owned by nothing.
    return (int) std::count_if (owed.begin(), owed.end(), [owner] (const Message& m) { return m.owner == owner; });
}

bool OwedAnswers::owesOthersAlike (int owner, const Answer& answer) const
{
    // Looks through the whole record, not only the oldest message that fits.
    return std::any_of (owed.begin(), owed.end(), [&] (const Message& m) { return m.owner != owner && admits (m.asked, answer); });
}

bool OwedAnswers::owesEndedBefore (int owner, const Asked& like) const
{
    // When the owner has nothing owed, `first` is the end, so the whole record is searched.
    const auto first = std::find_if (owed.begin(), owed.end(), [owner] (const Message& m) { return m.owner == owner; });
    return std::any_of (owed.begin(), first, [&like] (const Message& m) { return m.owner == 0 && shareAnAnswer (m.asked, like); });
}

bool OwedAnswers::owesEndedLoad (int block) const
{
    return std::any_of (owed.begin(), owed.end(), [block] (const Message& m) {
        return m.owner == 0 && m.asked.kind == Asked::Kind::load && m.asked.block == block;
    });
}

bool OwedAnswers::owes (const Asked& asked) const
{
    // Kind, block and index must all be equal: a patch load for slot 5 does not match one for slot
    // 6.
    return std::any_of (owed.begin(), owed.end(), [&asked] (const Message& m) { return m.asked == asked; });
}

int OwedAnswers::getBarriersAwaited() const
{
    return (int) std::count_if (owed.begin(), owed.end(), [] (const Message& m) { return m.asked.kind == Asked::Kind::deviceId; });
}
