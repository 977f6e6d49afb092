/*
 * Walks a role's replicated objects in one fixed order and turns them into either readable entries
 * or a compact digest of bytes and marks, then compares two such results. StateWalker drives the
 * walk and calls the same functions on both outputs, Describer and Digester, so the nth value of a
 * digest is the nth entry of a description. That pairing lets a difference between digests, which
 * hold no property names, be named by describing the peer again. Values that drift or run since an
 * object's start travel beside the ordinary bytes, with their own rules of agreement. A walk makes
 * its role the current one and briefly overwrites members of the objects, so nothing else may use
 * them meanwhile.
 */
#include "harness/StateHash.h"

#include "engine/base/StringUtil.h"
#include "engine/base/Vec3.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/Property.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_set>
#include <utility>

namespace {

// Each peer counts the time in a state on its own clock, from the moment the
// object or its state reached it: a client that joins later starts at zero,
// and in network games a state change reaches the clients up to a network
// tick after the host. It is the peer's view of the state, not the state.
const std::u16string PEER_CLOCK_GROUP = u"StateBase";
const std::u16string PEER_CLOCK = u"timeInState";
// More bytes than this of a value are shown as "...".
constexpr size_t SHOWN_BYTES = 24;
// Room for the largest value of one object: its replicated contents.
constexpr int VALUE_CAPACITY = 0x10000;
// An object's header in a digest: its id, then its C++ class's mangled name.
constexpr size_t ID_BYTES = 4;

// Thirty bytes give 48 digits and then "...", while exactly 24 are shown whole. The text may
// therefore look equal for long values that differ further on; comparisons use the bytes instead.
std::string hexBytes(const uint8_t* bytes, size_t count)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < count && i < SHOWN_BYTES; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return count > SHOWN_BYTES ? text + "..." : text;
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    return hexBytes(bytes.data(), bytes.size());
}

// A value compared apart as people read it: floats where it is made of
// them, else its bytes.
std::string membersText(const uint8_t* bytes, size_t count)
{
    // Twelve bytes read as three floats, six as hex. An empty value goes to hexBytes too and gives
    // an empty text.
    if (count == 0 || count % sizeof(float) != 0)
        return hexBytes(bytes, count);
    std::string text;
    char number[32];
    for (size_t i = 0; i < count; i += sizeof(float)) {
        float value = 0;
        std::memcpy(&value, bytes + i, sizeof value);
        // Nine significant digits are enough to tell two different floats apart, so values that
        // differ in the last bit do not print alike.
        std::snprintf(number, sizeof number, "%s%.9g", i == 0 ? "" : " ", double(value));
        text += number;
    }
    return text;
}

// The walker writes its next value into the same packet, so an entry needs a copy of its own.
std::vector<uint8_t> written(const Packet& packet)
{
    return {packet.data(), packet.data() + packet.getLength()};
}

// Runs before each write to the walker's one packet, so that the packet holds a single value when
// it is handed to the output.
void startWriting(Packet& packet)
{
    packet.reset();
    packet.bWriting = true;
    packet.bDescribing = true;
    packet.bComparing = true;
}

// Pointers show as the ids they travel as: addresses differ between peers.
std::string valueText(const Property& property)
{
    if (const auto* pointer = dynamic_cast<const PropertyPointer*>(&property)) {
        const OxaBase* target = pointer->getValue();
        return target ? "#" + std::to_string(target->objectUID) : "null";
    }
    return wideToUtf8(property.toString());
}

std::string demangled(const char* mangled)
{
    int status = 0;
    // The demangler returns a buffer from malloc, which is why the pointer frees it with std::free
    // and not delete. A name it cannot read comes back as it was.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && name ? name.get() : mangled;
}

// The groups of properties that lead to a value, innermost last.
struct Group {
    // The links live on the stack of the recursion that walks the groups and refer to the
    // containers' own names, so a Group must not be kept beyond that call.
    const Group* outer;
    const std::u16string& name;
};

