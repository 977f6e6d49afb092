#pragma once

#include "engine/object/CallArguments.h"
#include "engine/object/Packet.h"
#include "engine/object/PointerSlot.h"
#include "engine/object/RuntimeClass.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

class OxaBase;
class PropertyContainer;

// A remote procedure call: the target object, the arguments, and on which
// kinds of peer the body runs. The sender builds the call; the call decides
// whether the current role must queue it for the peers, and then runs here
// where its flags allow. A receiver decodes the call from a command stream
// and runs it under the same rules. While a body runs, the role's execution
// flags are the call's, so a call made inside a body that runs on every peer
// is made by every peer itself and sent by none.
class RPC : public RuntimeObject {
public:
    enum Flags {
        ON_SERVER = 1,
        ON_CLIENT = 2,
        FROM_CLIENT = 4,  // a client may ask the host to run it
        EVERY_PEER = ON_SERVER | ON_CLIENT,
        CLIENTS_ONLY = ON_CLIENT,
        CLIENT_REQUEST = ON_SERVER | FROM_CLIENT,
    };

    RPC() = default;
    explicit RPC(int flags);

    OXA_DECLARE_CLASS()

    // The target, then the arguments; the same code writes and reads.
    virtual void netSerialize(Packet& packet);
    // One unnamed property per argument.
    virtual void addPropertiesTo(PropertyContainer&) {}
    // Runs the body on the target.
    virtual void execute() {}
    // Checked on receipt, before the call runs: the target is there and of
    // the body's class, and the arguments are in the body's range.
    virtual bool isAcceptable() const { return target != nullptr; }

    // What the call is, for tests that hold it against the table of calls:
    // "Class::body", the coding words of its arguments in wire order
    // (ArgumentCoding), and its Flags.
    virtual const char* bodyName() const { return ""; }
    virtual std::string argumentCodings() const { return {}; }
    int flags() const;

    // Whether the current role must queue the call for its peers. A client
    // that starts a call which runs on the host, outside a running body and
    // without the client flag, is a programming error.
    bool executeRemotely() const;
    void applyExecutionFlags();
    // Runs the body on this peer when its kind is allowed, under the call's
    // execution flags; the role's flags are restored afterwards.
    void executeLocally();
    // What every sender does: queue when needed, then run here.
    void dispatch();

    bool executesOnServer = false;
    bool executesOnClient = false;
    bool callableFromClient = false;
    OxaBase* target = nullptr;
    bool savedExecutesOnServer = false;
    bool savedExecutesOnClient = false;
};

// Object pointers travel as the object's id; the other argument types are
// in CallArguments.h.
template <class T>
void codeArgument(Packet& packet, T*& object)
{
    packet.doObject(object);
}

void bindPointerArgument(PropertyContainer& container, PointerSlot slot);
template <class T>
void bindArgument(PropertyContainer& container, T*& object)
{
    bindPointerArgument(container, pointerSlotOf(object));
}

template <class Method>
struct RPCMethodTraits;

template <class T, class... A>
struct RPCMethodTraits<void (T::*)(A...)> {
    using Target = T;
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
    // A plain float or double would leave its coding unsaid.
    static constexpr bool bCodingsNamed = !(std::is_floating_point_v<std::remove_cvref_t<A>> || ...);
};

// The replicated method that OXA_RPC names in class T: T's own when T
// declares one, also beside the base class's overloads that a
// using-declaration brings in (those are the base's members); otherwise the
// one T inherits.
template <class T>
struct RPCBody {
    template <class... A>
    static constexpr auto of(void (T::*body)(A...))
    {
        return body;
    }
    template <class Base, class... A>
        requires(!std::is_same_v<Base, T>)
    static constexpr auto of(void (Base::*body)(A...))
    {
        return body;
    }
};

// The call class of one replicated method Body of class T. Check, when given,
// is a const member of T taking the body's arguments that tells whether a
// received call may run.
template <auto Body, int CallFlags, auto Check = nullptr>
class RPCMethod : public RPC {
    using Traits = RPCMethodTraits<decltype(Body)>;
    static_assert(Traits::bCodingsNamed,
                  "a call's real-valued argument names its coding: Half, HalfDouble, RawFloat or Unsent");

public:
    using Target = typename Traits::Target;

    RPCMethod() : RPC(CallFlags) {}

    template <class... Args>
    void send(Target* object, Args&&... args)
    {
        target = object;
        arguments = typename Traits::Arguments(std::forward<Args>(args)...);
        dispatch();
    }

    void netSerialize(Packet& packet) override
    {
        RPC::netSerialize(packet);
        std::apply([&packet](auto&... a) { (codeArgument(packet, a), ...); }, arguments);
    }

    void addPropertiesTo(PropertyContainer& container) override
    {
        std::apply([&container](auto&... a) { (bindArgument(container, a), ...); }, arguments);
    }

    std::string argumentCodings() const override
    {
        return []<class... A>(std::tuple<A...>*) { return ::argumentCodings<A...>(); }(
            static_cast<typename Traits::Arguments*>(nullptr));
    }

    void execute() override
    {
        Target* object = static_cast<Target*>(target);
        std::apply([object](auto&... a) { (object->*Body)(a...); }, arguments);
    }

    bool isAcceptable() const override
    {
        const Target* object = objectCast<const Target>(target);
        if (!object)
            return false;
        if constexpr (std::is_same_v<decltype(Check), std::nullptr_t>)
            return true;
        else
            return std::apply([object](const auto&... a) { return (object->*Check)(a...); }, arguments);
    }

    typename Traits::Arguments arguments;
};

// Inside the class of a replicated method body: its call class RPC_<body>
// and its sender rpc_<body>(arguments...). Flags are RPC::Flags; an optional
// last argument names the check of received calls (see RPCMethod).
//
//     void local_attack(int32_t kind, Half speed);
//     OXA_RPC(Enemy, local_attack, RPC::EVERY_PEER)
#define OXA_RPC(Class, body, flags, ...)                      \
    OXA_RPC_CLASS(Class, body, flags __VA_OPT__(, ) __VA_ARGS__) \
    template <class... Args>                                  \
    void rpc_##body(Args&&... args)                           \
    {                                                         \
        RPC_##body call;                                      \
        call.send(this, std::forward<Args>(args)...);         \
    }

// The call class alone, for an override whose calls a base class sends: a
// peer that receives the class's own call runs the override all the same,
// and the base's sender stays the one its callers reach.
#define OXA_RPC_CLASS(Class, body, flags, ...)                                                                      \
    class RPC_##body final : public RPCMethod<RPCBody<Class>::of(&Class::body), flags __VA_OPT__(, ) __VA_ARGS__> { \
    public:                                                                                                         \
        OXA_DECLARE_CLASS()                                                                                         \
        const char* bodyName() const override { return #Class "::" #body; }                                         \
    };

// In the source file: registers the call class under its fixed id, which
// peers and recordings share.
#define OXA_REGISTER_RPC(Class, body, fixedId) OXA_REGISTER_CLASS_ID(Class::RPC_##body, fixedId, RPC)
// A call without an id of its own takes the id of its name, "Class::body",
// as classes take theirs.
#define OXA_REGISTER_NAMED_RPC(Class, body) \
    OXA_REGISTER_RPC(Class, body, RuntimeClass::idOfName(u"" #Class "::" #body))
