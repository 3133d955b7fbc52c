#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{
/** Failed comparisons of log lines show the lines, not the array's bytes. */
inline void PrintTo (const StringArray& lines, std::ostream* os)
{
    *os << "{";
    for (int i = 0; i < lines.size(); ++i)
        *os << (i > 0 ? ", \"" : "\"") << lines[i].toStdString() << "\"";
    *os << "}";
}
} // namespace juce
