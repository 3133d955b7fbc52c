/*
 * Tracks saved content per key in an ordered map, stamping each save with a version from one
 * counter shared by every key. An entry leaves on an acknowledgement of its current version, on a
 * drop or on a clear. sentOnConnection and refusedOnConnection are compared with the current
 * connection number to decide what unsent and resendUnanswered hand back.
 */
#include "device/SaveLedger.h"

#include <algorithm>

int SaveLedger::save (Key key, std::vector<Message> messages)
{
    auto& entry = entries[key];
    entry.messages = std::move (messages);
    // Versions rise across all keys: saving A gives 1 and saving A again gives 2, so a later
    // stored(A, 1) leaves the entry in place.
    entry.version = nextVersion++;
    // Zero matches no connection, since connection starts at 1 and only grows, so unsent lists the
    // new save.
    entry.sentOnConnection = 0;
    entry.refusedOnConnection = 0;
    return entry.version;
}

bool SaveLedger::stored (Key key, int version)
{
    const auto found = entries.find (key);
    if (found == entries.end() || found->second.version != version)
        return false;
    entries.erase (found);
    return true;
}

bool SaveLedger::drop (Key key)
{
    return entries.erase (key) > 0;
}

int SaveLedger::clear()
{
    const int n = (int) entries.size();
    entries.clear();
    return n;
}

const SaveLedger::Entry* SaveLedger::find (Key key) const
{
    const auto found = entries.find (key);
    return found == entries.end() ? nullptr : &found->second;
}

std::vector<SaveLedger::Key> SaveLedger::keys (Kind kind) const
{
    std::vector<Key> found;
    for (const auto& [key, entry] : entries)
        if (key.kind == kind)
            found.push_back (key);
    return found;
}

std::vector<SaveLedger::Key> SaveLedger::keys() const
{
    std::vector<Key> found;
    for (const auto& e : entries)
        found.push_back (e.first);
    return found;
}

int SaveLedger::count (Kind kind) const
{
    return (int) std::count_if (entries.begin(), entries.end(), [kind] (const auto& e) { return e.first.kind == kind; });
}

std::vector<SaveLedger::Key> SaveLedger::unsent (Kind kind) const
{
    std::vector<Key> found;
    for (const auto& [key, entry] : entries)
        if (key.kind == kind && entry.sentOnConnection != connection)
            found.push_back (key);
    return found;
}

void SaveLedger::markSent (Key key)
{
    const auto found = entries.find (key);
    if (found != entries.end())
        found->second.sentOnConnection = connection;
}

void SaveLedger::refused (Key key, int version)
{
    const auto found = entries.find (key);
    if (found != entries.end() && found->second.version == version)
        found->second.refusedOnConnection = connection;
}

int SaveLedger::resendUnanswered()
{
    int count = 0;
    for (auto& [key, entry] : entries)
    {
        // An entry refused on this connection keeps its sent mark and waits for the next
        // connection; the others go back to unsent.
        if (entry.sentOnConnection == connection && entry.refusedOnConnection != connection)
        {
            entry.sentOnConnection = 0;
            ++count;
        }
    }
    return count;
}
