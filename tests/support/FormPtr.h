#pragma once

#include "platform/Form.h"

#include <memory>

// Frees a form as its owner would.
struct TFormFree {
    void operator()(TComponent* Form) const { Form->Free(); }
};
template <class T>
using TFormPtr = std::unique_ptr<T, TFormFree>;

template <class T>
TFormPtr<T> NewForm() {
    return TFormPtr<T>(CreateForm<T>(nullptr));
}