std::string pathOf(const Group* group)
{
    // Recurses to the outermost group first, each name followed by a dot: group B inside group A
    // gives "A.B.", and no group gives an empty text.
    return group ? pathOf(group->outer) + wideToUtf8(group->name) + "." : std::string();
}

// The name of the property that the range holds (the group's, where it
// holds more than one float of a group), else empty.
std::string propertyIn(const PropertyContainer& container, const PeerValues::Range& range, const Group* group)
{
    // Goes depth first and stops at the first property whose member lies in the range. An empty
    // result from an inner group means that nothing matched there, and the search goes on with the
    // next property.
    for (BasicLink* link = container.firstChild; link; link = link->next) {
        const auto& property = *static_cast<const Property*>(link);
        if (const auto* inner = dynamic_cast<const PropertyContainer*>(&property)) {
            const Group innerGroup{group, inner->name};
            std::string found = propertyIn(*inner, range, &innerGroup);
            if (!found.empty())
                return found;
        } else if (range.holds(property.memberAddress())) {
            const std::string path = pathOf(group);
            // With a group "turn" the path is "turn.". A range of 12 bytes drops the dot and is
            // named "turn"; one of 4 bytes holds a single float and is named "turn." plus the
            // property's name.
            return group && range.size > sizeof(float) ? path.substr(0, path.size() - 1)
                                                       : path + wideToUtf8(property.name);
        }
    }
    return {};
}

// The members an object leaves to each peer read as zeros while its
// contents are written for comparison: copies carry some of them (the host's
// turn of an item that each peer turns its own way), and drifting ones are
// compared within their drift among the properties. The object gets its own
// values back at once.
class BlankedWhileWritten {
public:
    explicit BlankedWhileWritten(const PeerValues& values)
    {
        for (const PeerValues::Range& range : values.ranges()) {
            // The objects walked are the role's own, never const ones.
            auto* start = const_cast<std::byte*>(range.start);
            // The bytes are saved before the fill on the next line; the other way round the
            // destructor would give back zeros.
            kept.push_back({start, std::vector<std::byte>(start, start + range.size)});
            std::fill(start, start + range.size, std::byte{0});
        }
    }
    // Restoring here ties it to the end of the scope, so the object gets its values back also when
    // the writing throws.
    ~BlankedWhileWritten()
    {
        for (const auto& [start, bytes] : kept)
            std::copy(bytes.begin(), bytes.end(), start);
    }
    // A copy would restore the same members a second time, later, over whatever the game had put
    // there since.
    BlankedWhileWritten(const BlankedWhileWritten&) = delete;
    BlankedWhileWritten& operator=(const BlankedWhileWritten&) = delete;

private:
    std::vector<std::pair<std::byte*, std::vector<std::byte>>> kept;
};

// Walks a role's replicated state in its fixed order and hands each object
// and value to the output: its object(), then value() with the value's bytes
// and, for whoever needs them, callables that give its name and its text.
template <class Out>
class StateWalker {
public:
    StateWalker(NetRole& role, Out& out) : role(role), out(out) {}

    // The generator comes first, so a finished walk has at least one value before its first
    // object. explainDifference counts on that when it steps back one entry.
    void walk()
    {
        std::vector<uint8_t> stored(NetRandom::STORED_SIZE);
        role.netRandom.store(stored.data());
        out.generator(stored);
        const auto& registered = role.registeredObjects();
        visited.reserve(registered.size());
        if (role.root)
            visit(*role.root);
        // Equal counts are taken to mean that the tree reached the whole registry, which spares
        // the search for objects outside it.
        if (visited.size() == registered.size())
            return;
        std::vector<std::pair<int32_t, OxaBase*>> outside;
        for (const auto& [id, object] : registered) {
            if (!visited.contains(object))
                outside.emplace_back(id, object);
        }
        // Pairs sort by id first, so the order does not hang on how the registry happens to
        // iterate on this peer.
        std::sort(outside.begin(), outside.end());
        for (const auto& [id, object] : outside)
            addObject(*object);
    }

private:
    // Visits a parent before its children and siblings in list order, so the same objects in
    // another order count as a difference. An object without a valid id adds nothing itself, but
    // its children are still visited.
    void visit(OxaBase& object)
    {
        if (object.isValidUID())
            addObject(object);
        for (BasicLink* child = object.firstChild; child; child = child->next)
            visit(*static_cast<OxaBase*>(child));
    }

