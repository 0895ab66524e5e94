#pragma once

#include "Component.h"

#include <utility>

template <class Signature>
class TMethod;

// A method of the class library: code bound to the object it runs on (its data). Lists of
// subscribers compare methods by code and data, which std::function cannot offer; a method is
// assigned when it has code. Build one with MethodOf<&TClass::Member>(object).
template <class R, class... Args>
class TMethod<R(Args...)> {
public:
    using TCode = R (*)(void* Data, Args... args);

    constexpr TMethod() = default;
    constexpr TMethod(TCode Code, void* Data) : FCode(Code), FData(Data) {}

    TCode Code() const { return FCode; }
    void* Data() const { return FData; }
    explicit operator bool() const { return FCode != nullptr; }
    R operator()(Args... args) const { return FCode(FData, std::forward<Args>(args)...); }
    friend bool operator==(const TMethod&, const TMethod&) = default;

private:
    TCode FCode = nullptr;
    void* FData = nullptr;
};

// A method taking the object that sends a notification.
using TNotifyEvent = TMethod<void(TObject* Sender)>;

namespace method_detail {

template <class MemberPointer>
struct MemberOf;

template <class C, class R, class... Args>
struct MemberOf<R (C::*)(Args...)> {
    using Class = C;
    using Signature = R(Args...);
};

template <auto Member, class Signature>
struct Trampoline;

// One function per member: its address is the method's code, so two methods of the same member
// on the same object compare equal.
template <auto Member, class R, class... Args>
struct Trampoline<Member, R(Args...)> {
    static R Call(void* Data, Args... args) {
        using C = typename MemberOf<decltype(Member)>::Class;
        return (static_cast<C*>(Data)->*Member)(std::forward<Args>(args)...);
    }
};

} // namespace method_detail

template <auto Member>
auto MethodOf(typename method_detail::MemberOf<decltype(Member)>::Class* Object) {
    using Signature = typename method_detail::MemberOf<decltype(Member)>::Signature;
    return TMethod<Signature>(&method_detail::Trampoline<Member, Signature>::Call, Object);
}
