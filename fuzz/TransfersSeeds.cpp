// The seeds of the transfers target: schedules (TransfersSchedule.h) of the roads
// that lost an edit or said "OK" for what the instrument did not hold, one at a
// time.

#include "TransfersSchedule.h"

#include "app/TimerIds.h"
#include "library/saveLoadFileDialog.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace nelvor::fuzz::transfers
{
namespace
{
using Event = std::vector<int>;

Bytes events (std::initializer_list<Event> list)
{
    Bytes all;
    for (const auto& e : list)
        for (int b : e)
            all.push_back ((std::uint8_t) b);
    return all;
}

int kindIndex (RequestKind kind)
{
    for (int i = 0; i < (int) std::size (faultKinds); ++i)
        if (faultKinds[i] == kind)
            return i;
    return 0;
}

/** The event that runs out a timer. */
Event runOut (TimerId id)
{
    const auto& ids = MainContentComponent::allTimerIds();
    for (int i = 0; i < (int) ids.size(); ++i)
        if (ids[(size_t) i] == id)
            return { 4, i };
    return {};
}

const Event handAll { 1, 15 };
} // namespace

void writeSeeds (SeedWriter& seeds)
{
    const int patchDump = kindIndex (RequestKind::PatchDump);
    const int globalDump = kindIndex (RequestKind::GlobalDump);
    const int categoryDump = kindIndex (RequestKind::CategoryDump);
    const int global = kindIndex (RequestKind::Global);
    const int patch = kindIndex (RequestKind::Patch);

    // A bank, all patches, one patch, "Save Patch" and the initial patch saved,
    // a message lost, then each way of connecting again.
    for (int cut = 0; cut < 3; ++cut)
    {
        seeds.add ("bank-lost-" + std::to_string (cut),
                   events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 0, 3 }, { 6, TransferScopeBank }, handAll, { 13, cut, 0 } }));
        seeds.add ("all-lost-" + std::to_string (cut),
                   events ({ { 5, 1, 44, 20, 1, 7 }, { 3, patchDump, 0, 2 }, { 6, TransferScopeAll }, handAll, handAll, { 13, cut, 0 } }));
        seeds.add ("patch-lost-" + std::to_string (cut),
                   events ({ { 5, 0, 0, 20, 1, 0 }, { 3, patchDump, 0, 0 }, { 7, 0, 0 }, { 13, cut, 0 } }));
        seeds.add ("init-lost-" + std::to_string (cut), events ({ { 3, patchDump, 0, 0 }, { 8, 33, 0 }, { 13, cut, 0 } }));
        seeds.add ("global-lost-" + std::to_string (cut),
                   events ({ { 9, 0, 5 }, { 3, globalDump, 0, 0 }, { 10, 0 }, { 13, cut, 0 } }));
        seeds.add ("bank-load-late-" + std::to_string (cut),
                   events ({ { 11, 1 }, { 1, 15 }, { 1, 15 }, { 13, cut, 0 }, runOut (TimerLoadAllStart) }));
    }

    // A save answered late, a refused load, a second save whose message is lost.
    seeds.add ("global-refused-load",
               events ({ { 9, 0, 3 }, { 10, 0 }, runOut (TimerSettingsDump), { 0 }, { 3, global, 1, 0 }, { 11, 3 }, handAll, runOut (TimerGlobal), handAll, { 9, 0, 5 }, { 3, globalDump, 0, 0 }, { 10, 0 }, runOut (TimerSettingsDump) }));
    seeds.add ("patch-refused-load",
               events ({ { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopePatch }, runOut (TimerWatchdog), { 3, patch, 1, 0 }, { 11, 0 }, handAll, runOut (TimerPatches), { 5, 0, 0, 20, 1, 0 }, { 3, patchDump, 0, 0 }, { 6, TransferScopePatch }, handAll, runOut (TimerPatchDump) }));

    // Three answers late past their waits, then a later save lost.
    seeds.add ("global-copies",
               events ({ { 9, 0, 3 }, { 10, 0 }, runOut (TimerSettingsDump), { 9, 0, 4 }, { 10, 0 }, runOut (TimerSettingsDump), runOut (TimerSettingsDump), { 9, 0, 5 }, { 3, globalDump, 0, 0 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump) }));
    seeds.add ("macro-sent-again",
               events ({ { 3, kindIndex (RequestKind::MacroDump), 0, 0 }, { 10, 2 }, runOut (TimerSettingsDump), { 9, 2, 55 }, { 10, 2 }, { 9, 2, 66 } }));

    // Categories changed, their dump cut or refused.
    seeds.add ("categories-cut",
               events ({ { 11, 6 }, handAll, { 3, categoryDump, 0, 0 }, { 12, 1, 2, 1 }, { 12, 0, 2, 0 }, { 13, 2, 0 } }));
    seeds.add ("categories-refused",
               events ({ { 11, 6 }, handAll, { 13, 2, 0 }, { 12, 0, 3, 5 }, { 3, categoryDump, 1, 0 }, { 3, categoryDump, 1, 1 }, runOut (TimerConnect) }));

    // The save prompt open while the watchdog reconnects.
    seeds.add ("prompt-across-reconnect",
               events ({ { 8, 40, 1 }, handAll, { 14, 2, 17 }, { 13, 2, 0 }, runOut (TimerConnect), handAll, { 15, 0 } }));

    // The five touch curves saved while a barrier's reply and two answers are
    // lost: the saves settle again and again unless settling has a bound.
    seeds.add ("touch-curves-settle", Bytes { 0x0a, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04,
                                              0x00, 0x00, 0x0a, 0x0b, 0x02, 0x10, 0x09, 0x00, 0x05, 0x03, 0x25, 0xdc,
                                              0x00, 0x0a, 0x09, 0x02, 0x33, 0x0a, 0x02, 0x3c, 0x02, 0x42 });

    // "Refresh", then the watchdog: two reconnections wait. The first connects,
    // a bank save starts, and the second comes due in the middle of it.
    seeds.add ("two-reconnections",
               events ({ { 13, 0, 0 }, runOut (TimerWatchdog), runOut (TimerConnect), { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, { 1, 3 }, runOut (TimerReconnect), { 8, 33, 0 }, handAll }));

    // A bank load gives up on a slot whose replies are late; they come during the
    // next bank load.
    seeds.add ("bank-load-gave-up",
               events ({ { 11, 1 }, { 1, 7 }, runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), { 11, 1 }, handAll }));

    // A category change held while offline; the instrument is lost again (during
    // a settings save) before the connection's load begins, and the user changes
    // another category.
    seeds.add ("load-begun-offline",
               events ({ { 11, 6 }, handAll, runOut (TimerWatchdog), { 12, 1, 1, 35 }, runOut (TimerConnect), { 10, 123 }, { 0 }, runOut (TimerWatchdog), runOut (TimerLoadAllStart), { 12, 0, 0, 3 }, runOut (TimerConnect), handAll }));

    // A category dump stopped by the watchdog, a change held while offline, and
    // the stopped dump's answer after the reconnection: its "OK" is the earlier
    // dump's, and the held change goes with the load.
    seeds.add ("category-answer-after-stop", Bytes { 0x0b, 0x06, 0x01, 0x02, 0x00, 0x0c, 0x00, 0x01, 0x01, 0x23, 0x04, 0x02, 0x0a, 0x7b,
                                                     0x00, 0x04, 0x0d, 0x04, 0x01, 0x0c, 0x00, 0x00, 0x03, 0x04, 0x02, 0x01, 0x0f });

    // The EXPERT MODE settings saved and their waits run out, so they are kept;
    // the output switched to another port; the late answers of those saves come,
    // and the settings are changed and saved again to no instrument: no late
    // answer says "OK" over a save that is kept.
    seeds.add ("late-answer-over-kept-save", Bytes { 0x09, 0x05, 0x0a, 0x0d, 0x09, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10,
                                                     0x02, 0x0d, 0x09, 0x88, 0x00, 0x00, 0x89, 0x89, 0x89, 0x00, 0x0a, 0x43,
                                                     0xff });

    // An all-patch dump stopped for the reconnection, its 512 patches kept; the
    // connection's load sends them while the output is switched to another port:
    // the kept dump gives up once, and the load is not held up by it patch by patch.
    seeds.add ("kept-dump-gives-up-whole", Bytes { 0x74, 0x74, 0x76, 0x74, 0x06, 0xd0, 0x0d, 0x02, 0xb4, 0x00, 0x00, 0x01,
                                                   0x03, 0x04, 0x02, 0x03, 0x00, 0x03, 0x0f, 0x11, 0x01, 0x6d, 0x01, 0x0f,
                                                   0x00, 0x01, 0x0f, 0x11, 0x00, 0x00, 0x0d, 0x09, 0x88, 0x74, 0x74 });

    // Two categories kept after their dump gave up; a later "Exit" that changes
    // only the first sends it alone, and the second stays kept under the line
    // that said so.
    seeds.add ("exit-leaves-kept-category", Bytes { 0x0b, 0x06, 0x01, 0x02, 0x00, 0x64, 0x64, 0x64, 0x01, 0x02, 0x00, 0x0c,
                                                    0xfa, 0xfa, 0xfa, 0x16, 0x16, 0x64, 0x64, 0x64, 0x01, 0x02, 0x00, 0x0c,
                                                    0x31, 0x64, 0x64, 0xac, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x9c,
                                                    0x9b, 0x9b, 0x64, 0x01, 0x01, 0x00, 0x01, 0xfe, 0x0c, 0x64, 0x64, 0x64,
                                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7e, 0x00, 0x08, 0x64, 0x64,
                                                    0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64,
                                                    0x64, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x64, 0x64, 0x16, 0x16,
                                                    0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x5b, 0x16, 0x5b, 0x16, 0x16, 0x7b });

    // The EXPERT MODE settings saved while their messages cannot go: each fails
    // in the save's own step, and those lines answer that save.
    seeds.add ("save-fails-at-once", Bytes { 0x0b, 0x06, 0x01, 0x07, 0x04, 0x0d, 0x94, 0x01, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0xb8, 0xf8,
                                             0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0xff, 0x9c, 0x9c, 0x01, 0x03, 0x04, 0x02, 0x03, 0x00, 0x03,
                                             0x0f, 0x11, 0x01, 0x6d, 0x01, 0x0f, 0x11, 0x00, 0x00, 0x0d, 0x09, 0x88, 0x74, 0x9c, 0x00, 0x00,
                                             0x04, 0x0d, 0x01, 0x0a, 0x00, 0x04, 0x10, 0x04, 0xff, 0xff, 0xff, 0x20, 0x10, 0x03, 0x04, 0x00,
                                             0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x00, 0x00, 0x00, 0x0a, 0x0b, 0x04,
                                             0x10, 0x03, 0x04, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x00, 0x0a, 0x00,
                                             0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x24, 0x0c, 0x00, 0x00, 0x03, 0x04,
                                             0x02, 0x2f, 0x01, 0x9c, 0xfd, 0x04, 0x0d, 0x0c, 0x01, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0x04,
                                             0x07, 0x74, 0xff, 0x9c });

    // The manager left open by a refused "Exit", then the watchdog: offline, its
    // "Load" is refused before it empties the manager, whose change then goes
    // with the next connection.
    seeds.add ("category-load-offline", Bytes { 0x00, 0x04, 0x4c, 0x00, 0x0d, 0x01, 0x17, 0x0b, 0x06, 0x0b, 0x06, 0x01,
                                                0x02, 0x0a, 0x00, 0x04, 0x0b, 0x06, 0x01, 0x02, 0x00, 0x0c, 0x00, 0x01,
                                                0x04, 0x01, 0x02, 0x0a, 0x7b, 0x00, 0x04, 0x0d, 0xd8, 0x00, 0x00, 0x05,
                                                0x00, 0x04, 0x00, 0x0c, 0x00, 0x01, 0x03, 0x04, 0x02, 0x01, 0x0f, 0x0b,
                                                0x06, 0x10, 0xfc, 0x04, 0x07, 0x07 });

    // EXPERT MODE saved twice, the instrument refusing the first touch curve of
    // each: the second save's fail line comes before the first save's OK lines,
    // which wait until no touch curve is owed an answer.
    seeds.add ("touch-curve-fail-before-earlier-ok", Bytes { 0x03, 0x05, 0x03, 0x00, 0x0a, 0x0b, 0x03, 0x05, 0x0b, 0x00, 0x0a, 0x0b });

    // An all-patch dump stopped for the reconnection, its patches held, and a
    // device-id reply lost: the held dump at the next load must not pay for that
    // reply on every patch.
    seeds.add ("held-dump-lost-device-id", Bytes { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xbf, 0x0f, 0x7b, 0x93, 0x44, 0x74, 0x74, 0x74,
                                                   0x28, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
                                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xbf, 0x0b, 0x07, 0x04, 0x02,
                                                   0xbf, 0x93, 0x74, 0x74, 0x74, 0x74, 0x74, 0x07, 0x10, 0x04, 0x0b, 0x03, 0x00, 0x0e,
                                                   0x93, 0x74, 0x74, 0x76, 0x74, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0xf6, 0x0e,
                                                   0x02, 0xbf, 0x93, 0x74, 0x74, 0x74, 0x74, 0x74, 0x07, 0x10, 0x04, 0x0b, 0x03, 0x00,
                                                   0x0e, 0x93, 0x74, 0x74, 0x76, 0x74, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x93,
                                                   0x74, 0x74, 0x76, 0x74, 0x00, 0x4e, 0x36, 0x62, 0x93, 0x0c, 0x0c, 0x0c, 0x76, 0xaa,
                                                   0xdf, 0xef, 0x5d, 0x4e, 0x74, 0x5b, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x00, 0x74,
                                                   0x74, 0x00, 0x0e, 0x93, 0x74, 0x74 });

    // A MACRO load that failed, its replies late: they come after two saves of
    // the block, one of whose answers is lost, and put the instrument's values
    // back on the page, which the settled save then sends.
    seeds.add ("macro-load-answered-late",
               events ({ { 11, 4 }, runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), { 9, 2, 5 }, { 3, kindIndex (RequestKind::MacroDump), 0, 0 }, { 10, 2 }, { 10, 2 } }));

    // An update beside a bank save.
    seeds.add ("update-beside-bank",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, { 0 }, { 13, 3, 0 } }));

    // The load of a connection runs until it asks for the initial and the current
    // patch (567 replies before them); their wait runs out, and their replies come
    // late, during what the user does next: a bank load, a load of all patches,
    // one patch, or a bank saved with an edit of the patch chosen on the instrument.
    {
        std::initializer_list<Event> loadUntilItsEnd = { { 13, 2, 0 }, runOut (TimerConnect), runOut (TimerLoadAllStart) };
        Bytes start = events (loadUntilItsEnd);
        for (int i = 0; i < 35; ++i)
            start.insert (start.end(), handAll.begin(), handAll.end());
        const Bytes endRunsOut = events ({ { 1, 6 }, runOut (TimerPatches) });
        start.insert (start.end(), endRunsOut.begin(), endRunsOut.end());

        const std::pair<const char*, Bytes> next[] = {
            { "late-end-bank-load", events ({ { 11, 1 }, handAll }) },
            { "late-end-all-load", events ({ { 11, 2 }, handAll }) },
            { "late-end-patch-load", events ({ { 11, 0 }, handAll }) },
            { "late-end-bank-save", events ({ { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopeBank }, handAll }) },
        };
        for (const auto& [name, then] : next)
        {
            auto seed = start;
            seed.insert (seed.end(), then.begin(), then.end());
            seeds.add (name, seed);
        }
    }

    // A GLOBAL load cut by the watchdog while the instrument's refusal of its
    // request is on its way; after the reconnection, before its load, GLOBAL is
    // saved twice and the second message is lost. The same with a patch load and
    // a bank save, its refusal in the block form.
    seeds.add ("ended-load-refused-global",
               events ({ { 3, global, 1, 0 }, { 11, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 9, 0, 3 }, { 10, 0 }, { 9, 0, 5 }, { 3, globalDump, 0, 1 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll }));
    seeds.add ("ended-load-refused-patch",
               events ({ { 3, patch, 5, 0 }, { 11, 0 }, { 13, 2, 0 }, runOut (TimerConnect), { 5, 0, 0, 30, 9, 7 }, { 6, TransferScopeBank }, handAll, handAll }));

    // Two one-patch loads cut by the watchdog while their replies are on their
    // way (the first one refused, handed over after the reconnection, where it
    // wakes the watchdog), then a bank load.
    seeds.add ("two-cut-loads",
               events ({ { 3, patch, 1, 0 }, { 11, 0 }, { 13, 2, 0 }, runOut (TimerConnect), { 14, 0, 5 }, { 11, 0 }, { 0 }, { 13, 2, 0 }, runOut (TimerConnect), { 11, 1 }, handAll, handAll }));

    // A patch refused in the block form, then the next save; a bank save on an
    // instrument that acknowledges 7E 01.
    seeds.add ("block-form-refusal",
               events ({ { 3, patchDump, 5, 0 }, { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopePatch }, handAll, { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopePatch }, handAll }));
    // A spell of lost replies: a GLOBAL save lost, the next one's answer taken
    // for it and the barriers that settle it lost too; then the instrument answers
    // again and GLOBAL is saved once more.
    {
        const int deviceId = kindIndex (RequestKind::DeviceId);
        seeds.add ("lost-barriers",
                   events ({ { 3, globalDump, 0, 0 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), { 3, deviceId, 0, 0 }, { 3, deviceId, 0, 1 }, { 3, deviceId, 0, 2 }, { 3, deviceId, 0, 3 }, { 3, deviceId, 0, 4 }, { 9, 0, 3 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, { 9, 0, 6 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll }));
    }

    // A manager left open by an "Exit" refused beside a category dump; its load
    // cut by the watchdog before it has read a category, then "Exit".
    seeds.add ("manager-load-read-none",
               events ({ { 11, 6 }, handAll, { 12, 1, 0, 5 }, { 12, 1, 0, 112 }, handAll, { 11, 6 }, { 13, 2, 0 } }));

    // A change in the manager left open beside the initial patch's save, the
    // manager's load read over it, and the same change made again.
    seeds.add ("change-again-after-manager-load",
               events ({ { 11, 6 }, handAll, { 8, 40, 0 }, { 12, 0, 3, 1 }, handAll, { 11, 6 }, handAll, { 12, 0, 3, 1 }, handAll }));

    // Three bank loads that get no answer, each given up after its waits: the
    // barriers owed grow with each wait. Then the answers come.
    {
        Bytes seed;
        for (int load = 0; load < 3; ++load)
        {
            const auto loadAndWaits = events ({ { 11, 1 }, runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches) });
            seed.insert (seed.end(), loadAndWaits.begin(), loadAndWaits.end());
        }
        const auto answers = events ({ handAll });
        seed.insert (seed.end(), answers.begin(), answers.end());
        seeds.add ("silent-loads-then-answers", seed);
    }

    // Offline, the GLOBAL page's load runs (its requests go nowhere) while the
    // manager's change is left with "Exit".
    seeds.add ("manager-exit-offline-beside-load",
               events ({ { 11, 6 }, handAll, { 13, 1, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 11, 3 }, { 12, 0, 1, 5 }, runOut (TimerGlobal), runOut (TimerMidiCc) }));
    // A HARDWARE save kept (its store refused); during an update the EXPERT MODE
    // page is saved again with another value, which cannot go out.
    seeds.add ("hardware-kept-update-save",
               events ({ { 9, 5, 60 }, { 3, kindIndex (RequestKind::HardwareStore), 1, 0 }, { 10, 3 }, handAll, { 9, 5, 7 }, { 13, 3, 0 }, { 10, 3 } }));

    // The EXPERT MODE settings saved, their HARDWARE values lost on the way and
    // the store lost or refused; the connection after sends the values again.
    {
        const int value = kindIndex (RequestKind::HardwareValue);
        Bytes seed = events ({ { 9, 5, 60 } });
        for (int k = 0; k < 4; ++k)
        {
            const auto lost = events ({ { 3, value, 0, k } });
            seed.insert (seed.end(), lost.begin(), lost.end());
        }
        // Lost, the store goes again after a barrier; refused, it goes with the
        // next connection's load.
        for (const int refused : { 0, 1 })
        {
            auto both = seed;
            const auto rest = events ({ { 3, kindIndex (RequestKind::HardwareStore), refused, 0 }, { 10, 3 }, handAll, refused != 0 ? handAll : runOut (TimerSettingsDump), { 9, 5, 7 }, { 13, 2, 0 }, runOut (TimerConnect), handAll });
            both.insert (both.end(), rest.begin(), rest.end());
            seeds.add (refused != 0 ? "hardware-values-lost-store-refused" : "hardware-values-lost", both);
        }
    }

    // Offline after the reconnection found no instrument: "Save Patch" to Nelvor
    // and the editor, a bank saved to Nelvor, the initial patch and the GLOBAL
    // settings saved; then the instrument is plugged in again and found.
    seeds.add ("saved-offline",
               events ({ { 13, 1, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 5, 0, 3, 20, 9, 0 }, { 7, 0, 3 }, { 5, 0, 9, 30, 5, 7 }, { 6, TransferScopeBank }, { 8, 41, 0 }, { 9, 0, 7 }, { 10, 0 }, { 13, 1, 3 }, runOut (TimerWatchdog), runOut (TimerConnect), handAll }));

    // Between the watchdog and its reconnection: a knob turn, "Save Patch" to
    // Nelvor, the initial patch and the GLOBAL settings saved.
    seeds.add ("watchdog-window",
               events ({ { 13, 2, 0 }, { 8, 50, 1 }, { 6, TransferScopePatch }, { 8, 41, 0 }, { 10, 0 }, runOut (TimerConnect), handAll }));

    // The manager left open beside a category dump; its "Load" cut short by the
    // watchdog after category 0; a change saved offline: no category the load
    // did not read back goes to the instrument empty.
    seeds.add ("manager-load-cut",
               events ({ { 11, 6 }, handAll, { 12, 1, 0, 5 }, { 12, 1, 0, 6 }, handAll, { 3, kindIndex (RequestKind::Category), 0, 1 }, { 11, 6 }, { 0 }, { 13, 2, 0 }, { 12, 0, 0, 7 } }));

    // The manager's "Load" cut by the watchdog after category 0, then "Add" and
    // "Exit" offline: no category is made in a place the load did not read.
    seeds.add ("add-after-failed-category-load",
               events ({ { 11, 6 }, handAll, { 3, kindIndex (RequestKind::Category), 0, 1 }, { 11, 6 }, { 0 }, { 13, 2, 0 }, { 12, 7, 0, 0 } }));

    // A bank's 4th patch lost, the rest cut by the watchdog: the next connection,
    // on an instrument that acknowledges 7E 01, sends every kept slot.
    seeds.add ("held-short-acknowledgement",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 0, 3 }, { 6, TransferScopeBank }, handAll, { 13, 2, 0 }, { 3, kindIndex (RequestKind::Global), 2, 3 }, runOut (TimerConnect), handAll, handAll, handAll }));

    // A bank's 4th patch refused in the block form: it and the 124 after it kept;
    // the first of them refused again at the reload each time it goes (7F 01):
    // kept, and not read over.
    seeds.add ("bank-refused-kept",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 5, 3 }, { 6, TransferScopeBank }, handAll, handAll, handAll, { 13, 2, 0 }, { 3, patchDump, 1, 0 }, { 3, patchDump, 1, 1 }, { 3, patchDump, 1, 2 }, { 3, patchDump, 1, 3 }, runOut (TimerConnect), handAll, handAll, handAll }));

    seeds.add ("short-acknowledgement-bank",
               events ({ { 3, kindIndex (RequestKind::Global), 2, 3 }, { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, handAll, { 13, 2, 0 }, runOut (TimerConnect), handAll }));

    // The EXPERT MODE settings saved and kept; Device Out on a look-alike, a patch
    // saved there, and the HARDWARE values sent at once beside that dump: they
    // reach no instrument, but the kept save takes them, and the next connection
    // stores them.
    seeds.add ("hardware-values-unheard-amend-kept-save",
               Bytes { 0x09, 0x00, 0x00, 0x00, 0x78, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10, 0x02, 0x0d,
                       0x09, 0x55, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff });

    // The same with the cable out beside a GLOBAL load: the values go to ports
    // that lead nowhere, and the kept save takes them all the same.
    seeds.add ("hardware-values-cable-out-amend-kept-save",
               Bytes { 0x09, 0x00, 0x00, 0x00, 0x78, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10, 0x02, 0x0d, 0x09,
                       0x03, 0x0b, 0x03, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff });

    // The EXPERT MODE settings kept while the instrument hears nothing; its page's
    // load started, and the settings saved beside it: what went at once into the
    // kept save, the load reads over once it ends whole. (The runs of 8A save the
    // settings again and again.)
    seeds.add ("hardware-values-amend-kept-save-under-its-load",
               events ({ { 0x0d, 0x01, 0x07, 0x00, 0x09, 0x29, 0x00, 0x09, 0x29, 0x0d, 0x0a, 0x3a, 0x00, 0x04, 0x10,
                           0x04, 0x43, 0x0a, 0x00, 0x01, 0x29, 0x09, 0x00, 0x02, 0xb2 },
                         Event (3, 0x8a),
                         { 0x03, 0x04, 0x0d, 0x04, 0x8a, 0x8b },
                         Event (20, 0x8a),
                         { 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x05, 0x00, 0x03, 0x14, 0x09, 0x4b, 0x06, 0x01, 0x08,
                           0x0a, 0x00, 0x00, 0x07, 0x29, 0x14, 0x09, 0x4b, 0x06, 0x01, 0x08, 0x0a, 0x00, 0x00, 0x07,
                           0x06, 0x01, 0x01, 0x0f, 0x0d, 0x02, 0x0a, 0x3a, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00,
                           0x01, 0x03, 0x04, 0x0d, 0x04 },
                         Event (22, 0x8a),
                         { 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x05, 0xfa, 0xfc, 0xeb, 0xf7, 0xf6, 0xf9 },
                         Event (4, 0x8a),
                         { 0x02, 0x01, 0x0f } }));

    // A category change saved as the load of a connection closes the manager, its
    // dump cut by the watchdog and acknowledged late; later another category
    // changed and stored: that dump answers only its own category of the save.
    seeds.add ("category-save-answered-in-part",
               Bytes { 0x0b, 0x0d, 0x01, 0x07, 0x09, 0x08, 0x01, 0x05, 0x04, 0x10, 0x04, 0x10, 0x06, 0x0b, 0x25, 0x06, 0x01,
                       0x0f, 0x0d, 0x01, 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0x03, 0x0c, 0x00, 0x00, 0x01, 0x05,
                       0x04, 0xfb, 0x04, 0x09, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04, 0x02, 0x04, 0x01, 0x00, 0x00,
                       0x0b, 0x0d, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04, 0x02, 0x04, 0x0d, 0x01, 0x00, 0x00, 0x0b,
                       0x03, 0x01, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0x03, 0x0d, 0x0c, 0x00, 0x00, 0x11, 0x03, 0x0c,
                       0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0xab, 0x04, 0x0d, 0x01, 0x07, 0x01, 0x0f, 0xfb, 0x04,
                       0x09, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04 });

    // What never reached the instrument. The ways of a silence: the instrument
    // hears nothing, its cable is out, or Device Out is on a look-alike port.
    const Event deafOnOrOff { 13, 1, 7 };
    const Event cableOutOrIn { 13, 1, 3 };
    const Event otherOutput { 13, 1, 0 };
    const Event instrumentOutput { 13, 1, 2 };
    const auto repeat = [] (Bytes& seed, const Event& event, int times) {
        for (int n = 0; n < times; ++n)
            seed.insert (seed.end(), event.begin(), event.end());
    };
    const auto append = [] (Bytes& seed, std::initializer_list<Event> list) {
        const auto more = events (list);
        seed.insert (seed.end(), more.begin(), more.end());
    };

    // A GLOBAL save kept in a silence longer than the longest answer takes, the
    // editor reconnecting meanwhile (the load's versions and MACRO steps given up
    // on twice); then the instrument answers, and its load ends whole.
    for (const auto& [name, silence] : { std::pair<const char*, Event> { "silence-deaf-kept-global", deafOnOrOff },
                                         std::pair<const char*, Event> { "silence-cable-out-kept-global", cableOutOrIn } })
    {
        Bytes seed = events ({ silence, { 9, 0, 5 }, { 10, 0 } });
        repeat (seed, runOut (TimerSettingsDump), 5);
        for (int cycle = 0; cycle < 2; ++cycle)
        {
            append (seed, { runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
            repeat (seed, runOut (TimerSettingsDump), 5);
            append (seed, { runOut (TimerLoadAllStart) });
            repeat (seed, runOut (TimerVersions), 6);
            repeat (seed, runOut (TimerMacro), 6);
        }
        append (seed, { silence, runOut (TimerWatchdog), runOut (TimerConnect), handAll, handAll });
        seeds.add (name, seed);
    }

    // Device Out on a look-alike: a category change and a bank saved there, each
    // twice, kept; Device Out back, Refresh: the connection's load stores them.
    {
        Bytes seed = events ({ { 11, 6 }, handAll, otherOutput, { 12, 0, 1, 5 } });
        repeat (seed, runOut (TimerCategoryDump), 4);
        append (seed, { { 12, 1, 2, 3 } });
        repeat (seed, runOut (TimerCategoryDump), 8);
        append (seed, { { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank } });
        repeat (seed, runOut (TimerPatchDump), 4);
        append (seed, { { 6, TransferScopeBank } });
        repeat (seed, runOut (TimerPatchDump), 8);
        append (seed, { instrumentOutput, { 13, 0, 0 }, runOut (TimerReconnect), handAll, handAll });
        seeds.add ("other-output-kept-saves", seed);
    }

    // A connection to an instrument that hears nothing: the versions step given
    // up on, the MACRO step asked for; then it answers.
    {
        Bytes seed = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { runOut (TimerMacro), deafOnOrOff, handAll, handAll });
        seeds.add ("silent-connection", seed);
    }

    // The versions step unanswered, then the instrument answers and the load ends;
    // a later connection's versions reply is taken for one of those requests.
    {
        Bytes seed = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { deafOnOrOff });
        repeat (seed, handAll, 3);
        append (seed, { { 13, 0, 0 }, runOut (TimerReconnect), runOut (TimerLoadAllStart), handAll, handAll });
        seeds.add ("later-load-after-unanswered-versions", seed);
    }

    // A patch saved to Nelvor, refused until it is kept; the instrument's panel
    // stores into its slot and the report is handed over; the next connection
    // must not store the older save over the panel's patch.
    const auto panelStores = [] (int bank, int number) { return Event { 13, 8 * bank + 7, number }; };
    seeds.add ("panel-store-over-kept-patch",
               events ({ { 14, 0, 5 }, { 5, 0, 5, 20, 1, 0 }, { 3, patchDump, 1, 0 }, { 3, patchDump, 1, 1 }, { 3, patchDump, 1, 2 }, { 3, patchDump, 1, 3 }, { 7, 0, 5 }, handAll, panelStores (0, 5), handAll, { 13, 2, 0 }, runOut (TimerConnect), handAll, handAll }));
    // A bank saved to Nelvor; at its 4th patch the panel stores a later patch of
    // the bank, and the report is handed over before the dump reaches it.
    seeds.add ("panel-store-under-bank-dump",
               events ({ { 14, 0, 0 }, { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, { 1, 2 }, panelStores (0, 99), { 1, 1 }, handAll }));
    // The panel stores into the patch being edited and the report is handed over;
    // then the edit buffer, the sound from before, is saved to Nelvor: a save
    // made after the panel's, which carries what an older save did.
    seeds.add ("edit-buffer-saved-over-panel-store",
               events ({ { 14, 0, 0 }, { 7, 0, 0 }, handAll, panelStores (0, 0), { 0 }, { 6, TransferScopePatch }, handAll }));
    // A bank saved to Nelvor while the report of the panel's store into it is on
    // its way: the editor may take the panel's patch for the newer, and leave
    // that slot out of the dump that it calls OK.
    seeds.add ("bank-saved-under-panel-report",
               events ({ { 14, 0, 0 }, { 5, 0, 0, 20, 1, 7 }, panelStores (0, 5), { 6, TransferScopeBank }, { 0 }, handAll }));
    // A category change refused until it is kept; the manager's "Load" cut by
    // the watchdog before it reads anything: the kept change still goes.
    seeds.add ("user-category-load-keeps-kept-category",
               events ({ { 11, 6 }, handAll, { 3, categoryDump, 1, 0 }, { 3, categoryDump, 1, 1 }, { 3, categoryDump, 1, 2 }, { 3, categoryDump, 1, 3 }, { 12, 0, 1, 5 }, handAll, { 11, 6 }, { 13, 2, 0 } }));

    // The manager before any load has read the categories: it shows its built-in
    // ones. A connection's load that fails before its CATEGORY step (the
    // instrument hears nothing of it), then "Add", a change of the first
    // category, or "Save+Write".
    {
        Bytes failedLoad = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (failedLoad, runOut (TimerVersions), 6);
        repeat (failedLoad, runOut (TimerMacro), 6);
        append (failedLoad, { deafOnOrOff });
        const std::pair<const char*, Event> edits[] = {
            { "manager-add-after-failed-load", { 12, 7, 0, 0 } },
            { "manager-change-after-failed-load", { 12, 0, 1, 5 } },
            { "manager-save-write-after-failed-load", { 12, 6, 0, 0 } },
        };
        for (const auto& [name, edit] : edits)
        {
            auto seed = failedLoad;
            append (seed, { edit });
            seeds.add (name, seed);
        }
    }
    // Offline from the start, a change kept; then the instrument is found.
    seeds.add ("manager-change-offline-then-connect",
               events ({ cableOutOrIn, runOut (TimerWatchdog), runOut (TimerConnect), { 12, 0, 1, 5 }, cableOutOrIn, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart), handAll }));

    // A patch saved to A002 on an instrument that answers everything 9 s late:
    // sent four times, the dump gives up and keeps it. The panel stores into
    // A002 between the third copy and the fourth, which goes over it; the
    // report comes while the fourth copy's answer is owed.
    const auto slowBy = [] (int seconds) { return Event { 13, 5, seconds }; };
    seeds.add ("panel-store-under-slow-dump",
               events ({ slowBy (9), { 7, 0, 1 }, runOut (TimerPatchDump), runOut (TimerPatchDump), panelStores (0, 1), runOut (TimerPatchDump), runOut (TimerPatchDump), handAll }));
    // The same with two late acknowledgements: the first copy's comes after it
    // was sent again, which reached the instrument after the panel's store; the
    // dump ends with that copy's answer owed, and the report comes.
    seeds.add ("panel-store-two-late-acknowledgements",
               events ({ { 7, 0, 1 }, panelStores (0, 1), runOut (TimerPatchDump), { 0 }, runOut (TimerPatchDump), handAll }));
    // A save to a slot whose dump runs when the panel stores into it; the copy
    // that carries the panel's patch back is refused: it stays kept, and the
    // next connection stores it, not the user's older save.
    seeds.add ("panel-store-resend-refused", Bytes { 0x03, 0x00, 0x2d, 0xf3, 0x07, 0x06, 0x01, 0x0d, 0x17, 0x01, 0x04, 0xeb, 0x04, 0x0e });
    // Categories read, then changes kept offline, among them a new category at
    // the place after the instrument's last; at the next connection, before its
    // load sends what is kept, "Add" makes one more behind it: the dump of the
    // new one must not go before the kept one, or it sits behind a gap.
    seeds.add ("category-added-behind-kept-place", Bytes { 0x0b, 0x06, 0x01, 0x07, 0x04, 0x0d, 0x65, 0xfe, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0x88, 0x74, 0x9c, 0x00, 0x00, 0x04, 0x0d, 0x01, 0x0a, 0x00, 0x04, 0x10, 0x04, 0xff, 0xff, 0xff, 0x20, 0x10, 0x03, 0x04, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x00, 0x00, 0x00, 0x0a, 0x0b, 0x04, 0x10, 0x03, 0x04, 0x04, 0x24, 0x0c, 0x00, 0x00, 0x03, 0x04, 0x02, 0x0b, 0x04, 0x10, 0x4a, 0x04, 0x04, 0x24, 0x0c, 0xe7, 0x00, 0x00, 0x03, 0x04, 0x02, 0x2f, 0x01, 0x9c, 0xfd, 0x04, 0x0d, 0x0c, 0x01, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0x04, 0x07, 0x74, 0xff, 0x9c, 0x37, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x36, 0x35, 0x37, 0x34, 0x30, 0x30, 0x36, 0x36, 0x34, 0x39, 0x33, 0x38, 0x33, 0x34, 0x33, 0x34, 0x34, 0x36, 0x36 });
    // Offline, with no category ever read, "Add" grows the editor's own list,
    // which nothing writes.
    seeds.add ("manager-add-offline-never-read", Bytes { 0x05, 0x00, 0x00, 0x14, 0x01, 0x07, 0x03, 0x00, 0x05, 0x03, 0x06, 0x01, 0x01, 0x0f, 0x01, 0x81, 0x01, 0x00, 0x0f, 0x01, 0x0f, 0x0d, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x01, 0x03, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x05, 0x00, 0x00, 0x14, 0x01, 0x00, 0x03, 0x00, 0x00, 0x06, 0x0b, 0x02, 0x00, 0x0c, 0x00, 0x01, 0x01, 0x23, 0x04, 0x02, 0x0a, 0x7b, 0x00, 0x04, 0x0d, 0x04, 0x01, 0x0c, 0x00, 0x00, 0x03, 0x04, 0x02, 0x01, 0x00, 0x07, 0x0f, 0x00, 0x00, 0x0d, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x01, 0x03, 0x00, 0x08, 0xfe, 0xfc, 0xff, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x05, 0x00, 0x00, 0x14 });
    // The panel stores into a slot whose save is sent again after a time-out;
    // its report comes while that copy is owed and a settings dump runs: the
    // editor keeps the panel's patch for the next connection, and says so.
    seeds.add ("panel-patch-kept-beside-settings-dump", Bytes { 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x03, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff });
    // The same while the user's load of all patches runs: the load reads the
    // slot after the report, and must not read the late copy over the panel's
    // patch it keeps.
    seeds.add ("panel-patch-kept-beside-users-load", Bytes { 0x09, 0x00, 0x0e, 0x00, 0x00, 0x78, 0x0f, 0x74, 0x7e, 0x00, 0x00, 0xeb, 0x03, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff, 0x90, 0x90, 0x90, 0x90, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x0b, 0x02, 0x07, 0x00, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90 });
    // The panel's patch sent back at once, its answer lost, then an update
    // stops that dump: the editor, which cannot know it was stored, keeps it.
    seeds.add ("panel-patch-kept-over-an-update", Bytes { 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x03, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x05, 0x00, 0x00, 0x14, 0x01, 0x07, 0x06, 0x03, 0x02, 0x0d, 0x03, 0x00 });
    // The panel's patch kept over a late copy of an older save, then edited in
    // the editor; its kept dump fails at the next connection, whose load reads
    // nothing over it.
    seeds.add ("panel-patch-kept-and-edited", Bytes { 0x09, 0x05, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x3b, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x02, 0x00, 0x00, 0x00, 0x07, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0d, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x03, 0x0f, 0x01, 0x00, 0x2a, 0x03, 0x21, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x09, 0x05, 0x3c, 0x03, 0x0f, 0x01, 0x00, 0x0a, 0x03, 0x01, 0x3c, 0x03, 0x0f, 0x01, 0x00, 0x0a, 0x03, 0x21, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x09, 0x05, 0x3c, 0x03, 0x16, 0x01, 0x00, 0x0a, 0x03, 0x01, 0x0f, 0x09, 0x05, 0x06, 0x07, 0x0d, 0x0c, 0x01, 0x00, 0x0f, 0x01, 0x03, 0x00, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x0f, 0x0c, 0x01, 0x00, 0x07, 0x0d, 0x03, 0x00, 0x2d, 0xf3, 0x07, 0x06, 0x01, 0x0d, 0x17, 0x05, 0x00, 0xeb, 0x04, 0x03, 0x00, 0x0a, 0x03 });
    // A category added over a place an earlier Add had emptied, in a manager
    // whose Load took its snapshot, then one more added beside a bank dump.
    seeds.add ("category-added-where-one-was-emptied", Bytes { 0x0b, 0x06, 0x01, 0x0f, 0x0c, 0x01, 0x00, 0x05, 0x0c, 0x0f, 0x00, 0x01, 0x70, 0x01, 0x0b, 0x0b, 0x06, 0x01, 0x0f, 0x0c, 0x01, 0x00, 0x05, 0x0c, 0x0f, 0x00, 0x01, 0x70, 0x01, 0x0b, 0x06, 0x55, 0x02, 0x06, 0x0d, 0x03, 0x00, 0x00, 0x00, 0x08, 0x21, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x70, 0x01, 0x0b, 0x0b, 0x06, 0x01, 0x0f, 0x0c, 0x01, 0x00, 0x05, 0x0c, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x30, 0x74, 0x02, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74 });
    // A save's first copy lost, the panel stores the slot, the retry goes over it,
    // the panel's report comes, and the retry that carries the panel's patch is
    // lost: the answer to the earlier copy must not count for the panel's patch.
    seeds.add ("answer-to-a-copy-before-the-panels-report", Bytes { 0x00, 0x00, 0x00, 0x00, 0x04, 0x0e, 0x03, 0xc4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02, 0x07, 0x00, 0x0b, 0x03, 0x00, 0x00, 0x82, 0x04, 0x00, 0x0e, 0x00, 0x27, 0x73, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x03, 0xc4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02, 0x07, 0x00, 0x0b, 0xff, 0xff, 0xff, 0x02, 0x07, 0x00, 0x0b, 0x86, 0x06, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x8b, 0xff, 0xff, 0xff, 0xff, 0x5b, 0x02, 0x07, 0x00, 0x0b, 0x06, 0x01, 0x02 });
    // A change to category 0 kept; the next connection's load reads category 0,
    // which it does not show over the kept change, and fails at a later one; the
    // user opens the manager and leaves: what it shows of category 0 must be
    // the kept change, not an empty place.
    seeds.add ("kept-category-shown-by-a-load-that-fails-later", Bytes { 0x0b, 0x06, 0x01, 0x0f, 0x2a, 0xfe, 0xff, 0xff, 0xfd, 0xff, 0xff, 0xff, 0x0d, 0x05, 0x0a, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x0d, 0x04, 0x02, 0x04, 0xff, 0x00, 0x01, 0x3b, 0xff, 0xff, 0x01, 0x79, 0xff, 0xff, 0x0d, 0x05, 0x0a, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x0d, 0x04, 0x02, 0x04, 0xff, 0x00, 0x01, 0x3b, 0x0c, 0x00, 0xfd, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x03, 0x04, 0x0d, 0x04, 0x02, 0x04, 0xff, 0x00, 0x01, 0x3b, 0xff, 0xff, 0x01, 0xff, 0xff, 0x06, 0x01, 0x00, 0x03, 0x06, 0x01, 0x01, 0x0c, 0x00, 0xfd, 0xff, 0xff, 0x06, 0x01, 0x00, 0x03, 0x06, 0x01, 0x01, 0x04, 0x02 });
    // The panel's patch kept over a late copy of a save, an update, then the
    // connection's kept dump: the panel's patch refused, the initial patch
    // stored ("Dump kept patches OK."); the panel's patch stays kept and shown.
    seeds.add ("panels-patch-refused-by-the-kept-dump", Bytes { 0x09, 0x05, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x3b, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x02, 0x00, 0x00, 0x00, 0x07, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0d, 0x7e, 0x7e, 0x7e, 0x7e, 0x7e, 0x7e, 0x7e, 0x7e, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x07, 0x00, 0x01, 0x0d, 0x07, 0x01, 0x04, 0x0e, 0x00, 0x04, 0x0e, 0x03, 0x0f, 0x01, 0x00, 0x2a, 0x03, 0x21, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x09, 0x05, 0x3c, 0x03, 0x0f, 0x01, 0x00, 0x0a, 0x03, 0x01, 0x3c, 0x03, 0x0f, 0x01, 0x00, 0x0a, 0x03, 0x21, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x09, 0x05, 0x3c, 0x03, 0x16, 0x01, 0x00, 0x0a, 0x03, 0x01, 0x0f, 0x09, 0x05, 0x06, 0x07, 0x0d, 0x0c, 0x01, 0x00, 0x0f, 0x01, 0x03, 0x00, 0x0f, 0x09, 0x05, 0x06, 0x01, 0x0f, 0x0c, 0xff, 0xff, 0xf8, 0xf8, 0x03, 0x00, 0x2d, 0xf3, 0x07, 0x06, 0x01, 0x0d, 0x17, 0x05, 0x00, 0xeb, 0x04, 0x03, 0x00, 0x0a, 0x03 });
    // A category added offline is kept past the first two; a change to an
    // earlier one, once connected, goes without it, which stays kept.
    seeds.add ("category-added-offline-kept-past-a-dump", Bytes { 0x0b, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00, 0xcf, 0x07, 0x00, 0x00, 0x04, 0x0d, 0x94, 0x01, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0xb8, 0xf8, 0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0xff, 0x9c, 0x9c, 0x01, 0x03, 0x04, 0x02, 0xfd, 0xff, 0xfc, 0xf0, 0x11, 0xff, 0x92, 0xfe, 0xf0, 0xee, 0xff, 0xff, 0xec, 0x09, 0x88, 0x86, 0x9c, 0x00, 0x00, 0x04, 0x0d, 0x01, 0x0a, 0x00, 0x04, 0x10, 0x04, 0xff, 0xff, 0xff, 0x20, 0x10, 0x03, 0x04, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x03, 0x0f, 0x0d, 0x02, 0x0d, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x0c, 0x00, 0x03, 0x07, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x09, 0x07, 0x74, 0xff, 0x9c });

    // The instrument hears nothing while the watchdog's reconnection loads (its
    // versions and MACRO requests owed), then hears again; an update, after
    // which the next connection's load must not give its replies to those.
    {
        Bytes seed = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { runOut (TimerMacro), deafOnOrOff, { 13, 3, 0 } });
        seeds.add ("update-after-deaf-spell", seed);
    }
    // Every answer 10 s late; "Refresh", and the watchdog stops the load of that
    // connection while its MACRO request is owed; the next load, still at its
    // versions step, gets that MACRO reply.
    {
        Bytes seed = events ({ slowBy (10), { 13, 0, 0 }, runOut (TimerReconnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart), handAll, handAll });
        seeds.add ("reconnection-under-slow-load", seed);
    }
    // The watchdog's reconnection says "Load all start ..."; "Refresh" at that
    // moment, and the ports vanish until the input ends: its reconnection finds
    // none, and the editor must go on looking.
    seeds.add ("refresh-as-load-starts-ports-vanish",
               events ({ runOut (TimerWatchdog), runOut (TimerConnect), { 13, 0, 0 }, cableOutOrIn, runOut (TimerReconnect) }));
}
} // namespace nelvor::fuzz::transfers
