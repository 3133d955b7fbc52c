// The loader and flash replies of a running firmware update, through the input
// callback and the message loop. Every input starts an update of a valid file (all
// three parts) at a point chosen by its first two bytes:
//   0 resource data, 1 firmware 1, 2 firmware 2 (entering update mode),
//   3 erasing block k, 4 writing page k, 5 reading back page k
// and then holds a list of events:
//   0 lo hi bytes   F0 00 20 54, the bytes (model 7B, 7D or any), F7
//   1 t             an update timer's expiry (step, port scan, progress)
//   2 n bytes[n]    a raw message as the port delivers it

#include "FuzzEditor.h"

#include "support/UpdateModel.h"
#include "update/UpdateFormat.h"

using namespace nelvor::fuzz;
using namespace UpdateFormat;

namespace
{
constexpr std::int64_t resourcePart = 0x8000;
constexpr std::int64_t firmware2Part = 0xE0000;
constexpr int maxMessage = 6000;
constexpr int updateTimers[] = { TimerUpdateStep, TimerUpdatePorts, TimerUpdateProgress };

/** A valid update file of all three parts: tags, versions and word sums right. */
Bytes makeUpdateFile()
{
    Bytes file ((size_t) (resourcePart + firmware1PartSize + firmware2Part));
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = (std::uint8_t) ((i * 7 + (i >> 9)) & 0xFF);

    auto finishPart = [&file] (std::int64_t start, std::int64_t size, std::uint8_t part) {
        PartSums sums;
        sums.add (file.data() + start, (size_t) size - 2);
        const auto last = (std::uint16_t) (expectedWordSum (part, size) - sums.wordSum);
        file[(size_t) (start + size - 2)] = (std::uint8_t) (last & 0xFF);
        file[(size_t) (start + size - 1)] = (std::uint8_t) (last >> 8);
    };

    const std::uint8_t resourceTag[] = { 'N', 'e', 'l', 'V', 'o', 'r', 0, 0, 0x05, 0x01 };
    std::copy (std::begin (resourceTag), std::end (resourceTag), file.begin());
    finishPart (0, resourcePart, PartResource);

    const std::uint8_t firmware1Tag[] = { 'A', 'P', 'P', 'V', 0x01, 0x07, 0, 0 };
    std::copy (std::begin (firmware1Tag), std::end (firmware1Tag), file.begin() + resourcePart + firmware1TagOffset);
    finishPart (resourcePart, firmware1PartSize, PartFirmware1);

    const auto firmware2Start = resourcePart + firmware1PartSize;
    const std::uint8_t firmware2Tag[] = { 'K', 'V', 'O', '8', '2', '8', 0x10, 0x02 };
    std::copy (std::begin (firmware2Tag), std::end (firmware2Tag), file.begin() + firmware2Start + firmware2Part - 16);
    finishPart (firmware2Start, firmware2Part, PartFirmware2);
    return file;
}

struct UpdateFuzz
{
    UpdateFuzz() : file (".bin")
    {
        const auto bytes = makeUpdateFile();
        file.write (bytes.data(), bytes.size());

        // The real check of the file once; its outcome is put back before every input.
        auto& m = editor.editor();
        m.useBuiltInImage = false;
        m.updateFilePath = juce::String (file.path());
        editor.dialogs().answers.push_back (false);
        m.openUpdateFile (StageResource);
        editor.deliver();
        require (m.updateParts == (PartResource | PartFirmware1 | PartFirmware2), "the generated update file is valid");

        parts = m.updateParts;
        resourceSize = m.resourceSize;
        firmware1Size = m.firmware1Size;
        firmware2Size = m.firmware2Size;
        sourceSize = m.updateSourceSize;
        resourceByteSum = m.resourceByteSum;
        firmware1ByteSum = m.firmware1ByteSum;
        progress[0] = m.progressAfterResource;
        progress[1] = m.progressAfterFirmware1;
        progress[2] = m.progressAtFlashStart;
    }

