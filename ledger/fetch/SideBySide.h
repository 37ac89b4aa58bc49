#pragma once
// RunSideBySide: runs `count` pieces of work at once, piece 0 on the calling thread and each other
// on a thread of its own, and returns when all are done. A piece whose thread cannot be started
// runs on the calling thread afterwards. A piece must not throw; the calling thread's piece may,
// and the others are waited for first.
//
//   RunSideBySide(parts, [&](int part) { Read(part); });

#include <functional>

void RunSideBySide(int count, const std::function<void(int)>& piece);
