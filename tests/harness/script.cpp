// The scripted user's steps.
#include "tests/harness/script.h"

namespace harness {

Script& Script::step(std::string what, std::function<bool()> ready, std::function<void()> act)
{
    // While ready() is false the step stays at the front of the queue and holds back the later
    // ones; act() follows a true answer in the same call.
    m_user.push(std::move(what), [ready = std::move(ready), act = std::move(act)] {
        if (!ready())
            return User::Answer::NotYet;
        act();
        return User::Answer::Done;
    });
    return *this;
}

Script& Script::then(std::string what, std::function<void()> act)
{
    return step(
        std::move(what), [] { return true; }, std::move(act));
}

} // namespace harness