    void addObject(OxaBase& object)
    {
        // Marked here and not in visit, so that the set holds just the objects handed to the
        // output, to be compared with the registry.
        visited.insert(&object);
        out.object(object);
        // Looked up once for each object and used by the steps below, which must run before the
        // next object replaces it.
        peerValues = PeerValues::of(object);
        startWriting(packet);
        {
            // The inner scope ends the blanking before the properties, drifting values and values
            // since the start are read, since those need the real members.
            const BlankedWhileWritten blanked(peerValues);
            object.netSerializeContents(packet);
        }
        // Names and texts are passed as callables because Digester ignores them: the formatting is
        // paid for only when a description is wanted. They read the packet and locals of this
        // walk, so an output must call them at once and not store them.
        out.value(
            packet, [] { return std::string("contents"); }, [this] { return hexBytes(packet.data(), size_t(packet.getLength())); });
        // The object's own container would be named after its address: a
        // name no one reads here, formatted for every object of every peer
        // at every comparison.
        PropertyContainer properties(std::u16string(), 0);
        object.addPropertiesTo(properties);
        addProperties(properties, nullptr);
        addDrifting(properties);
        addSinceStart(properties);
    }

    // Taken from the members themselves, a float at a time: many travel
    // only in the contents, where they read as zero, or in no copy at all.
    void addDrifting(const PropertyContainer& properties)
    {
        // Counts the drifting ranges alone, so a nameless "member 2" is the second drifting range
        // of the object, not its second range.
        int index = 0;
        for (const PeerValues::Range& range : peerValues.ranges()) {
            if (range.kind != PeerValues::Kind::DRIFTS)
                continue;
            ++index;
            // A range of 12 bytes gives three values, at 0, 4 and 8, each with a mark of its own
            // and each held to the drift by itself.
            for (size_t at = 0; at < range.size; at += sizeof(float)) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(range.start + at);
                float number = 0;
                std::memcpy(&number, bytes, sizeof number);
                const auto name = [&] { return driftingName(properties, range, index, at); };
                const auto text = [&] { return membersText(bytes, sizeof number); };
                out.drifting(bytes, number, range.within, range.isExcused(), name, text);
            }
        }
    }

    static std::string driftingName(const PropertyContainer& properties, const PeerValues::Range& range, int index,
                                    size_t at)
    {
        const std::string property = propertyIn(properties, range, nullptr);
        std::string name = property.empty() ? "member " + std::to_string(index) : property;
        // In a Vec3 range, offset 8 is float 2 and adds ".z". In a range of four floats, offset 4
        // adds "[1]". A single float keeps the bare name.
        if (range.size > sizeof(float))
            name += range.size == sizeof(Vec3) ? std::string(".") + "xyz"[at / sizeof(float)]
                                               : "[" + std::to_string(at / sizeof(float)) + "]";
        return name;
    }

    // Taken from the members themselves: some travel in no copy.
    void addSinceStart(const PropertyContainer& properties)
    {
        // Numbered apart from the drifting ranges, by the ranges that are compared apart.
        int index = 0;
        for (const PeerValues::Range& range : peerValues.ranges()) {
            if (!range.isComparedApart())
                continue;
            ++index;
            const auto* bytes = reinterpret_cast<const uint8_t*>(range.start);
            const auto name = [&] {
                const std::string property = propertyIn(properties, range, nullptr);
                return (property.empty() ? "member " + std::to_string(index) : property) + " since its start";
            };
            const auto text = [&] { return membersText(bytes, range.size); };
            // A range goes out whole, not float by float. The kind JOINED becomes the excuse,
            // which makes this peer agree with whatever the other one holds.
            out.sinceStart(bytes, range.size, range.kind == PeerValues::Kind::JOINED, name, text);
        }
    }

    void addProperties(const PropertyContainer& container, const Group* group)
    {
        for (BasicLink* link = container.firstChild; link; link = link->next) {
            auto& property = *static_cast<Property*>(link);
            // Checked before the cast, so the flag on a group leaves out the group with all that
            // it contains.
            if (property.flags & Property::NOT_NETWORK)
                continue;
            if (const auto* inner = dynamic_cast<const PropertyContainer*>(&property)) {
                const Group innerGroup{group, inner->name};
                addProperties(*inner, &innerGroup);
            } else if (!isPeerClock(property, group)) {
                addValue(property, group);
            }
        }
    }

    // A listed member is left out here: drifting and compared apart, it is
    // taken from the member itself after the object's values.
    void addValue(Property& property, const Group* group)
    {
        // The test for emptiness comes first and spares the lookup for objects that list no such
        // members.
        if (!peerValues.empty() && peerValues.find(property.memberAddress()))
            return;
        const auto name = [&] { return pathOf(group) + wideToUtf8(property.name); };
        const auto text = [&] { return valueText(property); };
        startWriting(packet);
        property.serializeValue(packet);
        out.value(packet, name, text);
    }

    static bool isPeerClock(const Property& property, const Group* group)
    {
        // Matches the clock only directly inside a group at the top level. A property of the same
        // name elsewhere is compared like others.
        return group && !group->outer && property.name == PEER_CLOCK && group->name == PEER_CLOCK_GROUP;
    }

    NetRole& role;
    Out& out;
    // One buffer serves the whole walk; its contents are good only until the next startWriting.
    Packet packet{Packet::FLAG_NETWORK, VALUE_CAPACITY};
    std::unordered_set<const OxaBase*> visited;
    PeerValues peerValues;
};

