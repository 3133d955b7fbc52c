#pragma once

#include "support/SimulatedInstrument.h"

#include <array>
#include <map>
#include <vector>

namespace nelvor::test
{
/** What the editor asked for or sent, as the instrument tells it apart. */
enum class RequestKind
{
    Versions,       // 00 00
    DeviceId,       // 74 01 00
    Macro,          // 03 12 15
    Global,         // 01 00 00 00 00 00 00
    MidiCc,         // 01 00 16 00 00 00 00
    Hardware,       // 01 16 i 00 00 00 00: touch-curve block i (after block 5 the settings)
    Category,       // 03 15 n checksum
    Patch,          // 01 01 b p, b 0..3
    InitPatch,      // 01 01 04 00
    CurrentPatch,   // 01 00 01 00
    PatchDump,      // 02 01 b p, 188 values
    GlobalDump,     // 02 00 00 00
    MidiCcDump,     // 02 00 16 00
    MacroDump,      // 02 00 12 00
    TouchCurveDump, // 02 00 14 00 m 00
    CategoryDump,   // 02 00 15 n
    HardwareValue,  // 02 16 iH iL ...: one HARDWARE setting
    HardwareStore,  // 02 16 00 7F 00 7F 00
    Other           // anything else: recorded, never answered
};

/** The instrument's whole memory as it would hold it. */
struct InstrumentMemory
{
    static constexpr int patchValues = 188;
    static constexpr int patchCount = 512;

    std::vector<int> patches = std::vector<int> ((size_t) (patchCount * patchValues)); // bank-major
    std::array<int, patchValues> initPatch {};
    int currentBank = 0;
    int currentPatch = 0;

    std::array<int, 25> global {}; // 14-bit values; 20 carries the clock in its high byte
    std::array<int, 16> midiCc {}; // controller numbers
    std::array<int, 64> macro {};
    std::array<std::array<int, 256>, 6> touchCurves {}; // by position 0..255; block 5 is the instrument's own
    std::array<int, 16> hardware {};                    // settings 0..15 (14-bit values)
    std::array<std::array<int, 4>, 25> keys {};         // settings 16..40: curve type, velocity low, high, gain

    struct Category
    {
        juce::String name;     // empty: not on the instrument
        std::vector<int> refs; // bank << 8 | patch, at most 64
    };
    std::array<Category, 32> categories;

    std::array<int, 3> versions {}; // firmware 2, firmware 1, resource data (byte x 256 + byte)
    std::array<int, 6> deviceId {}; // the six id bytes, 8 bits each

    int* patch (int bank, int number) { return patches.data() + (bank * 128 + number) * patchValues; }
    const int* patch (int bank, int number) const { return patches.data() + (bank * 128 + number) * patchValues; }
};

/** The instrument's memory and protocol side, for the simulated instrument: it
    answers every request of the load-all sequence byte by byte as the instrument
    does, takes the editor's dumps into its memory with an acknowledgement, and can
    misbehave per request kind.

    The replies are built here from the protocol's layouts and deliberately not
    with the editor's own block writers, so that a mistake shared by both cannot
    hide.

    Attach it with attachTo(); it then runs on the thread that sends to the
    instrument's output (the message thread in the editor's tests). Set it up and
    read it back between sends on that same thread. */
class InstrumentModel
{
public:
    /** A memory full of distinct, valid values: patch (b, p) is a pattern of its
        own with values 2 and 3 = b, p and the name "Sim A001" .. "Sim D128"; the
        initial patch is "Init" in bank 4; GLOBAL, MIDI CC and HARDWARE hold the
        instrument's defaults; categories 0 and 1 hold a few patches, the others
        are absent. */
    InstrumentModel();

    InstrumentMemory memory;

    /** Answers `instrument`'s traffic from now on (replaces its responder). */
    void attachTo (SimulatedInstrument& instrument);

    /** The instrument's replies to one message from the editor, faults applied. */
    std::vector<Bytes> respond (const Bytes& sent);

    static RequestKind classify (const Bytes& sent);

    /** Whether the last HARDWARE store that reached the instrument came after a
        value of setting n that a fault lost, none arriving between: the
        instrument answers no value, so nothing told the editor, and the store
        kept the value before. */
    bool storedWithoutHardwareValue (int setting) const;
    /** Whether the last value of HARDWARE setting n that the editor sent was lost
        to a fault, and no store has reached the instrument since. */
    bool hardwareValueLost (int setting) const;

    //==============================================================================
    // Faults, per request kind. A count applies to the next requests of that kind
    // and is used up by them; `always` never runs out.
    static constexpr int always = -1;

