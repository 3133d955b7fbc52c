/*
 * Builds, once, a table that tells for each patch value index how it is sent over MIDI
 * (controller, NRPN, RPN, 14-bit pair or bit field), with an offset and, for bit fields, the
 * accepted masks. applyStoreRule() uses that table to write an edited value into an edit buffer
 * and reports what was stored, whether it marks the patch modified and which value goes out.
 */
#include "device/PatchParameters.h"

namespace
{
// Each mask is a single bit that applyStoreRule() may set or clear in a bit-field entry.
constexpr ParameterBitDef oscFlagBits[] = { { 2 }, { 4 }, { 8 }, { 16 }, { 32 }, { 64 } };
constexpr ParameterBitDef voiceModeBits[] = { { 1 } };
constexpr ParameterBitDef arpFlagBits[] = { { 1 }, { 2 } };

struct DescriptorTable
{
    std::array<ParameterDescriptor, numPatchParameters> entries {};

    // Fills consecutive entries from `first`, one for each number given.
    void cc (int first, std::initializer_list<int> numbers, int offset = 0)
    {
        for (auto n : numbers)
            entries[(std::size_t) first++] = { ParamKindCc, n, offset, 0, nullptr };
    }

    void nrpn (int first, std::initializer_list<int> numbers)
    {
        for (auto n : numbers)
            entries[(std::size_t) first++] = { ParamKindNrpn, n, 0, 0, nullptr };
    }

    // Entries with no MIDI number. applyStoreRule() stores them plainly and always marks them
    // modified.
    void none (int first, int last)
    {
        for (int i = first; i <= last; ++i)
            entries[(std::size_t) i] = { ParamKindCc, -1, 0, 0, nullptr };
    }

    // The calls cover indices 0 to 187 without overlap. Controllers 4..20 take seventeen numbers,
    // and the loop's k = 0 fills 52, 53 and 54 with 0x320, 0x300 and 0x340, up to k = 15 at
    // 97..99.
    DescriptorTable()
    {
        cc (0, { 65, 5 });
        none (2, 3);
        cc (4, { 73, 28, 75, 79, 72, 20, 21, 22, 23, 24, 25, 26, 27, 76, 77, 52, 53 });
        entries[21] = { ParamKindRpn, 0, 0, 0, nullptr };
        cc (22, { 51, 50 });
        entries[24] = { ParamKindBits, -1, 0, 6, oscFlagBits };
        cc (25, { 49 });
        nrpn (26, { 0x27A });
        nrpn (29, { 0x27B });
        nrpn (32, { 0x27C });
        cc (27, { 29, 61 }, 64);
        cc (30, { 30, 62 }, 64);
        cc (33, { 31, 63 }, 64);
        none (35, 36);
        cc (37, { 87, 86, 90, 89, 88, 15, 14, 18, 17, 16, 85, 84, 44, 43, 42 });
        for (int k = 0; k < 16; ++k)
        {
            entries[(std::size_t) (52 + 3 * k)] = { ParamKindNrpn, 0x320 + k, 0, 0, nullptr };
            entries[(std::size_t) (53 + 3 * k)] = { ParamKindNrpn, 0x300 + k, 0, 0, nullptr };
            entries[(std::size_t) (54 + 3 * k)] = { ParamKindNrpn, 0x340 + k, 0, 0, nullptr };
        }
        cc (100, { 56, 57, 58, 54, 55, 70 });
        entries[106] = { ParamKind14Bit, 0, 0, 0, nullptr };
        entries[107] = { ParamKind14Bit, 0, 0, 0, nullptr };
        cc (108, { 71 });
        none (109, 110);
        entries[111] = { ParamKindRpn, 2, 64, 0, nullptr };
        entries[112] = { ParamKindRpn, 1, 64, 0, nullptr };
        entries[113] = { ParamKindBits, -1, 0, 1, voiceModeBits };
        nrpn (114, { 0x26A, 0x269, 0x268 });
        cc (117, { 7, 10, 19, 91, 93 });
        nrpn (122, { 0x220, 0x232, 0x231, 0x234, 0x233, 0x252, 0x251, 0x253, 0x254, 0x243, 0x241,
                     0x242, 0x244, 0x245, 0x246, 0x248, 0x249, 0x24A, 0x24B, 0x24C, 0x225, 0x221,
                     0x222, 0x223, 0x224, 0x236, 0x235, 0x237, 0x258, 0x259, 0x202, 0x201, 0x209,
                     0x204, 0x208, 0x205, 0x206, 0x211, 0x212, 0x213, 0x21A, 0x217, 0x218, 0x219 });
        cc (166, { 0x270 });
        nrpn (167, { 0x260 });
        none (168, 174);
        entries[175] = { ParamKindBits, -1, 0, 2, arpFlagBits };
        none (176, 187);
    }
};

// A function-local static, so the table is built on first use and then shared.
const DescriptorTable& table()
{
    static const DescriptorTable t;
    return t;
}
} // namespace

const ParameterDescriptor& getParameterDescriptor (int index)
{
    // An out-of-range index gets one shared, value-initialized descriptor instead of reading
    // outside the table.
    static const ParameterDescriptor noParameter {};
    if (index < 0 || index >= numPatchParameters)
        return noParameter;
    return table().entries[(std::size_t) index];
}

StoreResult applyStoreRule (int* editBuffer, int i, int v, int c)
{
    StoreResult result;
    // A null buffer or a bad index returns the default result, with nothing written.
    if (editBuffer == nullptr || i < 0 || i >= numPatchParameters)
        return result;

    const auto& d = getParameterDescriptor (i);
    // Example: index 111 has offset 64, so v = -2 is stored and sent as 62.
    const int s = v + d.valueOffset;

    // Bit fields first: they have no MIDI number of their own, and storing the whole
    // value would wipe the other bits of the field.
    if (d.kind == ParamKindBits)
    {
        // `c` must be one of the entry's own masks. Example: entry 24 holding 6 with c = 4 and v =
        // 0 becomes 2. Any other c leaves the buffer as it is and only reports its value.
        bool matched = false;
        if (d.bits != nullptr && c != 0)
            for (int k = 0; k < d.bitCount; ++k)
                matched = matched || d.bits[k].mask == c;

        if (matched)
        {
            editBuffer[i] = v != 0 ? (editBuffer[i] | c) : (editBuffer[i] & ~c);
            result.stored = true;
            result.marksModified = true;
        }

        result.sentValue = editBuffer[i];
        return result;
    }

    if (d.kind == ParamKind14Bit && d.midiNumber >= 0 && i + 1 < numPatchParameters)
    {
        // The value is split into its high and low 7 bits in this entry and the next. Example: 300
        // becomes 2 and 44, while 300 itself is sent.
        editBuffer[i] = (s >> 7) & 0x7F;
        editBuffer[i + 1] = s & 0x7F;
        result.stored = true;
        result.marksModified = true;
        result.sentValue = s;
        return result;
    }

    editBuffer[i] = s;
    result.stored = true;
    // Only the controller entries 103 and 104 are stored without marking the patch modified.
    result.marksModified = d.midiNumber < 0 || ! (d.kind == ParamKindCc && (i == 103 || i == 104));
    result.sentValue = s;
    return result;
}
