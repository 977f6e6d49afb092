#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/FullStateObjects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// The members of an object that the game leaves to each peer: a look that
// each peer draws or animates on its own, or a value that each peer corrects
// on its own and that may drift from the host's by a bounded amount. The game
// never reads this list; peers that compare their games leave a peer's own
// members out, wherever they travel (the object's contents or its
// properties), and compare drifting properties within their drift.
//
// It also names the members that every peer which saw the object begin
// runs alike from there on, though no copy carries them: those peers compare
// them whole, apart from the contents, and a peer that took the object from
// a full state, which holds them from rest, is excused.
class PeerValues {
public:
    // Objects listed inside one another's listing (an owner, an attach
    // object), deepest: spins nest three deep. A hostile host may chain
    // more, or make a loop; past this depth, and at an object met again, an
    // object reads as listing nothing.
    static constexpr size_t DEEPEST = 16;

    enum class Kind : uint8_t {
        // Left out.
        OWN,
        // Compared within its drift.
        DRIFTS,
        // Compared whole, apart from the contents: this peer saw it begin.
        SINCE_START,
        // As SINCE_START, but this peer joined after it began: any value.
        JOINED,
    };

    // A member of the object (a value or a vector of them) is each peer's own.
    template <class T>
    void own(const T& member)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a peer's own member is a plain value or a vector of them");
        add(&member, sizeof member, 0, Kind::OWN);
    }

    // Each float of a member of floats may differ between peers by up to
    // `within`. Peers compare it from the member itself, wherever it travels
    // or whether it travels at all.
    template <class T>
    void drifts(const T& member, float within)
    {
        static_assert(isMadeOfFloats<T>, "only floats can drift: a drifting member is a float or a Vec3");
        add(&member, sizeof member, within, Kind::DRIFTS);
    }

    // A member of the object that every peer runs alike from the object's
    // beginning: compared whole among the peers that saw it begin.
    template <class T>
    void sinceStart(const OxaBase& object, const T& member)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a member compared apart is a plain value or a vector of them");
        add(&member, sizeof member, 0, fullStateObjects::holds(object) ? Kind::JOINED : Kind::SINCE_START);
    }

    struct Range {
        const std::byte* start;
        size_t size;
        // How far a drifting member may stand from another peer's.
        float within;
        Kind kind;
        // This peer took the object from a full state: a member it holds
        // from rest, drifting or compared apart, is excused.
        bool bNewcomer = false;

        bool holds(const void* address) const
        {
            const auto* at = static_cast<const std::byte*>(address);
            return at >= start && at < start + size;
        }
        bool isOwn() const { return kind == Kind::OWN; }
        bool isComparedApart() const { return kind == Kind::SINCE_START || kind == Kind::JOINED; }
        bool isExcused() const { return bNewcomer || kind == Kind::JOINED; }
    };

    // A member worked out from another object's listed member is listed
    // as that one is.
    template <class T>
    void follows(const T& member, const Range& source)
    {
        static_assert(isMadeOfFloats<T>, "a following member may drift as its source does: a float or a Vec3");
        add(&member, sizeof member, source.within, source.kind, source.bNewcomer);
    }

    // The listed range that holds the address, or null.
    const Range* find(const void* address) const
    {
        for (const Range& range : listed) {
            if (range.holds(address))
                return &range;
        }
        return nullptr;
    }
    bool empty() const { return listed.empty(); }
    const std::vector<Range>& ranges() const { return listed; }

    // What the object lists. Listings reach other objects (an owner, the
    // object a step is attached to), which a host can chain into a loop:
    // each ends all the same (see DEEPEST).
    template <class Object>
    static PeerValues of(const Object& object)
    {
        PeerValues values;
        const void* const key = &object;
        if (listing.size() >= DEEPEST || std::find(listing.begin(), listing.end(), key) != listing.end())
            return values;
        const Listing under(key);
        object.listPeerValues(values);
        return values;
    }
    // Whether the object lists the member in any way: values derived from
    // it need not agree exactly between every two peers either.
    template <class Object>
    static bool isListed(const Object& object, const void* member)
    {
        return of(object).find(member) != nullptr;
    }

private:
    // What can be compared within a drift, one float at a time.
    template <class T>
    static constexpr bool isMadeOfFloats = std::is_same_v<T, float> || std::is_same_v<T, Vec3>;

    // How a kind is compared: left out, within a drift, or apart. Every peer
    // lists a member in the same way, so that their comparisons line up; a
    // newcomer differs only in being excused.
    static int freedom(Kind kind)
    {
        switch (kind) {
        case Kind::OWN:
            return 2;
        case Kind::DRIFTS:
            return 1;
        case Kind::SINCE_START:
        case Kind::JOINED:
            return 0;
        }
        return 0;
    }

    // A member listed twice (a spun body that also recoils, a ball passed
    // between bodies listed differently) is listed the looser way, so that
    // neither listing is compared tighter than it allows, and a newcomer
    // excused by either is excused.
    void add(const void* member, size_t size, float within, Kind kind, bool bNewcomer = false)
    {
        const auto* start = static_cast<const std::byte*>(member);
        bNewcomer = bNewcomer || kind == Kind::JOINED;
        for (Range& range : listed) {
            if (range.start != start || range.size != size)
                continue;
            const bool bEitherNewcomer = bNewcomer || range.isExcused();
            if (freedom(kind) > freedom(range.kind))
                range = {start, size, within, kind};
            else if (kind == Kind::DRIFTS && range.kind == Kind::DRIFTS)
                range.within = std::max(range.within, within);
            if (range.isComparedApart())
                range.kind = bEitherNewcomer ? Kind::JOINED : Kind::SINCE_START;
            range.bNewcomer = bEitherNewcomer;
            return;
        }
        listed.push_back({start, size, within, kind, bNewcomer});
    }

    // The objects whose listing is under way, outermost first.
    static inline thread_local std::vector<const void*> listing;
    struct Listing {
        explicit Listing(const void* object) { listing.push_back(object); }
        ~Listing() { listing.pop_back(); }
        Listing(const Listing&) = delete;
        Listing& operator=(const Listing&) = delete;
    };

    std::vector<Range> listed;
};
