#pragma once

#include "dialogs.h"

#include <functional>

namespace quorvex::editors {

// Runs one user action. A failed file step or a conversion error ends the action where it
// stands: it is reported through the dialogs and the program goes on. This is the only
// place that catches them.
void guarded(Dialogs& dialogs, const std::function<void()>& action);

// A slot that runs a handler of `object` inside the guard.
template <class Object> auto guard(Dialogs& dialogs, Object* object, void (Object::*handler)()) {
    return [&dialogs, object, handler] { guarded(dialogs, [=] { (object->*handler)(); }); };
}

} // namespace quorvex::editors
