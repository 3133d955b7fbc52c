/*
 * Collects named, valid instrument messages to make seeds from. One model answers each request of
 * the editor protocol in list order, and every reply it gives is kept. Hand-built single-value
 * messages, acknowledgements and refusals are then appended as they stand, without passing through
 * the model.
 */
#include "InstrumentReplies.h"

#include "support/InstrumentModel.h"
#include "support/SysexFrame.h"

namespace nelvor::fuzz
{
std::vector<std::pair<std::string, Bytes>> instrumentReplies()
{
    using test::frame;
    // A single model answers every request, so any state a request leaves in it is seen by the
    // requests after it.
    test::InstrumentModel model;

    const std::vector<std::pair<std::string, Bytes>> requests {
        { "versions", frame ({ 0x00, 0x00 }) },
        { "device-id", frame ({ 0x74, 0x01, 0x00 }) },
        { "macro", frame ({ 0x03, 0x12, 0x15 }) },
        { "global", frame ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }) },
        { "midi-cc", frame ({ 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00 }) },
        { "hardware-0", frame ({ 0x01, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00 }) },
        { "hardware-4", frame ({ 0x01, 0x16, 0x04, 0x00, 0x00, 0x00, 0x00 }) },
        { "hardware-5", frame ({ 0x01, 0x16, 0x05, 0x00, 0x00, 0x00, 0x00 }) },
        { "category-0", frame ({ 0x03, 0x15, 0x00, 0x18 }) },
        { "category-5", frame ({ 0x03, 0x15, 0x05, 0x1D }) },
        { "patch-a1", frame ({ 0x01, 0x01, 0x00, 0x00 }) },
        { "patch-c77", frame ({ 0x01, 0x01, 0x02, 0x4C }) },
        { "init-patch", frame ({ 0x01, 0x01, 0x04, 0x00 }) },
        { "current-patch", frame ({ 0x01, 0x00, 0x01, 0x00 }) },
    };

    std::vector<std::pair<std::string, Bytes>> replies;
    for (const auto& [name, request] : requests)
    {
        int k = 0;
        // A request may get several replies, numbered from 0 under its name (for example
        // "patch-a1-0", "patch-a1-1"); a request with no reply adds nothing.
        for (auto& reply : model.respond (request))
            replies.emplace_back (name + "-" + std::to_string (k++), reply);
    }

    // Single values the instrument reports: GLOBAL, patch parameter, MACRO,
    // HARDWARE (short and per key), key scan, level; acknowledgements and refusals.
    const std::vector<std::pair<std::string, Bytes>> singles {
        { "global-value", frame ({ 0x02, 0x08, 0x00, 0x0B, 0x00, 0x78, 0x00 }) },
        { "patch-value", frame ({ 0x02, 0x09, 0x01, 0x2E, 0x00, 0x05, 0x00 }) },
        { "macro-value", frame ({ 0x02, 0x15, 0x00, 0x11, 0x00, 0x40, 0x00 }) },
        { "hardware-value", frame ({ 0x02, 0x16, 0x00, 0x04, 0x02, 0x2C, 0x00 }) },
        { "key-value", frame ({ 0x02, 0x16, 0x00, 0x14, 0x00, 0x02, 0x7F, 0x40, 0x00 }) },
        { "key-scan", frame ({ 0x02, 0x18, 0x05, 0x00, 0x10, 0x00, 0x20, 0x00 }) },
        { "level", frame ({ 0x7E, 0x17, 0x40, 0x00, 0x00 }) },
        { "ack-patch", frame ({ 0x7E, 0x00, 0x01 }) },
        { "ack-category", frame ({ 0x7E, 0x00, 0x15 }) },
        { "nak-patch", frame ({ 0x7F, 0x01 }) },
        { "nak-global", frame ({ 0x7F, 0x00, 0x00 }) },
    };
    // These come after all the model's replies, so their names follow the requests' in the list.
    replies.insert (replies.end(), singles.begin(), singles.end());
    return replies;
}
} // namespace nelvor::fuzz
