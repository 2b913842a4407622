// The string-keyed message bus: listeners of no, one or two arguments, checked by signature.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Behaviour.h"
#include "sdk/core/Callback.h"
#include "sdk/core/TypeName.h"

namespace Lumo {

// Thrown by AddListener when the event already has listeners of another callback type.
class ListenerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by Broadcast when the event's listeners do not take the broadcast's arguments.
class BroadcastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bus's keeper object, "MessengerHelper": clears the bus when it is disabled at shutdown.
class MessengerHelper : public engine::Behaviour {
public:
    void OnDisable() override;
    const char* TypeName() const override { return "MessengerHelper"; }
};

// Main thread only. Listeners are never removed one by one; Cleanup() drops whole events.
//
// Signatures are exact: an event whose listeners are Callback<std::string> must be broadcast
// with a std::string, not a const char*. Give the types explicitly where deduction would differ:
// Messenger::Broadcast<std::string>("Msg", "text").
class Messenger {
public:
    // Event names Cleanup() keeps (nothing adds to it).
    static std::vector<std::string> permanentMessages;

    static void AddListener(const std::string& eventType, Callback<> handler) {
        Add<>(eventType, std::move(handler));
    }
    template <class T>
    static void AddListener(const std::string& eventType, Callback<T> handler) {
        Add<T>(eventType, std::move(handler));
    }
    template <class T, class U>
    static void AddListener(const std::string& eventType, Callback<T, U> handler) {
        Add<T, U>(eventType, std::move(handler));
    }

    template <class... Args>
    static void Broadcast(const std::string& eventType, Args... args) {
        static_assert(sizeof...(Args) <= 2, "Messenger events take at most two arguments");
        EnsureHelper();
        auto it = eventTable().find(eventType);
        if (it == eventTable().end()) return;
        const auto* listeners = dynamic_cast<const Listeners<Args...>*>(it->second.get());
        if (!listeners) {
            throw BroadcastException("Broadcasting message \"" + eventType +
                                     "\" but listeners have a different signature than the "
                                     "broadcaster.");
        }
        // A copy: a listener may add listeners or clean the bus up while it runs.
        const Callback<Args...> callback = listeners->callback;
        callback(args...);
    }

    // Removes every event whose name is not in permanentMessages.
    static void Cleanup();

    // Whether the table holds an entry for eventType (tests and diagnostics).
    static bool HasEvent(const std::string& eventType);

private:
    struct ListenersBase {
        virtual ~ListenersBase() = default;
        virtual std::type_index Type() const = 0;
        virtual std::string TypeName() const = 0;
    };
    template <class... Args>
    struct Listeners : ListenersBase {
        Callback<Args...> callback;
        std::type_index Type() const override { return typeid(Callback<Args...>); }
        std::string TypeName() const override { return TypeNameOf<Callback<Args...>>(); }
    };
    // An entry may exist with no listeners (null).
    using Table = std::map<std::string, std::unique_ptr<ListenersBase>>;
    static Table& eventTable();
    static void EnsureHelper();

    template <class... Args>
    static void Add(const std::string& eventType, Callback<Args...> handler) {
        EnsureHelper();
        auto& entry = eventTable()[eventType];
        if (entry && entry->Type() != std::type_index(typeid(Callback<Args...>))) {
            throw ListenerException(
                "Attempting to add listener with inconsistent signature for event type " +
                eventType + ". Current listeners have type " + entry->TypeName() +
                " and listener being added has type " + TypeNameOf<Callback<Args...>>());
        }
        if (!entry) entry = std::make_unique<Listeners<Args...>>();
        static_cast<Listeners<Args...>&>(*entry).callback.Add(handler);
    }
};

}  // namespace Lumo
