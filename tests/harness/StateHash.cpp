#include "harness/StateHash.h"

#include "engine/base/StringUtil.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace {

// Each peer counts the time in a state on its own clock, from the moment the
// object or its state reached it: a client that joins later starts at zero,
// and in network games a state change reaches the clients up to a network
// tick after the host. It is the peer's view of the state, not the state.
const std::string PEER_CLOCK = "StateBase.timeInState";
// More bytes than this of a value are shown as "...".
constexpr size_t SHOWN_BYTES = 24;
// Room for the largest value of one object: its replicated contents.
constexpr int VALUE_CAPACITY = 0x10000;

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < bytes.size() && i < SHOWN_BYTES; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return bytes.size() > SHOWN_BYTES ? text + "..." : text;
}

std::vector<uint8_t> written(const Packet& packet)
{
    return {packet.data(), packet.data() + packet.getLength()};
}

void startWriting(Packet& packet)
{
    packet.reset();
    packet.bWriting = true;
    packet.bDescribing = true;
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

class StateWriter {
public:
    explicit StateWriter(NetRole& role) : role(role) {}

    std::vector<StateEntry> describe()
    {
        addGenerator();
        if (role.root)
            visit(*role.root);
        for (int32_t id = 1; id < role.nextObjectUID; ++id) {
            OxaBase* object = role.findObject(id);
            if (object && !visited.contains(object))
                addObject(*object);
        }
        return std::move(entries);
    }

private:
    void addGenerator()
    {
        std::vector<uint8_t> stored(NetRandom::STORED_SIZE);
        role.netRandom.store(stored.data());
        entries.push_back({"role", "netRandom", stored, hexBytes(stored)});
    }

    void visit(OxaBase& object)
    {
        if (object.isValidUID())
            addObject(object);
        for (BasicLink* child = object.firstChild; child; child = child->next)
            visit(*static_cast<OxaBase*>(child));
    }

    void addObject(OxaBase& object)
    {
        visited.insert(&object);
        const std::string name = describeObject(object);
        startWriting(packet);
        object.netSerializeContents(packet);
        entries.push_back({name, "contents", written(packet), hexBytes(written(packet))});
        const std::unique_ptr<PropertyContainer> properties(object.getProperties());
        addProperties(name, *properties, "");
    }

    void addProperties(const std::string& object, const PropertyContainer& container, const std::string& prefix)
    {
        for (BasicLink* link = container.firstChild; link; link = link->next) {
            auto& property = *static_cast<Property*>(link);
            if (property.flags & Property::NOT_NETWORK)
                continue;
            const std::string name = prefix + wideToUtf8(property.name);
            if (const auto* inner = dynamic_cast<const PropertyContainer*>(&property)) {
                addProperties(object, *inner, name + ".");
            } else if (name != PEER_CLOCK) {
                startWriting(packet);
                property.serializeValue(packet);
                entries.push_back({object, name, written(packet), valueText(property)});
            }
        }
    }

    NetRole& role;
    Packet packet{Packet::FLAG_NETWORK, VALUE_CAPACITY};
    std::set<const OxaBase*> visited;
    std::vector<StateEntry> entries;
};

// FNV-1a over the names and the bytes, each preceded by its length.
class Fnv64 {
public:
    void add(const uint8_t* bytes, size_t count)
    {
        addLength(count);
        for (size_t i = 0; i < count; ++i)
            addByte(bytes[i]);
    }
    void add(const std::string& text) { add(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

    uint64_t value = 0xCBF29CE484222325ull;

private:
    void addByte(uint8_t byte)
    {
        value ^= byte;
        value *= 0x100000001B3ull;
    }
    void addLength(size_t count)
    {
        for (int shift = 0; shift < 64; shift += 8)
            addByte(uint8_t(count >> shift));
    }
};

}  // namespace

std::vector<StateEntry> describeState(NetRole& role)
{
    // Properties and pointers read the current role.
    ObjectRegistry* saved = THEROLE;
    THEROLE = &role;
    std::vector<StateEntry> entries = StateWriter(role).describe();
    THEROLE = saved;
    return entries;
}

uint64_t hashState(const std::vector<StateEntry>& entries)
{
    Fnv64 hash;
    for (const StateEntry& entry : entries) {
        hash.add(entry.object);
        hash.add(entry.property);
        hash.add(entry.bytes.data(), entry.bytes.size());
    }
    return hash.value;
}

uint64_t stateHash(NetRole& role)
{
    return hashState(describeState(role));
}

std::string firstDifference(const std::vector<StateEntry>& host, const std::vector<StateEntry>& peer)
{
    for (size_t i = 0; i < host.size() && i < peer.size(); ++i) {
        const StateEntry& a = host[i];
        const StateEntry& b = peer[i];
        if (a.object != b.object)
            return "the host has " + a.object + " where the peer has " + b.object;
        if (a.property != b.property)
            return a.object + ": the host has " + a.property + " where the peer has " + b.property;
        if (a.bytes != b.bytes)
            return a.object + " " + a.property + ": host " + a.text + ", peer " + b.text;
    }
    if (host.size() > peer.size())
        return "the peer lacks " + host[peer.size()].object + " " + host[peer.size()].property;
    if (peer.size() > host.size())
        return "the peer has more: " + peer[host.size()].object + " " + peer[host.size()].property;
    return {};
}

std::map<std::string, int> countObjects(const NetRole& role)
{
    std::map<std::string, int> counts;
    for (int32_t id = 1; id < role.nextObjectUID; ++id) {
        if (const OxaBase* object = role.findObject(id))
            ++counts[className(*object)];
    }
    return counts;
}

std::string className(const OxaBase& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string describeObject(const OxaBase& object)
{
    return className(object) + " " + wideToUtf8(object.getClass()->getName()) + " #" +
           std::to_string(object.objectUID);
}