// The state as entries with names and texts, for people.
class Describer {
public:
    void generator(const std::vector<uint8_t>& stored) { entries.push_back({"role", "netRandom", stored, hexBytes(stored)}); }
    // Kept for the entries that follow. Each object gives at least its contents, so no object is
    // missing from the entries.
    void object(const OxaBase& object) { current = describeObject(object); }
    template <class Name, class Text>
    void value(const Packet& packet, Name name, Text text)
    {
        entries.push_back({current, name(), written(packet), text()});
    }
    template <class Name, class Text>
    void drifting(const uint8_t* bytes, float number, float within, bool bExcused, Name name, Text text)
    {
        entries.push_back({current, name(), {bytes, bytes + sizeof number}, text(), number, within, true, bExcused});
    }
    template <class Name, class Text>
    void sinceStart(const uint8_t* bytes, size_t count, bool bExcused, Name name, Text text)
    {
        // The two zeros and the false fill number, within and bDrifts, so that the excuse lands in
        // the last field.
        entries.push_back({current, name(), {bytes, bytes + count}, text(), 0, 0, false, bExcused});
    }

    std::vector<StateEntry> entries;

private:
    std::string current;
};

// The state as bytes and marks alone.
class Digester {
public:
    // The sizes only reserve room; a wrong guess costs time but does not change the digest.
    Digester(size_t bytes, size_t marks)
    {
        digest.bytes.reserve(bytes);
        digest.marks.reserve(marks);
    }
    void generator(const std::vector<uint8_t>& stored)
    {
        mark(StateDigest::Mark::VALUE);
        append(stored.data(), stored.size());
    }
    void object(const OxaBase& object)
    {
        mark(StateDigest::Mark::OBJECT);
        const uint32_t id = uint32_t(object.objectUID);
        // The id goes in lowest byte first, whatever the machine's order: 258 becomes 02 01 00 00.
        // headerObject reads it back the same way.
        const uint8_t idBytes[ID_BYTES] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
        append(idBytes, ID_BYTES);
        const char* name = typeid(object).name();
        // The name is stored without its terminating zero, as the offset of the next mark tells
        // where it ends.
        append(reinterpret_cast<const uint8_t*>(name), std::strlen(name));
    }
    template <class Name, class Text>
    void value(const Packet& packet, Name, Text)
    {
        mark(StateDigest::Mark::VALUE);
        append(packet.data(), size_t(packet.getLength()));
    }
    template <class Name, class Text>
    void drifting(const uint8_t*, float number, float within, bool bExcused, Name, Text)
    {
        // The size of the marks is the index that the next mark will get, so this record must be
        // made before mark() is called. The mark itself covers no bytes, and the next one starts
        // at the same offset.
        digest.drifts.push_back({uint32_t(digest.marks.size()), number, within, bExcused});
        mark(StateDigest::Mark::VALUE);
    }
    template <class Name, class Text>
    void sinceStart(const uint8_t* bytes, size_t count, bool bExcused, Name, Text)
    {
        // The offset is likewise taken before the bytes are appended, so it points at their start
        // in sinceStartBytes.
        digest.sinceStart.push_back({uint32_t(digest.marks.size()), uint32_t(digest.sinceStartBytes.size()),
                                     uint32_t(count), bExcused});
        digest.sinceStartBytes.insert(digest.sinceStartBytes.end(), bytes, bytes + count);
        mark(StateDigest::Mark::VALUE);
    }
    StateDigest finish()
    {
        // Gives the last value an end, since a segment runs up to the offset of the following
        // mark. The digest is then moved out, so finish is the last call on a Digester.
        mark(StateDigest::Mark::END);
        return std::move(digest);
    }

private:
    void mark(StateDigest::Mark kind) { digest.marks.push_back({kind, uint32_t(digest.bytes.size())}); }
    void append(const uint8_t* bytes, size_t count) { digest.bytes.insert(digest.bytes.end(), bytes, bytes + count); }

