#pragma once

#include "FuzzSupport.h"

#include <string>
#include <utility>

namespace nelvor::fuzz
{
/** What the simulated instrument answers to each request of the editor protocol
    (versions, device id, MACRO, GLOBAL, MIDI CC, the six HARDWARE blocks, the
    categories, patches, the initial and the current patch) and to the dumps, plus
    single-value messages of each kind: valid messages from which seeds are made. */
std::vector<std::pair<std::string, Bytes>> instrumentReplies();
} // namespace nelvor::fuzz
