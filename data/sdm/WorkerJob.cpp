/*
 * Runs the job on a new thread and hands its exception back to the caller.
 */
#include "sdm/WorkerJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

void runOnWorkerThread(const std::function<void()> &job)
{
    if (!QCoreApplication::instance()) {
        job();
        return;
    }
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&job, &failure] {
        // An exception may not leave the thread function; that would end the program.
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued, so a job that ends before exec() still stops the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}
