/*
 * Decides on which peers a replicated call runs, and runs it. dispatch asks executeRemotely
 * whether the role must queue the call, then hands it to executeLocally, which swaps the role's
 * execution flags for the call's own while the body runs. Those role flags are the shared state:
 * calls made inside a body read them to learn whether the peers already run that body themselves.
 * The overloads further down are what RPCMethod applies to its argument tuple, codeArgument for
 * the packet and bindArgument for properties.
 */
#include "engine/object/RPC.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/StringUtil.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Property.h"
#include "engine/object/RunningCall.h"

OXA_REGISTER_CLASS(RPC, RPC);

namespace {

const RPC* innermostCall = nullptr;

}  // namespace

const RPC* runningCall()
{
    return innermostCall;
}

RPC::RPC(int flags)
    : executesOnServer(flags & ON_SERVER), executesOnClient(flags & ON_CLIENT), callableFromClient(flags & FROM_CLIENT)
{
}

void RPC::netSerialize(Packet& packet)
{
    packet.doPointer2(target);
}

bool RPC::executeRemotely() const
{
    const ObjectRegistry* role = THEROLE;
    OXA_ASSERT(role != nullptr);
    // A call without ON_SERVER passes here, as does one made inside a body that also runs on the
    // host; both then yield false below and stay local.
    if (!callableFromClient && role->isClient() && executesOnServer && !role->bExecutesOnServer)
        OXA_FATAL(u"Can't call '%s::%s' client-side.", target->getClass()->getName(), getClass()->getName());
    // Inside an EVERY_PEER body bExecutesOnClient is set, so a nested EVERY_PEER call is not
    // queued; inside a CLIENT_REQUEST body it is clear, so the host queues the same call.
    if (role->isServer())
        return executesOnClient && !role->bExecutesOnClient;
    return callableFromClient && executesOnServer && !role->bExecutesOnServer;
}

void RPC::applyExecutionFlags()
{
    ObjectRegistry* role = THEROLE;
    // Each call object has room for one saved pair, so nested calls restore correctly because each
    // is an object of its own.
    savedExecutesOnServer = role->bExecutesOnServer;
    savedExecutesOnClient = role->bExecutesOnClient;
    role->bExecutesOnServer = executesOnServer;
    role->bExecutesOnClient = executesOnClient;
}

void RPC::executeLocally()
{
    ObjectRegistry* role = THEROLE;
    OXA_ASSERT(role != nullptr);
    // Leaves before the role's flags are touched, so there is nothing to restore.
    if (role->isServer() ? !executesOnServer : !executesOnClient)
        return;
    applyExecutionFlags();
    const RPC* outer = innermostCall;
    innermostCall = this;
    execute();
    innermostCall = outer;
    role->bExecutesOnServer = savedExecutesOnServer;
    role->bExecutesOnClient = savedExecutesOnClient;
}

void RPC::dispatch()
{
    if (executeRemotely()) {
        // When the role takes the call here, it is neither queued nor run by this function.
        if (THEROLE->takeLocalRun(*this))
            return;
        THEROLE->queueRPC(*this);
    }
    executeLocally();
}

int RPC::flags() const
{
    return (executesOnServer ? ON_SERVER : 0) | (executesOnClient ? ON_CLIENT : 0) |
           (callableFromClient ? FROM_CLIENT : 0);
}

void codeArgument(Packet& packet, int32_t& value)
{
    packet.doInt(value);
}

void codeArgument(Packet& packet, uint32_t& value)
{
    packet.doDWORD(value);
}

void codeArgument(Packet& packet, Half& value)
{
    packet.doFloat16(value.value);
}

void codeArgument(Packet& packet, HalfDouble& value)
{
    // The float is stored back when writing too, so the sender's own argument also loses any
    // precision beyond a float.
    float single = float(value.value);
    packet.doFloat16(single);
    value.value = single;
}

void codeArgument(Packet& packet, RawFloat& value)
{
    packet.doFloat(value.value);
}

void codeArgument(Packet& packet, Unsent& value)
{
    // Nothing goes on the wire: the sender's body still sees its value, a receiver's sees 0.
    if (!packet.bWriting)
        value.value = 0;
}

void codeArgument(Packet& packet, bool& value)
{
    packet.doBool(value);
}

bool isWithinLimit(std::u16string_view text, int limit, TextMeasure measure)
{
    // "é" as one code point counts 1 in units but 2 in UTF-8 bytes.
    const size_t size = measure == TextMeasure::UNITS ? text.size() : utf8Size(text);
    return size <= size_t(limit);
}

// A limit in units is the packet's own; one in bytes is held once the text
// is read.
void codeTextArgument(Packet& packet, std::u16string& value, int limit, TextMeasure measure)
{
    packet.doUString(value, measure == TextMeasure::UNITS ? limit : -1);
    if (!packet.bWriting && !isWithinLimit(value, limit, measure)) {
        packet.fail();
        value.clear();
    }
}

void bindArgument(PropertyContainer& container, int32_t& value)
{
    bindPropertyInt(value, container, u"");
}

void bindArgument(PropertyContainer& container, uint32_t& value)
{
    bindPropertyDWORD(value, container, u"");
}

void bindArgument(PropertyContainer& container, Half& value)
{
    bindPropertyFloat(value.value, container, u"");
}

void bindArgument(PropertyContainer& container, HalfDouble& value)
{
    bindPropertyDouble(value.value, container, u"");
}

void bindArgument(PropertyContainer& container, RawFloat& value)
{
    container.add(new PropertyFloat(u"", 0, &value.value));
}

// Adds no property, so a container can hold fewer properties than the call has arguments.
void bindArgument(PropertyContainer&, Unsent&) {}

void bindArgument(PropertyContainer& container, bool& value)
{
    bindPropertyBool(value, container, u"");
}

void bindTextArgument(PropertyContainer& container, std::u16string& value)
{
    bindPropertyUString(value, container, u"");
}

void bindPointerArgument(PropertyContainer& container, PointerSlot slot)
{
    bindPropertyPointer(slot, container, u"");
}
