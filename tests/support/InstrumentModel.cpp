/*
 * Plays the instrument's side of the editor protocol in tests. attachTo makes a
 * SimulatedInstrument call respond with each message the editor sends and pass on the replies it
 * returns. respond classifies the message by size and leading bytes, logs and counts it per kind,
 * and applies any faults armed for that kind. Those faults can make the instrument vanish, drop,
 * stay silent, refuse, corrupt, truncate, delay, or change the panel program. answer then reads
 * from or writes to the InstrumentMemory that the constructor fills with a per-slot pattern. The
 * fault setters only arm counters or request numbers, which take effect on later calls to respond.
 */
#include "support/InstrumentModel.h"

#include "resources/InitPatch.h"

#include <algorithm>
#include <utility>

namespace nelvor::test
{
namespace
{
// Byte positions and codes of the editor protocol, spelt out here on purpose:
// this is the instrument's side and must not borrow the editor's helpers.
constexpr juce::uint8 f0 = 0xF0, f7 = 0xF7;
// The index of the command byte, the first after the six-byte header; block checksums start here.
constexpr int commandAt = 6;

// Keeps the low 7 bits, so larger values wrap: 0x109 becomes 0x09.
juce::uint8 b7 (int value) { return (juce::uint8) (value & 0x7F); }

/** F0 00 20 54 21 00 and the given bytes from byte 6 on. */
Bytes frame (std::initializer_list<int> fromCommand)
{
    Bytes m { f0, 0x00, 0x20, 0x54, 0x21, 0x00 };
    for (auto b : fromCommand)
        m.push_back (b7 (b));
    return m;
}

/** The sum of bytes [first, last], & 0x7F. */
int sum7 (const Bytes& m, int first, int last)
{
    // Both ends are included; for example 0x70 + 0x20 = 0x90, and & 0x7F gives 0x10.
    int s = 0;
    for (int i = first; i <= last; ++i)
        s += m[(size_t) i];
    return s & 0x7F;
}

/** Closes a block: the checksum of every byte from the command on, then F7. */
Bytes& closeBlock (Bytes& m)
{
    // The checksum covers everything from commandAt to the last byte pushed, so it must be called
    // after every value is in.
    m.push_back ((juce::uint8) sum7 (m, commandAt, (int) m.size() - 1));
    m.push_back (f7);
    return m;
}

// Ends a message without a checksum. The versions, device id, hardware value, acknowledgement and
// refusal messages end this way.
Bytes closed (Bytes m)
{
    m.push_back (f7);
    return m;
}

bool startsWith (const Bytes& m, std::initializer_list<int> fromCommand)
{
    static const juce::uint8 header[] = { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00 };
    // The message must hold the header, every expected byte and a closing F7; with two expected
    // bytes that is at least 9 bytes.
    if (m.size() < 6 + fromCommand.size() + 1 || ! std::equal (header, header + 6, m.begin()) || m.back() != f7)
        return false;
    size_t i = 6;
    for (auto b : fromCommand)
        if (m[i++] != b)
            return false;
    return true;
}

/** A block from the editor whose checksum (the byte before F7) sums bytes 6 on. */
bool blockChecksumGood (const Bytes& m)
{
    // At least 9 bytes: the header, one command byte, the checksum and F7. The sum runs from byte
    // 6 to size - 3, the byte before the checksum.
    return m.size() >= 9 && sum7 (m, commandAt, (int) m.size() - 3) == m[m.size() - 2];
}

//==============================================================================
// The instrument's replies.

Bytes versionsReply (const std::array<int, 3>& versions)
{
    auto m = frame ({ 0x00, 0x00 });
    for (auto v : versions)
    {
        // Each version goes out as two 7-bit bytes, high then low, so 0x0109 becomes 0x01, 0x09.
        m.push_back (b7 (v >> 8));
        m.push_back (b7 (v));
    }
    return closed (m);
}

Bytes deviceIdReply (const std::array<int, 6>& id)
{
    // Bit 0x40 marks a valid id; bits 0x20 .. 0x01 carry bit 7 of the six bytes.
    int flags = 0x40;
    // For example, if bit 7 is set only in byte 5, flags becomes 0x40 | (0x20 >> 5) = 0x41; the id
    // bytes themselves are sent with bit 7 cut off.
    for (size_t i = 0; i < id.size(); ++i)
        if ((id[i] & 0x80) != 0)
            flags |= 0x20 >> i;

    auto m = frame ({ 0x74, 0x01, flags });
    for (auto b : id)
        m.push_back (b7 (b));
    return closed (m);
}

Bytes macroReply (const std::array<int, 64>& macro)
{
    auto m = frame ({ 0x02, 0x00, 0x12 }); // no byte 9: the values start one byte early
    for (auto v : macro)
        m.push_back (b7 (v));
    return closeBlock (m);
}

Bytes globalReply (const std::array<int, 25>& global)
{
    auto m = frame ({ 0x02, 0x00, 0x00, 0x00 });
    for (auto v : global)
    {
        // Each value is split into 14 bits, high 7 first: 511 goes out as 3, 127, and
        // takeGlobalDump rebuilds it as 3 * 128 + 127.
        m.push_back (b7 (v >> 7));
        m.push_back (b7 (v));
    }
    return closeBlock (m);
}

Bytes midiCcReply (const std::array<int, 16>& numbers)
{
    auto m = frame ({ 0x02, 0x00, 0x16, 0x00 });
    for (auto v : numbers)
        m.push_back (b7 (v));
    return closeBlock (m);
}

Bytes touchCurveReply (int block, const std::array<int, 256>& curve)
{
    auto m = frame ({ 0x02, 0x00, 0x14, block });
    // The curve goes out from position 255 down to 0; takeTouchCurveDump stores it back in the
    // same reversed order.
    for (int position = 255; position >= 0; --position)
        m.push_back (b7 (curve[(size_t) position]));
    return closeBlock (m);
}

Bytes hardwareValue (int n, const InstrumentMemory& memory)
{
    // Settings 0..15 are single values split into two 7-bit bytes. Settings from 16 on come from
    // keys, four bytes each, so setting 40 reads keys[24].
    if (n < 16)
    {
        const int v = memory.hardware[(size_t) n];
        return closed (frame ({ 0x02, 0x16, n >> 7, n, v >> 7, v, 0x00 }));
    }

    const auto& key = memory.keys[(size_t) (n - 16)];
    return closed (frame ({ 0x02, 0x16, n >> 7, n, key[0], key[1], key[2], key[3], 0x00 }));
}

Bytes categoryReply (int n, const InstrumentMemory::Category& category)
{
    auto m = frame ({ 0x02, 0x00, 0x15, n });

    // An unnamed category goes out as two zero bytes, 14 bytes in all; takeCategoryDump accepts
    // exactly that size as an empty category.
    if (category.name.isEmpty())
    {
        m.push_back (0x00);
        m.push_back (0x00);
        return closeBlock (m);
    }

    // The name is padded with zeros to 14 bytes; longer names are cut.
    for (int i = 0; i < 14; ++i)
        m.push_back (i < category.name.length() ? b7 ((int) category.name[i]) : (juce::uint8) 0);

    const size_t entries = juce::jmin ((size_t) 64, category.refs.size());
    for (size_t k = 0; k < entries; ++k)
    {
        // Each reference is sent as bits 8..9 and then the low 7 bits, so 0x302 goes out as 3,
        // 0x02.
        m.push_back ((juce::uint8) ((category.refs[k] >> 8) & 3));
        m.push_back (b7 (category.refs[k]));
    }

    // A list shorter than 64 ends with 0x7F 0x7F; a full list of 64 carries no end mark.
    if (entries < 64)
    {
        m.push_back (0x7F);
        m.push_back (0x7F);
    }

    return closeBlock (m);
}

Bytes patchReply (const int* values)
{
    auto m = frame ({ 0x02, 0x00, 0x01, 0x00 });
    for (int i = 0; i < InstrumentMemory::patchValues; ++i)
        m.push_back (b7 (values[i]));
    // Byte 9 is not part of the checksum of a patch reply; it is 0 here anyway.
    return closeBlock (m);
}

/** What the instrument sends when its panel has stored a patch. */
Bytes patchSavedReport (const int* values)
{
    auto m = frame ({ 0x06, 0x01, 0x00, 0x00 });
    for (int i = 0; i < InstrumentMemory::patchValues; ++i)
        m.push_back (b7 (values[i]));
    // Bytes 8 and 9 are not part of the checksum; they are 0 here anyway.
    return closeBlock (m);
}

// Both forms carry the block number of what was taken or refused, with no checksum.
Bytes acknowledgement (int block) { return closed (frame ({ 0x7E, 0x00, block })); }
Bytes refusal (int block) { return closed (frame ({ 0x7F, 0x00, block })); }

//==============================================================================
// Dumps from the editor; each returns false for a message the instrument refuses.

bool takePatchDump (const Bytes& m, InstrumentMemory& memory)
{
    // A patch dump is exactly 200 bytes: 10 leading bytes, the values, the checksum and F7. Byte 8
    // selects bank 0..3, or 4 for the initial patch, and byte 9 selects the patch.
    if (m.size() != 200 || ! blockChecksumGood (m) || m[8] > 4)
        return false;

    int* target = m[8] == 4 ? memory.initPatch.data() : memory.patch (m[8], m[9]);
    for (int i = 0; i < InstrumentMemory::patchValues; ++i)
        target[i] = m[(size_t) (10 + i)];
    return true;
}

bool takeGlobalDump (const Bytes& m, InstrumentMemory& memory)
{
    if (m.size() != 62 || ! blockChecksumGood (m))
        return false;
    // Pairs start at byte 10, high 7 bits first; 10 + 25 * 2 + 2 = 62 bytes.
    for (size_t n = 0; n < memory.global.size(); ++n)
        memory.global[n] = m[10 + 2 * n] * 128 + m[11 + 2 * n];
    return true;
}

bool takeMidiCcDump (const Bytes& m, InstrumentMemory& memory)
{
    // 10 leading bytes, 16 numbers, then the checksum and F7: 28 bytes.
    if (m.size() != 28 || ! blockChecksumGood (m))
        return false;
    for (size_t s = 0; s < memory.midiCc.size(); ++s)
        memory.midiCc[s] = m[10 + s];
    return true;
}

bool takeMacroDump (const Bytes& m, InstrumentMemory& memory)
{
    // Unlike macroReply, the dump carries its 64 values from byte 10 on: 10 + 64 + 2 = 76 bytes.
    if (m.size() != 76 || ! blockChecksumGood (m))
        return false;
    for (size_t n = 0; n < memory.macro.size(); ++n)
        memory.macro[n] = m[10 + n];
    return true;
}

bool takeTouchCurveDump (const Bytes& m, InstrumentMemory& memory)
{
    // 12 + 256 + 2 = 270 bytes. Byte 10 picks curve 0..4 and byte 11 must be 0; the values from
    // byte 12 arrive in reverse order.
    if (m.size() != 270 || ! blockChecksumGood (m) || m[10] > 4 || m[11] != 0)
        return false;
    auto& curve = memory.touchCurves[m[10]];
    for (size_t j = 0; j < 256; ++j)
        curve[255 - j] = m[12 + j];
    return true;
}

bool takeCategoryDump (const Bytes& m, InstrumentMemory& memory)
{
    // Sizes run from 14 bytes for an emptied category to 154 bytes: 24 bytes of header and name,
    // up to 64 two-byte references, then the checksum and F7. Byte 9 picks category 0..31.
    if (m.size() < 14 || m.size() > 154 || ! blockChecksumGood (m) || m[9] >= 32)
        return false;

    auto& category = memory.categories[m[9]];
    const size_t end = m.size() - 2;

    if (m[10] == 0)
    {
        if (m.size() != 14)
            return false;
        category = {};
        return true;
    }

    if (m.size() < 28)
        return false;

    InstrumentMemory::Category taken;
    // The name ends at its first zero byte or after 14 bytes.
    for (size_t i = 10; i < 24 && m[i] != 0; ++i)
        taken.name += juce::String::charToString ((juce::juce_wchar) m[i]);

    size_t at = 24;
    // Reading stops at the end mark, at the checksum, or after 64 references. A first byte above 3
    // cannot be a reference and refuses the whole dump. With three references, at reaches 30 and
    // the end mark sits at 30..31, just before end = 32.
    while (at + 1 < end && taken.refs.size() < 64)
    {
        if (m[at] == 0x7F && m[at + 1] == 0x7F)
            break;
        if (m[at] > 3)
            return false;
        taken.refs.push_back (m[at] << 8 | m[at + 1]);
        at += 2;
    }

    // After the entries: the end mark, unless the list is full, then the checksum.
    if (taken.refs.size() < 64 && ! (at + 2 == end && m[at] == 0x7F && m[at + 1] == 0x7F))
        return false;
    // A full list must end exactly at the checksum: 24 + 64 * 2 = 152 = end for a 154-byte dump.
    if (taken.refs.size() == 64 && at != end)
        return false;

    // Memory changes only after every check has passed, so a refused dump leaves the category as
    // it was.
    category = std::move (taken);
    return true;
}

bool takeHardwareValue (const Bytes& m, InstrumentMemory& memory)
{
    // The setting number is two 7-bit bytes. Settings 0..15 carry a 14-bit value in a 14-byte
    // message, and settings 16..40 carry four key bytes in a 16-byte message. Any other
    // combination is ignored.
    const int n = m[8] * 128 + m[9];
    if (n < 16 && m.size() == 14)
    {
        memory.hardware[(size_t) n] = m[10] * 128 + m[11];
        return true;
    }
    if (n >= 16 && n <= 40 && m.size() == 16)
    {
        memory.keys[(size_t) (n - 16)] = { m[10], m[11], m[12], m[13] };
        return true;
    }
    return false;
}

// Gives the block byte for a block-style refusal, or -1 where there is none; answer then sends
// nothing for that kind.
int refusalBlock (RequestKind kind)
{
    switch (kind)
    {
        case RequestKind::Macro:
        case RequestKind::MacroDump: return 0x12;
        case RequestKind::Global:
        case RequestKind::GlobalDump: return 0x00;
        case RequestKind::MidiCc:
        case RequestKind::MidiCcDump: return 0x16;
        case RequestKind::Hardware:
        case RequestKind::HardwareStore: return 0x13;
        case RequestKind::TouchCurveDump: return 0x14;
        case RequestKind::Category:
        case RequestKind::CategoryDump: return 0x15;
        case RequestKind::Patch:
        case RequestKind::InitPatch:
        case RequestKind::CurrentPatch:
        case RequestKind::PatchDump: return 0x01;
        case RequestKind::Versions:
        case RequestKind::DeviceId:
        case RequestKind::HardwareValue:
        case RequestKind::Other: break;
    }
    return -1;
}
} // namespace

//==============================================================================
InstrumentModel::InstrumentModel()
{
    for (int bank = 0; bank < 4; ++bank)
    {
        for (int number = 0; number < 128; ++number)
        {
            int* p = memory.patch (bank, number);
            for (int i = 0; i < InstrumentMemory::patchValues; ++i)
                p[i] = InitPatchTable[i];

            // The envelopes, cutoff and resonance form a pattern of the slot's own,
            // so a patch stored one slot or one byte off shows.
            for (int i = 4; i <= 18; ++i)
                p[i] = (bank * 29 + number * 7 + i * 3) % 128;
            // For example, bank 1, patch 2 gets p[106] = (41 + 10) % 128 = 51 and p[108] = (6 + 1)
            // % 128 = 7.
            p[106] = (bank * 41 + number * 5) % 128;
            p[108] = (number * 3 + bank) % 128;

            p[2] = bank;
            p[3] = number;
            // Names read "Sim ", then the bank letter, then the 1-based number padded to three
            // digits. Bank 0, patch 4 gives "Sim A005", eight characters padded with spaces to
            // ten.
            const auto name = juce::String ("Sim ") + juce::String::charToString ((juce::juce_wchar) ('A' + bank))
                            + juce::String (number + 1).paddedLeft ('0', 3);
            for (int i = 0; i < 10; ++i)
                p[178 + i] = i < name.length() ? (int) name[i] : ' ';
        }
    }

    for (size_t i = 0; i < memory.initPatch.size(); ++i)
        memory.initPatch[i] = InitPatchTable[i];
    // The initial patch carries bank 4 in its slot bytes, the same bank byte that takePatchDump
    // reads as the initial patch.
    memory.initPatch[2] = 4;
    memory.initPatch[3] = 0;

    // The panel's current selection, which answers a current-patch request; an armed program
    // change overwrites it.
    memory.currentBank = 2;
    memory.currentPatch = 17;

    memory.global = { 511, 16, 0, 1, 1, 1, 1, 1, 1, 64, 64, 120, 0, 0, 0, 2, 127, 0, 1, 1, 0, 1, 1, 0, 0 };
    memory.midiCc = { 45, 46, 47, 48, 66, 67, 68, 69, 80, 81, 82, 92, 94, 95, 96, 97 };

    memory.macro = {};
    for (int n = 0; n < 4; ++n)
        memory.macro[(size_t) n] = 10 * (n + 1);
    // Entries 16..63 come in groups of four, one group per k: k = 2 gives macro[24..27] = 3, 2,
    // 125, 0.
    for (int k = 0; k < 12; ++k)
    {
        memory.macro[(size_t) (16 + 4 * k)] = k + 1;
        memory.macro[(size_t) (17 + 4 * k)] = k;
        memory.macro[(size_t) (18 + 4 * k)] = 127 - k;
        memory.macro[(size_t) (19 + 4 * k)] = k % 2;
    }

    // Each curve rises by one every two positions and starts 5 higher per curve, capped at 127:
    // curve 1 at position 10 is 5 + 5 = 10.
    for (size_t m = 0; m < memory.touchCurves.size(); ++m)
        for (size_t j = 0; j < 256; ++j)
            memory.touchCurves[m][j] = juce::jmin (127, (int) (j / 2 + 5 * m));

    memory.hardware = { 2, 1, 4, 60, 120, 30, 35, 16, 16, 2, 14, 2, 13, 2, 16, 0 };
    for (auto& key : memory.keys)
        key = { 1, 1, 127, 0 };

    memory.categories[0] = { "Bass", { 0x000, 0x109 } };
    memory.categories[1] = { "Pads", { 0x001, 0x302, 0x27F } };

    memory.versions = { 0x0109, 0x0005, 0x0003 };
    memory.deviceId = { 0x12, 0x34, 0x56, 0x78, 0x1A, 0xAB };
}

void InstrumentModel::attachTo (SimulatedInstrument& target)
{
    instrument = &target;
    // The responder captures this, so the model must stay alive for as long as the instrument may
    // call it.
    target.setResponder ([this] (const Bytes& sent) { return respond (sent); });
}

// Exact sizes and leading bytes decide the kind. The HardwareStore pattern is tested before the
// general 0x02 0x16 form, which would also match it. A patch dump is recognised by its leading
// bytes alone, and anything unmatched is Other.
RequestKind InstrumentModel::classify (const Bytes& m)
{
    const auto size = m.size();

    if (size == 9 && startsWith (m, { 0x00, 0x00 }))
        return RequestKind::Versions;
    if (size == 10 && startsWith (m, { 0x74, 0x01, 0x00 }))
        return RequestKind::DeviceId;
    if (size == 10 && startsWith (m, { 0x03, 0x12, 0x15 }))
        return RequestKind::Macro;
    // Byte 9 must agree with byte 8: category 3 needs 0x1B, and category 31 needs (31 + 0x18) &
    // 0x7F = 0x37.
    if (size == 11 && startsWith (m, { 0x03, 0x15 }) && m[8] < 32 && m[9] == ((m[8] + 0x18) & 0x7F))
        return RequestKind::Category;
    if (size == 14 && startsWith (m, { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }))
        return RequestKind::Global;
    if (size == 14 && startsWith (m, { 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00 }))
        return RequestKind::MidiCc;
    if (size == 14 && startsWith (m, { 0x01, 0x16 }) && m[8] <= 5 && m[9] == 0 && m[10] == 0 && m[11] == 0 && m[12] == 0)
        return RequestKind::Hardware;
    if (size == 11 && startsWith (m, { 0x01, 0x01, 0x04, 0x00 }))
        return RequestKind::InitPatch;
    if (size == 11 && startsWith (m, { 0x01, 0x01 }) && m[8] < 4 && m[9] < 128)
        return RequestKind::Patch;
    if (size == 11 && startsWith (m, { 0x01, 0x00, 0x01, 0x00 }))
        return RequestKind::CurrentPatch;

    if (startsWith (m, { 0x02, 0x01 }))
        return RequestKind::PatchDump;
    if (startsWith (m, { 0x02, 0x00, 0x00, 0x00 }))
        return RequestKind::GlobalDump;
    if (startsWith (m, { 0x02, 0x00, 0x16, 0x00 }))
        return RequestKind::MidiCcDump;
    if (startsWith (m, { 0x02, 0x00, 0x12, 0x00 }))
        return RequestKind::MacroDump;
    if (startsWith (m, { 0x02, 0x00, 0x14, 0x00 }))
        return RequestKind::TouchCurveDump;
    if (startsWith (m, { 0x02, 0x00, 0x15 }))
        return RequestKind::CategoryDump;
    if (size == 14 && startsWith (m, { 0x02, 0x16, 0x00, 0x7F, 0x00, 0x7F, 0x00 }))
        return RequestKind::HardwareStore;
    if ((size == 14 || size == 16) && startsWith (m, { 0x02, 0x16 }))
        return RequestKind::HardwareValue;

    return RequestKind::Other;
}

std::vector<Bytes> InstrumentModel::respond (const Bytes& sent)
{
    const auto kind = classify (sent);
    log.push_back (kind);

    auto& fault = faults[kind];
    // This request's 0-based index within its kind, the number that dropOn, corruptOn, refuseOn
    // and delayOn compare against. It is counted even when the request is lost.
    const int number = fault.requests++;

    // When the instrument vanishes, it returns no replies at all, and even the replies held back
    // stay held.
    if (reached (fault.vanishIn))
    {
        if (instrument != nullptr)
            instrument->vanish();
        return {};
    }

    const bool dropped = listed (fault.dropAt, number);
    const bool corrupted = listed (fault.corruptAt, number);
    const bool delayed = listed (fault.delayAt, number);

    // Replies held back go out with the next message that is not held back
    // itself, ahead of its own: late, but in the order the instrument received.
    auto out = delayed ? std::vector<Bytes>() : std::exchange (heldBack, {});
    // A countdown like vanishIn. Memory changes before answer runs, so a current-patch request in
    // the same call already reads the new slot.
    const bool programChange = reached (fault.programChangeIn);

    if (programChange)
    {
        memory.currentBank = fault.programBank;
        memory.currentPatch = fault.programPatch;
    }

    // The panel's new selection follows the replies as controller 0 and a program change, on the
    // channel in the low four bits of global value 2.
    auto selectOnPanel = [&] {
        if (! programChange)
            return;
        const int channel = memory.global[2] & 0x0F;
        out.push_back ({ (juce::uint8) (0xB0 | channel), 0x00, b7 (fault.programBank) });
        out.push_back ({ (juce::uint8) (0xC0 | channel), b7 (fault.programPatch) });
    };

    // A lost request gets no answer, and listed is not called for refuseAt, so a refusal armed for
    // this number is never used.
    const bool lost = dropped || use (fault.silent);
    const bool refused = ! lost && listed (fault.refuseAt, number);
    // Records per setting whether this value failed to arrive: lost, refused by number, or sent
    // while a counted refusal was armed. Settings beyond the record's size are ignored.
    if (kind == RequestKind::HardwareValue && sent.size() > 9)
        if (const int setting = sent[8] * 128 + sent[9]; setting < (int) hardwareValuesLost.size())
            hardwareValuesLost[(size_t) setting] = lost || refused || fault.refuse != 0;
    if (kind == RequestKind::HardwareStore && ! lost)
        hardwareValuesLostByStore = std::exchange (hardwareValuesLost, {});

    if (lost)
    {
        selectOnPanel();
        return out;
    }

    auto replies = answer (kind, sent, use (fault.refuse) || refused);

    if (! replies.empty())
    {
        auto& first = replies.front();
        // Only the first reply is damaged. Corruption adds 1 to the byte before F7, which is the
        // checksum of a block, and truncation keeps keepBytes bytes. The curve and settings that
        // follow a Hardware answer stay intact.
        const bool corruptedByCount = use (fault.corrupt);
        if ((corruptedByCount || corrupted) && first.size() >= 3)
            first[first.size() - 2] = b7 (first[first.size() - 2] + 1);
        if (use (fault.truncate) && fault.keepBytes < (int) first.size())
            first.resize ((size_t) juce::jmax (0, fault.keepBytes));
    }

    // Delayed replies join heldBack behind older held ones and leave with the next request that is
    // not delayed.
    if (delayed)
        heldBack.insert (heldBack.end(), replies.begin(), replies.end());
    else
        out.insert (out.end(), replies.begin(), replies.end());

    selectOnPanel();
    return out;
}

std::vector<Bytes> InstrumentModel::answer (RequestKind kind, const Bytes& sent, bool refuse)
{
    if (refuse)
    {
        // Versions and device id are refused with their command byte after 0x7F, not with a block
        // number.
        if (kind == RequestKind::Versions || kind == RequestKind::DeviceId)
            return { closed (frame ({ 0x7F, sent[commandAt] })) };
        if (kind == RequestKind::PatchDump && shortPatchRefusal)
            return { closed (frame ({ 0x7F, 0x01, 0x00 })) };
        if (const int block = refusalBlock (kind); block >= 0)
            return { refusal (block) };
        return {};
    }

    auto takenOrRefused = [] (bool taken, int block) -> std::vector<Bytes> {
        return { taken ? acknowledgement (block) : refusal (block) };
    };

    switch (kind)
    {
        case RequestKind::Versions: return { versionsReply (memory.versions) };
        case RequestKind::DeviceId: return { deviceIdReply (memory.deviceId) };
        case RequestKind::Macro: return { macroReply (memory.macro) };
        case RequestKind::Global: return { globalReply (memory.global) };
        case RequestKind::MidiCc: return { midiCcReply (memory.midiCc) };

        case RequestKind::Hardware:
        {
            // classify allows only blocks 0..5, so the curve index stays within 0..5.
            const int block = sent[8];
            std::vector<Bytes> replies { touchCurveReply (block, memory.touchCurves[(size_t) block]) };
            // After the last curve the instrument sends its HARDWARE settings; the
            // last of them, setting 40, closes the step.
            if (block == 5)
                for (int n = 0; n <= 40; ++n)
                    replies.push_back (hardwareValue (n, memory));
            return replies;
        }

        case RequestKind::Category: return { categoryReply (sent[8], memory.categories[sent[8]]) };
        case RequestKind::Patch: return { patchReply (memory.patch (sent[8], sent[9])) };
        case RequestKind::InitPatch: return { patchReply (memory.initPatch.data()) };
        // The masks keep an out-of-range program change inside memory: bank 6 is read as bank 2.
        case RequestKind::CurrentPatch: return { patchReply (memory.patch (memory.currentBank & 3, memory.currentPatch & 0x7F)) };

        case RequestKind::PatchDump:
        {
            // setPatchAnswers can swap the block acknowledgement or refusal for the short 0x7E /
            // 0x7F 0x01 0x00 forms.
            const bool taken = takePatchDump (sent, memory);
            if (taken && shortPatchAck)
                return { closed (frame ({ 0x7E, 0x01, 0x00 })) };
            if (! taken && shortPatchRefusal)
                return { closed (frame ({ 0x7F, 0x01, 0x00 })) };
            return takenOrRefused (taken, 0x01);
        }

        case RequestKind::GlobalDump: return takenOrRefused (takeGlobalDump (sent, memory), 0x00);
        case RequestKind::MidiCcDump: return takenOrRefused (takeMidiCcDump (sent, memory), 0x16);
        case RequestKind::MacroDump: return takenOrRefused (takeMacroDump (sent, memory), 0x12);
        case RequestKind::TouchCurveDump: return takenOrRefused (takeTouchCurveDump (sent, memory), 0x14);
        case RequestKind::CategoryDump: return takenOrRefused (takeCategoryDump (sent, memory), 0x15);
        // A store is always acknowledged and changes nothing in memory here.
        case RequestKind::HardwareStore: return { acknowledgement (0x13) };

        case RequestKind::HardwareValue:
            // A hardware value gets no reply, whether it was taken or not.
            takeHardwareValue (sent, memory);
            return {};

        case RequestKind::Other: break;
    }

    return {};
}

bool InstrumentModel::storedWithoutHardwareValue (int setting) const
{
    // Settings out of range, including negative ones, read as not lost.
    return juce::isPositiveAndBelow (setting, (int) hardwareValuesLostByStore.size()) && hardwareValuesLostByStore[(size_t) setting];
}

bool InstrumentModel::hardwareValueLost (int setting) const
{
    return juce::isPositiveAndBelow (setting, (int) hardwareValuesLost.size()) && hardwareValuesLost[(size_t) setting];
}

bool InstrumentModel::reached (int& countdown)
{
    // A negative countdown is disarmed, and 0 fires once and leaves -1. A countdown armed at 2
    // fires on the third request of its kind.
    return countdown >= 0 && countdown-- == 0;
}

bool InstrumentModel::listed (std::vector<int>& numbers, int number)
{
    // A matching entry is erased, so each listed number fires only once.
    const auto at = std::find (numbers.begin(), numbers.end(), number);
    if (at == numbers.end())
        return false;
    numbers.erase (at);
    return true;
}

bool InstrumentModel::use (int& counter)
{
    // always leaves the counter untouched, so the fault stays on; a positive count is used up one
    // request at a time.
    if (counter == always)
        return true;
    if (counter <= 0)
        return false;
    --counter;
    return true;
}

void InstrumentModel::silentFor (RequestKind kind, int times) { faults[kind].silent = times; }
void InstrumentModel::corruptNext (RequestKind kind, int times) { faults[kind].corrupt = times; }
void InstrumentModel::refuseNext (RequestKind kind, int times) { faults[kind].refuse = times; }

void InstrumentModel::truncateNext (RequestKind kind, int keepBytes, int times)
{
    faults[kind].truncate = times;
    faults[kind].keepBytes = keepBytes;
}

// Unlike the numbered faults, this counts from the next request: skip 0 vanishes on the very next
// one. A later call replaces the earlier one.
void InstrumentModel::vanishOn (RequestKind kind, int skip) { faults[kind].vanishIn = juce::jmax (0, skip); }
void InstrumentModel::dropOn (RequestKind kind, int skip)
{
    auto& fault = faults[kind];
    // Stores an absolute request number: with 3 requests already seen, skip 1 marks request 4, the
    // second one from now.
    fault.dropAt.push_back (fault.requests + juce::jmax (0, skip));
}
void InstrumentModel::corruptOn (RequestKind kind, int skip)
{
    auto& fault = faults[kind];
    fault.corruptAt.push_back (fault.requests + juce::jmax (0, skip));
}
void InstrumentModel::refuseOn (RequestKind kind, int skip)
{
    auto& fault = faults[kind];
    fault.refuseAt.push_back (fault.requests + juce::jmax (0, skip));
}
void InstrumentModel::delayOn (RequestKind kind, int skip)
{
    auto& fault = faults[kind];
    fault.delayAt.push_back (fault.requests + juce::jmax (0, skip));
}

void InstrumentModel::changeProgramOn (RequestKind kind, int skip, int bank, int patch)
{
    auto& fault = faults[kind];
    // A new call replaces any program change already armed for this kind.
    fault.programChangeIn = juce::jmax (0, skip);
    fault.programBank = bank;
    fault.programPatch = patch;
}
void InstrumentModel::clearFaults()
{
    // Clearing faults also resets each kind's request count, so later numbers start again from 0.
    // The log, memory, answer forms and hardware records are kept.
    faults.clear();
    heldBack.clear();
}

void InstrumentModel::setPatchAnswers (bool shortAck, bool shortRefusal)
{
    shortPatchAck = shortAck;
    shortPatchRefusal = shortRefusal;
}

void InstrumentModel::storeOnPanel (int bank, int number, const std::vector<int>& values)
{
    // Bank and number are masked into range, missing values become 0 and every value is cut to 7
    // bits before the slot bytes are written.
    int* p = memory.patch (bank & 3, number & 0x7F);
    for (int i = 0; i < InstrumentMemory::patchValues; ++i)
        p[i] = i < (int) values.size() ? values[(size_t) i] & 0x7F : 0;
    p[2] = bank & 3;
    p[3] = number & 0x7F;
    // Without an attached instrument, the store changes memory and nothing is sent.
    if (instrument != nullptr)
        instrument->send (patchSavedReport (p));
}

int InstrumentModel::requestCount (RequestKind kind) const
{
    // The log holds every message respond has seen, including lost and vanished ones;
    // clearRequestLog empties it without touching the fault counts.
    return (int) std::count (log.begin(), log.end(), kind);
}

void InstrumentModel::clearRequestLog() { log.clear(); }
} // namespace nelvor::test
