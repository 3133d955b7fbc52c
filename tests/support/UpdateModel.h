#pragma once

#include "support/SimulatedInstrument.h"

#include <map>

namespace nelvor::test
{
/** The instrument's side of the two update dialogues: a loader that stores what
    it is written and answers Finish with the byte sum of it, and a flash memory
    that is erased, written page by page and read back. Use as the simulated
    instrument's responder (message thread only). */
class UpdateModel
{
public:
    explicit UpdateModel (size_t flashSize = 0xE0000) : flash (flashSize, 0) {}

    std::vector<Bytes> respond (const Bytes& sent);

    // Behaviour switches
    bool startSaysUpToDate = false;   // Start answered with four zero bytes
    int answerLoaderWrites = -1;      // Writes answered before falling silent (-1: all)
    bool answerFinish = true;
    bool fmidiPort = true;            // read-back pages end with four extra bytes
    std::map<size_t, std::uint8_t> corruptReadBack; // flash offset -> byte read back instead

    // What happened
    std::map<int, Bytes> loaderMemory; // per target
    std::vector<std::uint32_t> erasedWordAddresses;
    int pageWrites = 0;
    int testBlocksWritten = 0;
    Bytes flash;

private:
    std::vector<Bytes> loader (const Bytes& m);
    std::vector<Bytes> flashReply (const Bytes& m);

    std::map<int, size_t> loaderOffset;
    int loaderWrites = 0;
    size_t writeAddress = 0;
    bool testWritePending = false;
};
} // namespace nelvor::test