    /** No reply at all. */
    void silentFor (RequestKind, int times = always);
    /** The reply's checksum (the byte before its F7) is off by one. */
    void corruptNext (RequestKind, int times = 1);
    /** A refusal in place of the reply or acknowledgement: 7F 00 and the block the
        request names (MACRO 12, GLOBAL 00, MIDI CC 16, HARDWARE 13, CATEGORY 15,
        patches 01, the dumps their own block id; a patch dump's refusal form is set
        by setPatchAnswers). Versions and device-id requests are refused with a
        7F message the editor does not know (7F 00 F7, 7F 74 F7). A refused dump is
        not stored. */
    void refuseNext (RequestKind, int times = 1);
    /** The (first) reply is cut to keepBytes bytes. */
    void truncateNext (RequestKind, int keepBytes, int times = 1);
    /** When the (skip + 1)-th request of that kind from now on arrives, the ports
        vanish (SimulatedInstrument::vanish) and nothing answers any more. Needs
        attachTo. */
    void vanishOn (RequestKind, int skip = 0);
    /** The (skip + 1)-th request of that kind from now on gets no reply at all;
        the requests before and after it are answered. Each call drops one more. */
    void dropOn (RequestKind, int skip = 0);
    /** The (first) reply to the (skip + 1)-th request of that kind from now on
        has its checksum off by one, as corruptNext; the requests before and after
        it are answered whole. Each call corrupts one more. */
    void corruptOn (RequestKind, int skip = 0);
    /** The (skip + 1)-th request of that kind from now on is refused as refuseNext
        refuses; the requests before and after it are answered. Each call refuses
        one more. */
    void refuseOn (RequestKind, int skip = 0);
    /** The replies to the (skip + 1)-th request of that kind from now on are held
        back and sent with the next message the editor sends, ahead of its own
        replies: a reply that comes so late that its step has timed out and asked
        again, so that the editor receives it twice, yet in the order the
        instrument received what it answers. Each call holds back one more
        request's replies; those of requests held back one after the other all go
        out together, with the first message after them that is not held back. A
        held back dump is stored as any other. */
    void delayOn (RequestKind, int skip = 0);
    /** Right after its replies to the (skip + 1)-th request of that kind from now
        on, the instrument's own panel selects (bank, patch): it becomes the current
        patch, and the instrument sends bank select and program change on its MIDI
        out channel (GLOBAL setting 2). */
    void changeProgramOn (RequestKind, int skip, int bank, int patch);
    void clearFaults();

    /** How patch dumps are answered: by default 7E 00 01 (the form a bank or
        all-patch dump walks on) and, when refused, 7F 01 (the form the editor
        resends on). shortAck makes the acknowledgement 7E 01; shortRefusal false
        makes the refusal 7F 00 01. */
    void setPatchAnswers (bool shortAck, bool shortRefusal);

    //==============================================================================
    /** The instrument's own panel stores a patch into (bank, number): it goes into
        memory, values 2 and 3 naming the slot, and the instrument reports it
        unasked (06 01, two bytes, the 188 values, their checksum), queued behind
        what it has sent so far. The report needs attachTo. */
    void storeOnPanel (int bank, int number, const std::vector<int>& values);

    //==============================================================================
    // What the editor asked.
    int requestCount (RequestKind) const;
    const std::vector<RequestKind>& requestLog() const { return log; }
    void clearRequestLog();

private:
    struct Fault
    {
        int silent = 0, corrupt = 0, refuse = 0, truncate = 0;
        int keepBytes = 0;
        int vanishIn = -1;
        int requests = 0;           // of this kind so far
        std::vector<int> dropAt;    // request numbers that get no reply
        std::vector<int> corruptAt; // request numbers whose reply has a bad checksum
        std::vector<int> refuseAt;  // request numbers that are refused
        std::vector<int> delayAt;   // request numbers whose replies are held back
        int programChangeIn = -1;
        int programBank = 0, programPatch = 0;
    };

    /** True when the countdown reaches this request; it then runs out. */
    static bool reached (int& countdown);
    /** True when this request number is listed; it is then taken off the list. */
    static bool listed (std::vector<int>& numbers, int number);

    std::vector<Bytes> answer (RequestKind kind, const Bytes& sent, bool refuse);
    static bool use (int& counter);

    SimulatedInstrument* instrument = nullptr;
    std::map<RequestKind, Fault> faults;
    std::vector<Bytes> heldBack; // replies held back, in the order of what they answer
    std::vector<RequestKind> log;
    bool shortPatchAck = false;
    bool shortPatchRefusal = true;
    std::array<bool, 41> hardwareValuesLost {};        // since the last store
    std::array<bool, 41> hardwareValuesLostByStore {}; // before the last store
};
} // namespace nelvor::test
