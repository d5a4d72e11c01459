#include "shell/CommandIndex.h"

// Answers from the command catalogue once the catalogue is linked in; until
// then no name is a directive.
int CommandIdOf(const QString& name)
{
    Q_UNUSED(name);
    return 0;
}
