#pragma once

#include <cstdint>
#include <map>
#include <vector>

/** What the user saved to the instrument that the instrument is not known to hold.

    Each entry is one thing the instrument stores (a patch slot, the initial patch,
    a settings block, a touch curve, a category) and keeps what was saved: the
    messages that carry it to the instrument, built when the save was made (for the
    HARDWARE settings, their values and then the store command). An entry is made
    when the save is made, whether its messages can go or not, and is replaced by a
    later save of the same thing. It leaves only when the instrument acknowledges
    the message that carried that very content, or when it is dropped: a load the
    user starts reads the instrument's copy over it, or a factory reset empties the
    instrument. What the editor shows of the thing meanwhile may have changed; what
    goes to the instrument again is what was saved.

    The load of a connection sends every entry before it reads the instrument back,
    each once, and reads nothing back over an entry that is still kept. What of it
    the instrument did not answer at all (it did not hear it: it was deaf, its
    cable out, or Device Out on another port) goes once more when the load has
    read the instrument, which then answers; what it refused waits for the next
    connection.

    One word for each side: the ledger keeps a save (its log line says "Kept for
    the next connection"); the instrument holds what it stored. */
class SaveLedger
{
public:
    using Message = std::vector<std::uint8_t>;

    enum class Kind : std::uint8_t
    {
        patch, // index: bank * 128 + patch
        initPatch,
        global,
        midiCc,
        macro,
        hardware,
        touchCurve, // index: the curve
        category    // index: the category
    };

    struct Key
    {
        Kind kind = Kind::patch;
        int index = 0;

        bool operator<(const Key& other) const noexcept
        {
            return kind != other.kind ? kind < other.kind : index < other.index;
        }
        bool operator== (const Key& other) const noexcept { return kind == other.kind && index == other.index; }
    };

    struct Entry
    {
        std::vector<Message> messages; // in the order they go
        /** Which save of the thing it keeps: the answer to an earlier save's
            message does not clear it. */
        int version = 0;
        /** The connection it last went to the instrument on (0: none since the save). */
        int sentOnConnection = 0;
        /** The connection on which the instrument answered it with a refusal. */
        int refusedOnConnection = 0;
    };

    /** The thing was saved now: what was saved of it before is replaced. Returns
        the version the messages carry. */
    int save (Key key, std::vector<Message> messages);

    /** The instrument acknowledged the message of this version: the entry leaves,
        unless a later save has replaced it. True when it left. */
    bool stored (Key key, int version);

    /** The entry leaves without being stored (a load read the instrument's copy
        over it). True when there was one. */
    bool drop (Key key);
    /** Every entry leaves (a factory reset). Returns how many there were. */
    int clear();

    const Entry* find (Key key) const;
    /** Whether a save of the thing is kept: the instrument is not known to hold it. */
    bool keeps (Key key) const { return find (key) != nullptr; }
    bool isEmpty() const noexcept { return entries.empty(); }
    /** The keys kept of a kind, in order. */
    std::vector<Key> keys (Kind kind) const;
    /** Every key kept, in order. */
    std::vector<Key> keys() const;
    int count (Kind kind) const;

    /** A connection was made: its load sends every entry that has not gone on it. */
    void connected() noexcept { ++connection; }
    /** The keys of a kind that have not gone to the instrument on this connection
        since they were saved. */
    std::vector<Key> unsent (Kind kind) const;
    /** It went to the instrument on this connection, or this connection's load
        gave up on it: it goes again at the next connection. */
    void markSent (Key key);
    /** The instrument refused what carried this version of it: it heard it. */
    void refused (Key key, int version);
    /** What went on this connection and was neither stored nor refused is to go
        once more on it. Returns how many entries. */
    int resendUnanswered();

    /** The version the next save will carry: every entry kept now has an older one. */
    int upcomingVersion() const noexcept { return nextVersion; }

private:
    std::map<Key, Entry> entries;
    int nextVersion = 1;
    int connection = 1;
};
