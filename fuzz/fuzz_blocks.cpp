// The readers of the instrument's block replies (patch, GLOBAL, MIDI CC, MACRO and
// block 0x13, touch curve, CATEGORY), and the dumps the editor builds again from
// what they read: the first byte picks the reader, the rest is the message.

#include "FuzzSupport.h"
#include "InstrumentReplies.h"

#include "device/DataBlocks.h"

#include <cstring>

using namespace nelvor::fuzz;

namespace
{
// Tests emptiness before front(), so an empty dump fails the check instead of being read out of
// range; requireSevenBitSysex then checks the whole buffer.
void requireSevenBit (const DataBlocks::Bytes& dump, const char* what)
{
    require (! dump.empty() && dump.front() == 0xF0, what);
    requireSevenBitSysex (dump.data(), dump.size(), what);
}

void fuzzGlobal (const std::uint8_t* m, int n)
{
    // Only a reply that readGlobalReply accepts, shown by a filled optional, goes on to the checks
    // below.
    const auto reply = DataBlocks::readGlobalReply (m, n);
    if (! reply.has_value())
        return;

    // pairCount bounds the copy loop, so it must fit the globalSettings slots of settings.
    require (reply->pairCount >= 0 && reply->pairCount <= DataBlocks::globalSettings, "a GLOBAL reply has at most 25 pairs");
    // Slots past pairCount stay zero, so the dump holds the pairs read and then zeros.
    int settings[DataBlocks::globalSettings] {};
    for (int i = 0; i < reply->pairCount; ++i)
    {
        // The value must equal high*128+low; for example, high 3 and low 5 give 389.
        require (reply->values[i] == reply->highBytes[i] * 128 + reply->lowBytes[i], "a GLOBAL value is its pair");
        settings[i] = reply->values[i];
    }
    requireSevenBit (DataBlocks::makeGlobalDump (settings), "the GLOBAL dump of what a reply held is 7-bit");
}

void fuzzCategory (const std::uint8_t* m, int n)
{
    const auto reply = DataBlocks::readCategoryReply (m, n);
    // The reader returns a result for any input, so there is no validity gate here, only checks on
    // what came back.
    require (reply.refs.size() <= 128, "a CATEGORY reply has at most 128 references");
    for (auto ref : reply.refs)
        require ((ref >> 8) >= 0 && (ref >> 8) < 4, "a category reference names bank 0..3");

    int refs[DataBlocks::categoryEntries];
    // Entries the reply does not supply stay -1, and references past categoryEntries are dropped
    // by the loop bound.
    std::fill (std::begin (refs), std::end (refs), -1);
    for (size_t k = 0; k < reply.refs.size() && k < (size_t) DataBlocks::categoryEntries; ++k)
        refs[k] = reply.refs[k];

    // The same name and references are dumped under category 0 and under category 31.
    for (int category : { 0, 31 })
        requireSevenBit (DataBlocks::makeCategoryDump (category, reply.name, refs), "the CATEGORY dump of what a reply held is 7-bit");
}

void fuzzMacro (const std::uint8_t* m, int n, int start)
{
    // Only a reply that passes isGoodMacroReply reaches the copy, which reads macroSettings bytes
    // from offset 9.
    if (! DataBlocks::isGoodMacroReply (m, n, start))
        return;

    int settings[DataBlocks::macroSettings];
    for (int i = 0; i < DataBlocks::macroSettings; ++i)
        settings[i] = m[9 + i];
    requireSevenBit (DataBlocks::makeMacroDump (settings), "the MACRO dump of what a reply held is 7-bit");
}

void fuzzTouchCurve (const std::uint8_t* m, int n)
{
    if (! DataBlocks::isGoodTouchCurveReply (m, n))
        return;

    std::uint8_t curve[DataBlocks::touchCurvePositions];
    // The curve comes from offset 10 onward, and byte 9 is passed to the dump builder separately.
    std::memcpy (curve, m + 10, sizeof (curve));
    requireSevenBit (DataBlocks::makeTouchCurveDump (m[9], curve), "the touch-curve dump of what a reply held is 7-bit");
}

void fuzzPatch (const std::uint8_t* m, int n)
{
    if (! DataBlocks::isGoodPatchReply (m, n))
        return;

    // As the editor stores a reply: each value's low 7 bits.
    int values[DataBlocks::patchValues];
    for (int i = 0; i < DataBlocks::patchValues; ++i)
    {
        // Masking keeps the low 7 bits; for example, 0xC5 is stored as 0x45.
        values[i] = m[10 + i] & 0x7F;
        require (values[i] >= 0 && values[i] <= 127, "a stored patch value is in 0..127");
    }
    // Reply bytes 12 and 13 go to makePatchDump along with the masked values.
    requireSevenBit (DataBlocks::makePatchDump (m[12], m[13], values), "the patch dump of a stored reply is 7-bit");
}

void writeSeeds (SeedWriter& seeds)
{
    for (const auto& [name, reply] : instrumentReplies())
    {
        // The selector starts at 0 (the GLOBAL reader) and stays there when bytes 6 to 8 match no
        // known block.
        Bytes seed { 0 };
        seed.insert (seed.end(), reply.begin(), reply.end());
        // The selector byte that picks the reader this reply belongs to.
        if (reply.size() > 8 && reply[6] == 0x02 && reply[7] == 0x00)
            switch (reply[8])
            {
                // Each number set here is the case in LLVMFuzzerTestOneInput whose reader takes
                // that block.
                case 0x00: seed[0] = 0; break;
                case 0x16: seed[0] = 1; break;
                case 0x12: seed[0] = 2; break;
                case 0x13: seed[0] = 3; break;
                case 0x14: seed[0] = 4; break;
                case 0x15: seed[0] = 5; break;
                case 0x01: seed[0] = 6; break;
                default: break;
            }
        seeds.add (name, seed);
    }
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, nullptr)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The selector byte is dropped, and an input with nothing after it is ignored.
    const auto message = afterFirstByte (data, size);
    if (message.empty())
        return 0;
    const auto* m = message.data();
    const int n = (int) message.size();

    // Modulo 7 lets any first byte pick a reader; for example, 13 goes to the patch reader and 7
    // to GLOBAL.
    switch (data[0] % 7)
    {
        case 0: fuzzGlobal (m, n); break;
        // The result is discarded, since this case only runs the MIDI CC check.
        case 1: (void) DataBlocks::isGoodMidiCcReply (m, n); break;
        case 2: fuzzMacro (m, n, DataBlocks::macroReplyStart); break;
        // The macro validator and dump are reused, with the hardware reply's start offset instead.
        case 3: fuzzMacro (m, n, DataBlocks::hardwareReplyStart); break;
        case 4: fuzzTouchCurve (m, n); break;
        case 5: fuzzCategory (m, n); break;
        default: fuzzPatch (m, n); break;
    }
    return 0;
}
