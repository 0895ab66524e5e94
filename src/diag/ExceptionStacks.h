#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The call chains recorded at throw time, one immutable copy per thrown object, kept exactly as
// long as the object lives. Shared by the throw hook and the readers of the stacks.
using TExceptionStack = std::vector<uintptr_t>;
using TExceptionStackPtr = std::shared_ptr<const TExceptionStack>;
using TExceptionDestructor = void (*)(void*);

namespace ExceptionStacks {

constexpr int kMaxFrames = 100;

bool Monitoring();
void SetMonitoring(bool Value);
// Keeps Stack for the thrown Object, and as the calling thread's last one.
void Remember(void* Object, TExceptionStackPtr Stack, TExceptionDestructor Destructor);
// Drops what Remember kept for Object; the object's own destructor, or nullptr.
TExceptionDestructor Forget(void* Object);
TExceptionStackPtr Of(const void* Object);
TExceptionStackPtr LastOfThisThread();

} // namespace ExceptionStacks
