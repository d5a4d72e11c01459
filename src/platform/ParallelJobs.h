// Runs the parts of one piece of work on several processors: the calling
// thread takes parts too, so the work also ends when no helper is free.
// What a part produces must not depend on which thread runs it.
#pragma once

#include <functional>

// Calls part(0) .. part(count - 1), each exactly once, and returns when all
// have returned.
void RunParts(int count, const std::function<void(int part)>& part);

// While one lives, RunParts on its thread runs the parts there one after
// another: a thread that is one of many busy build workers gains nothing
// from helpers and would only wait for them.
class TSerialParts {
public:
    TSerialParts();
    ~TSerialParts();
    TSerialParts(const TSerialParts&) = delete;
    TSerialParts& operator=(const TSerialParts&) = delete;

private:
    bool m_before;
};