    StateDigest digest;
};

// Properties and pointers read the current role.
template <class Out>
void walkState(NetRole& role, Out& out)
{
    // The caller's current role is put back after the walk, so a host and its clients can be
    // walked in turn.
    ObjectRegistry* saved = THEROLE;
    THEROLE = &role;
    StateWalker<Out>(role, out).walk();
    THEROLE = saved;
}

// FNV-1a over 64-bit words, with a final mix.
class WordHash {
public:
    void add(const uint8_t* bytes, size_t count)
    {
        // The length goes in first, because the tail is padded with zeros: the bytes 01 and 01 00
        // give the same tail word, and only the counts 1 and 2 tell them apart.
        addWord(count);
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            addWord(word);
        }
        if (i == count)
            return;
        // Of 13 bytes, 8 went through the loop and the last 5 fill part of this word.
        uint64_t tail = 0;
        std::memcpy(&tail, bytes + i, count - i);
        addWord(tail);
    }
    void addWord(uint64_t word)
    {
        value ^= word;
        value *= 0x100000001B3ull;
        // A multiplication carries changes only towards the higher bits; the shift brings them
        // down again, after each word.
        value ^= value >> 29;
    }

    uint64_t value = 0xCBF29CE484222325ull;
};

// The object whose header starts at the mark, as the peer knows it.
std::string headerObject(const StateDigest& digest, size_t mark, const NetRole& peerRole)
{
    // An object's mark is followed at least by the mark of its contents, so mark + 1 exists.
    const size_t start = digest.marks[mark].offset;
    const size_t end = digest.marks[mark + 1].offset;
    uint32_t id = 0;
    for (size_t i = 0; i < ID_BYTES; ++i)
        id |= uint32_t(digest.bytes[start + i]) << (8 * i);
    const std::string mangled(digest.bytes.begin() + long(start + ID_BYTES), digest.bytes.begin() + long(end));
    const OxaBase* known = peerRole.findObject(int32_t(id));
    // The peer may hold another class under this id, or nothing. Then the host's own class and id
    // are shown instead of the peer's object.
    if (known && mangled == typeid(*known).name())
        return describeObject(*known);
    return demangled(mangled.c_str()) + " #" + std::to_string(int32_t(id));
}

