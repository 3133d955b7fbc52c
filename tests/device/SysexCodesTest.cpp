/*
 * Checks isEditorSysex and isUpdateSysex against hand-built messages, each with the verdict
 * expected from both. It then rewrites bytes 1 to 3 of every message with other three-byte ids and
 * expects both functions to reject each result. The cases cover the shortest accepted editor frame
 * of eight bytes, one byte shorter, a nonzero byte 5, two update model bytes, an unknown model
 * byte and a missing F0 start.
 */
#include "device/SysexCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

// Which protocol an incoming SysEx belongs to: the editor's, the update's or none.
// Only the instrument's maker's id counts, whichever of its three bytes differs.
TEST (SysexCodes, MessagesAreTheEditorsOrTheUpdatesOnlyWithTheMakersId)
{
    // One message with the verdict each function must give; no case in the table expects both to
    // be true.
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool editor, update;
    };

    const Case cases[] = {
        { "editor", { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x08, 0xF7 }, true, false },
        { "editor, shortest", { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x00, 0xF7 }, true, false },
        { "editor, too short", { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0xF7 }, false, false },
        { "editor model, byte 5 not 0", { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x01, 0x00, 0xF7 }, false, false },
        { "loader", { 0xF0, 0x00, 0x20, 0x54, 0x7B, 0x00, 0x05, 0xF7 }, false, true },
        { "flash", { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x03, 0x00, 0xF7 }, false, true },
        { "other model", { 0xF0, 0x00, 0x20, 0x54, 0x22, 0x00, 0x00, 0xF7 }, false, false },
        { "no F0", { 0xF1, 0x00, 0x20, 0x54, 0x21, 0x00, 0x00, 0xF7 }, false, false },
    };

    // The first three ids each differ from the instrument's bytes in one place (bytes 1, 2 and 3
    // in turn); the last differs in all three.
    const std::array<std::uint8_t, 3> foreignIds[] = { { 0x01, 0x20, 0x54 }, { 0x00, 0x21, 0x54 }, { 0x00, 0x20, 0x55 }, { 0x41, 0x10, 0x42 } };

    for (const auto& c : cases)
    {
        const int count = (int) c.bytes.size();
        EXPECT_EQ (isEditorSysex (c.bytes.data(), count), c.editor) << c.name;
        EXPECT_EQ (isUpdateSysex (c.bytes.data(), count), c.update) << c.name;

        for (const auto& id : foreignIds)
        {
            // A fresh copy for each id keeps the case's bytes intact for the next id; at() writes
            // indices 1 to 3, and every case has at least seven bytes.
            auto foreign = c.bytes;
            for (size_t i = 0; i < id.size(); ++i)
                foreign.at (1 + i) = id[i];
            // The length passed is the case's own, since only the id bytes were rewritten.
            EXPECT_FALSE (isEditorSysex (foreign.data(), count)) << c.name;
            EXPECT_FALSE (isUpdateSysex (foreign.data(), count)) << c.name;
        }
    }
}
