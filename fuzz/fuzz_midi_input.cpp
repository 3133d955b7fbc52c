// Arbitrary incoming MIDI through the main component: the input callback, the
// message loop, the SysEx reader with its load steps, and the channel-message
// handler. The input is a list of events:
//   0 n bytes[n]     a raw message as the port delivers it
//   1 lo hi bytes    an editor SysEx: F0 00 20 54 21 00, the bytes, F7
//   2 t              the expiry of timer t
//   3 s              a load of patches from the instrument (scope s: patch, bank, all)
//   4 k              step k of the load-all sequence starts (MACRO, GLOBAL, MIDI CC,
//                    HARDWARE, CATEGORY, patches)
//   5 t              tab t becomes the current one (5: EXPERT MODE)

#include "FuzzEditor.h"
#include "InstrumentReplies.h"

#include "library/saveLoadFileDialog.h"

using namespace nelvor::fuzz;

namespace
{
constexpr int maxEditorSysex = 600;

FuzzEditor& fuzzEditor()
{
    static FuzzEditor editor;
    return editor;
}

void startLoadStep (MainContentComponent& m, int step)
{
    m.loadAllActive = true;
    m.loadRetryCount = 0;
    switch (step % 6)
    {
        case 0: m.loadMacroStep(); break;
        case 1: m.loadGlobalStep(); break;
        case 2: m.loadMidiCcStep(); break;
        case 3: m.loadHardwareStep(); break;
        case 4: m.loadCategoriesStep(); break;
        default: m.loadAllPatches(); break;
    }
}

//==============================================================================
// Seeds: the instrument's replies, each after the step that waits for it, and
// the channel messages that the pages follow.

Bytes event (int op, std::initializer_list<int> bytes)
{
    Bytes e { (std::uint8_t) op };
    for (auto b : bytes)
        e.push_back ((std::uint8_t) b);
    return e;
}

Bytes editorSysexEvent (const Bytes& message)
{
    // Strip F0 00 20 54 21 00 and F7: the target frames it again.
    const int n = (int) message.size() - 7;
    Bytes e { 1, (std::uint8_t) (n & 0xFF), (std::uint8_t) (n >> 8) };
    e.insert (e.end(), message.begin() + 6, message.end() - 1);
    return e;
}

Bytes raw (std::initializer_list<int> bytes)
{
    Bytes e { 0, (std::uint8_t) bytes.size() };
    for (auto b : bytes)
        e.push_back ((std::uint8_t) b);
    return e;
}

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

void writeSeeds (SeedWriter& seeds)
{
    for (const auto& [name, reply] : instrumentReplies())
    {
        Bytes step;
        if (name.rfind ("macro", 0) == 0) step = event (4, { 0 });
        else if (name.rfind ("global-0", 0) == 0) step = event (4, { 1 });
        else if (name.rfind ("midi-cc", 0) == 0) step = event (4, { 2 });
        else if (name.rfind ("hardware", 0) == 0) step = event (4, { 3 });
        else if (name.rfind ("category", 0) == 0) step = event (4, { 4 });
        else if (name.rfind ("patch-", 0) == 0) step = event (3, { TransferScopePatch });

        seeds.add ("sysex-" + name, concat ({ step, editorSysexEvent (reply) }));
        seeds.add ("raw-" + name, concat ({ step, Bytes { 0, (std::uint8_t) juce::jmin (255, (int) reply.size()) },
                                            Bytes (reply.begin(), reply.begin() + juce::jmin (255, (int) reply.size())) }));
    }

    // Every controller with a mid value, and the NRPNs of each range.
    Bytes controllers;
    for (int cc = 0; cc < 128; ++cc)
        controllers = concat ({ controllers, raw ({ 0xB0, cc, 0x41 }) });
    seeds.add ("controllers", controllers);

    for (int msb : { 2, 3 })
    {
        Bytes nrpns;
        for (int lsb = 0; lsb < 0x80; lsb += 1)
            nrpns = concat ({ nrpns, raw ({ 0xB0, 99, msb }), raw ({ 0xB0, 98, lsb }), raw ({ 0xB0, 6, 0x21 }) });
        seeds.add ("nrpn-" + std::to_string (msb), nrpns);
    }

    seeds.add ("rpn", concat ({ raw ({ 0xB0, 101, 0 }), raw ({ 0xB0, 100, 0 }), raw ({ 0xB0, 6, 0x50 }) }));
    seeds.add ("program", concat ({ raw ({ 0xB0, 0, 2 }), raw ({ 0xC0, 17 }), raw ({ 0xB0, 0, 4 }), raw ({ 0xC0, 0 }) }));
    seeds.add ("notes", concat ({ raw ({ 0x90, 60, 100 }), raw ({ 0x80, 60, 0 }), raw ({ 0x90, 61, 0 }), raw ({ 0xE0, 1, 0x40 }),
                                  raw ({ 0xA0, 60, 3 }), raw ({ 0xD0, 9 }), event (5, { 5 }), raw ({ 0x90, 62, 90 }) }));
    seeds.add ("timers", concat ({ event (2, { 1 }), event (2, { 3 }), event (2, { 13 }) }));
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, [] { fuzzEditor(); })

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& fuzz = fuzzEditor();
    auto& m = fuzz.editor();
    fuzz.reset();

    std::size_t i = 0;
    auto next = [&] { return i < size ? data[i++] : 0; };

    while (i < size)
    {
        switch (next() % 6)
        {
            case 0:
            {
                const int n = juce::jmin ((int) next(), (int) (size - i));
                fuzz.receive (data + i, n);
                i += (std::size_t) n;
                break;
            }

            case 1:
            {
                int n = next();
                n |= next() << 8;
                n = juce::jmin (juce::jmin (n, maxEditorSysex), (int) (size - i));
                fuzz.receiveEditorSysex (data + i, n);
                i += (std::size_t) n;
                break;
            }

            case 2: fuzz.fireTimer (MainContentComponent::allTimerIds()[(size_t) next() % MainContentComponent::allTimerIds().size()]); break;

            case 3:
                m.transferScope = next() % 3;
                m.loadPatchesFromDevice();
                fuzz.deliver();
                break;

            case 4:
                startLoadStep (m, next());
                fuzz.deliver();
                break;

            default:
                m.tabs->setCurrentTabIndex (next() % 6, true);
                fuzz.deliver();
                break;
        }
    }

    fuzz.checkInvariants();
    return 0;
}