std::vector<uint8_t> segment(const StateDigest& digest, size_t mark)
{
    // The last mark has no successor, so its segment is empty.
    if (mark + 1 >= digest.marks.size())
        return {};
    return {digest.bytes.begin() + digest.marks[mark].offset, digest.bytes.begin() + digest.marks[mark + 1].offset};
}

bool driftAgrees(const StateEntry& a, const StateEntry& b)
{
    // Equal bytes are accepted first, because NaN minus NaN is not within a limit even when both
    // peers hold the same NaN. The limit is that of the first entry.
    return a.bExcused || b.bExcused || a.bytes == b.bytes || std::fabs(a.number - b.number) <= a.within;
}

// Puts the first difference into words. The kinds of the marks before this one must agree on both
// sides, and the peer's objects must be unchanged since its digest, or the entries would not line
// up with the marks.
std::string explainDifference(const StateDigest& host, const StateDigest& peer, size_t mark, NetRole& peerRole,
                              const StateDigest::Drift* hostDrift, const StateDigest::SinceStart* hostSinceStart)
{
    using Mark = StateDigest::Mark;
    const Mark hostKind = host.marks[mark].kind;
    const Mark peerKind = peer.marks[mark].kind;
    const std::vector<StateEntry> entries = describeState(peerRole);
    // Headers have marks but no entries, so only value marks are counted. With the marks value,
    // object, value, value and a difference at mark 3, two values come before it and entries[2] is
    // the one that differs.
    const size_t valueIndex = size_t(std::count_if(peer.marks.begin(), peer.marks.begin() + long(mark),
                                                   [](const StateDigest::Place& place) { return place.kind == Mark::VALUE; }));
    if (hostKind == Mark::VALUE && peerKind == Mark::VALUE && hostDrift) {
        const StateEntry& entry = entries[valueIndex];
        return entry.object + " " + entry.property + ": host " + std::to_string(hostDrift->number) + ", peer " +
               entry.text + " (may drift by " + std::to_string(hostDrift->within) + ")";
    }
    if (hostKind == Mark::VALUE && peerKind == Mark::VALUE && hostSinceStart) {
        const StateEntry& entry = entries[valueIndex];
        return entry.object + " " + entry.property + ": host " +
               membersText(host.sinceStartBytes.data() + hostSinceStart->offset, hostSinceStart->size) + ", peer " +
               entry.text;
    }
    if (hostKind == Mark::VALUE && peerKind == Mark::VALUE) {
        const StateEntry& entry = entries[valueIndex];
        const std::string hex = hexBytes(entry.bytes);
        // The text is added only where it says more than the hex; for the contents the two are the
        // same.
        return entry.object + " " + entry.property + ": host " + hexBytes(segment(host, mark)) + ", peer " + hex +
               (entry.text != hex ? " (" + entry.text + ")" : "");
    }
    // The first entry after the peer's header is that object's contents, so it names the peer's
    // object.
    if (hostKind == Mark::OBJECT && peerKind == Mark::OBJECT)
        return "the host has " + headerObject(host, mark, peerRole) + " where the peer has " +
               entries[valueIndex].object;
    if (peerKind == Mark::VALUE)
        return entries[valueIndex].object + ": the peer has more values: " + entries[valueIndex].property;
    // The peer has already gone on to its next object or its end, so the last value that both
    // share is one entry back.
    if (hostKind == Mark::VALUE)
        return entries[valueIndex - 1].object + ": the peer lacks values after " + entries[valueIndex - 1].property;
    // Here the peer's mark is the end, and below it is the host's.
    if (hostKind == Mark::OBJECT)
        return "the peer lacks " + headerObject(host, mark, peerRole);
    return "the peer has more: " + entries[valueIndex].object;
}

}  // namespace

