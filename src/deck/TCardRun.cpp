/*
 * Starts a run; a null script must be replaced before Script() is called.
 */
#include "deck/TCardRun.h"

TCardRun::TCardRun(std::shared_ptr<const TDeckScript> script, const TDeckEnvironment& environment)
    : m_script(std::move(script)), Env(environment)
{
}
