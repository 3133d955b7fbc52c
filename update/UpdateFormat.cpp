/*
 * Describes the update file format and builds its sysex messages, with no state of its own.
 * findLayout matches a file's total size against the fixed table to learn which parts it holds and
 * their sizes. PartSums, expectedWordSum and the tag and version readers check and identify each
 * part. versionKey and versionText turn the three versions into a comparable number and a display
 * line. The loader (7B) and flash (7D) builders, with their 7-bit encoders, put the data on the
 * wire; unpackSevenInEight reverses the flash packing.
 */
#include "update/UpdateFormat.h"

#include <cstdio>
#include <cstring>

namespace UpdateFormat
{
namespace
{
// In every row the total equals resource + firmware 1 + firmware 2. The parts bits match the
// nonzero sizes: 1 resource, 2 firmware 1, 4 firmware 2. The three progress values lie between 0
// and 1 and never decrease along a row. No two rows share a total.
const Layout layouts[] = {
    // total        parts resource    fw1       fw2        after res  after fw1  flash start
    { 0x8000, 1, 0x8000, 0, 0, 1.0, 1.0, 1.0 },
    { 0x100000, 1, 0x100000, 0, 0, 1.0, 1.0, 1.0 },
    { 0x800000, 1, 0x800000, 0, 0, 1.0, 1.0, 1.0 },
    { 0x1E000, 2, 0, 0x1E000, 0, 0, 1.0, 1.0 },
    { 0x26000, 3, 0x8000, 0x1E000, 0, 0.2, 1.0, 1.0 },
    { 0x11E000, 3, 0x100000, 0x1E000, 0, 0.85, 1.0, 1.0 },
    { 0x81E000, 3, 0x800000, 0x1E000, 0, 0.99, 1.0, 1.0 },
    { 0xE0000, 4, 0, 0, 0xE0000, 0, 0, 0.19 },
    { 0x8000000, 4, 0, 0, 0x8000000, 0, 0, 0.01 },
    { 0xE8000, 5, 0x8000, 0, 0xE0000, 0.18, 0.18, 0.34 },
    { 0x8E0000, 5, 0x800000, 0, 0xE0000, 0.98, 0.98, 0.984 },
    { 0x8008000, 5, 0x8000, 0, 0x8000000, 0.01, 0.01, 0.02 },
    { 0x8800000, 5, 0x800000, 0, 0x8000000, 0.32, 0.32, 0.33 },
    { 0xFE000, 6, 0, 0x1E000, 0xE0000, 0, 0.45, 0.55 },
    { 0x801E000, 6, 0, 0x1E000, 0x8000000, 0, 0.01, 0.02 },
    { 0x106000, 7, 0x8000, 0x1E000, 0xE0000, 0.11, 0.55, 0.64 },
    { 0x1FE000, 7, 0x100000, 0x1E000, 0xE0000, 0.9, 0.92, 0.96 },
    { 0x8FE000, 7, 0x800000, 0x1E000, 0xE0000, 0.96, 0.97, 0.976 },
    { 0x8026000, 7, 0x8000, 0x1E000, 0x8000000, 0.01, 0.02, 0.03 },
    { 0x881E000, 7, 0x800000, 0x1E000, 0x8000000, 0.32, 0.33, 0.46 },
};
} // namespace

// Does a linear search for an exact total. On a miss, layout is left untouched, so the caller must
// check the result before using it.
bool findLayout (std::int64_t totalSize, Layout& layout)
{
    for (const auto& l : layouts)
    {
        if (l.totalSize == totalSize)
        {
            layout = l;
            return true;
        }
    }
    return false;
}

void PartSums::add (const std::uint8_t* bytes, std::size_t count)
{
    // Starts from the stored sums, so successive blocks add up to one running sum. Working in
    // unsigned and truncating to 16 bits wraps both sums modulo 65,536.
    unsigned words = wordSum, plain = byteSum;
    // Pairs bytes little-endian: {0x01, 0x02} adds word 0x0201 and byte sum 3. With an odd count,
    // the last byte reaches only the byte sum.
    for (std::size_t i = 0; i + 1 < count; i += 2)
        words += (unsigned) bytes[i] | ((unsigned) bytes[i + 1] << 8);
    for (std::size_t i = 0; i < count; ++i)
        plain += bytes[i];
    wordSum = (std::uint16_t) words;
    byteSum = (std::uint16_t) plain;
}

std::uint16_t expectedWordSum (std::uint8_t part, std::int64_t partSize)
{
    // Only a resource part of exactly 0x800000 bytes expects 0x5554; every other part or size
    // expects 0xAAAA.
    return (part == PartResource && partSize == 0x800000) ? 0x5554 : 0xAAAA;
}

// The callers must pass buffers at least as long as these functions read: 10 bytes for the
// resource start and 8 bytes for a record.
bool hasResourceTag (const std::uint8_t* first10) { return std::memcmp (first10, "NelVor", 6) == 0; }
bool hasFirmware1Tag (const std::uint8_t* record8) { return std::memcmp (record8, "APPV", 4) == 0; }
bool hasFirmware2Tag (const std::uint8_t* record8) { return std::memcmp (record8, "KVO828", 6) == 0; }
int resourceVersion (const std::uint8_t* first10) { return first10[8] | (first10[9] << 8); }
int firmware1Version (const std::uint8_t* record8) { return (record8[4] << 8) | record8[5]; }
int firmware2Version (const std::uint8_t* record8) { return record8[6] | (record8[7] << 8); }

// Firmware 2 is not truncated but firmware 1 and the resource keep only their low bytes. For
// example, 0x0102, 0x0305, 0x0207 give 0x01020507.
std::uint32_t versionKey (int firmware2, int firmware1, int resource)
{
    return (((std::uint32_t) firmware2 * 256u + (std::uint32_t) (firmware1 % 256)) * 256u)
         + (std::uint32_t) (resource % 256);
}

std::string versionText (std::uint8_t parts, int firmware2, int firmware1, int resource)
{
    char text[64];
    std::string result = "Version:  ";
    if ((parts & PartFirmware2) != 0)
        std::snprintf (text, sizeof (text), "%x.%02x", (unsigned) (firmware2 / 256), (unsigned) (firmware2 % 256));
    else
        std::snprintf (text, sizeof (text), "--");
    result += text;
    if ((parts & PartFirmware1) != 0)
        std::snprintf (text, sizeof (text), ".%02x", (unsigned) (firmware1 & 0xFF));
    else
        std::snprintf (text, sizeof (text), ".--");
    result += text;
    if ((parts & PartResource) != 0)
        std::snprintf (text, sizeof (text), ".%02x", (unsigned) (resource & 0xFF));
    else
        std::snprintf (text, sizeof (text), ".--");
    return result + text;
}

//==============================================================================
Bytes buildLoaderMessage (int target, int command, const std::uint8_t* data, int count)
{
    // A target other than 0 or 1 yields an empty message. A null data pointer adds no data bytes
    // even when count is positive.
    if (target < 0 || target > 1)
        return {};

    Bytes m { 0xF0, 0x00, 0x20, 0x54, 0x7B, (std::uint8_t) target, (std::uint8_t) (command & 0x7F) };
    for (int i = 0; i < count && data != nullptr; ++i)
        m.push_back ((std::uint8_t) (data[i] & 0x7F));
    m.push_back (0xF7);
    return m;
}

Bytes encodeLoaderWrite (const std::uint8_t* source32)
{
    Bytes data;
    data.reserve (2 * loaderChunkSize + 1);
    int sum = 0;
    // Reads exactly loaderChunkSize source bytes. For example, 0xC5 becomes 0x45, 0x01. The
    // checksum is the sum of the 64 split bytes masked to 7 bits, giving 65 bytes in all.
    for (int i = 0; i < loaderChunkSize; ++i)
    {
        const std::uint8_t low = source32[i] & 0x7F, high = (std::uint8_t) (source32[i] >> 7);
        data.push_back (low);
        data.push_back (high);
        sum += low + high;
    }
    data.push_back ((std::uint8_t) (sum & 0x7F));
    return data;
}

Bytes encodeLowFirst (std::uint32_t value)
{
    // Only the low 28 bits survive. For example, 0x12345 becomes 0x45, 0x46, 0x04, 0x00.
    return { (std::uint8_t) (value & 0x7F), (std::uint8_t) ((value >> 7) & 0x7F),
             (std::uint8_t) ((value >> 14) & 0x7F), (std::uint8_t) ((value >> 21) & 0x7F) };
}

std::uint16_t loaderReplySum (const std::uint8_t* reply)
{
    // Each sum byte arrives as seven bits plus bit 0 of the following byte as its top bit. For
    // example, 0x34, 0x01, 0x12, 0x00 give 0x12B4. The reply must hold at least 11 bytes.
    const int low = reply[7] + (reply[8] & 1) * 128;
    const int high = reply[9] + (reply[10] & 1) * 128;
    return (std::uint16_t) ((high << 8) | (low & 0xFF));
}

bool loaderSumAccepted (std::uint16_t deviceSum, std::uint16_t expected, bool resource)
{
    if (deviceSum == expected)
        return true;
    // The subtraction wraps in 16 bits. For example, with expected 0x1000, a resource sum of
    // 0x8F80 is accepted.
    return resource && (std::uint16_t) (deviceSum - 0x7F80) == expected;
}

//==============================================================================
Bytes buildFlashMessage (int command, const std::uint8_t* data, int count)
{
    Bytes m { 0xF0, 0x00, 0x20, 0x54, 0x7D, (std::uint8_t) (command & 0x7F) };
    // Unlike the loader message, there is no target byte. Null data or a count of zero or less
    // gives just the header, command and F7.
    if (data != nullptr && count > 0)
    {
        if (command == SysexFlashCmdWrite || command == SysexFlashCmdWriteBegin)
        {
            const auto packed = packSevenInEight (data, count);
            m.insert (m.end(), packed.begin(), packed.end());
        }
        else
        {
            for (int i = 0; i < count; ++i)
                m.push_back ((std::uint8_t) (data[i] & 0x7F));
        }
    }
    m.push_back (0xF7);
    return m;
}

Bytes packSevenInEight (const std::uint8_t* data, int count)
{
    Bytes out;
    out.reserve ((size_t) (count / 7 + 1) * 8);
    // Each full group of 7 bytes becomes 8. For example, {0x80, 0x01, 0xFF} packs to 0x00, 0x01,
    // 0x7F and then top 0x05, because the first byte's top bit lands in bit k-1 = 2.
    for (int start = 0; start < count; start += 7)
    {
        const int k = count - start < 7 ? count - start : 7;
        std::uint8_t top = 0;
        for (int j = 0; j < k; ++j)
        {
            out.push_back (data[start + j] & 0x7F);
            top = (std::uint8_t) (top | ((data[start + j] >> 7) << (k - 1 - j)));
        }
        out.push_back (top);
    }
    return out;
}

Bytes unpackSevenInEight (const std::uint8_t* packed, int count)
{
    Bytes out;
    if (packed == nullptr || count <= 0)
        return out;
    out.reserve ((size_t) count);
    for (int start = 0; start < count; start += 8)
    {
        // The last byte of each group of up to 8 holds the top bits. Unpacking 0x00, 0x01, 0x7F,
        // 0x05 restores 0x80, 0x01, 0xFF. A group of one byte has k = 0 and ends the loop.
        const int k = (count - start < 8 ? count - start : 8) - 1;
        if (k <= 0)
            break;
        const std::uint8_t top = packed[start + k];
        for (int j = 0; j < k; ++j)
            out.push_back ((std::uint8_t) ((packed[start + j] & 0x7F) | (((top >> (k - 1 - j)) & 1) << 7)));
    }
    return out;
}

Bytes encodeHighFirst (std::uint32_t value)
{
    // Gives the same four 7-bit groups as encodeLowFirst but in reverse order, also dropping bits
    // above 28.
    return { (std::uint8_t) ((value >> 21) & 0x7F), (std::uint8_t) ((value >> 14) & 0x7F),
             (std::uint8_t) ((value >> 7) & 0x7F), (std::uint8_t) (value & 0x7F) };
}
} // namespace UpdateFormat