std::vector<StateEntry> describeState(NetRole& role)
{
    Describer describer;
    walkState(role, describer);
    return std::move(describer.entries);
}

StateDigest digestState(NetRole& role)
{
    // A game's state changes its size slowly: room for the last digest's
    // size spares the vectors their regrowth, whose copies into fresh memory
    // are slow under the sanitizers.
    thread_local size_t lastBytes = 0;
    thread_local size_t lastMarks = 0;
    // An eighth more than last time: after 8000 bytes the next digest reserves 9000. The first
    // call on a thread reserves nothing.
    Digester digester(lastBytes + lastBytes / 8, lastMarks + lastMarks / 8);
    walkState(role, digester);
    StateDigest digest = digester.finish();
    lastBytes = digest.bytes.size();
    lastMarks = digest.marks.size();
    return digest;
}

bool StateDigest::Drift::agrees(const Drift& other) const
{
    // The place must match even for an excused value. Comparing the bits lets equal NaNs agree,
    // which the subtraction would refuse.
    return mark == other.mark && (bExcused || other.bExcused ||
                                  std::bit_cast<uint32_t>(number) == std::bit_cast<uint32_t>(other.number) ||
                                  std::fabs(number - other.number) <= within);
}

bool StateDigest::agrees(const SinceStart& mine, const StateDigest& other, const SinceStart& theirs) const
{
    if (mine.mark != theirs.mark)
        return false;
    // An excuse on either side settles it before sizes or bytes are looked at.
    if (mine.bExcused || theirs.bExcused)
        return true;
    const auto start = sinceStartBytes.begin() + mine.offset;
    // The sizes are compared first, so that std::equal does not read past the other value.
    return mine.size == theirs.size &&
           std::equal(start, start + mine.size, other.sinceStartBytes.begin() + theirs.offset);
}

// Agreement, not strict equality, and it does not carry over: with a drift of 0.5, 1.0 agrees with
// 1.4 and 1.4 with 1.8, but 1.0 does not agree with 1.8. Clients that each agree with the host may
// thus differ among themselves.
bool StateDigest::operator==(const StateDigest& other) const
{
    if (sinceStart.size() != other.sinceStart.size())
        return false;
    for (size_t i = 0; i < sinceStart.size(); ++i) {
        if (!agrees(sinceStart[i], other, other.sinceStart[i]))
            return false;
    }
    return bytes == other.bytes && marks == other.marks && drifts.size() == other.drifts.size() &&
           std::equal(drifts.begin(), drifts.end(), other.drifts.begin(),
                      [](const Drift& a, const Drift& b) { return a.agrees(b); });
}

uint64_t StateDigest::hash(const StateDigest* standIn) const
{
    // Stands for a value compared apart that this peer is excused from.
    constexpr uint64_t EXCUSED = 0x6578637573656421ull;
    WordHash hash;
    hash.add(bytes.data(), bytes.size());
    // The kind takes the low byte and the offset the bits above it: offset 5 with kind VALUE,
    // which is 1, gives 1281. Drifting values enter the hash through these marks alone, so their
    // presence counts but not their numbers.
    for (const Place& place : marks)
        hash.addWord(uint64_t(place.offset) << 8 | uint64_t(place.kind));
    for (size_t i = 0; i < sinceStart.size(); ++i) {
        const SinceStart& value = sinceStart[i];
        const SinceStart* stood = standIn && i < standIn->sinceStart.size() ? &standIn->sinceStart[i] : nullptr;
        if (!value.bExcused)
            hash.add(sinceStartBytes.data() + value.offset, value.size);
        else if (stood && stood->mark == value.mark && !stood->bExcused)
            hash.add(standIn->sinceStartBytes.data() + stood->offset, stood->size);
        else
            hash.addWord(EXCUSED);
    }
    return hash.value;
}

uint64_t stateHash(NetRole& role)
{
    return digestState(role).hash();
}

