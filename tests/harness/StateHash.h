#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NetRole;
class OxaBase;

// One replicated value of a peer's game: which object, which of its values,
// the value's bytes as they travel, and the value for people to read.
// A value that each peer corrects on its own carries how far it may drift.
// A value compared among the peers that saw its object begin, or a drifting
// one the peer holds from rest, is excused on a peer that took the object
// from a full state.
struct StateEntry {
    std::string object;
    std::string property;
    std::vector<uint8_t> bytes;
    std::string text;
    float number = 0;
    float within = 0;
    bool bDrifts = false;
    bool bExcused = false;
};

// The replicated state of a role's game as bytes alone, quick to take and to
// compare: each object's header (its id and C++ class) and each of its
// values in turn, with a mark where each starts and one at the end. A value
// that may drift between peers has a mark of its own but no bytes: it is
// kept apart with its drift, and the hash leaves it out. So is a value
// compared among the peers that saw its object begin, with its bytes and
// whether this peer is excused from it; the hash keeps it.
struct StateDigest {
    enum class Mark : uint8_t { OBJECT, VALUE, END };
    struct Place {
        Mark kind;
        uint32_t offset;
        bool operator==(const Place&) const = default;
    };
    struct Drift {
        uint32_t mark;
        float number;
        float within;
        // On a peer that took the object from a full state.
        bool bExcused;
        bool agrees(const Drift& other) const;
    };

    struct SinceStart {
        uint32_t mark;
        uint32_t offset;
        uint32_t size;
        bool bExcused;
    };

    std::vector<uint8_t> bytes;
    std::vector<Place> marks;
    std::vector<Drift> drifts;
    std::vector<SinceStart> sinceStart;
    std::vector<uint8_t> sinceStartBytes;

    // Whether the two peers agree on the value, as the one or the other
    // digest holds it.
    bool agrees(const SinceStart& mine, const StateDigest& other, const SinceStart& theirs) const;

    // What the peers compare whole: every value but the drifting ones. A
    // value compared apart that this peer is excused from counts as the
    // stand-in's (the host's) where that holds it at the same place, so that
    // peers which agree hash alike; without one, as a mark of its own, so
    // that a recording and its playback, which are excused alike, do.
    uint64_t hash(const StateDigest* standIn = nullptr) const;
    bool operator==(const StateDigest&) const;
};

// The replicated state of a role's game: first the synchronised generator,
// then, in tree order from the root, every registered object's class, id,
// replicated contents and network properties, then the registered objects
// outside the tree, by id. Host and clients describe the same game alike.
// What an object leaves to each peer (its PeerValues) is left out, what
// may drift is compared within its drift, and what runs from the object's
// beginning is compared whole after the object's other values, unless the
// one peer or the other did not see the object begin. The digest walks the
// same values in the same order as the description.
std::vector<StateEntry> describeState(NetRole& role);
StateDigest digestState(NetRole& role);

uint64_t stateHash(NetRole& role);

// The first value in which a peer's state differs from the host's, for
// people; empty when the two agree.
std::string firstDifference(const std::vector<StateEntry>& host, const std::vector<StateEntry>& peer);
// The same from digests: the differing value is named by walking the peer's
// objects, which must still hold the state of the peer's digest. The host's
// value shows as its bytes, the peer's also as text.
std::string firstDifference(const StateDigest& host, const StateDigest& peer, NetRole& peerRole);

// The registered objects of the role by C++ class name, with their counts.
std::map<std::string, int> countObjects(const NetRole& role);

// The object's C++ class, its registered name and its id: "MyRootObject
// _a0bbd901 #1".
std::string describeObject(const OxaBase& object);
// The object's C++ class name, as people know it.
std::string className(const OxaBase& object);
