// gListener: the receiving end of numbered events (see KCBroadcaster).
//
// An object that inherits gListener maps event numbers to handlers, each a member function
// of that object. Handlers are kept type-erased with their exact signature; a delivery made
// with other argument types is refused (KDelivery::kRefused) instead of calling the handler
// with arguments it does not expect. The first handler registered for a number stays.
//
// A listener leaves every broadcaster it is listed in when it is destroyed, so a broadcaster
// never calls a dead object.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace KEZ {

class KCBroadcaster;

enum class KDelivery { kNoHandler, kHandled, kRefused };

class gListener {
public:
    gListener() = default;
    gListener(const gListener&) = delete;
    gListener& operator=(const gListener&) = delete;
    virtual ~gListener();

    // Stores `function` bound to `object` for `number` unless a handler is already there.
    // Returns true when stored.
    template <class Object, class Base, class... Args>
    bool listen(std::int32_t number, Object* object, void (Base::*function)(Args...)) {
        return store(number, std::function<void(Args...)>([object, function](Args... args) {
                         (object->*function)(std::forward<Args>(args)...);
                     }));
    }
    template <class Object, class Base, class... Args>
    bool listen(std::int32_t number, const Object* object,
                void (Base::*function)(Args...) const) {
        return store(number, std::function<void(Args...)>([object, function](Args... args) {
                         (object->*function)(std::forward<Args>(args)...);
                     }));
    }

    bool hasHandler(std::int32_t number) const { return mHandlers.count(number) != 0; }

    // Calls the handler of `number` with arguments of exactly the types `Args`.
    template <class... Args>
    KDelivery deliver(std::int32_t number, Args... args) const {
        const auto found = mHandlers.find(number);
        if (found == mHandlers.end()) {
            return KDelivery::kNoHandler;
        }
        const auto* handler = std::any_cast<std::function<void(Args...)>>(&found->second);
        if (handler == nullptr) {
            return KDelivery::kRefused;
        }
        (*handler)(std::forward<Args>(args)...);
        return KDelivery::kHandled;
    }

private:
    friend class KCBroadcaster;

    template <class... Args>
    bool store(std::int32_t number, std::function<void(Args...)> handler) {
        if (mHandlers.count(number) != 0) {
            return false;
        }
        mHandlers.emplace(number, std::any(std::move(handler)));
        return true;
    }

    void joined(KCBroadcaster* broadcaster);
    void left(KCBroadcaster* broadcaster);

    std::map<std::int32_t, std::any> mHandlers;
    std::vector<KCBroadcaster*> mBroadcasters;  // broadcasters that may hold this listener
};

}  // namespace KEZ
