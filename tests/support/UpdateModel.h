#pragma once

#include "support/SimulatedInstrument.h"

#include <functional>
#include <map>

namespace nelvor::test
{
/** The instrument's side of the two update dialogues: a loader that stores what
    it is written and answers Finish with the byte sum of it, and a flash memory
    that is tested, erased, written page by page and read back. Each step can be
    left unanswered or refused on purpose. Use as the simulated instrument's
    responder (message thread only). */
class UpdateModel
{
public:
    explicit UpdateModel (size_t flashSize = 0xE0000) : flash (flashSize, 0) {}

    std::vector<Bytes> respond (const Bytes& sent);

    /** One exchange of either dialogue, as the instrument tells them apart. */
    enum class Step
    {
        ResourceStart,
        ResourcePrepare,
        ResourceWrite,
        ResourceFinish,
        Firmware1Prepare,
        Firmware1Write,
        Firmware1Finish,
        EnterUpdate,
        TestBlock,
        TestCheck,
        Erase,
        PageWrite,
        ReadBack,
        Next
    };

    /** Silent: the step is done but its answer is lost. Refuse: it is not done and
        is answered with an error status; a step that answers with no status
        (Start, Prepare, Finish, EnterUpdate, ReadBack, Next) goes unanswered. */
    enum class Fault
    {
        Silent,
        Refuse
    };
    static constexpr int forever = -1;

    /** Applies the fault to occurrences after .. after + times - 1 (0-based) of the step. */
    void fault (Step step, Fault kind, int after = 0, int times = 1);
    /** Applies the fault to the next writes of the flash page at this part offset
        (4,096-byte aligned), whichever occurrence of PageWrite they are. */
    void faultPage (size_t offset, Fault kind, int times = 1);
    /** How often a fault has been applied so far, and the update messages the
        editor sent after the first one. */
    int faultsApplied = 0;
    std::vector<Bytes> afterFault;
    /** Called with each step the instrument is sent and the step's occurrence
        (0-based), before it is answered: what the test does here happens while the
        editor is still sending that step. */
    std::function<void (Step, int)> onStep;

    // Behaviour switches
    bool startSaysUpToDate = false;         // Start answered with four zero bytes
    std::map<int, unsigned> finishSumError; // per target: added to the sum that Finish reports
    /** Update mode: the flash dialogue is answered and the loader is not. A
        running instrument that is told to enter update mode gives no answer but
        calls onEnterUpdate (to offer its update ports) and is in update mode. */
    bool inUpdateMode = false;
    std::function<void()> onEnterUpdate;
    bool fmidiPort = true; // each page read back ends with four extra bytes
    /** Flash bytes per read-back reply, from the address asked for with Sector and
        going on with each Next. Replies must stay within the 8,192 bytes that the
        editor takes in one message (at most 7,161 flash bytes). */
    int readBackReplyBytes = 4096;
    std::map<size_t, std::uint8_t> corruptReadBack; // flash offset -> byte read back instead

    // What happened
    std::map<int, Bytes> loaderMemory; // per target
    std::vector<std::uint32_t> erasedWordAddresses;
    int pageWrites = 0;
    std::vector<Bytes> testBlocks; // as written, unpacked
    Bytes flash;

private:
    struct Planned
    {
        Step step;
        Fault kind;
        int from, to; // occurrences [from, to); to < 0: for ever
    };

    std::vector<Bytes> loader (const Bytes& m, const Fault* fault);
    std::vector<Bytes> flashReply (const Bytes& m, const Fault* fault);
    bool stepOf (const Bytes& m, Step& step) const;
    const Fault* plannedFault (Step step);
    const Fault* pageFault();

    std::vector<Planned> planned;
    struct PageFault
    {
        Fault kind;
        int left; // < 0: for ever
    };
    std::map<size_t, PageFault> pageFaults;
    std::map<Step, int> occurrences;
    std::map<int, size_t> loaderOffset;
    size_t writeAddress = 0;
    bool testWritePending = false;
    Bytes nextReadBackReply();
    size_t readCursor = 0;
    bool reading = false;
};
} // namespace nelvor::test
