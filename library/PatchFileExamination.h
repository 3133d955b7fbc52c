#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What a patch file holds, as the transfer dialog tells the main component. */
enum PatchFileKind : int
{
    PatchFileWrong = -1,
    PatchFileAll = 0,
    PatchFileSingle = 1,
    PatchFileBank = 2
};

/** A patch file is a run of 200-byte patch dump messages. */
constexpr int patchRecordLength = 200;

/** A record the editor accepts: F0 00 20 54, patch values (bytes 10 to 197) of
    7 bits, and the checksum at byte 198, which is the sum of bytes 6 to 197 & 0x7F.
    Bytes 4 to 9 and 199 are neither stored nor sent and may hold any value.

    A value of 0x80 or more would end or corrupt a message on the wire and is no
    value the instrument can hold, so such a record is never loaded. */
bool isGoodPatchRecord (const juce::uint8* record);

/** The result of reading a chosen patch file from its start. */
struct PatchFileExamination
{
    bool opened = false; // false: the file could not be opened, nothing was read
    int records = 0;     // good records before the first short or bad one (at most 513)
    int firstBank = -1;  // values 2 and 3 of the first record, -1 without one
    int firstSlot = -1;
    PatchFileKind kind = PatchFileWrong;
};

/** Counts the good records at the start of the file: 1 is a single patch, 128 a
    bank, 512 all patches, any other count (none included) a wrong file. A short
    last record or the first bad one ends the count; nothing after it is read, and
    counting stops once the file holds more records than any kind has. */
PatchFileExamination examinePatchFile (const juce::String& path);

/** How reading the records for a load went. */
enum class PatchRecordsRead
{
    ok,
    cannotOpen,
    tooShort, // the file ends before the last record needed
    broken    // a record needed is not a good record
};

/** Reads the first `count` records of the file into `records` (count x 200 bytes),
    all or nothing: unless every one of them is there and good, `records` is left
    empty. Anything after them is ignored. */
PatchRecordsRead readPatchRecords (const juce::String& path, int count, std::vector<juce::uint8>& records);
