#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

// The members of an object that the game leaves to each peer: a look that
// each peer draws or animates on its own, or a value that each peer corrects
// on its own and that may drift from the host's by a bounded amount. The game
// never reads this list; peers that compare their games leave a peer's own
// members out, wherever they travel (the object's contents or its
// properties), and compare drifting properties within their drift.
class PeerValues {
public:
    // How far a peer's own member may stand from another peer's: any way.
    static constexpr float OWN = -1;

    // A member of the object (a value or a vector of them) is each peer's own.
    template <class T>
    void own(const T& member)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a peer's own member is a plain value or a vector of them");
        add(&member, sizeof member, OWN);
    }

    // Each float of a member of floats may differ between peers by up to
    // `within`.
    template <class T>
    void drifts(const T& member, float within)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                      "a drifting member is a float or a vector of floats");
        add(&member, sizeof member, within);
    }

    struct Range {
        const std::byte* start;
        size_t size;
        float within;

        bool holds(const void* address) const
        {
            const auto* at = static_cast<const std::byte*>(address);
            return at >= start && at < start + size;
        }
        bool isOwn() const { return within < 0; }
    };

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

    // Whether the object leaves the member, whole, to each peer: values
    // derived from it are then each peer's own as well.
    template <class Object>
    static bool isOwn(const Object& object, const void* member)
    {
        const PeerValues values = listedBy(object);
        const Range* range = values.find(member);
        return range && range->isOwn();
    }
    // Whether the object leaves the member to each peer or lets it drift:
    // values derived from it need not agree exactly either.
    template <class Object>
    static bool isListed(const Object& object, const void* member)
    {
        return listedBy(object).find(member) != nullptr;
    }

private:
    template <class Object>
    static PeerValues listedBy(const Object& object)
    {
        PeerValues values;
        object.listPeerValues(values);
        return values;
    }

    void add(const void* member, size_t size, float within)
    {
        listed.push_back({static_cast<const std::byte*>(member), size, within});
    }

    std::vector<Range> listed;
};
