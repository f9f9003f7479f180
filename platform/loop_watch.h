#pragma once
// The event loop as plain C++ sees it: a descriptor watched for reading, a call made later.
// Each lasts as long as its watch object; destroying one inside its own call is safe.

#include <functional>
#include <memory>

class CLoopWatch {
public:
    using Callback = std::function<void()>;

    // onReady runs in the loop each time fd has something to read.
    static std::unique_ptr<CLoopWatch> ForReading(int fd, Callback onReady);
    // onDue runs once in the loop, nMs from now.
    static std::unique_ptr<CLoopWatch> After(int nMs, Callback onDue);

    virtual ~CLoopWatch() = default;
};