std::string firstDifference(const std::vector<StateEntry>& host, const std::vector<StateEntry>& peer)
{
    for (size_t i = 0; i < host.size() && i < peer.size(); ++i) {
        const StateEntry& a = host[i];
        const StateEntry& b = peer[i];
        // Object and property names are checked before the values, so that an extra or missing
        // entry is reported as such and not as a wrong value.
        if (a.object != b.object)
            return "the host has " + a.object + " where the peer has " + b.object;
        if (a.property != b.property)
            return a.object + ": the host has " + a.property + " where the peer has " + b.property;
        const bool bExcused = a.bExcused || b.bExcused;
        // A drifting entry is judged by its limit and the others by their bytes. An entry that
        // drifts on one side only is a difference, even when excused.
        if (a.bDrifts != b.bDrifts || (a.bDrifts ? !driftAgrees(a, b) : a.bytes != b.bytes && !bExcused))
            return a.object + " " + a.property + ": host " + a.text + ", peer " + b.text;
    }
    // The shared part agrees, so the longer list names its first entry beyond the shorter one.
    if (host.size() > peer.size())
        return "the peer lacks " + host[peer.size()].object + " " + host[peer.size()].property;
    if (peer.size() > host.size())
        return "the peer has more: " + peer[host.size()].object + " " + peer[host.size()].property;
    return {};
}

std::string firstDifference(const StateDigest& host, const StateDigest& peer, NetRole& peerRole)
{
    if (host == peer)
        return {};
    // These four run in step with the marks. The walk recorded drifts and values since the start
    // in rising order of mark, so looking at the front one is enough.
    auto hostDrift = host.drifts.begin();
    auto peerDrift = peer.drifts.begin();
    auto hostSince = host.sinceStart.begin();
    auto peerSince = peer.sinceStart.begin();
    for (size_t mark = 0; mark < host.marks.size() && mark < peer.marks.size(); ++mark) {
        const bool bHostDrifts = hostDrift != host.drifts.end() && hostDrift->mark == mark;
        const bool bPeerDrifts = peerDrift != peer.drifts.end() && peerDrift->mark == mark;
        const bool bHostSince = hostSince != host.sinceStart.end() && hostSince->mark == mark;
        const bool bPeerSince = peerSince != peer.sinceStart.end() && peerSince->mark == mark;
        // For drifting values and those since the start both segments are empty, so the later
        // conditions decide. Each pair is compared only once both sides are known to have one at
        // this mark.
        if (host.marks[mark].kind != peer.marks[mark].kind || segment(host, mark) != segment(peer, mark) ||
            bHostDrifts != bPeerDrifts || (bHostDrifts && !hostDrift->agrees(*peerDrift)) ||
            bHostSince != bPeerSince || (bHostSince && !host.agrees(*hostSince, peer, *peerSince)))
            return explainDifference(host, peer, mark, peerRole, bHostDrifts ? &*hostDrift : nullptr,
                                     bHostSince ? &*hostSince : nullptr);
        // Adds one where this mark used up the record and nothing otherwise.
        hostDrift += bHostDrifts;
        peerDrift += bPeerDrifts;
        hostSince += bHostSince;
        peerSince += bPeerSince;
    }
    // Two finished digests of different length already differ in kind where the shorter one has
    // its end mark.
    return "the peer's state is cut short";
}

std::map<std::string, int> countObjects(const NetRole& role)
{
    // Counts from the registry and not the tree, so registered objects outside the tree are
    // included.
    std::map<std::string, int> counts;
    for (const auto& [id, object] : role.registeredObjects())
        ++counts[className(*object)];
    return counts;
}

std::string className(const OxaBase& object)
{
    // typeid through a reference gives the object's actual class, not OxaBase.
    return demangled(typeid(object).name());
}

// Entries are compared by this text, so a different class, registered name or id on the peer shows
// as a different object.
std::string describeObject(const OxaBase& object)
{
    return className(object) + " " + wideToUtf8(object.getClass()->getName()) + " #" +
           std::to_string(object.objectUID);
}
