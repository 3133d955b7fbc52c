#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <cstdint>

/** How a patch parameter travels to and from the instrument. */
enum ParameterKind : int
{
    ParamKindCc = 0,
    ParamKindNrpn = 1,
    ParamKind14Bit = 2, // this index holds the high 7 bits, index + 1 the low 7 bits
    ParamKindRpn = 3,
    ParamKindBits = 4 // a bit field changed one bit at a time
};

struct ParameterBitDef
{
    int mask;
};

/** One patch parameter: its kind, MIDI number (-1 for none), the offset added to a
    control's value to give the stored value, and for a bit field its bits. */
struct ParameterDescriptor
{
    int kind = ParamKindCc;
    int midiNumber = -1;
    int valueOffset = 0;
    int bitCount = 0;
    const ParameterBitDef* bits = nullptr;
};

constexpr int numPatchParameters = 188;

/** The descriptor of parameter `index`; a parameter without a MIDI number for
    indices outside 0..187. */
const ParameterDescriptor& getParameterDescriptor (int index);

/** The outcome of applying one control change to the edit buffer. */
struct StoreResult
{
    bool stored = false;        // the edit buffer was written
    bool marksModified = false; // the change marks the patch modified
    int sentValue = 0;          // the value sent for this parameter afterwards
};

/** Applies a control change (value v, bit mask c for bit fields) of parameter i to
    the edit buffer: stored value = v + the parameter's offset; a 14-bit pair stores
    the high 7 bits at i and the low 7 bits at i + 1; a bit field sets or clears the
    one bit named by c and nothing else. Indices outside 0..187 change nothing. */
StoreResult applyStoreRule (int* editBuffer, int i, int v, int c);
