// Runs the parts of one piece of work on several processors: the calling
// thread takes parts too, so the work also ends when no helper is free.
// What a part produces must not depend on which thread runs it.
#pragma once

#include <functional>

// Calls part(0) .. part(count - 1), each exactly once, and returns when all
// have returned.
void RunParts(int count, const std::function<void(int part)>& part);
