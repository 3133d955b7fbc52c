/*
 * Reads patch files as runs of fixed-length dump records and checks each record. examinePatchFile
 * counts the good records from the start to classify the file and notes the first record's bank
 * and slot. readPatchRecords loads a known number of records, all or nothing. Each opens the file
 * anew in binary read mode, so neither depends on the other having run.
 */
#include "library/PatchFileExamination.h"

#include "device/FileAccess.h"

#include <array>
#include <cstdio>

namespace
{
FileAccess::FilePtr openForReading (const juce::String& path)
{
    return FileAccess::open (path, "rb");
}

// This is the count for an all-patches file. The loop can read one record past it, so a longer
// file counts 513 and is classed as wrong.
constexpr int mostRecords = 512;
} // namespace

bool isGoodPatchRecord (const juce::uint8* record)
{
    if (record[0] != 0xF0 || record[1] != 0x00 || record[2] != 0x20 || record[3] != 0x54)
        return false;

    // Only the patch values are stored and sent on; the other bytes may hold anything.
    for (int i = 10; i <= 197; ++i)
        if (record[i] >= 0x80)
            return false;

    // Bytes 6 to 9 are summed too, though they may hold anything. For example, if they and the
    // values sum to 0x1A3, byte 198 must be 0x23.
    int sum = 0;
    for (int i = 6; i <= 197; ++i)
        sum += record[i];

    return record[198] == (sum & 0x7F);
}

PatchFileExamination examinePatchFile (const juce::String& path)
{
    PatchFileExamination result;

    auto file = openForReading (path);
    if (file == nullptr)
        return result;

    result.opened = true;

    std::array<juce::uint8, patchRecordLength> record {};
    // Each pass reads one whole record. A short read or a bad record ends the count without an
    // error.
    while (result.records <= mostRecords
           && std::fread (record.data(), 1, record.size(), file.get()) == record.size()
           && isGoodPatchRecord (record.data()))
    {
        if (result.records == 0)
        {
            result.firstBank = record[12];
            result.firstSlot = record[13];
        }
        ++result.records;
    }

    switch (result.records)
    {
        case 1: result.kind = PatchFileSingle; break;
        case 128: result.kind = PatchFileBank; break;
        case mostRecords: result.kind = PatchFileAll; break;
        default: result.kind = PatchFileWrong; break;
    }

    return result;
}

PatchRecordsRead readPatchRecords (const juce::String& path, int count, std::vector<juce::uint8>& records)
{
    records.clear();

    auto file = openForReading (path);
    if (file == nullptr)
        return PatchRecordsRead::cannotOpen;

    // A negative count asks for zero bytes, so the result is ok with an empty vector.
    std::vector<juce::uint8> read ((size_t) juce::jmax (0, count) * patchRecordLength);
    if (std::fread (read.data(), 1, read.size(), file.get()) != read.size())
        return PatchRecordsRead::tooShort;

    for (size_t start = 0; start < read.size(); start += patchRecordLength)
        if (! isGoodPatchRecord (read.data() + start))
            return PatchRecordsRead::broken;

    // The caller's vector is filled only once every record has passed.
    records = std::move (read);
    return PatchRecordsRead::ok;
}
