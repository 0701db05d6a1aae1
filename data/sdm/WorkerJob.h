#pragma once

#include <functional>

// Runs a blocking job (a network transfer) on a worker thread and waits for it in a local
// event loop, so the windows stay painted meanwhile; the user's input waits until the job
// has ended. Without a running application the job simply runs here.
void runOnWorkerThread(const std::function<void()> &job);
