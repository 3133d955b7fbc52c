#pragma once

// The schedule of the transfers target: what the user does beside what the
// instrument does wrong, played on the simulated instrument's memory. The user
// edits and saves patches (one, a bank, all of them, "Save Patch" into a slot, the
// initial patch), the GLOBAL, MIDI CC, MACRO and EXPERT MODE settings and the
// categories; loads them; presses Refresh, chooses an output port (only "Nelvor"
// reaches the instrument), starts an update, which restarts the instrument; the
// watchdog runs out. The instrument loses a message on its way, refuses a
// request, answers as late as the input says (but never later than the longest
// time an answer takes), or loses an answer; it hears nothing for a while, or its
// cable is out; it is slow, every answer the same time late; its own panel stores
// a patch, and reports it. Its replies are handed over and the editor's timers
// fired only when the input says so (in a slow spell, each at its time, in the
// order they come); once the input has ended, the traffic runs to its end, the
// instrument answering at once again: every reply handed over, every wait run
// out, the connection's load done; then a last connection, on which every
// message is answered. What is checked as it plays is in TransfersCheck.h.
//
// The input is a list of events, an opcode byte (taken modulo 16) and its operands:
//   0              hand over the oldest reply (in a slow spell once it comes, the
//                  waits that run out before it running out first)
//   1 n            hand over n % 16 + 1 replies (the same)
//   2              the oldest reply is lost
//   3 k f s        the (s % 4 + 1)-th request of kind k from now is lost on its way
//                  (f even) or refused (f odd); from now on patch dumps are
//                  acknowledged 7E 01 (f & 2) or 7E 00 01, refused 7F 00 01 (f & 4)
//                  or 7F 01
//   4 t            timer t runs out, when it was started (in a slow spell at its
//                  time, the replies and waits due before it first)
//   5 hi lo v d n  value v % 188 of n % 8 + 1 patches from slot hi:lo moves by d,
//                  in the editor only
//   6 s            "Save to Nelvor": the patch, the bank or all patches
//   7 b p          "Save Patch" into slot b:p
//   8 v w          w even: "Save init patch" with value 20 = v; odd: value 20's
//                  knob turned to v
//   9 w v          settings w (GLOBAL, MIDI CC, MACRO, touch curve 1, touch curve 5,
//                  HARDWARE) get v, on the page
//   10 w           settings w saved
//   11 w           load w: the patch, the bank, all patches, GLOBAL, MACRO,
//                  EXPERT MODE, categories
//   12 c b p       category c % 2 gets entry b:p, then the manager's Exit; or
//                  (c % 8 = 7) the manager's Add, then its Exit; or (c % 8 = 6)
//                  its Save+Write, then its Exit
//   13 w x         by w % 8: Refresh (0, 4); output x % 3 chosen, or the cable out
//                  or in (x % 8 = 3), or the instrument hears nothing or again
//                  (x % 8 = 7) (1); the watchdog runs out, as with 4 (2, 6); an
//                  update (3); from now on the instrument answers every message
//                  x % 16 s late, in order, or when the input says (x % 16 = 0)
//                  (5); the instrument's panel stores a patch into slot
//                  (w / 8 % 4):(x % 128) (7)
//   14 b p         patch b:p chosen (the save prompt when the edit buffer changed)
//   15 a           the save prompt answered: Save (a even) or Cancel

#include "FuzzEditor.h"

#include "support/InstrumentModel.h"

#include <cstddef>
#include <cstdint>

namespace nelvor::fuzz::transfers
{
using nelvor::test::InstrumentModel;
using nelvor::test::RequestKind;

/** The requests a fault of the input can hit. */
inline constexpr RequestKind faultKinds[] = {
    RequestKind::PatchDump,
    RequestKind::Patch,
    RequestKind::GlobalDump,
    RequestKind::MidiCcDump,
    RequestKind::MacroDump,
    RequestKind::TouchCurveDump,
    RequestKind::CategoryDump,
    RequestKind::Global,
    RequestKind::MidiCc,
    RequestKind::Macro,
    RequestKind::Hardware,
    RequestKind::Category,
    RequestKind::DeviceId,
    RequestKind::InitPatch,
    RequestKind::CurrentPatch,
    RequestKind::HardwareStore,
    RequestKind::Versions,
    RequestKind::HardwareValue,
};

/** The controller numbers the schedule gives the first MIDI CC slot. */
inline constexpr int ccNumbers[] = { 7, 10, 11, 74, 71, 1 };

/** Plays one input on the editor and the instrument, checking as it goes;
    `pristine` is the instrument as each input finds it, and `portsGone` is set
    when the cable goes out: the ports the editor holds then lead nowhere. */
void playSchedule (FuzzEditor& fuzz, InstrumentModel& model, const InstrumentModel& pristine, bool& portsGone,
                   const std::uint8_t* data, std::size_t size);

/** The seeds: schedules of the roads that lost an edit or said "OK" for what the
    instrument did not hold, one at a time (TransfersSeeds.cpp). */
void writeSeeds (SeedWriter& seeds);
} // namespace nelvor::fuzz::transfers
