#include "support/UpdateModel.h"

#include "update/UpdateFormat.h"

namespace nelvor::test
{
namespace
{
Bytes reply (int model, std::initializer_list<int> body)
{
    Bytes m { 0xF0, 0x00, 0x20, 0x54, (juce::uint8) model };
    for (auto b : body)
        m.push_back ((juce::uint8) b);
    m.push_back (0xF7);
    return m;
}

std::uint32_t highFirst (const Bytes& m, size_t at)
{
    return ((std::uint32_t) m[at] << 21) | ((std::uint32_t) m[at + 1] << 14) | ((std::uint32_t) m[at + 2] << 7) | m[at + 3];
}

std::uint32_t lowFirst (const Bytes& m, size_t at)
{
    return (std::uint32_t) m[at] | ((std::uint32_t) m[at + 1] << 7) | ((std::uint32_t) m[at + 2] << 14) | ((std::uint32_t) m[at + 3] << 21);
}
} // namespace

std::vector<Bytes> UpdateModel::respond (const Bytes& sent)
{
    if (sent.size() < 7 || sent[0] != 0xF0 || sent[1] != 0x00 || sent[2] != 0x20 || sent[3] != 0x54)
        return {};
    if (sent[4] == 0x7B)
        return loader (sent);
    if (sent[4] == 0x7D)
        return flashReply (sent);
    return {};
}

std::vector<Bytes> UpdateModel::loader (const Bytes& m)
{
    const int target = m[5];
    auto& memory = loaderMemory[target];
    switch (m[6])
    {
        case 0x00:
            return { startSaysUpToDate ? reply (0x7B, { target, 0x01, 0, 0, 0, 0 }) : reply (0x7B, { target, 0x01, 1, 0, 0, 0 }) };
        case 0x02:
            loaderOffset[target] = 0;
            return { reply (0x7B, { target, 0x03 }) };
        case 0x0C:
            loaderOffset[target] = lowFirst (m, 7);
            return { reply (0x7B, { target, 0x0D }) };
        case 0x06:
        {
            auto& offset = loaderOffset[target];
            if (memory.size() < offset + 32)
                memory.resize (offset + 32);
            for (size_t i = 0; i < 32; ++i)
                memory[offset + i] = (juce::uint8) (m[7 + 2 * i] | (m[8 + 2 * i] << 7));
            offset += 32;
            if (answerLoaderWrites >= 0 && loaderWrites >= answerLoaderWrites)
                return {};
            ++loaderWrites;
            return { reply (0x7B, { target, 0x07, 0 }) };
        }
        case 0x08:
        {
            if (! answerFinish)
                return {};
            const auto size = (size_t) lowFirst (m, 7);
            unsigned sum = 0;
            for (size_t i = 0; i < size && i < memory.size(); ++i)
                sum += memory[i];
            const int lo = (int) (sum & 0xFF), hi = (int) ((sum >> 8) & 0xFF);
            return { reply (0x7B, { target, 0x09, lo & 0x7F, lo >> 7, hi & 0x7F, hi >> 7 }) };
        }
        default:
            return {};
    }
}

std::vector<Bytes> UpdateModel::flashReply (const Bytes& m)
{
    const Bytes packed (m.begin() + 6, m.end() - 1);
    switch (m[5])
    {
        case 0x08: return { reply (0x7D, { 0x09, 0 }) };
        case 0x0A: return { reply (0x7D, { 0x0B, 0 }) };
        case 0x03:
            testWritePending = true;
            return { reply (0x7D, { 0x00, 0 }) };
        case 0x05: return { reply (0x7D, { 0x00, 0 }) };
        case 0x04:
        {
            const auto word = highFirst (m, 6);
            erasedWordAddresses.push_back (word);
            for (size_t i = (size_t) word * 2; i < (size_t) word * 2 + 0x20000 && i < flash.size(); ++i)
                flash[i] = 0xFF;
            return { reply (0x7D, { 0x00, 0 }) };
        }
        case 0x01:
        {
            if (testWritePending)
            {
                testWritePending = false;
                ++testBlocksWritten;
                return {}; // answered by the status to WriteBegin
            }
            const auto data = UpdateFormat::unpackSevenInEight (packed.data(), (int) packed.size());
            for (size_t i = 0; i < data.size() && writeAddress + i < flash.size(); ++i)
                flash[writeAddress + i] = data[i];
            writeAddress += data.size();
            ++pageWrites;
            return { reply (0x7D, { 0x00, 0 }) };
        }
        case 0x02:
        {
            const size_t offset = (size_t) highFirst (m, 6) * 2;
            if (m[10] == 0)
            {
                writeAddress = offset;
                return {};
            }
            Bytes page (4096 + (fmidiPort ? 4 : 0), 0);
            for (size_t i = 0; i < 4096 && offset + i < flash.size(); ++i)
            {
                auto c = corruptReadBack.find (offset + i);
                page[i] = c != corruptReadBack.end() ? c->second : flash[offset + i];
            }
            auto body = UpdateFormat::packSevenInEight (page.data(), (int) page.size());
            Bytes r { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x01, 0x00 };
            r.insert (r.end(), body.begin(), body.end());
            r.push_back (0xF7);
            return { r };
        }
        default:
            return {};
    }
}
} // namespace nelvor::test
