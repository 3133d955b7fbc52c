// Patch files: the examination that tells a chosen file's kind and the
// all-or-nothing record reader whose records the editor stores value by value.

#include "FuzzSupport.h"

#include "device/DataBlocks.h"
#include "library/PatchFileExamination.h"
#include "resources/FactoryPatches.h"

using namespace nelvor::fuzz;

namespace
{
ScratchFile& scratch()
{
    static ScratchFile file (".syx");
    return file;
}

Bytes factoryRecords (int first, int count)
{
    const auto& factory = getFactoryPatchTable();
    Bytes bytes;
    for (int k = first; k < first + count; ++k)
    {
        const auto record = DataBlocks::makePatchDump (k / 128, k % 128, factory.data() + (size_t) k * 188);
        bytes.insert (bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

void writeSeeds (SeedWriter& seeds)
{
    seeds.add ("single", factoryRecords (5, 1));
    seeds.add ("bank", factoryRecords (128, 128));
    seeds.add ("all", factoryRecords (0, 512));
    auto twoRecords = factoryRecords (0, 2);
    seeds.add ("two", twoRecords);
}

void checkRecords (const std::vector<juce::uint8>& records, int count)
{
    require (records.size() == (size_t) count * patchRecordLength, "a read gives every record asked for");
    for (size_t start = 0; start < records.size(); start += patchRecordLength)
    {
        const auto* r = records.data() + start;
        require (r[0] == 0xF0, "a record starts with F0");
        // The editor stores bytes 10..197 as the patch's values and sends only
        // those on; the record's other bytes may hold anything.
        for (int i = 10; i < 10 + 188; ++i)
            require (r[i] <= 127, "every value a record gives is in 0..127");
    }
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, nullptr)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::String path (scratch().write (data, size));

    const auto examination = examinePatchFile (path);
    require (examination.opened, "the scratch file opens");
    require (examination.records >= 0 && examination.records <= 513, "the examination counts at most 513 records");
    require ((size_t) examination.records * patchRecordLength <= size, "the examination counts only records the file holds");

    // The load the examined kind leads to; a wrong file is read as a single patch,
    // as a load that names a file directly would.
    const int count = examination.kind == PatchFileAll ? 512 : examination.kind == PatchFileBank ? 128
                                                                                                 : 1;
    std::vector<juce::uint8> records;
    const auto result = readPatchRecords (path, count, records);
    if (result != PatchRecordsRead::ok)
    {
        require (records.empty(), "a failed read leaves no records");
        require (examination.kind == PatchFileWrong || examination.records == 0, "a file examined as good reads");
        return 0;
    }
    checkRecords (records, count);
    return 0;
}