    /** Starts the update at the chosen point. */
    void start (int point, int k)
    {
        auto& m = editor.editor();
        editor.reset();

        m.useBuiltInImage = false;
        m.updateFilePath = juce::String (file.path());
        m.updateFile.reset (std::fopen (file.path().c_str(), "rb"));
        require (m.updateFile != nullptr, "the update file opens");
        m.updateParts = parts;
        m.resourceSize = resourceSize;
        m.firmware1Size = firmware1Size;
        m.firmware2Size = firmware2Size;
        m.updateSourceSize = sourceSize;
        m.resourceByteSum = resourceByteSum;
        m.firmware1ByteSum = firmware1ByteSum;
        m.progressAfterResource = progress[0];
        m.progressAfterFirmware1 = progress[1];
        m.progressAtFlashStart = progress[2];
        m.sUpdatePort = (k & 0x80) != 0;
        m.updateActive = true;

        const auto firmware2Start = resourceSize + firmware1Size;
        switch (point % 6)
        {
            case 0: m.startResourceUpdate(); break;
            case 1: m.startFirmware1Update(); break;
            case 2: m.startFirmware2Update(); break;

            case 3: // erasing: the test block passed, block k is being erased
                m.startFirmware2Update();
                m.stopTimer (TimerUpdatePorts);
                m.flashAddress = (k % 7) * eraseBlockWords;
                m.sendFlashAddress();
                m.lastUpdateCommand = SysexFlashCmdAddress;
                break;

            case 4: // writing: page k has been sent
                m.startFirmware2Update();
                m.stopTimer (TimerUpdatePorts);
                m.updatePosition = (juce::int64) (k % 224) * flashPageSize;
                m.seekUpdateSource (firmware2Start + m.updatePosition);
                m.lastUpdateCommand = SysexFlashCmdWrite;
                break;

            default: // reading back: page k has been asked for
                m.startFirmware2Update();
                m.stopTimer (TimerUpdatePorts);
                m.updatePosition = (juce::int64) (k % 224) * flashPageSize;
                m.seekUpdateSource (firmware2Start + m.updatePosition);
                m.flashAddress = m.updatePosition / 2;
                m.flashVerifying = 1;
                m.readBackCount = 0;
                m.lastUpdateCommand = SysexFlashCmdSector;
                break;
        }
        editor.deliver();
    }

    FuzzEditor editor;
    ScratchFile file;
    int parts = 0;
    juce::int64 resourceSize = 0, firmware1Size = 0, firmware2Size = 0, sourceSize = 0;
    juce::uint16 resourceByteSum = 0, firmware1ByteSum = 0;
    double progress[3] {};
};

UpdateFuzz& updateFuzz()
{
    static UpdateFuzz fuzz;
    return fuzz;
}

void receiveFramed (FuzzEditor& editor, const std::uint8_t* afterId, int count)
{
    Bytes message { 0xF0, 0x00, 0x20, 0x54 };
    message.insert (message.end(), afterId, afterId + count);
    message.push_back (0xF7);
    editor.receive (message.data(), (int) message.size());
}

/** Seeds: the dialogue with the simulated instrument's update side from each
    starting point, recorded as events. */
void writeSeeds (SeedWriter& seeds)
{
    auto& fuzz = updateFuzz();
    for (int point = 0; point < 6; ++point)
        for (int k : { 0, 1, 0x85 })
        {
            nelvor::test::UpdateModel model (0xE0000);
            Bytes seed { (std::uint8_t) point, (std::uint8_t) k };
            fuzz.start (point, k);

            for (int round = 0; round < 24; ++round)
            {
                const auto sent = fuzz.editor.instrument().getSent();
                fuzz.editor.instrument().clearSent();
                std::vector<Bytes> replies;
                for (const auto& s : sent)
                    for (auto& r : model.respond (s))
                        replies.push_back (r);
                if (replies.empty())
                    break;

                for (const auto& r : replies)
                {
                    if (r.size() < 5 || (int) r.size() - 5 > maxMessage)
                        continue;
                    const int n = (int) r.size() - 5;
                    seed.push_back (0);
                    seed.push_back ((std::uint8_t) (n & 0xFF));
                    seed.push_back ((std::uint8_t) (n >> 8));
                    seed.insert (seed.end(), r.begin() + 4, r.end() - 1);
                    receiveFramed (fuzz.editor, r.data() + 4, n);
                }
            }
            seed.push_back (1);
            seed.push_back (0);
            seeds.add ("update-" + std::to_string (point) + "-" + std::to_string (k), seed);
        }
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, [] { updateFuzz(); })

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;

    auto& fuzz = updateFuzz();
    fuzz.start (data[0], data[1]);

    std::size_t i = 2;
    auto next = [&] { return i < size ? data[i++] : 0; };

    while (i < size)
    {
        switch (next() % 3)
        {
            case 0:
            {
                int n = next();
                n |= next() << 8;
                n = juce::jmin (juce::jmin (n, maxMessage), (int) (size - i));
                receiveFramed (fuzz.editor, data + i, n);
                i += (std::size_t) n;
                break;
            }

            case 1: fuzz.editor.fireTimer (updateTimers[(size_t) next() % std::size (updateTimers)]); break;

            default:
            {
                const int n = juce::jmin ((int) next(), (int) (size - i));
                fuzz.editor.receive (data + i, n);
                i += (std::size_t) n;
                break;
            }
        }
    }

    fuzz.editor.checkInvariants();
    return 0;
}
