// Runs the parts of one piece of work on several processors: the calling
// thread takes parts too, so the work also ends when no helper is free.
// What a part produces must not depend on which thread runs it.
#pragma once

#include <functional>

// Calls part(0) .. part(count - 1), each exactly once, and returns when all
// have returned.
void RunParts(int count, const std::function<void(int part)>& part);

// While one lives on a thread, RunParts on that thread runs every part
// itself: the work around it is already spread over all processors, and
// handing parts to helpers would only make the threads wait for each other.
class TSerialParts {
public:
    TSerialParts();
    ~TSerialParts();
    TSerialParts(const TSerialParts&) = delete;
    TSerialParts& operator=(const TSerialParts&) = delete;
};
