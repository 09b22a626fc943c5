#pragma once

#include "dialogs.h"

#include <QObject>

#include <functional>

namespace quorvex::editors {

// Runs one user action. A failed file step, a conversion error or any other failure (no
// memory, for one) ends the action where it stands: it is reported through the dialogs
// as a run-time error and the program goes on. This is the only place that catches them.
void guarded(Dialogs& dialogs, const std::function<void()>& action);

// A slot that runs a handler of `object` inside the guard.
template <class Object> auto guard(Dialogs& dialogs, Object* object, void (Object::*handler)()) {
    return [&dialogs, object, handler] { guarded(dialogs, [=] { (object->*handler)(); }); };
}

// Connects `signal` of `sender` to a handler of `object` that runs inside the guard.
template <class Sender, class Signal, class Object>
void connectGuarded(Dialogs& dialogs, Sender* sender, Signal signal, Object* object,
                    void (Object::*handler)()) {
    QObject::connect(sender, signal, object, guard(dialogs, object, handler));
}

} // namespace quorvex::editors
